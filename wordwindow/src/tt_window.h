#pragma once
// The second pop-up window, of window class "TTWnd" (its class name): created at start-up
// beside the word window and hidden at once; nothing shows it or starts its timer.
#include <QBasicTimer>
#include <QWidget>

class TTWnd : public QWidget {
    Q_OBJECT

public:
    TTWnd();

protected:
    bool event(QEvent* event) override;

private:
    bool TTWndProc(QEvent* event);
    void paintTip();

    QString tipText_;  // nothing fills it
    QBasicTimer timer_;
};
