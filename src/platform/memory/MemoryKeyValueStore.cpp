/*
 * Keeps values in a mutex-guarded hash and counts writes. Each changing call updates the values
 * first, then wrote() bumps the count and makes the scripted failure the reported one, so a
 * failure set by failWrites() shows only after the next write.
 */
#include "platform/memory/MemoryKeyValueStore.h"

namespace velarix {

QVariant MemoryKeyValueStore::value(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.value(key);
}

void MemoryKeyValueStore::setValue(const QString &key, const QVariant &value)
{
    {
        QMutexLocker lock(&m_mutex);
        m_values.insert(key, value);
    }
    wrote();
}

void MemoryKeyValueStore::remove(const QString &key)
{
    {
        QMutexLocker lock(&m_mutex);
        m_values.remove(key);
    }
    wrote();
}

// An invalid QVariant in the batch removes its key. The whole batch counts as one write: three
// pairs raise writeCount() by one.
void MemoryKeyValueStore::setValues(const QList<std::pair<QString, QVariant>> &values)
{
    {
        QMutexLocker lock(&m_mutex);
        for (const auto &[key, value] : values) {
            if (value.isValid())
                m_values.insert(key, value);
            else
                m_values.remove(key);
        }
    }
    wrote();
}

void MemoryKeyValueStore::wrote()
{
    bool changed = false;
    {
        QMutexLocker lock(&m_mutex);
        ++m_writes;
        changed = m_failure != m_scriptedFailure;
        m_failure = m_scriptedFailure;
    }
    // Emitted outside the lock, and only when the reported failure actually changed, so repeated
    // writes under the same scripted failure stay quiet.
    if (changed)
        Q_EMIT notifier()->writeFailureChanged();
}

std::optional<KeyValueStoreWriteFailure> MemoryKeyValueStore::writeFailure() const
{
    QMutexLocker lock(&m_mutex);
    return m_failure;
}

void MemoryKeyValueStore::failWrites(std::optional<KeyValueStoreWriteFailure> failure)
{
    QMutexLocker lock(&m_mutex);
    m_scriptedFailure = std::move(failure);
}

QStringList MemoryKeyValueStore::keys() const
{
    QMutexLocker lock(&m_mutex);
    return m_values.keys();
}

int MemoryKeyValueStore::writeCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_writes;
}

} // namespace velarix
