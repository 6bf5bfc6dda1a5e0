#include "entry.h"

#include <QApplication>

#include <exception>
#include <optional>

#include <platform/codepage.h>

#include "about.h"
#include "formmain.h"
#include "startup/environment.h"
#include "startup/single_instance.h"

namespace {

constexpr const char16_t* ProductTitle = u"Zuvan码电子字典";
// The X class of the windows, an ASCII property: the title stays the product's.
constexpr const char* ApplicationName = "Zuvdex";

}  // namespace

int zuvdexMain(int argc, char** argv, const platform::MessageBoxPresenter& presenter)
{
    // Taken first: the mutex's folder must be the same one that a copy started alongside looks in.
    startup::InstanceClaim instance = startup::claimSingleInstance("zuvdex");
    const startup::Plan plan = startup::planStartup(startup::readEnvironment());
    startup::applyPlan(plan);

    QApplication application(argc, argv);
    // Boxes shown while the main window sits in the notification area must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::setMessageBoxPresenter(presenter);

    if (instance.alreadyRunning) {
        platform::messageBox(nullptr, u"Zuvan码电子字典已经运行!", u"提示", platform::MB_OK);
        return 0;
    }

    try {
        QApplication::setApplicationName(QString::fromLatin1(ApplicationName));
        TFormMain form;
        if (form.setupStopped()) return 0;
        TdlgAbout about(&form);
        form.show();
        // Capture reads the screen through X11; without a display it stays off, as after the
        // menu's stop item.
        if (!plan.captureAvailable) form.TQZCClick();
        QApplication::exec();
    } catch (const std::exception& error) {
        platform::messageBox(nullptr, platform::utf8ToUtf16(error.what()), ProductTitle,
                             platform::MB_OK | platform::MB_ICONERROR);
    }
    return 0;
}
