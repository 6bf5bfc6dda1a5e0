/*
 * Stands between the dictionary view and the web module. The module is loaded only after the main
 * window is first exposed: FirstExposure watches the window, and a zero timer then calls
 * startEngine. startEngine creates the ResultPageEngine and passes its documentComplete on as a
 * signal. Until then the accessors answer null, while write, run and evaluate do nothing. A
 * navigateToBlank asked for before the engine exists is remembered and made once the engine has
 * started. javaScriptString turns UTF-16 text into a literal that document.write can take.
 */
#include "resultpageview.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <string>

#include <platform/loader.h>

#include "webpage/resultpageengine.h"

namespace {

// Calls onExposed (from the event loop, after the exposure is handled) the first time the window
// is exposed.
class FirstExposure : public QObject {
public:
    explicit FirstExposure(std::function<void()> onExposed) : onExposed_(std::move(onExposed)) {}

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // Expose events also arrive when a window stops being visible, so only one that leaves the
        // window exposed counts, and seen_ makes it count once.
        if (event->type() == QEvent::Expose && !seen_ && static_cast<QWindow*>(receiver)->isExposed()) {
            seen_ = true;
            // Deferred so startEngine runs after the expose is handled. With this as the context,
            // the call is dropped if the filter is destroyed first.
            QTimer::singleShot(0, this, onExposed_);
        }
        // Returning false lets the window still receive the event.
        return false;
    }

private:
    std::function<void()> onExposed_;
    bool seen_ = false;
};

}  // namespace

ResultPageView::ResultPageView(QWidget* placeholder, const QString& programFolder, QObject* parent)
    : QObject(parent), placeholder_(placeholder), programFolder_(programFolder)
{
}

ResultPageView::~ResultPageView() = default;

void ResultPageView::startWhenExposed(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    // The native window exists only once the window has been shown, so without one nothing is
    // watched.
    if (started_ || exposeWatch_ || !handle) return;
    exposeWatch_ = std::make_unique<FirstExposure>([this] { startEngine(); });
    handle->installEventFilter(exposeWatch_.get());
}

bool ResultPageView::startEngine()
{
    // A later call answers whether the first one succeeded; a failed load is never tried again,
    // because started_ stays true.
    if (started_) return engine_ != nullptr;
    started_ = true;
    std::string error;
    platform::ModuleHandle module = platform::loadLibrary(WebModuleName, &error);
    auto* create = module ? reinterpret_cast<CreateResultPageEngineFn*>(
                                platform::getProcAddress(module, CreateResultPageEngineExport))
                          : nullptr;
    if (!create) {
        // The loader's message is empty when the module loaded but the export is missing.
        if (error.empty()) error = std::string("no ") + CreateResultPageEngineExport + " in it";
        std::fprintf(stderr, "Zuvdex: the result page cannot show: the web module: %s\n", error.c_str());
        return false;
    }
    // The engine's callback may outlive this object, so it emits only while self still points to a
    // live view.
    QPointer<ResultPageView> self(this);
    engine_ = create(placeholder_, programFolder_, [self] {
        if (self) emit self->documentComplete();
    });
    emit engineStarted();
    // The navigation remembered before the engine existed is made now.
    if (navigationPending_) navigateToBlank();
    return true;
}

QWebEngineView* ResultPageView::view() const { return engine_ ? engine_->view() : nullptr; }
QWidget* ResultPageView::viewWidget() const { return engine_ ? engine_->widget() : nullptr; }
QWebEnginePage* ResultPageView::page() const { return engine_ ? engine_->page() : nullptr; }
ActiveXChannel* ResultPageView::activeX() const { return engine_ ? engine_->activeX() : nullptr; }

void ResultPageView::navigateToBlank()
{
    // Set only while there is no engine, and cleared by any call once the engine exists.
    navigationPending_ = !engine_;
    if (engine_) engine_->navigateToBlank();
}

void ResultPageView::write(std::u16string_view text)
{
    // The text goes into the script as one escaped literal, so quotes or backslashes in it cannot
    // end the call early.
    run(QStringLiteral("document.write(%1);").arg(javaScriptString(text)));
}

void ResultPageView::evaluate(const QString& script, std::function<void(const QVariant&)> done)
{
    if (engine_) engine_->evaluate(script, std::move(done));
}

void ResultPageView::clearBodyBorder()
{
    run(QStringLiteral("if (document.body && document.body.style) document.body.style.border = 'none';"));
}

void ResultPageView::run(const QString& script)
{
    if (engine_) engine_->run(script);
}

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
            // Shifts of 12, 8, 4 and 0 give exactly four lower-case hex digits for each unit.
            for (int shift = 12; shift >= 0; shift -= 4) literal += QLatin1Char(Hex[(unit >> shift) & 15]);
        }
    }
    literal += QLatin1Char('"');
    return literal;
}
