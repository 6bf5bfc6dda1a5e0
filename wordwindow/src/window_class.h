#pragma once
// What the two window classes "FxZiWnd" and "TTWnd" share: topmost tool windows that never
// take the focus or activation, a solid RGB(192,192,192) background, the arrow cursor; and the
// measures of the default font that size and lay out their lines.
#include <QColor>
#include <QPoint>
#include <QRect>

class QWidget;

namespace pelmo {

inline const QColor ClassBackground{192, 192, 192};
inline const QColor TextBackground{250, 250, 210};

// A rectangle as the windows keep it: left and top inside, right and bottom outside.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool contains(QPoint p) const { return left <= p.x() && p.x() < right && top <= p.y() && p.y() < bottom; }
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
};

struct FontMeasures {
    int CharWidth = 0;  // average character width
    int LineHeight = 0;  // height plus external leading
};

// Flags, attributes, background and cursor of the two classes.
void applyWindowClass(QWidget& window);
FontMeasures defaultFontMeasures(const QWidget& window);

}  // namespace pelmo
