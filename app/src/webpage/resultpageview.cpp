#include "resultpageview.h"

#include <QWebEnginePage>
#include <QWebEngineView>

ResultPageView::ResultPageView(QWebEngineView* view) : QObject(view), view_(view)
{
    connect(view_, &QWebEngineView::loadFinished, this, &ResultPageView::documentComplete);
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

void ResultPageView::run(const QString& script) { view_->page()->runJavaScript(script); }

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
