#pragma once

#include "platform/SecretStore.h"

#include <QThread>

namespace velarix {

// The Secret Service (libsecret) through QtKeychain, never falling back to a plain file.
// QtKeychain answers asynchronously; its jobs run on a worker thread with an event loop of
// its own while the caller waits for the answer, at most kTimeoutMs.
class QtKeychainSecretStore final : public SecretStore {
public:
    static constexpr int kTimeoutMs = 15000;

    QtKeychainSecretStore();
    ~QtKeychainSecretStore() override;

    ReadResult read(const QString &service, const QString &account) override;
    Status write(const QString &service, const QString &account, const QByteArray &data) override;
    Status remove(const QString &service, const QString &account) override;

private:
    enum class Kind { Read, Write, Remove };
    ReadResult run(Kind kind, const QString &service, const QString &account, const QByteArray &data);

    QThread m_thread;
    QObject *m_context = nullptr; // lives on m_thread
};

} // namespace velarix
