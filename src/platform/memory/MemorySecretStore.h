/*
 * Declares an in-memory keychain whose items, scripted failures and call log all sit behind one
 * mutex, so every operation and test hook locks it.
 */
#pragma once

#include "platform/SecretStore.h"

#include <QHash>
#include <QMutex>
#include <optional>

namespace velarix {

// In-memory keychain for tests, with scripted failures and a log of the calls made.
class MemorySecretStore final : public SecretStore {
public:
    ReadResult read(const QString &service, const QString &account) override;
    Status write(const QString &service, const QString &account, const QByteArray &data) override;
    Status remove(const QString &service, const QString &account) override;
    // Calls here only touch a hash under a lock.
    bool mayBlock() const override { return false; }

    // Test hooks.
    void put(const QString &service, const QString &account, const QByteArray &data);
    bool has(const QString &service, const QString &account) const;
    QByteArray get(const QString &service, const QString &account) const;
    // Each status stays in force for every later call of its kind until it is reset with
    // std::nullopt.
    void failReads(std::optional<Status> status) { QMutexLocker l(&m_mutex); m_readFailure = status; }
    void failWrites(std::optional<Status> status) { QMutexLocker l(&m_mutex); m_writeFailure = status; }
    void failRemoves(std::optional<Status> status) { QMutexLocker l(&m_mutex); m_removeFailure = status; }
    // One entry per call: "read:<account>", "write:<account>", "remove:<account>".
    QStringList calls() const { QMutexLocker l(&m_mutex); return m_calls; }
    void clearCalls() { QMutexLocker l(&m_mutex); m_calls.clear(); }

private:
    // The NUL separator keeps pairs apart: ("a","bc") and ("ab","c") give different keys.
    static QString keyOf(const QString &service, const QString &account) { return service + QChar(0) + account; }

    mutable QMutex m_mutex;
    QHash<QString, QByteArray> m_items;
    std::optional<Status> m_readFailure, m_writeFailure, m_removeFailure;
    // Grows with every read, write and remove until clearCalls().
    QStringList m_calls;
};

} // namespace velarix
