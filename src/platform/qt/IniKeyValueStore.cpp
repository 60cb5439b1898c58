#include "platform/qt/IniKeyValueStore.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QUrl>

namespace velarix {

namespace {

Q_LOGGING_CATEGORY(lcStore, "app.quorbel.velarix.settings")

const QByteArray dataPrefix = QByteArrayLiteral("@data:");

QByteArray encodeKey(const QString &key)
{
    // '=' separates key and value; keep keys readable otherwise.
    return QUrl::toPercentEncoding(key, QByteArrayLiteral(" .()&!-_~+,;:@'\""));
}

QString decodeKey(const QByteArray &raw) { return QUrl::fromPercentEncoding(raw); }

QByteArray encodeValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::QByteArray:
        return dataPrefix + value.toByteArray().toBase64();
    default: {
        // A one-element array is the simplest way to get a JSON string literal out of Qt.
        QByteArray json = QJsonDocument(QJsonArray{value.toString()}).toJson(QJsonDocument::Compact);
        return json.mid(1, json.size() - 2);
    }
    }
}

std::optional<QVariant> decodeValue(const QByteArray &raw)
{
    if (raw == "true")
        return QVariant(true);
    if (raw == "false")
        return QVariant(false);
    if (raw.startsWith(dataPrefix))
        return QVariant(QByteArray::fromBase64(raw.mid(dataPrefix.size())));
    if (raw.startsWith('"')) {
        const QJsonDocument doc = QJsonDocument::fromJson("[" + raw + "]");
        if (doc.isArray() && doc.array().size() == 1 && doc.array().at(0).isString())
            return QVariant(doc.array().at(0).toString());
    }
    return std::nullopt;
}

bool readTyped(QIODevice &device, QSettings::SettingsMap &map)
{
    while (!device.atEnd()) {
        const QByteArray line = device.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith('['))
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QString key = decodeKey(line.left(eq).trimmed());
        if (const auto value = decodeValue(line.mid(eq + 1).trimmed()))
            map.insert(key, *value);
        else
            qCWarning(lcStore) << "ignoring unreadable value of" << key;
    }
    return true;
}

bool writeTyped(QIODevice &device, const QSettings::SettingsMap &map)
{
    device.write("# Velarix settings\n");
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        device.write(encodeKey(it.key()) + '=' + encodeValue(it.value()) + '\n');
    return true;
}

QSettings::Format typedFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("ini"), readTyped, writeTyped);
    return format;
}

} // namespace

IniKeyValueStore::IniKeyValueStore(const QString &path)
    : m_path(path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_settings = std::make_unique<QSettings>(path, typedFormat());
}

QVariant IniKeyValueStore::value(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->value(key);
}

void IniKeyValueStore::setValue(const QString &key, const QVariant &value)
{
    QMutexLocker lock(&m_mutex);
    const int type = value.typeId();
    if (type == QMetaType::Bool || type == QMetaType::QByteArray)
        m_settings->setValue(key, value);
    else
        m_settings->setValue(key, value.toString());
    m_settings->sync();
}

void IniKeyValueStore::remove(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_settings->remove(key);
    m_settings->sync();
}

void IniKeyValueStore::sync()
{
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
}

QSettings::Status IniKeyValueStore::status() const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->status();
}

QString IniKeyValueStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/app.quorbel.velarix/settings.ini");
}

} // namespace velarix
