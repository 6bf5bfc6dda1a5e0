#pragma once
// The desktop's accessibility switch (org.a11y.Status IsEnabled on the session bus, which the
// bus launcher keeps as the user's toolkit-accessibility setting). Toolkits that expose their
// text only when it is on (Qt) read it when they start, so capture turns it on; what the user
// had is put back when capture stops or the program ends.
//
// The bus calls are made in order on a thread of the switch's own: the window's start and the
// menu never wait for the bus (a launcher that does not answer holds a call for 2 s).
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace getword {

// The address of the accessibility bus, where the accessibility library finds it too: the
// variable AT_SPI_BUS_ADDRESS, else the launcher's answer; nullopt without either. Waits for the
// launcher (up to 2 s when it does not answer).
std::optional<std::string> accessibilityBusAddress();

class AccessibilitySwitch {
public:
    AccessibilitySwitch() = default;
    AccessibilitySwitch(const AccessibilitySwitch&) = delete;
    AccessibilitySwitch& operator=(const AccessibilitySwitch&) = delete;
    // Puts back what the user had, and returns once every call asked for is done.
    ~AccessibilitySwitch();

    // Turns the switch on; remembers whether it was this request that did. Quietly does nothing
    // without a session bus.
    void turnOn();
    // Turns the switch off again if turnOn turned it on; else leaves it as it is.
    void restore();

private:
    enum class Request { TurnOn, Restore };
    void ask(Request request);
    void serve();

    std::mutex mutex_;
    std::condition_variable asked_;
    std::deque<Request> requests_;
    bool ending_ = false;
    bool turnedOn_ = false;  // the serving thread's alone
    std::thread worker_;     // started with the first request
};

}  // namespace getword
