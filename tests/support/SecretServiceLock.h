#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>
#include <optional>

namespace velarix::test {

// A secret as the Secret Service passes it: (session, parameters, value, content type).
struct SecretServiceSecret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

inline QDBusArgument &operator<<(QDBusArgument &argument, const SecretServiceSecret &secret)
{
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument &operator>>(const QDBusArgument &argument, SecretServiceSecret &secret)
{
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

} // namespace velarix::test

Q_DECLARE_METATYPE(velarix::test::SecretServiceSecret)

namespace velarix::test {

// Locks and unlocks the default collection of the gnome-keyring on the session bus the way the
// desktop does (a lock on idle; an unlock with the login password, the empty one of the test
// keyring), without any prompt. Every call goes over this process's session bus connection.
class SecretServiceLock final {
public:
    static QDBusMessage call(const QString &path, const QString &interface, const QString &method,
                             const QVariantList &arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"), path,
                                                              interface, method);
        message.setArguments(arguments);
        return QDBusConnection::sessionBus().call(message);
    }

    static QDBusObjectPath defaultCollection()
    {
        const QDBusMessage reply = call(QStringLiteral("/org/freedesktop/secrets"),
                                        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"),
                                        {QStringLiteral("default")});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return qdbus_cast<QDBusObjectPath>(reply.arguments().constFirst());
    }

    static std::optional<bool> isLocked()
    {
        const QDBusMessage reply = call(defaultCollection().path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"),
                                        {QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Locked")});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return std::nullopt;
        return qdbus_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
    }

    static bool lock()
    {
        const QDBusMessage reply = call(QStringLiteral("/org/freedesktop/secrets"),
                                        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"),
                                        {QVariant::fromValue(QList<QDBusObjectPath>{defaultCollection()})});
        return reply.type() == QDBusMessage::ReplyMessage && isLocked() == true;
    }

    // The login password of the test keyring: the line gnome-keyring-daemon --unlock read.
    static bool unlock(const QByteArray &password = QByteArrayLiteral("\n"))
    {
        qDBusRegisterMetaType<SecretServiceSecret>();
        const QDBusMessage session = call(QStringLiteral("/org/freedesktop/secrets"),
                                          QStringLiteral("org.freedesktop.Secret.Service"),
                                          QStringLiteral("OpenSession"),
                                          {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
        if (session.type() != QDBusMessage::ReplyMessage || session.arguments().size() != 2) {
            qWarning("no session with the keyring: %s", qPrintable(session.errorMessage()));
            return false;
        }
        SecretServiceSecret master;
        master.session = qdbus_cast<QDBusObjectPath>(session.arguments().at(1));
        master.value = password;
        master.contentType = QStringLiteral("text/plain");
        const QDBusMessage reply = call(QStringLiteral("/org/freedesktop/secrets"),
                                        QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
                                        QStringLiteral("UnlockWithMasterPassword"),
                                        {QVariant::fromValue(defaultCollection()), QVariant::fromValue(master)});
        if (reply.type() != QDBusMessage::ReplyMessage)
            qWarning("the keyring did not unlock: %s", qPrintable(reply.errorMessage()));
        return reply.type() == QDBusMessage::ReplyMessage && isLocked() == false;
    }

    // The process id of the keyring daemon; 0 when not known.
    static quint32 daemonPid()
    {
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        return bus ? bus->servicePid(QStringLiteral("org.freedesktop.secrets")).value() : 0;
    }

    // Stands in for the desktop's unlock prompter: while this process owns its names on the
    // bus, every unlock prompt of the keyring fails at once, as a dismissed prompt does (unless
    // a HeldPrompter serves them).
    static bool claimPrompter()
    {
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        if (!bus)
            return false;
        for (const char *name : {"org.gnome.keyring.SystemPrompter", "org.gnome.keyring.PrivatePrompter"}) {
            if (!QDBusConnection::sessionBus().registerService(QString::fromLatin1(name)))
                return false;
        }
        return true;
    }
};

// With SecretServiceLock::claimPrompter(): the prompter's object, on the connection of this
// process, keeping every unlock prompt of the keyring open (the keyring's request to begin
// prompting is left unanswered) until close() ends them as a failed prompter does. While it is
// registered, the prompt is on screen as far as the keyring and its clients can tell.
class HeldPrompter final : public QDBusVirtualObject {
public:
    static constexpr const char *kPath = "/org/gnome/keyring/Prompter";

    ~HeldPrompter() override
    {
        close();
        QDBusConnection::sessionBus().unregisterObject(QString::fromLatin1(kPath));
    }

    bool serve() { return QDBusConnection::sessionBus().registerVirtualObject(QString::fromLatin1(kPath), this); }

    // How many prompts were opened; whether one is open now.
    int openedCount() const { return m_opened; }
    bool isOpen() const { return !m_held.isEmpty(); }

    void close()
    {
        for (const QDBusMessage &held : std::as_const(m_held))
            QDBusConnection::sessionBus().send(
                held.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"), QStringLiteral("closed")));
        m_held.clear();
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() == QLatin1String("BeginPrompting")) {
            message.setDelayedReply(true);
            m_held.append(message);
            ++m_opened;
            return true;
        }
        connection.send(message.createReply());
        return true;
    }

private:
    QList<QDBusMessage> m_held;
    int m_opened = 0;
};

} // namespace velarix::test
