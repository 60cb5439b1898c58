#include "platform/DesktopColorScheme.h"

#include "platform/PlatformLog.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace velarix {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// Read answers a variant that may hold another variant.
uint portalValue(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value.toUInt();
}

} // namespace

std::optional<ColorScheme> colorSchemeFromPortalValue(uint value)
{
    if (value == 1)
        return ColorScheme::dark;
    if (value == 2)
        return ColorScheme::light;
    return std::nullopt;
}

DesktopColorScheme &DesktopColorScheme::shared()
{
    static DesktopColorScheme *instance = new DesktopColorScheme;
    return *instance;
}

DesktopColorScheme::DesktopColorScheme()
{
    if (qEnvironmentVariable("VELARIX_PLATFORM") == QLatin1String("memory")) {
        m_answered = true;  // tests: the in-memory desktop has no portal
        return;
    }
    askPortal();
}

void DesktopColorScheme::setPortalPreference(std::optional<ColorScheme> preference)
{
    if (preference == m_preference)
        return;
    m_preference = preference;
    Q_EMIT changed();
}

void DesktopColorScheme::markAnswered()
{
    if (m_answered)
        return;
    m_answered = true;
    Q_EMIT answered();
}

void DesktopColorScheme::askPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        m_answered = true;
        return;
    }
    // The bus finds the slot by its parameters' registered type names: QDBusVariant's is only
    // registered once something has used the type, and without it the subscription fails (and
    // the signal never arrives). Subscribed before the read, so that no change between the two
    // is missed.
    qRegisterMetaType<QDBusVariant>();
    if (!bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                     SLOT(onSettingChanged(QString, QString, QDBusVariant))))
        qCWarning(lcPlatform) << "desktop colour scheme: cannot follow the portal's changes:" << bus.lastError().message();
    QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    read << kNamespace << kKey;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QVariant> reply = *call;
        if (reply.isError())
            qCInfo(lcPlatform) << "desktop colour scheme: the portal did not answer:" << reply.error().name();
        else
            setPortalPreference(colorSchemeFromPortalValue(portalValue(reply.value())));
        markAnswered();
    });
}

void DesktopColorScheme::onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group == kNamespace && key == kKey)
        setPortalPreference(colorSchemeFromPortalValue(portalValue(value.variant())));
}

} // namespace velarix
