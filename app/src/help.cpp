#include "help.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <platform/msgbox.h>

#include "x11/x11windows.h"

namespace {

constexpr const char* HelpFile = "Zuvdex.chm";
constexpr std::string_view HelpWindowTitle = "漢字屬性字典";
constexpr std::string_view ViewerNameSeparator = ": ";
// How long the open help window may take to close before the help opens anyway.
constexpr std::chrono::milliseconds HelpCloseTimeout{2000};

}  // namespace

void openHelpFile()
{
    const QFileInfo file(QDir::current().filePath(QString::fromLatin1(HelpFile)));
    if (!file.exists()) {
        platform::messageBox(nullptr, u"Help file not found.", u"Information",
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    if (std::optional<x11::WindowId> window = x11::findTopLevelWindow(
            [](const std::string& title) { return isHelpWindowTitle(title); }))
        x11::closeWindow(*window, HelpCloseTimeout);
    // The file name is fixed and handed over as one argument, never through a shell.
    QProcess::startDetached(QStringLiteral("xdg-open"), {file.absoluteFilePath()});
}

bool isHelpWindowTitle(std::string_view title)
{
    if (title == HelpWindowTitle) return true;
    if (!title.ends_with(HelpWindowTitle)) return false;
    title.remove_suffix(HelpWindowTitle.size());
    return title.size() > ViewerNameSeparator.size() && title.ends_with(ViewerNameSeparator);
}
