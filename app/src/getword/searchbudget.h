#pragma once
// The budget that bounds one search of another program's accessibility tree.
#include <chrono>

namespace getword {

// How much one search may spend: objects asked about and time. Applications with huge trees
// or that answer slowly cost a bounded search, never an endless one.
class SearchBudget {
public:
    SearchBudget(int calls, std::chrono::milliseconds time)
        : callsLeft_(calls), deadline_(std::chrono::steady_clock::now() + time)
    {
    }
    // Takes one call from the budget; false once it is spent.
    bool take()
    {
        if (callsLeft_ <= 0 || std::chrono::steady_clock::now() >= deadline_) {
            callsLeft_ = 0;
            return false;
        }
        --callsLeft_;
        return true;
    }
    // No calls or no time left: a search that ends so has not seen all it would have asked.
    bool spent() const { return callsLeft_ <= 0 || std::chrono::steady_clock::now() >= deadline_; }

private:
    int callsLeft_;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace getword
