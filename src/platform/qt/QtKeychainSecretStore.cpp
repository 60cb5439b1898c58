#include "platform/qt/QtKeychainSecretStore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QLoggingCategory>
#include <QSemaphore>
#include <QThread>
#include <qt6keychain/keychain.h>

namespace velarix {

namespace {

Q_LOGGING_CATEGORY(lcKeychain, "app.quorbel.velarix.keychain")

struct PendingCall {
    QSemaphore done;
    SecretStore::ReadResult result;
};

SecretStore::Status statusOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return SecretStore::Status::Ok;
    case QKeychain::EntryNotFound:
        return SecretStore::Status::NotFound;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return SecretStore::Status::AccessDenied;
    default:
        return SecretStore::Status::Failed;
    }
}

// libsecret answers a lookup whose unlock prompt was dismissed, or could not be shown, as if
// nothing matched, and a delete that passed over a locked item as done. The Secret Service itself still lists the item among its locked ones: asked
// directly (by the attributes QtKeychain stores its items under), it tells a locked item from
// a missing one.
bool lockedItemExists(const QString &service, const QString &account)
{
    static const QMetaType registered = qDBusRegisterMetaType<QMap<QString, QString>>();
    Q_UNUSED(registered);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    const QMap<QString, QString> attributes{{QStringLiteral("user"), account}, {QStringLiteral("server"), service}};
    search << QVariant::fromValue(attributes);
    const QDBusMessage reply = bus.call(search, QDBus::Block, QtKeychainSecretStore::kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return false;
    const auto locked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1));
    return !locked.isEmpty();
}

// The worker thread and the object that runs the jobs on it, created once and kept for the
// life of the process.
QObject *keychainContext()
{
    static QObject *context = [] {
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("keychain"));
        auto *object = new QObject;
        object->moveToThread(thread);
        thread->start();
        return object;
    }();
    return context;
}

} // namespace

SecretStore::ReadResult QtKeychainSecretStore::run(Kind kind, const QString &service, const QString &account,
                                                   const QByteArray &data)
{
    auto call = std::make_shared<PendingCall>();
    QMetaObject::invokeMethod(keychainContext(), [call, kind, service, account, data]() {
        QKeychain::Job *job = nullptr;
        switch (kind) {
        case Kind::Read:
            job = new QKeychain::ReadPasswordJob(service);
            break;
        case Kind::Write: {
            auto *write = new QKeychain::WritePasswordJob(service);
            write->setBinaryData(data);
            job = write;
            break;
        }
        case Kind::Remove:
            job = new QKeychain::DeletePasswordJob(service);
            break;
        }
        job->setKey(account);
        job->setInsecureFallback(false);
        job->setAutoDelete(true);
        QObject::connect(job, &QKeychain::Job::finished, job, [call, kind, service, account](QKeychain::Job *finished) {
            call->result.status = statusOf(finished->error());
            // A lookup or a delete that found nothing may have passed over a locked item.
            const bool nothingFound = call->result.status == SecretStore::Status::NotFound
                || (kind == Kind::Remove && call->result.status == SecretStore::Status::Ok);
            if (kind != Kind::Write && nothingFound && lockedItemExists(service, account))
                call->result.status = SecretStore::Status::Locked;
            if (call->result.status == SecretStore::Status::Failed)
                qCWarning(lcKeychain) << "keychain call failed:" << finished->errorString();
            if (kind == Kind::Read && call->result.status == SecretStore::Status::Ok)
                call->result.data = static_cast<QKeychain::ReadPasswordJob *>(finished)->binaryData();
            call->done.release();
        });
        job->start();
    });
    if (!call->done.tryAcquire(1, kTimeoutMs)) {
        qCWarning(lcKeychain) << "keychain did not answer in time";
        return {Status::Failed, {}};
    }
    return call->result;
}

SecretStore::ReadResult QtKeychainSecretStore::read(const QString &service, const QString &account)
{
    return run(Kind::Read, service, account, {});
}

SecretStore::Status QtKeychainSecretStore::write(const QString &service, const QString &account, const QByteArray &data)
{
    return run(Kind::Write, service, account, data).status;
}

SecretStore::Status QtKeychainSecretStore::remove(const QString &service, const QString &account)
{
    return run(Kind::Remove, service, account, {}).status;
}

} // namespace velarix
