/*
 * Writes and checks the build stamp: a header line, one "source" line per input from
 * describeInputs, then one "file NAME SIZE" line per written file. stampHolds compares the stored
 * header and source lines byte for byte with the current ones, then checks each listed file in the
 * stage at its size. writeStamp writes a ".new" file and renames it over the stamp.
 */
#include "stamp.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sources/cedict.h"
#include "sources/speech.h"
#include "sources/unihan.h"

namespace fs = std::filesystem;

namespace zuvdata {

namespace {

constexpr const char* StampHeader = "zuvdata stamp 1\n";
// A stamp is a few hundred kilobytes; anything far larger is not ours.
constexpr std::streamsize MaxStampBytes = 16 << 20;

// Reads at most 16 MiB + 1 bytes; a file that fills all of them counts as too large and, like a
// missing one, gives an empty text, which never matches the header.
std::string readSmallFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text(MaxStampBytes + 1, '\0');
    in.read(text.data(), MaxStampBytes + 1);
    text.resize(static_cast<size_t>(in.gcount()));
    return text.size() > static_cast<size_t>(MaxStampBytes) ? std::string() : text;
}

}  // namespace

std::vector<std::string> buildInputs(const SourceLocations& sources, const std::string& toolFile)
{
    std::vector<std::string> files{toolFile};
    // The order is fixed (tool, Unicode data, radicals, CC-CEDICT, font, espeak-ng), as the stamp
    // compares the lines as text.
    for (const std::string& name : unihanFileNames()) files.push_back(sources.unihanFolder + "/" + name + ".bz2");
    files.push_back(sources.unihanFolder + "/CJKRadicals.txt");
    files.push_back((fs::path(sources.cacheFolder) / CedictArchive).string());
    files.push_back(sources.fontFile);
    for (const std::string& file : speechFiles()) files.push_back(file);
    return files;
}

std::string describeInputs(const std::vector<std::string>& files)
{
    std::ostringstream lines;
    for (const std::string& file : files) {
        struct stat info {};
        lines << "source " << file;
        // Size and change time to the nanosecond: a source that is rewritten or touched changes
        // its line, and the stamp no longer holds.
        if (::stat(file.c_str(), &info) == 0)
            lines << ' ' << info.st_size << ' ' << info.st_mtim.tv_sec << '.' << info.st_mtim.tv_nsec << '\n';
        else
            lines << " missing\n";
    }
    return lines.str();
}

bool stampHolds(const std::string& stageFolder, const std::string& inputs)
{
    const std::string stamp = readSmallFile(fs::path(stageFolder) / StampFile);
    const std::string head = StampHeader + inputs;
    // An empty or foreign stamp fails here too.
    if (stamp.compare(0, head.size(), head) != 0) return false;
    std::istringstream written(stamp.substr(head.size()));
    std::string word, name;
    uintmax_t size = 0;
    bool any = false;
    // std::quoted reads back names with spaces or quotes exactly as writeStamp wrote them.
    while (written >> word >> std::quoted(name) >> size) {
        std::error_code ec;
        const fs::path file = fs::path(stageFolder) / name;
        if (word != "file" || !fs::is_regular_file(file, ec) || fs::file_size(file, ec) != size) return false;
        any = true;
    }
    // A stamp listing no file does not hold; eof is set only when reading stopped at the end of
    // the text, so a malformed line fails it.
    return any && written.eof();
}

void writeStamp(const std::string& stageFolder, const std::string& inputs, const Files& files)
{
    const fs::path path = fs::path(stageFolder) / StampFile;
    const fs::path temp = path.string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << StampHeader << inputs;
        for (const auto& [name, bytes] : files) out << "file " << std::quoted(name) << ' ' << bytes.size() << '\n';
        if (!out.flush()) throw std::runtime_error("cannot write " + temp.string());
    }
    // A reader sees the old stamp or the whole new one, never a partly written one.
    fs::rename(temp, path);
}

void removeStamp(const std::string& stageFolder)
{
    std::error_code ec;
    // The error_code form: a stamp that is not there is no error.
    fs::remove(fs::path(stageFolder) / StampFile, ec);
}

}  // namespace zuvdata
