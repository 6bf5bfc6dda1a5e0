#pragma once
// The web page that holds the result page: it stays on about:blank, and the addresses that its
// links would open (word links open a new window) go to the desktop's browser instead.
#include <QWebEnginePage>

class ResultWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    ResultWebPage(QWebEngineProfile* profile, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

// Hands an http or https address to the desktop's default browser (xdg-open, one argument);
// anything else is refused. True when it was handed over.
bool openInDesktopBrowser(const QUrl& address);
