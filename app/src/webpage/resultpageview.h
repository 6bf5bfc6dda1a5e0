#pragma once
// The result page as the dictionary view sees it: a blank document whose completion the page
// builder answers by writing the page into it, line by line. The web view itself comes from the
// web module, loaded once the main window is on screen: a navigation asked for before then is
// kept and made as soon as the view is there.
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <string_view>

class ActiveXChannel;
class QWebEnginePage;
class QWebEngineView;
class QWidget;
class ResultPageEngine;

class ResultPageView : public QObject {
    Q_OBJECT
public:
    // placeholder: the widget the view fills; programFolder: the folder whose files the page may load.
    ResultPageView(QWidget* placeholder, const QString& programFolder, QObject* parent);
    ~ResultPageView() override;

    // Starts the web engine once window is first exposed on screen (window shown before).
    void startWhenExposed(QWidget* window);
    // Loads the web module and makes the view; false (said on standard error) when it failed.
    bool startEngine();

    // Null until the engine has started.
    QWebEngineView* view() const;
    QWidget* viewWidget() const;
    QWebEnginePage* page() const;
    ActiveXChannel* activeX() const;

    // Loads about:blank; documentComplete follows once it has loaded (once per load: the writes
    // into the loaded document raise no further completion).
    void navigateToBlank();
    // One document.write of text into the current document, after every earlier one.
    void write(std::u16string_view text);
    // Runs script after every earlier write and hands its result to done; nothing happens before
    // the engine has started.
    void evaluate(const QString& script, std::function<void(const QVariant&)> done);
    // The body's border style becomes "none".
    void clearBodyBorder();

signals:
    void engineStarted();
    void documentComplete();

private:
    void run(const QString& script);

    QWidget* placeholder_;
    QString programFolder_;
    ResultPageEngine* engine_ = nullptr;  // owned by the placeholder's widget tree
    bool started_ = false;
    bool navigationPending_ = false;
    std::unique_ptr<QObject> exposeWatch_;
};

// A JavaScript string literal holding text exactly.
QString javaScriptString(std::u16string_view text);
