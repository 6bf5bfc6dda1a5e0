#pragma once
// The result page inside the web view: a blank document whose completion the page builder
// answers by writing the page into it. The page has a profile of its own, which serves the
// program's files to it, and the ActiveXObject constructor for its script.
#include <QObject>

#include "webpage/resultpageengine.h"

class QWebEngineProfile;
class ResultWebPage;

class ResultPageWeb : public QObject, public ResultPageEngine {
    Q_OBJECT
public:
    // programFolder: the folder whose files the page may load (the program's own).
    ResultPageWeb(QWebEngineView* view, const QString& programFolder, std::function<void()> documentComplete);
    ~ResultPageWeb() override;

    QWebEngineView* view() const override { return view_; }
    QWidget* widget() const override;
    QWebEnginePage* page() const override;
    ActiveXChannel* activeX() const override { return activeX_; }

    void navigateToBlank() override;
    void run(const QString& script) override;
    void evaluate(const QString& script, std::function<void(const QVariant&)> done) override;

private:
    QWebEngineView* view_;
    QWebEngineProfile* profile_;
    ResultWebPage* page_;
    ActiveXChannel* activeX_;
};
