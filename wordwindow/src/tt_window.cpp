/*
 * A pop-up tip window with the shared window class, sized from the default font to ten characters
 * by two lines. It paints tipText_ on the pale ground and hides itself on a timer tick once the
 * pointer has left it.
 */
#include "tt_window.h"

#include <QCursor>
#include <QEvent>
#include <QPainter>

#include "edition.h"
#include "window_class.h"

using namespace pelmo;

TTWnd::TTWnd()
{
    applyWindowClass(*this);
    const FontMeasures measures = defaultFontMeasures(*this);
    // With 7-pixel characters and 16-pixel lines, the window is 78 by 40 pixels.
    resize(10 * measures.CharWidth + 8, 2 * measures.LineHeight + 8);
}

bool TTWnd::event(QEvent* event) { return TTWndProc(event); }

bool TTWnd::TTWndProc(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        paintTip();
        return true;
    case QEvent::Timer:
        if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
            timer_.stop();
            hide();
        }
        return true;
    default:
        return QWidget::event(event);
    }
}

void TTWnd::paintTip()
{
    QPainter painter(this);
    QFont face = font();
    face.setFamily(QString::fromUtf16(editionChoices(GetInitCodePage()).tipWindowFace));
    face.setWeight(QFont::Normal);
    painter.setFont(face);
    const QRect client = rect();
    painter.fillRect(client, TextBackground);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(4, 4 + painter.fontMetrics().ascent()), tipText_);
    painter.setBrush(Qt::NoBrush);
    // The frame is drawn one pixel in from the right and bottom edges so it stays inside the
    // window.
    painter.drawRect(client.adjusted(0, 0, -1, -1));
}
