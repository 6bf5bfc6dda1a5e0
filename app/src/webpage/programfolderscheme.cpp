#include "programfolderscheme.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "dictionary/datafiles.h"

ProgramFolderScheme::ProgramFolderScheme(const QString& folder, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), folder_(QFileInfo(folder).canonicalFilePath())
{
}

void ProgramFolderScheme::registerScheme()
{
    const QByteArray name(dictionary::ProgramFolderScheme);
    if (!QWebEngineUrlScheme::schemeByName(name).name().isEmpty()) return;
    // A host-style scheme: the URL parser reads "\" as "/" in its paths, as in file: addresses.
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void ProgramFolderScheme::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = job->requestUrl();
    if (job->requestMethod() != "GET" || url.host() != QLatin1String(dictionary::ProgramFolderHost))
        return job->fail(QWebEngineUrlRequestJob::RequestDenied);
    // The path's bytes as the host names files (the page's escapes undone), its links resolved:
    // only a file inside the program's folder is answered.
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    const QFileInfo file(QFile::decodeName(path));
    const QString canonical = file.canonicalFilePath();
    if (folder_.isEmpty() || canonical.isEmpty() || !canonical.startsWith(folder_ + QLatin1Char('/')) ||
        !file.isFile())
        return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    auto* content = new QFile(canonical, job);
    if (!content->open(QIODevice::ReadOnly)) return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    job->reply(QMimeDatabase().mimeTypeForFile(canonical, QMimeDatabase::MatchExtension).name().toUtf8(), content);
}
