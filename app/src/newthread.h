#pragma once
// NewThread: a thread that starts at once and ends at once; the set-up makes one at its end.
#include <QThread>

class NewThread : public QThread {
public:
    NewThread() { start(); }

protected:
    void run() override {}
};
