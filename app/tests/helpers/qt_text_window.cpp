// A Qt 6 window with an accessibility structure that the toolkits' own descent misses, for the
// capture tests.
//   qt_text_window overlap TEXT X Y    a text edit and, above it, a sibling filler over the text
//   qt_text_window nooffset TEXT X Y   a text that answers no offset for any point
//   qt_text_window unplaced TEXT X Y   a text that a web browser places late: inside a document
//                                      that names nothing at a point, in a section that is not
//                                      showing and has no extents; its characters have no boxes
//                                      and its points no offset until a while after it was first
//                                      asked (Firefox fills in its content's layout lazily)
//   qt_text_window busy TEXT X Y       a text that answers no offset for any point, and whose
//                                      program is slow to answer for a while after it was first
//                                      asked (as a browser is while it fills in its layout)
// Once shown it prints "char INDEX CX CY" for every character (the centre of its box in X11
// screen pixels), then "ready", and runs until its standard input closes.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QSocketNotifier>
#include <QTextEdit>
#include <QThread>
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

// Time since the first question about a text.
class SinceFirstQuestion {
public:
    qint64 ms() const
    {
        if (!asked_.isValid()) asked_.start();
        return asked_.elapsed();
    }

private:
    mutable QElapsedTimer asked_;
};

// The painted text as a browser's content answers it before its layout reaches accessibility:
// no extents, characters without boxes, points without an offset, until PlacedAfterMs has
// passed since the first question about it; then its boxes, and the offset under a point.
class UnplacedTextAccessible : public PaintedTextAccessible {
public:
    using PaintedTextAccessible::PaintedTextAccessible;
    static constexpr int PlacedAfterMs = 800;

    QRect rect() const override { return placed() ? PaintedTextAccessible::rect() : QRect(-1, -1, -1, -1); }
    QRect characterRect(int offset) const override
    {
        return placed() ? PaintedTextAccessible::characterRect(offset) : QRect(0, 0, 0, 0);
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        if (!placed()) return -1;
        for (int offset = 0; offset < characterCount(); ++offset)
            if (characterRect(offset).contains(point)) return offset;
        return -1;
    }

private:
    bool placed() const { return since_.ms() >= PlacedAfterMs; }
    SinceFirstQuestion since_;
};

// The painted text of a program that is busy after the first question about it: for BusyForMs,
// each character's box takes BoxMs to come.
class BusyTextAccessible : public PaintedTextAccessible {
public:
    using PaintedTextAccessible::PaintedTextAccessible;
    static constexpr int BusyForMs = 1000;
    static constexpr int BoxMs = 60;

    QRect characterRect(int offset) const override
    {
        if (since_.ms() < BusyForMs) QThread::msleep(BoxMs);
        return PaintedTextAccessible::characterRect(offset);
    }

private:
    SinceFirstQuestion since_;
};

// A browser's document, which names nothing at a point, and a section in it that says it is not
// showing and has no extents (-1, -1, -1, -1).
class Document : public QWidget {
    using QWidget::QWidget;
};
class Section : public QWidget {
    using QWidget::QWidget;
};

class ContainerAccessible : public QAccessibleWidget {
public:
    ContainerAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.offscreen = role() == QAccessible::Section;
        return state;
    }
    QRect rect() const override { return role() == QAccessible::Section ? QRect(-1, -1, -1, -1) : QAccessibleWidget::rect(); }
};

QString mode;

QAccessibleInterface* accessibleFor(const QString&, QObject* object)
{
    if (auto* painted = dynamic_cast<PaintedText*>(object)) {
        if (mode == QLatin1String("unplaced")) return new UnplacedTextAccessible(painted);
        if (mode == QLatin1String("busy")) return new BusyTextAccessible(painted);
        return new PaintedTextAccessible(painted);
    }
    if (auto* document = dynamic_cast<Document*>(object)) return new ContainerAccessible(document, QAccessible::Document);
    if (auto* section = dynamic_cast<Section*>(object)) return new ContainerAccessible(section, QAccessible::Section);
    return nullptr;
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
        std::fprintf(stderr, "usage: qt_text_window overlap|nooffset|unplaced|busy TEXT X Y\n");
        return 2;
    }
    mode = QString::fromUtf8(argv[1]);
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
        QWidget* parent = &window;
        if (mode == QLatin1String("unplaced")) {
            parent = new Section(new Document(&window));
            parent->parentWidget()->setGeometry(0, 0, 700, 240);
            parent->setGeometry(0, 0, 700, 240);
        }
        auto* painted = new PaintedText(text, parent);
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
