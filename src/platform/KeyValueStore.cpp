#include "KeyValueStore.h"

#include "platform/memory/MemoryKeyValueStore.h"
#include "platform/qt/IniKeyValueStore.h"

#include <QMutex>
#include <QStandardPaths>

namespace velarix {

namespace {
QMutex sharedMutex;
std::shared_ptr<KeyValueStore> sharedStore;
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
    QMutexLocker lock(&sharedMutex);
    if (!sharedStore) {
        if (qEnvironmentVariable("VELARIX_PLATFORM") == QLatin1String("memory"))
            sharedStore = std::make_shared<MemoryKeyValueStore>();
        else
            sharedStore = std::make_shared<IniKeyValueStore>(IniKeyValueStore::defaultPath());
    }
    return *sharedStore;
}

void KeyValueStore::setShared(std::shared_ptr<KeyValueStore> store)
{
    QMutexLocker lock(&sharedMutex);
    sharedStore = std::move(store);
}

} // namespace velarix
