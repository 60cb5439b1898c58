#pragma once

#include "platform/SecretStore.h"


namespace velarix {

// The Secret Service (libsecret) through QtKeychain, never falling back to a plain file.
// QtKeychain answers asynchronously; its jobs run on one worker thread of the process (QtKeychain
// keeps one job queue per process, bound to the thread of its first job) while the caller waits
// for the answer, at most kTimeoutMs: the calls block, so they are made off the GUI thread. Any
// number of instances share that thread. A read or a delete of an item in a locked collection
// (its unlock prompt dismissed or failed) answers Locked, never NotFound or Ok.
class QtKeychainSecretStore final : public SecretStore {
public:
    static constexpr int kTimeoutMs = 15000;


    ReadResult read(const QString &service, const QString &account) override;
    Status write(const QString &service, const QString &account, const QByteArray &data) override;
    Status remove(const QString &service, const QString &account) override;

private:
    enum class Kind { Read, Write, Remove };
    ReadResult run(Kind kind, const QString &service, const QString &account, const QByteArray &data);
};

} // namespace velarix
