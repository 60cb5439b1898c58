/*
 * Stands in for the settings portal on the session bus, exporting this object's slots, signals and
 * properties at the portal's path under its name. Colour-scheme reads are answered late: each
 * reply is postponed by the answer delay and carries the scheme as it stands when sent, so a
 * change made in between is what the reader sees.
 */
#include "support/FakeAppearancePortal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>

namespace velarix::test {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
} // namespace

// Undoes only a registration that start() completed.
FakeAppearancePortal::~FakeAppearancePortal()
{
    if (!m_registered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(kPath);
    bus.unregisterService(kService);
}

bool FakeAppearancePortal::start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (!bus.registerObject(kPath, this,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                                | QDBusConnection::ExportAllProperties))
        return false;
    // Without the name the object cannot be reached as the portal, so its registration is rolled
    // back.
    if (!bus.registerService(kService)) {
        bus.unregisterObject(kPath);
        return false;
    }
    m_registered = true;
    return true;
}

void FakeAppearancePortal::setColorScheme(uint colorScheme)
{
    m_colorScheme = colorScheme;
    Q_EMIT SettingChanged(kNamespace, kKey, QDBusVariant(QVariant::fromValue(colorScheme)));
}

QDBusVariant FakeAppearancePortal::Read(const QString &group, const QString &key)
{
    return answer(group, key, true);
}

QDBusVariant FakeAppearancePortal::ReadOne(const QString &group, const QString &key)
{
    return answer(group, key, false);
}

// Unknown settings get the portal's NotFound error at once. For the colour scheme the reply is
// taken over with setDelayedReply and sent from a timer; Read nests the value in one more variant
// than ReadOne. The empty variant returned is not sent as the answer.
QDBusVariant FakeAppearancePortal::answer(const QString &group, const QString &key, bool wrapped)
{
    if (group != kNamespace || key != kKey) {
        sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                       QStringLiteral("Requested setting not found"));
        return {};
    }
    // The value as it is when the answer leaves.
    setDelayedReply(true);
    const QDBusMessage call = message();
    QTimer::singleShot(m_answerDelay, this, [this, call, wrapped] {
        const QVariant value = QVariant::fromValue(m_colorScheme);
        const QVariant shown = wrapped ? QVariant::fromValue(QDBusVariant(value)) : value;
        QDBusConnection::sessionBus().send(call.createReply(QVariant::fromValue(QDBusVariant(shown))));
        // Counted only when the answer is sent, so a test can wait for delayed reads to land.
        ++m_answeredReads;
    });
    return {};
}

} // namespace velarix::test
