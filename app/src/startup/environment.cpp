#include "environment.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "runtime_dir.h"

namespace startup {

namespace {

bool hasSwitch(const std::string& flags, const std::string& name)
{
    size_t at = 0;
    while ((at = flags.find(name, at)) != std::string::npos) {
        const size_t end = at + name.size();
        if ((at == 0 || flags[at - 1] == ' ') && (end == flags.size() || flags[end] == ' ' || flags[end] == '='))
            return true;
        at = end;
    }
    return false;
}

std::string join(std::string flags, const char* flag) { return flags.empty() ? flag : flags + " " + flag; }

const char* variable(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

bool canOpenXDisplay()
{
    if (!variable("DISPLAY")) return false;
    // Kept open for the run: an X server resets when its last client leaves, and while it
    // resets it refuses the application's own connection made right after (under Xvfb the probe
    // is often the only client).
    static Display* const display = XOpenDisplay(nullptr);
    return display != nullptr;
}

}  // namespace

Plan planStartup(const Environment& environment)
{
    Plan plan;
    // The word window places itself beside the pointer, and capture reads the pointer and the
    // windows through X11: both need Qt in the same coordinate space, which Wayland does not
    // give a client. So run through the X server (XWayland in a Wayland session) when there is
    // one, unless the user chose a platform.
    if (environment.qtPlatform.empty() && environment.xDisplayReachable) plan.qtPlatform = "xcb";
    if (!environment.xDisplayReachable) {
        plan.captureAvailable = false;
        plan.notices.emplace_back(NoCaptureNotice);
    }

    // The web view draws in software, through Qt Quick's software renderer, and the program uses
    // no OpenGL: so neither the window nor the engine loads a GL driver (Mesa's software GL maps
    // some 30 MB into the main process and takes 40 ms to start). Chromium then composits in
    // software as well, and a page of text costs no more. What the user chose stays.
    if (!environment.xcbGlIntegrationSet) plan.xcbGlIntegration = "none";
    if (!environment.quickBackendSet) plan.quickBackend = "software";

    // The user's flags stay, and come first. Drawn in software, the engine's GPU start-up error
    // that --disable-gpu-compositing used to spare does not occur.
    std::string flags = environment.chromiumFlags.value_or("");
    // The engine forks its page processes from a sandboxed zygote, and by default starts a second,
    // unsandboxed one for helper processes that this program never has (its GPU and network work
    // stays in the main process): that idle process cost 8.6 MB of the tree's memory (186 -> 177
    // MB PSS after the first page). Without it such a helper would be started directly; the
    // sandbox and the separate page process are as before.
    if (!hasSwitch(flags, NoUnsandboxedZygote)) flags = join(flags, NoUnsandboxedZygote);
    // The web engine refuses to start as root with its sandbox on.
    if (environment.root && !environment.sandboxDisabled && !hasSwitch(flags, "--no-sandbox")) {
        flags = join(flags, "--no-sandbox");
        plan.notices.emplace_back(RootNotice);
    }
    if (flags != environment.chromiumFlags.value_or("")) plan.chromiumFlags = flags;

    plan.privateRuntimeDir = !environment.runtimeDirSet;
    return plan;
}

Environment readEnvironment()
{
    Environment environment;
    if (const char* platform = variable("QT_QPA_PLATFORM")) environment.qtPlatform = platform;
    environment.xDisplayReachable = canOpenXDisplay();
    environment.root = ::geteuid() == 0;
    environment.sandboxDisabled = variable("QTWEBENGINE_DISABLE_SANDBOX") != nullptr;
    if (const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS")) environment.chromiumFlags = flags;
    environment.runtimeDirSet = variable("XDG_RUNTIME_DIR") != nullptr;
    environment.xcbGlIntegrationSet = std::getenv("QT_XCB_GL_INTEGRATION") != nullptr;
    environment.quickBackendSet = std::getenv("QT_QUICK_BACKEND") != nullptr;
    return environment;
}

void applyPlan(const Plan& plan)
{
    if (plan.qtPlatform) ::setenv("QT_QPA_PLATFORM", plan.qtPlatform->c_str(), 1);
    if (plan.chromiumFlags) ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", plan.chromiumFlags->c_str(), 1);
    applyEventDispatch();
    applyGraphics(plan);
    if (plan.privateRuntimeDir) {
        if (std::optional<std::string> dir = makePrivateRuntimeDir()) ::setenv("XDG_RUNTIME_DIR", dir->c_str(), 1);
    }
    // The web engine lists its whole set-up at every start; its warnings stay. Rules from the
    // environment (QT_LOGGING_RULES) still come after these.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    for (const std::string& notice : plan.notices) std::fprintf(stderr, "%s\n", notice.c_str());
}

void applyEventDispatch()
{
    // The accessibility library attaches each connection it opens to GLib's default main context,
    // and capture moves it onto its own thread's context at once. A user-interface thread that ran
    // the default context could be inside one of those connections during the move, which
    // crashes: with Qt's own dispatcher no thread runs that context.
    ::setenv("QT_NO_GLIB", "1", 1);
}

namespace {

// The two warnings that a start without OpenGL gives by design: the application's failed attempt
// at the shared context, and the engine finding no GL back end (it then draws in software).
constexpr const char* ExpectedGraphicsWarnings[] = {
    "QXcbIntegration: Cannot create platform OpenGL context, neither GLX nor EGL are enabled",
    "No suitable graphics backend found",
};

QtMessageHandler nextMessageHandler = nullptr;

void withoutExpectedGraphicsWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg)
        for (const char* expected : ExpectedGraphicsWarnings)
            if (message.trimmed() == QLatin1String(expected)) return;
    if (nextMessageHandler) nextMessageHandler(type, context, message);
}

}  // namespace

void applyGraphics(const Plan& plan)
{
    if (plan.xcbGlIntegration) {
        ::setenv("QT_XCB_GL_INTEGRATION", plan.xcbGlIntegration->c_str(), 1);
        if (!nextMessageHandler) nextMessageHandler = qInstallMessageHandler(withoutExpectedGraphicsWarnings);
    }
    if (plan.quickBackend) ::setenv("QT_QUICK_BACKEND", plan.quickBackend->c_str(), 1);
    // The web engine comes from a module loaded later, and it needs the application's shared
    // graphics context object (it crashes without one, even when drawing in software). Without
    // OpenGL the context is never made, so asking for it costs nothing.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace startup
