#pragma once
// Whole-file decompression of the sources' archives.
#include <optional>
#include <string>

namespace zuvdata {

// The text of a .bz2 file; nullopt when it cannot be opened or is not bzip2 data.
std::optional<std::string> readBzip2File(const std::string& path, std::string* error = nullptr);
// One member of a .tgz archive (a gzip-compressed tar file), by its path inside the archive.
std::optional<std::string> readTarGzMember(const std::string& path, const std::string& member,
                                           std::string* error = nullptr);

}  // namespace zuvdata
