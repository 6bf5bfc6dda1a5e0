#pragma once
// The addresses through which the result page loads the program's own files (the sound icon,
// the character pictures): "zuvdex://program" followed by a file's absolute path, answered only
// for files inside the program's folder. A blank page may not load file: addresses, and this
// scheme is known only to the result page's own profile.
#include <QWebEngineUrlSchemeHandler>

class ProgramFolderScheme : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    // folder: the program's folder, as the host names it.
    ProgramFolderScheme(const QString& folder, QObject* parent);

    // Makes the scheme known to the web engine; once per process, before its first profile.
    static void registerScheme();

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QString folder_;  // canonical, without a trailing slash
};
