/*
 * Gives a widget the shared frameless, topmost, non-activating pop-up setup and measures its font
 * for laying out lines.
 */
#include "window_class.h"

#include <QFontMetrics>
#include <QPalette>
#include <QWidget>

namespace pelmo {

void applyWindowClass(QWidget& window)
{
    window.setWindowFlags(Qt::ToolTip | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.setFocusPolicy(Qt::NoFocus);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, ClassBackground);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setCursor(Qt::ArrowCursor);
}

FontMeasures defaultFontMeasures(const QWidget& window)
{
    const QFontMetrics metrics(window.font());
    // The line height adds the font's leading to its height, for example 14 + 2 = 16.
    return {metrics.averageCharWidth(), metrics.height() + metrics.leading()};
}

}  // namespace pelmo
