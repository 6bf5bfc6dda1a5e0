#pragma once
// Progress lines on standard output: "zuvdata: <step> ... <result> (<seconds> s)".
#include <chrono>
#include <string>

namespace zuvdata {

class Progress {
public:
    void begin(const std::string& step);
    // A share of the current step done, shown at most every tenth.
    void share(size_t done, size_t total);
    void end(const std::string& result);

private:
    std::chrono::steady_clock::time_point started_;
    int lastTenth_ = -1;
};

}  // namespace zuvdata
