#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace velarix {

// This installation's usage counters as the online service reports them.
struct CloudflareQuota {
    qint64 dayUsed = 0;
    qint64 dayLimit = 0;
    qint64 dayRemaining = 0;
    qint64 minuteUsed = 0;
    qint64 minuteLimit = 0;
    qint64 minuteRemaining = 0;
    // As the service sends it; empty when the reply has none.
    QString dayBucket;

    bool operator==(const CloudflareQuota &) const = default;
};

// A reply's "quota" object: all six counters (numbers or numeric strings) are required;
// "dayBucket" is optional. No object or a missing counter gives no quota.
std::optional<CloudflareQuota> parseCloudflareQuota(const std::optional<QJsonObject> &object);

// The cache form: the six counters as integers and "dayBucket", all required.
QByteArray encodeCloudflareQuota(const CloudflareQuota &quota);
std::optional<CloudflareQuota> decodeCloudflareQuota(const QByteArray &data);

} // namespace velarix
