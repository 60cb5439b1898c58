/*
 * Reports the desktop's appearance requests: compositing is asked of the X server on each call,
 * while reduced transparency and motion start off and change only when asynchronous portal Read
 * calls answer, each change emitting changed.
 */
#include "platform/DesktopAppearance.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace velarix {

namespace {

constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kPortalSettings[] = "org.freedesktop.portal.Settings";

// Read answers a variant wrapped once more in a variant (the older form of the call).
QVariant unwrap(QVariant value)
{
    // Peels nested QDBusVariant layers until a plain value remains, so a double-wrapped and a
    // single-wrapped reply give the same value.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

DesktopAppearance &DesktopAppearance::shared()
{
    // Never deleted, so the reference stays valid until the process exits.
    static DesktopAppearance *appearance = new DesktopAppearance; // lives for the whole process
    return *appearance;
}

DesktopAppearance::DesktopAppearance()
{
    // With VELARIX_PLATFORM set to "memory" no portal is asked, so both requests stay off unless
    // the setters are called.
    if (qEnvironmentVariable("VELARIX_PLATFORM") != QLatin1String("memory"))
        readPortal();
}

bool DesktopAppearance::compositingActive() const
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    // The compositing manager owns the selection named for the screen, e.g. _NET_WM_CM_S0 for
    // default screen 0.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.constData(), False);
    return XGetSelectionOwner(display, selection) != None;
}

void DesktopAppearance::setReduceTransparency(bool on)
{
    if (m_reduceTransparency == on)
        return;
    m_reduceTransparency = on;
    Q_EMIT changed();
}

void DesktopAppearance::setReduceMotion(bool on)
{
    if (m_reduceMotion == on)
        return;
    m_reduceMotion = on;
    Q_EMIT changed();
}

void DesktopAppearance::readPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus both requests stay off.
    if (!bus.isConnected())
        return;
    const auto ask = [this, &bus](const QString &space, const QString &key, auto apply) {
        QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                                                           QLatin1String(kPortalSettings), QStringLiteral("Read"));
        call << space << key;
        // The watcher belongs to this object and deletes itself after its answer.
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [apply](QDBusPendingCallWatcher *w) {
            const QDBusPendingReply<QVariant> reply = *w;
            // An error reply leaves the current value untouched.
            if (!reply.isError())
                apply(unwrap(reply.value()));
            w->deleteLater();
        });
    };
    ask(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"),
        [this](const QVariant &value) { setReduceTransparency(value.toUInt() == 1); });
    ask(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("reduced-motion"),
        [this](const QVariant &value) {
            // Only ever turns motion on, so either key answering yes suffices, whatever order the
            // replies arrive in.
            if (value.toUInt() == 1)
                setReduceMotion(true);
        });
    ask(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"),
        [this](const QVariant &value) {
            // Only a genuine boolean false counts; a value of another type is ignored.
            if (value.metaType() == QMetaType::fromType<bool>() && !value.toBool())
                setReduceMotion(true);
        });
}

} // namespace velarix
