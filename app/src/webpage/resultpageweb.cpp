#include "resultpageweb.h"

#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "dictionary/datafiles.h"
#include "webpage/activexchannel.h"
#include "webpage/programfolderscheme.h"
#include "webpage/resultwebpage.h"

ResultPageWeb::ResultPageWeb(QWebEngineView* view, const QString& programFolder,
                             std::function<void()> documentComplete)
    : QObject(view), view_(view)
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
    connect(page_, &QWebEnginePage::loadingChanged, this,
            [this, documentComplete = std::move(documentComplete)](const QWebEngineLoadingInfo& load) {
                if (load.url() != QUrl(QStringLiteral("about:blank"))) return;
                if (load.status() == QWebEngineLoadingInfo::LoadStartedStatus) activeX_->objects().releaseAll();
                if (load.status() == QWebEngineLoadingInfo::LoadSucceededStatus) documentComplete();
            });
}

ResultPageWeb::~ResultPageWeb()
{
    // A page ends before its profile (the view, ending first, has let it go).
    delete page_;
}

QWidget* ResultPageWeb::widget() const { return view_; }

QWebEnginePage* ResultPageWeb::page() const { return page_; }

void ResultPageWeb::navigateToBlank() { view_->load(QUrl(QStringLiteral("about:blank"))); }

void ResultPageWeb::run(const QString& script) { page_->runJavaScript(script); }

void ResultPageWeb::evaluate(const QString& script, std::function<void(const QVariant&)> done)
{
    page_->runJavaScript(script, std::move(done));
}

extern "C" __attribute__((visibility("default"))) ResultPageEngine* CreateResultPageEngine(
    QWidget* placeholder, const QString& programFolder, std::function<void()> documentComplete)
{
    auto* view = new QWebEngineView(placeholder);
    // The page first: showing a view without one starts the engine on a default page, too late
    // for the page's own scheme.
    auto* engine = new ResultPageWeb(view, programFolder, std::move(documentComplete));
    auto* layout = new QVBoxLayout(placeholder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    view->show();
    return engine;
}
