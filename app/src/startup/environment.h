#pragma once
// Decisions about the process environment, taken before the application object exists: which
// Qt platform to run on, whether screen-text capture can work, how the web engine starts and
// draws, and where the runtime files go. Planning is separate from reading and applying, so that
// the decisions are tested on their own.
#include <optional>
#include <string>
#include <vector>

namespace startup {

// What the environment holds, read once.
struct Environment {
    std::string qtPlatform;                    // QT_QPA_PLATFORM; empty when unset
    bool xDisplayReachable = false;            // $DISPLAY names an X server that accepts us
    bool root = false;                         // effective user id 0
    bool sandboxDisabled = false;              // QTWEBENGINE_DISABLE_SANDBOX is set
    std::optional<std::string> chromiumFlags;  // QTWEBENGINE_CHROMIUM_FLAGS
    bool runtimeDirSet = false;                // XDG_RUNTIME_DIR is set and not empty
    bool xcbGlIntegrationSet = false;          // QT_XCB_GL_INTEGRATION is set
    bool quickBackendSet = false;              // QT_QUICK_BACKEND is set
};

struct Plan {
    std::optional<std::string> qtPlatform;        // QT_QPA_PLATFORM to set
    std::optional<std::string> chromiumFlags;     // QTWEBENGINE_CHROMIUM_FLAGS to set
    std::optional<std::string> xcbGlIntegration;  // QT_XCB_GL_INTEGRATION to set
    std::optional<std::string> quickBackend;      // QT_QUICK_BACKEND to set
    bool privateRuntimeDir = false;               // make one and point XDG_RUNTIME_DIR at it
    bool captureAvailable = true;
    std::vector<std::string> notices;             // one line each on standard error
};

inline constexpr const char* RootNotice = "Zuvdex: running as root, so the web engine's sandbox is switched off";
inline constexpr const char* NoCaptureNotice =
    "Zuvdex: screen-text capture is off: it reads the pointer and the windows through X11, and no X display "
    "is reachable";

inline constexpr const char* NoUnsandboxedZygote = "--no-unsandboxed-zygote";

Plan planStartup(const Environment& environment);

Environment readEnvironment();

// Applies the plan to this process's environment (and the web engine's log rules) and writes
// its notices to standard error.
void applyPlan(const Plan& plan);
// Has the user-interface thread run Qt's own event dispatcher, never GLib's default main context
// (applyPlan includes it). Before the application object exists.
void applyEventDispatch();
// The graphics part of the plan alone (applyPlan includes it): how the web engine draws, and the
// application attribute it needs. Before the application object exists.
void applyGraphics(const Plan& plan);

}  // namespace startup
