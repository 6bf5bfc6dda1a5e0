// The program's start up to its first result page, as its entry makes it, without the web engine
// linked (the program loads it once the window is up): prints "written NS" (the monotonic clock)
// once the page's writes have run and its character is in the document.
#include <QApplication>

#include <chrono>
#include <cstdio>

#include "formmain.h"
#include "startup/environment.h"
#include "webpage/resultpageview.h"

int main(int argc, char** argv)
{
    startup::applyPlan(startup::planStartup(startup::readEnvironment()));
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TFormMain form;
    if (form.setupStopped()) return 1;
    bool written = false;
    // Connected after the form's own handler: the script runs after the page's writes.
    QObject::connect(form.ResultPage, &ResultPageView::documentComplete, [&] {
        form.ResultPage->evaluate(QStringLiteral("document.querySelector('.styCHAR') !== null"),
                                  [&](const QVariant& shown) {
                                      if (!shown.toBool() || written) return;
                                      written = true;
                                      const auto now = std::chrono::steady_clock::now().time_since_epoch();
                                      std::printf("written %lld\n", static_cast<long long>(now.count()));
                                      std::fflush(stdout);
                                  });
    });
    form.show();
    return QApplication::exec();
}
