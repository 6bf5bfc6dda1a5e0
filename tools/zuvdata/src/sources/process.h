#pragma once
// Runs a program by name with its arguments (no shell) and waits for it.
#include <string>
#include <vector>

namespace zuvdata {

struct ProcessResult {
    bool started = false;  // false: the program could not be run (not installed)
    int exitCode = -1;     // 128 + signal when it died
    std::string errorOutput;  // what it wrote to standard error
};

// Standard input and output are /dev/null; standard error is captured.
ProcessResult runProcess(const std::vector<std::string>& argv);

// The number of processors this process may run on (taskset counts).
int usableProcessors();

}  // namespace zuvdata
