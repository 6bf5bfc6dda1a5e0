#include "resultwebpage.h"

#include <QProcess>
#include <QWebEngineNewWindowRequest>

ResultWebPage::ResultWebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent)
{
    // The request stays unanswered, so no window opens here.
    connect(this, &QWebEnginePage::newWindowRequested, this, [](QWebEngineNewWindowRequest& request) {
        if (request.isUserInitiated()) openInDesktopBrowser(request.requestedUrl());
    });
}

bool ResultWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (url == QUrl(QStringLiteral("about:blank"))) return true;
    if (type == NavigationTypeLinkClicked && isMainFrame) openInDesktopBrowser(url);
    return false;
}

bool openInDesktopBrowser(const QUrl& address)
{
    const QString scheme = address.scheme();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return false;
    // One argument and no shell, so nothing in the address is read as a command.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {address.toString(QUrl::FullyEncoded)});
}
