/*
 * Loads the edition's user-dictionary libraries by name and keeps the addresses of their Convert
 * and AddWord exports. Only whether the first library supplied both of them is ever asked.
 */
#include "user_dictionaries.h"

#include <platform/loader.h>

#include "edition.h"

namespace pelmo {

namespace {

struct UserDictionary {
    void* Convert = nullptr;
    void* AddWord = nullptr;
};

UserDictionary FirstUserDictionary;
UserDictionary SecondUserDictionary;

UserDictionary load(const char* fileName)
{
    UserDictionary dictionary;
    // The simplified and English editions name no second library, so that entry stays empty.
    if (!fileName) return dictionary;
    if (platform::ModuleHandle module = platform::loadLibrary(fileName)) {
        dictionary.Convert = platform::getProcAddress(module, "Convert");
        dictionary.AddWord = platform::getProcAddress(module, "AddWord");
    }
    return dictionary;
}

}  // namespace

void loadUserDictionaries(uint32_t editionCodePage)
{
    const EditionChoices& edition = editionChoices(editionCodePage);
    FirstUserDictionary = load(edition.firstUserDictionary);
    SecondUserDictionary = load(edition.secondUserDictionary);
}

bool hoverRedrawEnabled() { return FirstUserDictionary.Convert && FirstUserDictionary.AddWord; }

}  // namespace pelmo
