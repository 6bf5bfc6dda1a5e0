#pragma once
// The result page inside the web view: a blank document whose completion the page builder
// answers by writing the page into it, line by line. The page has a profile of its own, which
// serves the program's files to it, and the ActiveXObject constructor for its script.
#include <QObject>

#include <string_view>

class ActiveXChannel;
class QWebEngineProfile;
class QWebEngineView;
class ResultWebPage;

class ResultPageView : public QObject {
    Q_OBJECT
public:
    // programFolder: the folder whose files the page may load (the program's own).
    ResultPageView(QWebEngineView* view, const QString& programFolder);
    ~ResultPageView() override;

    // Loads about:blank; documentComplete follows once it has loaded (once per load: the writes
    // into the loaded document raise no further completion).
    void navigateToBlank();
    // One document.write of text into the current document, after every earlier one.
    void write(std::u16string_view text);
    // The body's border style becomes "none".
    void clearBodyBorder();

    ResultWebPage* page() const { return page_; }
    ActiveXChannel* activeX() const { return activeX_; }

signals:
    void documentComplete();

private:
    void run(const QString& script);
    QWebEngineView* view_;
    QWebEngineProfile* profile_;
    ResultWebPage* page_;
    ActiveXChannel* activeX_;
};

// A JavaScript string literal holding text exactly.
QString javaScriptString(std::u16string_view text);
