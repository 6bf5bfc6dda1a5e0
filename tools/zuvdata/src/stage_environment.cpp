/*
 * Points this process at a stage folder through the ZUV_REGISTRY and ZUV_DRIVE_C variables and, on
 * request, its working directory; useBenchStage does the same for the folder named in
 * ZUV_BENCH_STAGE.
 */
#include "stage_environment.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace zuvdata {

bool useSampleStage(const std::string& stageFolder, bool changeDirectory)
{
    std::error_code ec;
    // canonical fails on a path that does not exist, so a missing folder returns false before the
    // environment is touched.
    std::filesystem::path folder = std::filesystem::canonical(stageFolder, ec);
    if (ec || !std::filesystem::is_directory(folder)) return false;
    setenv("ZUV_REGISTRY", (folder / "registry.reg").c_str(), 1);
    setenv("ZUV_DRIVE_C", (folder / "drive_c").c_str(), 1);
    // The variables stay set when chdir then fails, even though the result is false.
    return !changeDirectory || chdir(folder.c_str()) == 0;
}

std::optional<std::string> useBenchStage()
{
    const char* folder = std::getenv(BenchStageVariable);
    if (!folder || !*folder) return std::nullopt;
    std::error_code ec;
    // Resolved before useSampleStage changes the working directory, which a relative name is taken against.
    const std::string stage = std::filesystem::canonical(folder, ec).string();
    if (ec || !useSampleStage(stage))
        throw std::runtime_error(std::string(BenchStageVariable) + " names no stage folder: " + folder);
    return stage;
}

}  // namespace zuvdata
