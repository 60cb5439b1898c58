/*
 * Reads the client configuration leniently from a bootstrap reply and strictly from its own cache
 * form, and writes that cache form.
 */
#include "Services/Online/VelarixClientConfig.h"

#include "Services/Online/JsonNumbers.h"

#include <QJsonDocument>

namespace velarix {

namespace {

QString trimmedStringOr(const QJsonObject &object, const QString &name, const QString &fallback)
{
    const QJsonValue value = object.value(name);
    if (!value.isString())
        return fallback;
    const QString text = value.toString().trimmed();
    // A string of spaces counts as blank, so {"model": "  "} keeps the default model.
    return text.isEmpty() ? fallback : text;
}

} // namespace

VelarixClientConfig parseClientConfig(const QJsonObject &object)
{
    const VelarixClientConfig defaults;
    VelarixClientConfig config;
    config.model = trimmedStringOr(object, QStringLiteral("model"), defaults.model);
    config.provider = trimmedStringOr(object, QStringLiteral("provider"), defaults.provider);
    // Accepts 7, 7.9 (read as 7) and "7". Anything else, or a value beyond 64 bits, gives version
    // 0.
    config.version = intFromJSONValue(object, QStringLiteral("version")).value_or(0);
    return config;
}

QByteArray encodeClientConfig(const VelarixClientConfig &config)
{
    QJsonObject object;
    object.insert(QStringLiteral("version"), config.version);
    object.insert(QStringLiteral("model"), config.model);
    object.insert(QStringLiteral("provider"), config.provider);
    // Compact JSON, the same form decodeClientConfig reads back.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<VelarixClientConfig> decodeClientConfig(const QByteArray &data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // Stricter than parseClientConfig: a version of 7.9 or "7" rejects the whole cache entry, and
    // model and provider are taken untrimmed, even when blank.
    const std::optional<qint64> version = exactJsonInteger(object.value(QStringLiteral("version")));
    const QJsonValue model = object.value(QStringLiteral("model"));
    const QJsonValue provider = object.value(QStringLiteral("provider"));
    if (!version || !model.isString() || !provider.isString())
        return std::nullopt;
    return VelarixClientConfig{*version, model.toString(), provider.toString()};
}

} // namespace velarix
