#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace velarix {

// The online service's client configuration: which model it translates with. A higher
// version replaces a lower one.
struct VelarixClientConfig {
    qint64 version = 0;
    QString model = QStringLiteral("gemini-3.1-flash-lite");
    // As the service sends it; carried and cached, not acted on.
    QString provider = QStringLiteral("gemini");

    bool operator==(const VelarixClientConfig &) const = default;
};

// A configuration object of a bootstrap reply: "model" and "provider" trimmed, blank or not a
// string gives the default; "version" as intFromJSONValue(), none gives 0.
VelarixClientConfig parseClientConfig(const QJsonObject &object);

// The cache form: {"version": integer, "model": string, "provider": string}, all required.
QByteArray encodeClientConfig(const VelarixClientConfig &config);
std::optional<VelarixClientConfig> decodeClientConfig(const QByteArray &data);

} // namespace velarix
