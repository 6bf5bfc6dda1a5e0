#include "resultpageview.h"

#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "dictionary/datafiles.h"
#include "webpage/activexchannel.h"
#include "webpage/programfolderscheme.h"
#include "webpage/resultwebpage.h"

ResultPageView::ResultPageView(QWebEngineView* view, const QString& programFolder) : QObject(view), view_(view)
{
    ProgramFolderScheme::registerScheme();
    // Off the record: the page keeps nothing on disk.
    profile_ = new QWebEngineProfile(this);
    profile_->installUrlSchemeHandler(dictionary::ProgramFolderScheme, new ProgramFolderScheme(programFolder, profile_));
    page_ = new ResultWebPage(profile_, this);
    page_->scripts().insert(activeXObjectScript());
    activeX_ = new ActiveXChannel(this);
    auto* channel = new QWebChannel(page_);
    channel->registerObject(QStringLiteral("activeX"), activeX_);
    page_->setWebChannel(channel);
    view_->setPage(page_);
    // Every load of about:blank begins a new page: the objects of the page before go. A refused
    // navigation also reports a load, which ends where it began and completes no document.
    connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& load) {
        if (load.url() != QUrl(QStringLiteral("about:blank"))) return;
        if (load.status() == QWebEngineLoadingInfo::LoadStartedStatus) activeX_->objects().releaseAll();
        if (load.status() == QWebEngineLoadingInfo::LoadSucceededStatus) emit documentComplete();
    });
}

ResultPageView::~ResultPageView()
{
    // A page ends before its profile (the view, ending first, has let it go).
    delete page_;
}

void ResultPageView::navigateToBlank() { view_->load(QUrl(QStringLiteral("about:blank"))); }

void ResultPageView::write(std::u16string_view text)
{
    run(QStringLiteral("document.write(%1);").arg(javaScriptString(text)));
}

void ResultPageView::clearBodyBorder()
{
    run(QStringLiteral("if (document.body && document.body.style) document.body.style.border = 'none';"));
}

void ResultPageView::run(const QString& script) { page_->runJavaScript(script); }

QString javaScriptString(std::u16string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    QString literal;
    literal.reserve(static_cast<qsizetype>(text.size()) + 2);
    literal += QLatin1Char('"');
    for (char16_t unit : text) {
        const bool plain = unit >= 0x20 && unit < 0x7F && unit != u'"' && unit != u'\\';
        if (plain) {
            literal += QChar(unit);
        } else {
            literal += QLatin1String("\\u");
            for (int shift = 12; shift >= 0; shift -= 4) literal += QLatin1Char(Hex[(unit >> shift) & 15]);
        }
    }
    literal += QLatin1Char('"');
    return literal;
}
