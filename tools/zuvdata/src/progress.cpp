/*
 * Prints progress lines for one step at a time. begin records the start time and resets the last
 * tenth shown, share prints once per new tenth, and end prints the result with the seconds since
 * begin, so begin must come first.
 */
#include "progress.h"

#include <cstdio>

namespace zuvdata {

void Progress::begin(const std::string& step)
{
    started_ = std::chrono::steady_clock::now();
    lastTenth_ = -1;
    std::printf("zuvdata: %s ...\n", step.c_str());
    std::fflush(stdout);
}

void Progress::share(size_t done, size_t total)
{
    // For 37 done of 100 the tenth is 3 and the line shows 30%. A total of 0 counts as finished,
    // tenth 0 is never shown, and a repeated tenth is silent.
    int tenth = total ? static_cast<int>(done * 10 / total) : 10;
    if (tenth == lastTenth_ || tenth == 0) return;
    lastTenth_ = tenth;
    std::printf("zuvdata:   %d%% (%zu of %zu)\n", tenth * 10, done, total);
    std::fflush(stdout);
}

void Progress::end(const std::string& result)
{
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    std::printf("zuvdata:   %s (%.1f s)\n", result.c_str(), seconds);
    std::fflush(stdout);
}

}  // namespace zuvdata
