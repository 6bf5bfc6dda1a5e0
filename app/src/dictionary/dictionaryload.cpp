/*
 * Runs the start-up reads as one function a worker thread can run: the character list first, then
 * its captions converted to Qt strings, then the other data files. A list failure stops before the
 * other files are read. Errors come back in the returned value and are never shown from here.
 */
#include "dictionaryload.h"

#include "dictionary/ansitext.h"
#include "dictionary/characterlist.h"

namespace dictionary {

LoadedDictionary loadDictionary(std::u16string exeDir)
{
    LoadedDictionary loaded;
    loaded.listError = loadCharacterList(loaded.data);
    if (loaded.listError) return loaded;
    loaded.captions = listCaptions(loaded.data.listRecords);
    loaded.shownCaptions.reserve(static_cast<qsizetype>(loaded.captions.size()));
    for (const std::string& caption : loaded.captions) loaded.shownCaptions.append(fromAnsi(caption));
    loaded.filesError = loadDataFiles(loaded.data, std::move(exeDir));
    return loaded;
}

std::future<LoadedDictionary> startLoadingDictionary(std::u16string exeDir)
{
    // std::launch::async forces a thread of its own; the future's get, and its destructor, wait
    // until loadDictionary returns.
    return std::async(std::launch::async, loadDictionary, std::move(exeDir));
}

}  // namespace dictionary
