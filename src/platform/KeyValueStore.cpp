/*
 * Implements the store's shared behaviour on top of its virtual value, setValue and remove: a
 * batch that sends each pair to setValue or, for an invalid variant, to remove; typed reads that
 * yield nothing unless the variant has exactly the asked type; and the process-wide instance,
 * created lazily under one mutex shared with setShared().
 */
#include "KeyValueStore.h"

#include "platform/memory/MemoryKeyValueStore.h"
#include "platform/qt/IniKeyValueStore.h"

#include <QMutex>
#include <QStandardPaths>

namespace velarix {

namespace {
QMutex keyValueStoreMutex;
std::shared_ptr<KeyValueStore> sharedKeyValueStore;
} // namespace

void KeyValueStore::setValues(const QList<std::pair<QString, QVariant>> &values)
{
    for (const auto &[key, value] : values) {
        if (value.isValid())
            setValue(key, value);
        else
            remove(key);
    }
}

std::optional<bool> KeyValueStore::boolValue(const QString &key) const
{
    const QVariant v = value(key);
    // No conversion is tried: a stored string "true" gives no boolean.
    if (v.typeId() != QMetaType::Bool)
        return std::nullopt;
    return v.toBool();
}

std::optional<QString> KeyValueStore::stringValue(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

std::optional<QByteArray> KeyValueStore::dataValue(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return v.toByteArray();
}

KeyValueStore &KeyValueStore::shared()
{
    QMutexLocker lock(&keyValueStoreMutex);
    if (!sharedKeyValueStore) {
        if (qEnvironmentVariable("VELARIX_PLATFORM") == QLatin1String("memory"))
            sharedKeyValueStore = std::make_shared<MemoryKeyValueStore>();
        else
            sharedKeyValueStore = std::make_shared<IniKeyValueStore>(IniKeyValueStore::defaultPath());
    }
    // The reference outlives the lock, so it stays valid only while setShared() has not replaced
    // and released this instance.
    return *sharedKeyValueStore;
}

void KeyValueStore::setShared(std::shared_ptr<KeyValueStore> store)
{
    QMutexLocker lock(&keyValueStoreMutex);
    sharedKeyValueStore = std::move(store);
}

} // namespace velarix
