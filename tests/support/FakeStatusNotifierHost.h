#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QStringList>

namespace velarix::test {

// The desktop panel's tray, as the status-notifier protocol offers it on the session bus:
// applications register their tray icons here, and the test clicks one like a user clicking
// the icon in the panel. Start it before the application, which looks for a tray when it
// starts.
class FakeStatusNotifierHost final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isStatusNotifierHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredStatusNotifierItems)
public:
    FakeStatusNotifierHost() = default;
    ~FakeStatusNotifierHost() override;

    // Takes the watcher's name on the session bus; false when it is taken or there is no bus.
    bool start();

    bool isStatusNotifierHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    // "<bus name><object path>" of each registered icon.
    QStringList registeredStatusNotifierItems() const;
    int itemCount() const { return int(m_items.size()); }

    // A left click on the icon of the item registered `index`-th, at (x, y) on the screen.
    bool activate(int index, int x, int y);

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &serviceOrPath, const QDBusMessage &message);
    void RegisterStatusNotifierHost(const QString &service);

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString &item);
    void StatusNotifierItemUnregistered(const QString &item);
    void StatusNotifierHostRegistered();

private:
    struct Item {
        QString service;
        QString path;
    };
    QList<Item> m_items;
    bool m_registered = false;
};

} // namespace velarix::test
