// The web engine's floor for the first result page: a bare QWebEngineView window with Qt's
// defaults, loading about:blank and writing a small page into it as the program does. It prints
// "written NS" (the monotonic clock) once the write has run.
#include <QApplication>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWebEngineView view;
    view.setWindowTitle(QStringLiteral("Zuvan码电子字典"));
    view.setFixedSize(786, 580);
    bool written = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, &view, [&](bool) {
        if (written) return;
        written = true;
        view.page()->runJavaScript(QStringLiteral("document.write('<p class=\"styCHAR\">\\u6c49</p><p>hanzi</p>');"),
                                   [](const QVariant&) {
                                       const auto now = std::chrono::steady_clock::now().time_since_epoch();
                                       std::printf("written %lld\n", static_cast<long long>(now.count()));
                                       std::fflush(stdout);
                                   });
    });
    view.show();
    view.load(QUrl(QStringLiteral("about:blank")));
    return QApplication::exec();
}
