#pragma once
// Writing the data set into the stage folder.
#include <string>

#include "output/data_set.h"

namespace zuvdata {

struct StageReport {
    size_t written = 0;    // files whose bytes changed
    size_t unchanged = 0;  // files that already held these bytes
    size_t removed = 0;    // pictures of an earlier build that the set no longer has
    uint64_t bytes = 0;    // the set's size
};

// Writes each file (through a temporary file and a rename, only where its bytes differ) and
// removes pictures in tif/ that are not in the set.
StageReport writeStage(const std::string& stageFolder, const Files& files);

// The sample installation's registry values in the stage's store (registry.reg):
// "ProgramFilesDir" and the product's "InstallLocation" (the stage folder in Windows form).
void writeStageRegistry(const std::string& stageFolder);

inline constexpr const char* ProductCode = "{F7519BE3-DDEC-40AB-AF61-2B0D760EF7D7}";

}  // namespace zuvdata
