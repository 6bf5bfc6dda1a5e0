#pragma once
// An X server of the test program's own (Xvfb, 1280 x 1024 x 24), so that moving the real
// pointer meets no other test that runs at the same time.
#include <sys/types.h>

namespace pelmotest {

class PrivateDisplay {
public:
    // Starts the server and points DISPLAY of this process, and of every child forked later, at it.
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

private:
    pid_t server_ = -1;
};

}  // namespace pelmotest
