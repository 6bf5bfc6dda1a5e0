// A Qt 6 window with an accessibility structure that the toolkits' own descent misses, for the
// capture tests.
//   qt_text_window overlap TEXT X Y    a text edit and, above it, a sibling filler over the text
//   qt_text_window nooffset TEXT X Y   a text that answers no offset for any point
// Once shown it prints "char INDEX CX CY" for every character (the centre of its box in X11
// screen pixels), then "ready", and runs until its standard input closes.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPainter>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// Paints its text in lines of six characters; its accessible text says where each character
// lies but answers -1 for every point.
class PaintedText : public QWidget {
public:
    explicit PaintedText(const QString& text, QWidget* parent) : QWidget(parent), text_(text)
    {
        QFont big = font();
        big.setPixelSize(40);
        setFont(big);
    }
    const QString& text() const { return text_; }
    // The character's box in the widget.
    QRect box(int offset) const
    {
        const QFontMetrics metrics(font());
        const int advance = metrics.horizontalAdvance(QChar(0x5B57));
        const int line = offset / LineLength, column = offset % LineLength;
        return QRect(10 + column * advance, 10 + line * metrics.height(), advance, metrics.height());
    }

    static constexpr int LineLength = 6;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int i = 0; i < text_.size(); ++i) painter.drawText(box(i), Qt::AlignCenter, text_.mid(i, 1));
    }

private:
    QString text_;
};

class PaintedTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PaintedTextAccessible(PaintedText* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }
    PaintedText* painted() const { return static_cast<PaintedText*>(widget()); }

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return painted()->text().mid(start, end - start); }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? painted()->text() : QAccessibleWidget::text(t);
    }
    int characterCount() const override { return static_cast<int>(painted()->text().size()); }
    QRect characterRect(int offset) const override
    {
        return QRect(painted()->mapToGlobal(painted()->box(offset).topLeft()), painted()->box(offset).size());
    }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override
    {
        *start = *end = 0;
        return {};
    }

private:
    using QAccessibleWidget::text;
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object)
{
    auto* painted = dynamic_cast<PaintedText*>(object);
    return painted ? new PaintedTextAccessible(painted) : nullptr;
}

void report(const std::function<QPoint(int)>& centre, int count)
{
    for (int i = 0; i < count; ++i) {
        const QPoint point = centre(i);
        std::printf("char %d %d %d\n", i, point.x(), point.y());
    }
    std::printf("ready\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: qt_text_window overlap|nooffset TEXT X Y\n");
        return 2;
    }
    const QString mode = QString::fromUtf8(argv[1]);
    const QString text = QString::fromUtf8(argv[2]);
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("capture test ") + mode);
    window.setGeometry(std::atoi(argv[3]), std::atoi(argv[4]), 700, 240);

    std::function<QPoint(int)> centre;
    if (mode == QLatin1String("overlap")) {
        auto* edit = new QTextEdit(&window);
        edit->setGeometry(0, 0, 700, 240);
        QFont big = edit->font();
        big.setPixelSize(40);
        edit->setFont(big);
        edit->setPlainText(text);
        // A later sibling lies above the edit: over its text, taking no mouse and painting nothing.
        auto* filler = new QWidget(&window);
        filler->setGeometry(0, 0, 700, 240);
        filler->setAttribute(Qt::WA_TransparentForMouseEvents);
        centre = [edit](int i) {
            QTextCursor cursor(edit->document());
            cursor.setPosition(i);
            const QRect before = edit->cursorRect(cursor);
            cursor.setPosition(i + 1);
            const QRect after = edit->cursorRect(cursor);
            const int x = after.y() == before.y() ? (before.x() + after.x()) / 2 : before.x() + 10;
            return edit->viewport()->mapToGlobal(QPoint(x, before.center().y()));
        };
    } else {
        QAccessible::installFactory(accessibleFor);
        auto* painted = new PaintedText(text, &window);
        painted->setGeometry(0, 0, 700, 240);
        centre = [painted](int i) { return painted->mapToGlobal(painted->box(i).center()); };
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) application.quit();
    });
    window.show();
    QTimer::singleShot(300, [&] { report(centre, static_cast<int>(text.size())); });
    return application.exec();
}
