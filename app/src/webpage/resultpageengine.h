#pragma once
// What the web module (libZuvdexWeb.so) gives the program: the result page's engine side, made
// inside a placeholder of the main window. The program itself links no web engine, so that its
// window shows before the engine starts; it loads the module by name once the window is up.
#include <QString>
#include <QVariant>

#include <functional>

class ActiveXChannel;
class QWebEnginePage;
class QWebEngineView;
class QWidget;

class ResultPageEngine {
public:
    virtual ~ResultPageEngine() = default;

    virtual QWebEngineView* view() const = 0;
    // The view as the widget tree holds it.
    virtual QWidget* widget() const = 0;
    virtual QWebEnginePage* page() const = 0;
    virtual ActiveXChannel* activeX() const = 0;

    // Loads about:blank; documentComplete is called once it has loaded.
    virtual void navigateToBlank() = 0;
    // Runs script in the current document, after every script run before.
    virtual void run(const QString& script) = 0;
    // The same, handing the script's result to done once it has run.
    virtual void evaluate(const QString& script, std::function<void(const QVariant&)> done) = 0;
};

// The module's export: makes the view filling placeholder (which owns it and the engine), serving
// the files of programFolder to the page; documentComplete is called at each completed document.
using CreateResultPageEngineFn = ResultPageEngine*(QWidget* placeholder, const QString& programFolder,
                                                   std::function<void()> documentComplete);
inline constexpr char WebModuleName[] = "ZuvdexWeb";
inline constexpr char CreateResultPageEngineExport[] = "CreateResultPageEngine";
