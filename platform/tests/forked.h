#pragma once
// Test helpers: a forked process that the test drives step by step, and environment variables
// set for the length of a scope.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

namespace platformtest {

// Runs body in a forked child (which then ends with _exit, as a process that simply stops).
// Parent and child each wait for the other's signal through a pair of pipes.
class Forked {
public:
    explicit Forked(const std::function<int(Forked&)>& body);
    ~Forked();
    Forked(const Forked&) = delete;
    Forked& operator=(const Forked&) = delete;

    // Sends one signal to the other side.
    void tell();
    // Waits for the other side's signal; false when it ended instead.
    bool await();
    // Parent: waits for the child to end; its exit code, 128 + signal when it died.
    int wait();

private:
    pid_t pid_ = -1;
    bool inChild_ = false;
    int toChild_[2] = {-1, -1};
    int toParent_[2] = {-1, -1};
};

// Sets (or with nullopt unsets) an environment variable until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// A name no other test process uses at the same time.
std::string uniqueName(const std::string& stem);

}  // namespace platformtest
