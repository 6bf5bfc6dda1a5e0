#include "output/data_set.h"

namespace zuvdata {

Model buildModel(const Unihan& unihan, const std::vector<CedictEntry>& entries)
{
    Model model;
    model.characters = buildCharacters(unihan, entries);
    model.words = buildWords(entries, model.characters);
    model.dictionary = buildDictionary(model.characters, model.words, entries);
    model.radicals = unihan.radicals;
    return model;
}

}  // namespace zuvdata
