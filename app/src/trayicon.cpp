#include "trayicon.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Qt shows the icon through a StatusNotifier host on the session bus when one is registered (as
// it checks here), else in an XEmbed tray. The host reports a click on the icon as Trigger and
// never a double click; the XEmbed tray reports both.
bool statusNotifierHostRegistered()
{
    const QString watcherName = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusInterface watcher(watcherName, QStringLiteral("/StatusNotifierWatcher"), watcherName,
                           QDBusConnection::sessionBus());
    return watcher.isValid() && watcher.property("IsStatusNotifierHostRegistered").toBool();
}

}  // namespace

TTrayIcon::TTrayIcon(QWidget* window, QObject* parent)
    : QObject(parent), window_(window), restoreOnTrigger_(statusNotifierHostRegistered())
{
    setObjectName(QStringLiteral("TrayIcon1"));
    connect(&icon_, &QSystemTrayIcon::activated, this, &TTrayIcon::activated);
}

void TTrayIcon::setHint(const QString& hint) { icon_.setToolTip(hint); }

void TTrayIcon::setIcons(const QVector<QIcon>& icons)
{
    icons_ = icons;
    setIconIndex(iconIndex_);
}

void TTrayIcon::setIconIndex(int index)
{
    iconIndex_ = index;
    icon_.setIcon(index >= 0 && index < icons_.size() ? icons_[index] : QIcon());
}

void TTrayIcon::setVisible(bool visible)
{
    visible_ = visible;
    icon_.setVisible(visible);
}

bool TTrayIcon::notificationAreaAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TTrayIcon::Minimize()
{
    if (window_) {
        changing_ = true;
        if (visible_ && notificationAreaAvailable())
            window_->hide();  // off the task bar; the icon brings it back
        else
            window_->showMinimized();
        changing_ = false;
    }
    emit OnMinimize();
}

void TTrayIcon::Restore()
{
    if (window_) {
        changing_ = true;
        window_->showNormal();
        window_->raise();
        window_->activateWindow();
        changing_ = false;
    }
    emit OnRestore();
}

void TTrayIcon::activated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Context:
        if (popupMenu_) {
            if (window_ && window_->isVisible()) window_->activateWindow();
            popupMenu_->popup(QCursor::pos());
        }
        break;
    case QSystemTrayIcon::DoubleClick: Restore(); break;
    case QSystemTrayIcon::Trigger:
        if (restoreOnTrigger_) Restore();  // the only click such a tray reports
        break;
    default: break;
    }
}

QVector<QIcon> drawTrayImages()
{
    // A blue tile with a white pointer arrow resting on a text line.
    QPixmap on(16, 16);
    on.fill(Qt::transparent);
    {
        QPainter painter(&on);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x1f, 0x5f, 0xbf));
        painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(3, 11, 10, 2));
        QPainterPath arrow;
        arrow.moveTo(5, 2);
        arrow.lineTo(5, 10);
        arrow.lineTo(7, 8);
        arrow.lineTo(9, 10);
        arrow.lineTo(10, 9);
        arrow.lineTo(8, 7);
        arrow.lineTo(10.5, 6.5);
        arrow.closeSubpath();
        painter.drawPath(arrow);
    }
    QPixmap off = on;
    {
        QPainter painter(&off);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(0xff, 0, 0), 2));
        painter.drawLine(1, 1, 14, 14);
        painter.drawLine(14, 1, 1, 14);
    }
    return {QIcon(on), QIcon(off)};
}
