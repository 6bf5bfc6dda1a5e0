#include "entry.h"

#include <QApplication>

#include <exception>
#include <optional>

#include <platform/codepage.h>
#include <platform/mutex.h>

#include "about.h"
#include "formmain.h"

namespace {

constexpr const char16_t* ProductTitle = u"Zuvan码电子字典";

QString qstring(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

int zuvdexMain(int argc, char** argv, const platform::MessageBoxPresenter& presenter)
{
    // The web view shares its graphics context with the widgets: asked before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    // Boxes shown while the main window sits in the notification area must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::setMessageBoxPresenter(presenter);

    if (platform::NamedMutex::exists("zuvdex")) {
        platform::messageBox(nullptr, u"Zuvan码电子字典已经运行!", u"提示", platform::MB_OK);
        return 0;
    }
    // Owned until the process ends.
    std::optional<platform::NamedMutex> instance = platform::NamedMutex::create("zuvdex");

    try {
        QApplication::setApplicationName(qstring(ProductTitle));
        TFormMain form;
        if (form.setupStopped()) return 0;
        TdlgAbout about(&form);
        form.show();
        QApplication::exec();
    } catch (const std::exception& error) {
        platform::messageBox(nullptr, platform::utf8ToUtf16(error.what()), ProductTitle,
                             platform::MB_OK | platform::MB_ICONERROR);
    }
    return 0;
}
