#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace velarix {

// The keychain: generic secrets addressed by service and account. Calls are synchronous
// and may be made from any thread; a backend that is asynchronous underneath waits for
// its answer with a bounded time-out, so the calls of a backend that may block are made off
// the GUI thread.
class SecretStore {
public:
    // Locked: the keychain is locked (its unlock prompt dismissed or unanswered); the item may
    // well be there. NoService: no keychain service runs (none answers on the session bus, and
    // none can be started), so no call can succeed until one is installed or started.
    enum class Status { Ok, NotFound, AccessDenied, Failed, Locked, NoService };

    struct ReadResult {
        Status status = Status::Failed;
        QByteArray data;
    };

    virtual ~SecretStore() = default;
    virtual ReadResult read(const QString &service, const QString &account) = 0;
    virtual Status write(const QString &service, const QString &account, const QByteArray &data) = 0;
    // Deleting a missing item answers Ok or NotFound, depending on the backend: both mean gone.
    virtual Status remove(const QString &service, const QString &account) = 0;
    // False for a backend that answers at once from memory: its calls need no other thread.
    virtual bool mayBlock() const { return true; }

    // The process-wide store: the Secret Service through QtKeychain, or an in-memory store
    // when VELARIX_PLATFORM=memory. Tests may install their own with setShared().
    static SecretStore &shared();
    static void setShared(std::shared_ptr<SecretStore> store);
};

} // namespace velarix
