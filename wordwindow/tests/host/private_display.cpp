/*
 * Starts a private Xvfb server as a child process and points DISPLAY at it. The display number is
 * read from a pipe that is passed through -displayfd. The destructor terminates the server and
 * waits for it to exit.
 */
#include "private_display.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace pelmotest {

PrivateDisplay::PrivateDisplay()
{
    int ready[2];
    if (pipe(ready) != 0) throw std::runtime_error("pipe failed");
    server_ = fork();
    if (server_ < 0) throw std::runtime_error("fork failed");
    if (server_ == 0) {
        close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // If exec fails, the child exits at once, the pipe closes, and the parent reads an empty
        // number.
        _exit(127);
    }
    close(ready[1]);
    // Xvfb writes its display number and a newline once it accepts clients.
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start");
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

PrivateDisplay::~PrivateDisplay()
{
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
}

}  // namespace pelmotest
