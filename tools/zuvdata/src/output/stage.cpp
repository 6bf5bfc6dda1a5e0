/*
 * Writes the data set under the stage folder and records the stage's registry values. writeStage
 * compares each file with the disk through holds, rewrites only those that differ through
 * writeFile, then removes tif/ pictures that are not in the set. writeStageRegistry points
 * ZUV_REGISTRY at the stage's registry.reg for one registry update, then restores the variable.
 */
#include "output/stage.h"

#include <platform/paths.h>
#include <platform/registry.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace zuvdata {

namespace {

bool holds(const fs::path& path, const Bytes& bytes)
{
    std::error_code ec;
    // The size check avoids reading a file whose length differs. Any filesystem error counts as a
    // difference.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != bytes.size()) return false;
    std::ifstream in(path, std::ios::binary);
    Bytes existing((std::istreambuf_iterator<char>(in)), {});
    return existing == bytes;
}

void writeFile(const fs::path& path, const Bytes& bytes)
{
    // Parent folders are created for nested names such as tif/字.gif.
    fs::create_directories(path.parent_path());
    fs::path temp = path;
    // The temporary file sits beside the target, so the rename stays in one folder and a failed
    // write leaves the old file's content in place.
    temp += ".zuvdata-new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, path);
}

}  // namespace

StageReport writeStage(const std::string& stageFolder, const Files& files)
{
    StageReport report;
    const fs::path stage(stageFolder);
    for (const auto& [name, bytes] : files) {
        fs::path path = stage / fs::path(name);
        // The byte count covers every file, whether written or unchanged.
        report.bytes += bytes.size();
        if (holds(path, bytes)) {
            ++report.unchanged;
            continue;
        }
        writeFile(path, bytes);
        ++report.written;
    }
    std::error_code ec;
    // With the error_code form, a missing tif folder gives an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator(stage / "tif", ec)) {
        std::string name = "tif/" + entry.path().filename().string();
        // Only regular files absent from the set are removed. Subfolders stay.
        if (entry.is_regular_file() && !files.count(name)) {
            fs::remove(entry.path());
            ++report.removed;
        }
    }
    return report;
}

void writeStageRegistry(const std::string& stageFolder)
{
    fs::path folder = fs::absolute(stageFolder).lexically_normal();
    // A trailing separator leaves an empty filename, and parent_path drops it so the store lands
    // inside the folder.
    if (folder.filename().empty()) folder = folder.parent_path();
    const std::string store = (folder / "registry.reg").string();
    const std::string installLocation = platform::toWindowsPath(folder.string());
    const char* previous = std::getenv("ZUV_REGISTRY");
    std::string saved = previous ? previous : "";
    setenv("ZUV_REGISTRY", store.c_str(), 1);
    std::string error;
    bool ok = platform::registry::update(
        [&](platform::RegistryData& data) {
            using platform::Hive;
            using platform::RegistryValue;
            data.setValue(Hive::LocalMachine, R"(SOFTWARE\Microsoft\Windows\CurrentVersion)", "ProgramFilesDir",
                          RegistryValue::string(R"(C:\Program Files)"));
            data.setValue(Hive::LocalMachine,
                          std::string(R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\)") + ProductCode,
                          "InstallLocation", RegistryValue::string(installLocation));
            return true;
        },
        &error);
    // The earlier value is restored, or the variable unset, before any exception is thrown, so the
    // environment is left as it was.
    if (previous) setenv("ZUV_REGISTRY", saved.c_str(), 1);
    else unsetenv("ZUV_REGISTRY");
    if (!ok) throw std::runtime_error("cannot write the stage's registry store " + store + ": " + error);
}

}  // namespace zuvdata
