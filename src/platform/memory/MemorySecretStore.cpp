/*
 * Serves reads, writes and removes from a mutex-guarded hash keyed by service and account. Each
 * such call is logged first, so the log also shows calls that failed, and a scripted failure
 * status is returned before the hash is touched. put, has and get reach the hash directly, with no
 * log entry and no scripted failure.
 */
#include "platform/memory/MemorySecretStore.h"

namespace velarix {

SecretStore::ReadResult MemorySecretStore::read(const QString &service, const QString &account)
{
    QMutexLocker lock(&m_mutex);
    m_calls << QStringLiteral("read:") + account;
    if (m_readFailure)
        return {*m_readFailure, {}};
    const auto it = m_items.constFind(keyOf(service, account));
    // A missing item reads as NotFound with empty data.
    if (it == m_items.cend())
        return {Status::NotFound, {}};
    return {Status::Ok, *it};
}

SecretStore::Status MemorySecretStore::write(const QString &service, const QString &account, const QByteArray &data)
{
    QMutexLocker lock(&m_mutex);
    m_calls << QStringLiteral("write:") + account;
    if (m_writeFailure)
        return *m_writeFailure;
    m_items.insert(keyOf(service, account), data);
    return Status::Ok;
}

SecretStore::Status MemorySecretStore::remove(const QString &service, const QString &account)
{
    QMutexLocker lock(&m_mutex);
    m_calls << QStringLiteral("remove:") + account;
    if (m_removeFailure)
        return *m_removeFailure;
    // QHash::remove returns how many entries went, so an absent key gives NotFound.
    return m_items.remove(keyOf(service, account)) ? Status::Ok : Status::NotFound;
}

void MemorySecretStore::put(const QString &service, const QString &account, const QByteArray &data)
{
    QMutexLocker lock(&m_mutex);
    m_items.insert(keyOf(service, account), data);
}

bool MemorySecretStore::has(const QString &service, const QString &account) const
{
    QMutexLocker lock(&m_mutex);
    return m_items.contains(keyOf(service, account));
}

QByteArray MemorySecretStore::get(const QString &service, const QString &account) const
{
    QMutexLocker lock(&m_mutex);
    return m_items.value(keyOf(service, account));
}

} // namespace velarix
