#include "platform/qt/QtKeychainSecretStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QLoggingCategory>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <optional>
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

const QString kSecretsName = QStringLiteral("org.freedesktop.secrets");
const QString kSecretsPath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kPromptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");

// What the session bus says about the Secret Service.
bool secretServiceReachable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusConnectionInterface *daemon = bus.interface();
    if (!daemon)
        return false;
    if (daemon->isServiceRegistered(kSecretsName).value())
        return true;
    // Not running, but the bus would start it on the first call.
    const QDBusReply<QStringList> activatable = daemon->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(kSecretsName);
}

bool isNoServiceError(const QDBusMessage &reply)
{
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")
        || name == QLatin1String("org.freedesktop.DBus.Error.Spawn.ServiceNotFound")
        || name.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."));
}

// The items QtKeychain stores the account under, split into unlocked and locked ones; none
// when the service did not answer.
struct ItemSearch {
    SecretStore::Status status = SecretStore::Status::Failed; // Ok when the service answered
    QList<QDBusObjectPath> unlocked;
    QList<QDBusObjectPath> locked;
};

ItemSearch searchItems(const QString &service, const QString &account, int answerBoundMs)
{
    static const QMetaType registered = qDBusRegisterMetaType<QMap<QString, QString>>();
    Q_UNUSED(registered);
    ItemSearch found;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        found.status = SecretStore::Status::NoService;
        return found;
    }
    QDBusMessage search = QDBusMessage::createMethodCall(kSecretsName, kSecretsPath, kServiceInterface,
                                                         QStringLiteral("SearchItems"));
    const QMap<QString, QString> attributes{{QStringLiteral("user"), account}, {QStringLiteral("server"), service}};
    search << QVariant::fromValue(attributes);
    const QDBusMessage reply = bus.call(search, QDBus::Block, answerBoundMs);
    if (reply.type() == QDBusMessage::ErrorMessage && isNoServiceError(reply)) {
        found.status = SecretStore::Status::NoService;
        return found;
    }
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
        qCWarning(lcKeychain) << "the Secret Service did not answer a search:" << reply.errorMessage();
        return found;
    }
    found.status = SecretStore::Status::Ok;
    found.unlocked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0));
    found.locked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1));
    return found;
}

// libsecret answers a lookup whose unlock prompt was dismissed, or could not be shown, as if
// nothing matched, and a delete that passed over a locked item as done. The Secret Service itself
// still lists the item among its locked ones: asked directly (by the attributes QtKeychain stores
// its items under), it tells a locked item from a missing one.
bool lockedItemExists(const QString &service, const QString &account, int answerBoundMs)
{
    const ItemSearch found = searchItems(service, account, answerBoundMs);
    return found.status == SecretStore::Status::Ok && !found.locked.isEmpty();
}

// Waits, on the calling thread, for the Completed signal of an unlock prompt: as long as the
// prompt is open and the service answers, without a fixed end.
class PromptWait final : public QObject {
    Q_OBJECT
public:
    enum class Outcome { completed, serviceGone, serviceSilent };

    PromptWait(const QString &promptPath, const QtKeychainSecretStore::Timings &timings)
        : m_path(promptPath), m_timings(timings)
    {
    }

    Outcome run()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.connect(kSecretsName, m_path, kPromptInterface, QStringLiteral("Completed"), this,
                    SLOT(completed(bool, QDBusVariant)));
        QDBusServiceWatcher watcher(kSecretsName, bus, QDBusServiceWatcher::WatchForUnregistration);
        QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
            finish(Outcome::serviceGone);
        });
        // The window the prompt belongs to is not known here: the prompt stands on its own.
        QDBusMessage prompt = QDBusMessage::createMethodCall(kSecretsName, m_path, kPromptInterface,
                                                             QStringLiteral("Prompt"));
        prompt << QString();
        const QDBusMessage shown = bus.call(prompt, QDBus::Block, m_timings.answerBoundMs);
        if (shown.type() != QDBusMessage::ReplyMessage) {
            qCWarning(lcKeychain) << "the unlock prompt could not be shown:" << shown.errorMessage();
            bus.disconnect(kSecretsName, m_path, kPromptInterface, QStringLiteral("Completed"), this,
                           SLOT(completed(bool, QDBusVariant)));
            return isNoServiceError(shown) ? Outcome::serviceGone : Outcome::serviceSilent;
        }
        QTimer liveness;
        liveness.setInterval(m_timings.livenessIntervalMs);
        QObject::connect(&liveness, &QTimer::timeout, this, [this, &bus] { ping(bus); });
        liveness.start();
        if (!m_outcome)
            m_loop.exec();
        liveness.stop();
        bus.disconnect(kSecretsName, m_path, kPromptInterface, QStringLiteral("Completed"), this,
                       SLOT(completed(bool, QDBusVariant)));
        return *m_outcome;
    }

private Q_SLOTS:
    void completed(bool dismissed, const QDBusVariant &)
    {
        qCInfo(lcKeychain) << "unlock prompt completed, dismissed:" << dismissed;
        finish(Outcome::completed);
    }

private:
    // Asks the service whether it still answers; one ping at a time.
    void ping(QDBusConnection &bus)
    {
        if (m_pinging)
            return;
        m_pinging = true;
        const QDBusMessage ping = QDBusMessage::createMethodCall(kSecretsName, kSecretsPath,
                                                                 QStringLiteral("org.freedesktop.DBus.Peer"),
                                                                 QStringLiteral("Ping"));
        auto *watch = new QDBusPendingCallWatcher(bus.asyncCall(ping, m_timings.answerBoundMs), this);
        QObject::connect(watch, &QDBusPendingCallWatcher::finished, this, [this, watch] {
            watch->deleteLater();
            m_pinging = false;
            if (watch->isError()) {
                qCWarning(lcKeychain) << "the Secret Service stopped answering while its prompt was open:"
                                      << watch->error().message();
                finish(isNoServiceError(watch->reply()) ? Outcome::serviceGone : Outcome::serviceSilent);
            }
        });
    }

    void finish(Outcome outcome)
    {
        if (m_outcome)
            return;
        m_outcome = outcome;
        m_loop.quit();
    }

    const QString m_path;
    const QtKeychainSecretStore::Timings m_timings;
    QEventLoop m_loop;
    std::optional<Outcome> m_outcome;
    bool m_pinging = false;
};

// Before a read: when the account's item is in a locked collection, asks the service to unlock
// it and waits for its prompt (see PromptWait). Ok when the item can be read now (or there is no
// item: the read then says so); Locked when it stays locked; NoService or Failed when the service
// is missing or does not answer.
SecretStore::Status unlockForRead(const QString &service, const QString &account,
                                  const QtKeychainSecretStore::Timings &timings)
{
    const ItemSearch found = searchItems(service, account, timings.answerBoundMs);
    if (found.status != SecretStore::Status::Ok)
        return found.status;
    if (found.locked.isEmpty())
        return SecretStore::Status::Ok;

    QDBusMessage unlock = QDBusMessage::createMethodCall(kSecretsName, kSecretsPath, kServiceInterface,
                                                         QStringLiteral("Unlock"));
    unlock << QVariant::fromValue(found.locked);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(unlock, QDBus::Block, timings.answerBoundMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
        qCWarning(lcKeychain) << "the Secret Service did not answer an unlock:" << reply.errorMessage();
        return isNoServiceError(reply) ? SecretStore::Status::NoService : SecretStore::Status::Failed;
    }
    const QString promptPath = qdbus_cast<QDBusObjectPath>(reply.arguments().at(1)).path();
    if (!promptPath.isEmpty() && promptPath != QLatin1String("/")) {
        switch (PromptWait(promptPath, timings).run()) {
        case PromptWait::Outcome::completed:
            break;
        case PromptWait::Outcome::serviceGone:
            return secretServiceReachable() ? SecretStore::Status::Failed : SecretStore::Status::NoService;
        case PromptWait::Outcome::serviceSilent:
            return SecretStore::Status::Failed;
        }
    }
    // Answered, dismissed, or unlocked by somebody else meanwhile: the service says which.
    const ItemSearch after = searchItems(service, account, timings.answerBoundMs);
    if (after.status != SecretStore::Status::Ok)
        return after.status;
    return after.locked.isEmpty() ? SecretStore::Status::Ok : SecretStore::Status::Locked;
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

QtKeychainSecretStore::QtKeychainSecretStore(Timings timings)
    : m_timings(timings)
{
}

SecretStore::ReadResult QtKeychainSecretStore::run(Kind kind, const QString &service, const QString &account,
                                                   const QByteArray &data)
{
    // Nothing to ask: said at once rather than after QtKeychain's own attempts.
    if (!secretServiceReachable()) {
        qCWarning(lcKeychain) << "no Secret Service on the session bus";
        return {Status::NoService, {}};
    }
    if (kind == Kind::Read) {
        const Status unlocked = unlockForRead(service, account, m_timings);
        if (unlocked != Status::Ok)
            return {unlocked, {}};
    }
    auto call = std::make_shared<PendingCall>();
    const int answerBoundMs = m_timings.answerBoundMs;
    QMetaObject::invokeMethod(keychainContext(), [call, kind, service, account, data, answerBoundMs]() {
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
        QObject::connect(job, &QKeychain::Job::finished, job, [call, kind, service, account,
                                                                answerBoundMs](QKeychain::Job *finished) {
            call->result.status = statusOf(finished->error());
            // A lookup or a delete that found nothing may have passed over a locked item.
            const bool nothingFound = call->result.status == SecretStore::Status::NotFound
                || (kind == Kind::Remove && call->result.status == SecretStore::Status::Ok);
            if (kind != Kind::Write && nothingFound && lockedItemExists(service, account, answerBoundMs))
                call->result.status = SecretStore::Status::Locked;
            // The service went (or its start failed) while the call was made.
            if (call->result.status == SecretStore::Status::Failed && !secretServiceReachable())
                call->result.status = SecretStore::Status::NoService;
            if (call->result.status == SecretStore::Status::Failed)
                qCWarning(lcKeychain) << "keychain call failed:" << finished->errorString();
            if (kind == Kind::Read && call->result.status == SecretStore::Status::Ok)
                call->result.data = static_cast<QKeychain::ReadPasswordJob *>(finished)->binaryData();
            call->done.release();
        });
        job->start();
    });
    if (!call->done.tryAcquire(1, m_timings.answerBoundMs)) {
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

#include "QtKeychainSecretStore.moc"
