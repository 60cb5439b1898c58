#pragma once

#include "platform/KeyValueStore.h"

#include <QHash>
#include <QMutex>

namespace velarix {

// In-memory store for tests; holds any QVariant, so a test can plant a value of the wrong type.
class MemoryKeyValueStore final : public KeyValueStore {
public:
    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;
    void setValues(const QList<std::pair<QString, QVariant>> &values) override;
    QStringList keys() const;
    // How many writes reached the store: each setValue, remove and setValues counts once.
    int writeCount() const;

    std::optional<KeyValueStoreWriteFailure> writeFailure() const override;
    // Fails every write from now on with `failure` (none: writes succeed again), as a file
    // store does: the values still change, and the failure is reported from the next write on.
    void failWrites(std::optional<KeyValueStoreWriteFailure> failure);

private:
    void wrote();

    mutable QMutex m_mutex;
    QHash<QString, QVariant> m_values;
    int m_writes = 0;
    std::optional<KeyValueStoreWriteFailure> m_scriptedFailure;
    std::optional<KeyValueStoreWriteFailure> m_failure;
};

} // namespace velarix
