#include "AccessibilityBridge.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>

void AccessibilityBridge::settleKeys()
{
    // Every key the X server has sent this process reaches Qt first.
    QGuiApplication::sync();
    // The connection Qt's accessibility bridge opens to the accessibility bus.
    const QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected())
        return;
    // The registry answers one connection's calls in their order, and Qt delivers each answer
    // to this thread as an event posted in that order: once the answer to this call has been
    // delivered, so have those for the keys before it.
    QDBusPendingCallWatcher watcher(bus.asyncCall(QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("GetRegisteredEvents"))));
    bool answered = false;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, [&answered] { answered = true; });
    while (!answered)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The keys handed back are posted events of their own.
    QCoreApplication::sendPostedEvents();
}
