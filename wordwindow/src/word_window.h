#pragma once
// The floating word window, of window class "FxZiWnd" (its class name): shows captured screen
// text with its pinyin and codes beside the pointer, topmost and without taking the focus, and
// hides once the pointer has left it.
#include <QBasicTimer>
#include <QPoint>
#include <QWidget>

#include "window_class.h"

class FxZiWnd : public QWidget {
    Q_OBJECT

public:
    // Runs the creation handler: font measures, first size, the pronunciation and user-dictionary
    // libraries, the icons' tooltips.
    FxZiWnd();

protected:
    bool event(QEvent* event) override;

private:
    // The window procedure: the capture step, then the event's own handling.
    bool FxZiWndProc(QEvent* event);
    // False when the host's FindCodeProc refused the capture: the event then ends there.
    bool captureStep(uint32_t messageId);
    void showBeside(QPoint cursor);
    void hidingRule();
    void keepUserWindowActive();
    void iconClick();
    void paintWord();
    void hoverRedraw();

    pelmo::Rect WordRect;  // where the window was last shown; never cleared
    QPoint LastCursorPoint;  // the cursor at the last show or hiding tick
    int CharWidth = 0;
    int LineHeight = 0;
    pelmo::Rect SpeakRect;
    pelmo::Rect LookupRect;
    QPoint LastMousePoint;  // the last mouse move that the hover redraw saw
    QBasicTimer HideTimer;
};
