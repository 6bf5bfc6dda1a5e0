#pragma once
// TTrayIcon: the notification-area icon of the main window. Minimize sends the application to
// the notification area, Restore brings it back in front; each then raises its event. Where
// the desktop has no notification area, Minimize leaves the window minimised on the task bar,
// so that it stays within the user's reach. A double click on the icon restores the window;
// where the tray reports no double click (a StatusNotifier host), a click does.
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QVector>
#include <QWidget>

class TTrayIcon : public QObject {
    Q_OBJECT
public:
    // window: the application's main window, which Minimize and Restore act on.
    TTrayIcon(QWidget* window, QObject* parent = nullptr);

    void setHint(const QString& hint);
    QString hint() const { return icon_.toolTip(); }
    void setPopupMenu(QMenu* menu) { popupMenu_ = menu; }
    QMenu* popupMenu() const { return popupMenu_; }
    void setIcons(const QVector<QIcon>& icons);
    const QVector<QIcon>& icons() const { return icons_; }
    void setIconIndex(int index);
    int iconIndex() const { return iconIndex_; }
    void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    void Minimize();
    void Restore();

    // True while Minimize or Restore is changing the window's state.
    bool changingWindow() const { return changing_; }

    static bool notificationAreaAvailable();

signals:
    void OnMinimize();
    void OnRestore();

private:
    void activated(QSystemTrayIcon::ActivationReason reason);

    QPointer<QWidget> window_;
    QSystemTrayIcon icon_;
    const bool restoreOnTrigger_;
    QPointer<QMenu> popupMenu_;
    QVector<QIcon> icons_;
    int iconIndex_ = 0;
    bool visible_ = false;
    bool changing_ = false;
};

// The two 16x16 images of the icon: 0 capture on, 1 the same crossed out with a red X.
QVector<QIcon> drawTrayImages();
