/*
 * Stands in for the status-notifier watcher on the session bus. start() exports this object at the
 * watcher path and takes the watcher's name, registration calls from applications are kept in
 * arrival order as (bus name, object path) items, and activate() sends one item an Activate call
 * as a tray click would. The destructor gives up the name and object only after a successful
 * start().
 */
#include "support/FakeStatusNotifierHost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace velarix::test {

namespace {
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kDefaultItemPath = QStringLiteral("/StatusNotifierItem");
constexpr int kHostCallTimeoutMs = 5000;
} // namespace

FakeStatusNotifierHost::~FakeStatusNotifierHost()
{
    if (!m_registered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(kWatcherPath);
    bus.unregisterService(kWatcherService);
}

bool FakeStatusNotifierHost::start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (!bus.registerObject(kWatcherPath, this,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                                | QDBusConnection::ExportAllProperties))
        return false;
    // If the name cannot be taken, the export is undone so that a failed start() leaves nothing on
    // the bus.
    if (!bus.registerService(kWatcherService)) {
        bus.unregisterObject(kWatcherPath);
        return false;
    }
    m_registered = true;
    return true;
}

QStringList FakeStatusNotifierHost::registeredStatusNotifierItems() const
{
    QStringList items;
    for (const Item &item : m_items)
        items << item.service + item.path;
    return items;
}

void FakeStatusNotifierHost::RegisterStatusNotifierItem(const QString &serviceOrPath, const QDBusMessage &message)
{
    // An item names either its bus name (its object at the usual path) or its object path on
    // the caller's connection.
    Item item = serviceOrPath.startsWith(QLatin1Char('/')) ? Item{message.service(), serviceOrPath}
                                                           : Item{serviceOrPath, kDefaultItemPath};
    m_items.append(item);
    Q_EMIT StatusNotifierItemRegistered(item.service + item.path);
}

void FakeStatusNotifierHost::RegisterStatusNotifierHost(const QString &)
{
    // The host's name is ignored; only the signal goes out.
    Q_EMIT StatusNotifierHostRegistered();
}

bool FakeStatusNotifierHost::activate(int index, int x, int y)
{
    if (index < 0 || index >= m_items.size())
        return false;
    const Item &item = m_items.at(index);
    QDBusMessage click = QDBusMessage::createMethodCall(item.service, item.path, QStringLiteral("org.kde.StatusNotifierItem"),
                                                        QStringLiteral("Activate"));
    click.setArguments({x, y});
    // Blocks for up to kHostCallTimeoutMs; an error reply or a timeout gives false.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(click, QDBus::Block, kHostCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace velarix::test
