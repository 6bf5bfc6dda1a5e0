#pragma once
// The result page inside the web view: a blank document whose completion the page builder
// answers by writing the page into it, line by line.
#include <QObject>

#include <string_view>

class QWebEngineView;

class ResultPageView : public QObject {
    Q_OBJECT
public:
    explicit ResultPageView(QWebEngineView* view);

    // Loads about:blank; documentComplete follows once it has loaded.
    void navigateToBlank();
    // One document.write of text into the current document, after every earlier one.
    void write(std::u16string_view text);
    // The body's border style becomes "none".
    void clearBodyBorder();

signals:
    void documentComplete();

private:
    void run(const QString& script);
    QWebEngineView* view_;
};

// A JavaScript string literal holding text exactly.
QString javaScriptString(std::u16string_view text);
