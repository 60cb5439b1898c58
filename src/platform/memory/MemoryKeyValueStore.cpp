#include "platform/memory/MemoryKeyValueStore.h"

namespace velarix {

QVariant MemoryKeyValueStore::value(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.value(key);
}

void MemoryKeyValueStore::setValue(const QString &key, const QVariant &value)
{
    QMutexLocker lock(&m_mutex);
    m_values.insert(key, value);
    ++m_writes;
}

void MemoryKeyValueStore::remove(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_values.remove(key);
    ++m_writes;
}

void MemoryKeyValueStore::setValues(const QList<std::pair<QString, QVariant>> &values)
{
    QMutexLocker lock(&m_mutex);
    for (const auto &[key, value] : values) {
        if (value.isValid())
            m_values.insert(key, value);
        else
            m_values.remove(key);
    }
    ++m_writes;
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
