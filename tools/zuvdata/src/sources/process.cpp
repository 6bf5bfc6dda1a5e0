/*
 * Runs a program found on the search path with the given arguments, with no shell, and reports
 * whether it started, its exit status and the start of its standard error; usableProcessors counts
 * the processors this process may use. runProcess reads the standard error pipe to end of file
 * before it reaps the child, so a child that writes much never blocks on a full pipe.
 */
#include "sources/process.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace zuvdata {

ProcessResult runProcess(const std::vector<std::string>& argv)
{
    ProcessResult result;
    if (argv.empty()) return result;
    int pipeFds[2];
    // Both ends are close-on-exec; the dup2 action below gives the child a plain copy on
    // descriptor 2, and only that copy survives the exec.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);

    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end at once: while any write end stays open here, read below
    // would never see end of file.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return result;
    }
    result.started = true;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0) {
            // Chunks stop being kept once 65,536 bytes are held, so the text ends at most 4,095
            // bytes past that; later output is still read and dropped so the child can go on
            // writing.
            if (result.errorOutput.size() < 65536) result.errorOutput.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.exitCode = 128 + WTERMSIG(status);
    return result;
}

int usableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask counts, so a run under taskset -c 0-3 gives 4; otherwise the online count,
    // and 1 when that too fails.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

}  // namespace zuvdata
