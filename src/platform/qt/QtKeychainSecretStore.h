#pragma once

#include "platform/SecretStore.h"

namespace velarix {

// The Secret Service (libsecret) through QtKeychain, never falling back to a plain file.
// QtKeychain answers asynchronously; its jobs run on one worker thread of the process (QtKeychain
// keeps one job queue per process, bound to the thread of its first job) while the caller waits
// for the answer, at most `answerBoundMs`: the calls block, so they are made off the GUI thread.
// Any number of instances share that thread. A read or a delete of an item in a locked collection
// (its unlock prompt dismissed or failed) answers Locked, never NotFound or Ok. Without a Secret
// Service on the session bus (none running and none to be started) every call answers NoService.
//
// A read of an item in a locked collection asks the service to unlock it first and waits for its
// unlock prompt for as long as the prompt is open: the prompt's Completed signal ends the wait, so
// does the service leaving the bus or no longer answering (it is pinged every
// `livenessIntervalMs`, each ping answered within `answerBoundMs`). A service that answers no call
// ends the read within `answerBoundMs`.
class QtKeychainSecretStore final : public SecretStore {
public:
    struct Timings final {
        // The longest wait for the answer to one call of the service (a prompt aside).
        int answerBoundMs = 15000;
        // While an unlock prompt is open, how often the service is asked whether it still answers.
        int livenessIntervalMs = 2000;
    };

    QtKeychainSecretStore() = default;
    explicit QtKeychainSecretStore(Timings timings);

    ReadResult read(const QString &service, const QString &account) override;
    Status write(const QString &service, const QString &account, const QByteArray &data) override;
    Status remove(const QString &service, const QString &account) override;

private:
    enum class Kind { Read, Write, Remove };
    ReadResult run(Kind kind, const QString &service, const QString &account, const QByteArray &data);

    Timings m_timings;
};

} // namespace velarix
