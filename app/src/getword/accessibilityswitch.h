#pragma once
// The desktop's accessibility switch (org.a11y.Status IsEnabled on the session bus, which the
// bus launcher keeps as the user's toolkit-accessibility setting). Toolkits that expose their
// text only when it is on (Qt) read it when they start, so capture turns it on; what the user
// had is put back when capture stops or the program ends.
namespace getword {

class AccessibilitySwitch {
public:
    AccessibilitySwitch() = default;
    AccessibilitySwitch(const AccessibilitySwitch&) = delete;
    AccessibilitySwitch& operator=(const AccessibilitySwitch&) = delete;
    ~AccessibilitySwitch() { restore(); }

    // Turns the switch on; remembers whether it was this call that did. Quietly does nothing
    // without a session bus.
    void turnOn();
    // Turns the switch off again if turnOn turned it on; else leaves it as it is.
    void restore();

private:
    bool turnedOn_ = false;
};

}  // namespace getword
