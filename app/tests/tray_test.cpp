// The tray icon on a desktop whose tray is a StatusNotifier host on the session bus, as most
// current desktops have: the host reports a click as Trigger and never a double click.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QWidget>

#include "appsupport.h"
#include "trayicon.h"

using namespace apptest;
using testsupport::runInChild;

namespace {

// The host's side of the protocol, on a connection and a thread of its own: it tells that a host
// is there and keeps the items that register.
class StatusNotifierWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)

public:
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const
    {
        QMutexLocker lock(&mutex_);
        return items_;
    }

public slots:
    void RegisterStatusNotifierItem(const QString& service)
    {
        QMutexLocker lock(&mutex_);
        items_ << service;
    }
    void RegisterStatusNotifierHost(const QString&) {}

private:
    mutable QMutex mutex_;
    QStringList items_;
};

class WatcherOnItsOwnThread {
public:
    WatcherOnItsOwnThread()
    {
        thread_.start();
        watcher_.moveToThread(&thread_);
        QMetaObject::invokeMethod(
            &watcher_,
            [this] {
                QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "watcher");
                registered_ = bus.registerService("org.kde.StatusNotifierWatcher") &&
                              bus.registerObject("/StatusNotifierWatcher", &watcher_,
                                                 QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
            },
            Qt::BlockingQueuedConnection);
    }
    ~WatcherOnItsOwnThread()
    {
        thread_.quit();
        thread_.wait();
    }
    bool registered() const { return registered_; }
    QStringList items() const { return watcher_.items(); }

private:
    QThread thread_;
    StatusNotifierWatcher watcher_;
    bool registered_ = false;
};

// A click on the icon as the host passes it on: Activate on the item, sent without waiting.
void clickItem(const QString& service)
{
    QDBusMessage activate = QDBusMessage::createMethodCall(service, "/StatusNotifierItem",
                                                           "org.kde.StatusNotifierItem", "Activate");
    activate << 10 << 10;
    QDBusConnection::connectToBus(QDBusConnection::SessionBus, "host").send(activate);
}

}  // namespace

TEST(TrayIcon, AClickRestoresTheWindowWhereTheTrayReportsNoDoubleClick)
{
    PrivateDesktop desktop;
    const auto child = runInChild([] {
        auto application = makeApplication();
        WatcherOnItsOwnThread watcher;
        EXPECT_TRUE(watcher.registered());
        QWidget window;
        window.show();
        TTrayIcon tray(&window);
        tray.setIcons(drawTrayImages());
        tray.setVisible(true);
        EXPECT_TRUE(TTrayIcon::notificationAreaAvailable());
        EXPECT_TRUE(processEventsUntil([&] { return !watcher.items().isEmpty(); }, 5s)) << "the icon never registered";
        if (watcher.items().isEmpty()) return 1;

        int restores = 0;
        QObject::connect(&tray, &TTrayIcon::OnRestore, [&] { ++restores; });
        tray.Minimize();
        EXPECT_FALSE(window.isVisible()) << "in the notification area, off the task bar";
        clickItem(watcher.items().first());
        EXPECT_TRUE(processEventsUntil([&] { return window.isVisible(); }, 5s));
        EXPECT_EQ(restores, 1);
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(child.exitCode, 0) << child.output;
}

#include "tray_test.moc"
