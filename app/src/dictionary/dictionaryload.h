#pragma once
// The dictionary view's data files read while the main window is being built: the reading runs
// on a thread of its own from the window's first line, and the creation steps take what it
// read at their place in the order, reporting a failure there as they would have met it. The
// reading has no effect of its own that another step could see: it opens, reads and maps files.
#include <QStringList>

#include <future>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/datafiles.h"

namespace dictionary {

struct LoadedDictionary {
    DictionaryData data;
    std::optional<LoadError> listError;  // jtzi0.txt's
    std::vector<std::string> captions;   // the list's, in the ANSI code page
    QStringList shownCaptions;           // the same as the list shows them
    std::optional<LoadError> filesError;  // the other files'; not read after a list error
};

// Reads jtzi0.txt and makes the list's captions, then the other files (loadDataFiles).
LoadedDictionary loadDictionary(std::u16string exeDir);
// loadDictionary, begun on a thread of its own.
std::future<LoadedDictionary> startLoadingDictionary(std::u16string exeDir);

}  // namespace dictionary
