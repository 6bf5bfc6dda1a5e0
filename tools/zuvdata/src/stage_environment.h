#pragma once
// Running on the staged sample data set as the installed program would: the stage as working
// directory, its registry.reg as the registry store, its drive_c as drive C:.
#include <optional>
#include <string>

namespace zuvdata {

// The environment switch of the benchmarks: the stage folder to run on (for example
// ZUV_BENCH_STAGE=build/stage); unset or empty, they run on their own generated data.
inline constexpr const char* BenchStageVariable = "ZUV_BENCH_STAGE";

// Makes this process use the stage: ZUV_REGISTRY and ZUV_DRIVE_C point into it, and, when
// changeDirectory is true, it becomes the working directory. False when it is no folder.
bool useSampleStage(const std::string& stageFolder, bool changeDirectory = true);

// The stage named by ZUV_BENCH_STAGE, made this process's as useSampleStage does; nullopt when
// the switch is not set. Throws std::runtime_error when it names no folder.
std::optional<std::string> useBenchStage();

}  // namespace zuvdata
