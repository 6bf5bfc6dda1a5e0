/*
 * Drives a forked child step by step. The constructor makes two pipes, forks, and leaves each
 * process only its own ends, so tell writes one byte on the outgoing pipe and await reads one from
 * the incoming pipe. wait reaps the child once, and the destructor reaps it if that was not done.
 * ScopedEnv saves a variable's old value and restores it on destruction; uniqueName joins the
 * process id and a per-process counter.
 */
#include "forked.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace platformtest {

Forked::Forked(const std::function<int(Forked&)>& body)
{
    if (::pipe(toChild_) != 0 || ::pipe(toParent_) != 0) throw std::runtime_error("pipe failed");
    // Flushing before fork keeps buffered output from being written by both processes.
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        inChild_ = true;
        ::close(toChild_[1]);
        ::close(toParent_[0]);
        const int code = body(*this);
        // _exit skips static destructors and stdio's own flush, so output is flushed first; this
        // object's destructor never runs in the child.
        std::fflush(nullptr);
        ::_exit(code);
    }
    ::close(toChild_[0]);
    ::close(toParent_[1]);
}

Forked::~Forked()
{
    for (int fd : {toChild_[0], toChild_[1], toParent_[0], toParent_[1]})
        if (fd >= 0) ::close(fd);
    if (pid_ > 0) wait();
}

void Forked::tell()
{
    const char signal = 's';
    const int fd = inChild_ ? toParent_[1] : toChild_[1];
    while (::write(fd, &signal, 1) < 0 && errno == EINTR) {
    }
}

bool Forked::await()
{
    char signal = 0;
    const int fd = inChild_ ? toChild_[0] : toParent_[0];
    ssize_t n;
    while ((n = ::read(fd, &signal, 1)) < 0 && errno == EINTR) {
    }
    // read returns 0 once every write end is closed, as happens when the other side ends, so that
    // case gives false.
    return n == 1;
}

int Forked::wait()
{
    // In the child pid_ is 0, so wait there returns -1; after a reap it is -1.
    if (pid_ <= 0) return -1;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    // A child killed by SIGKILL (9) yields 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name)
{
    // The old value is copied before setenv, which may change what getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (old_)
        ::setenv(name_.c_str(), old_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

std::string uniqueName(const std::string& stem)
{
    static int counter = 0;
    return stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace platformtest
