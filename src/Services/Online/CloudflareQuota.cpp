/*
 * Converts the quota between a reply's JSON object and the cached bytes, driven by one table of
 * counter names and member pointers so that parsing, encoding and decoding cover the same six
 * fields. Replies are read through intFromJSONValue, cache entries through exactJsonInteger, and
 * in both a missing counter rejects the whole quota. The day bucket is optional in a reply but
 * required in the cache form.
 */
#include "Services/Online/CloudflareQuota.h"

#include "Services/Online/JsonNumbers.h"

#include <QJsonDocument>
#include <array>

namespace velarix {

namespace {

using Counter = qint64 CloudflareQuota::*;

struct CounterField {
    const char *name;
    Counter field;
};

// Adding a counter here extends all three functions at once; the array size must match the entry
// count.
constexpr std::array<CounterField, 6> kCounters = {{
    {"dayUsed", &CloudflareQuota::dayUsed},
    {"dayLimit", &CloudflareQuota::dayLimit},
    {"dayRemaining", &CloudflareQuota::dayRemaining},
    {"minuteUsed", &CloudflareQuota::minuteUsed},
    {"minuteLimit", &CloudflareQuota::minuteLimit},
    {"minuteRemaining", &CloudflareQuota::minuteRemaining},
}};

const QString kDayBucket = QStringLiteral("dayBucket");

} // namespace

std::optional<CloudflareQuota> parseCloudflareQuota(const std::optional<QJsonObject> &object)
{
    if (!object)
        return std::nullopt;
    CloudflareQuota quota;
    for (const CounterField &counter : kCounters) {
        const std::optional<qint64> value = intFromJSONValue(*object, QString::fromLatin1(counter.name));
        // A single missing counter discards the partly filled quota.
        if (!value)
            return std::nullopt;
        quota.*counter.field = *value;
    }
    const QJsonValue bucket = object->value(kDayBucket);
    // An absent or non-string bucket becomes empty rather than rejecting the reply.
    quota.dayBucket = bucket.isString() ? bucket.toString() : QString();
    return quota;
}

QByteArray encodeCloudflareQuota(const CloudflareQuota &quota)
{
    QJsonObject object;
    for (const CounterField &counter : kCounters)
        object.insert(QString::fromLatin1(counter.name), quota.*counter.field);
    object.insert(kDayBucket, quota.dayBucket);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<CloudflareQuota> decodeCloudflareQuota(const QByteArray &data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    CloudflareQuota quota;
    for (const CounterField &counter : kCounters) {
        const std::optional<qint64> value = exactJsonInteger(object.value(QString::fromLatin1(counter.name)));
        if (!value)
            return std::nullopt;
        quota.*counter.field = *value;
    }
    const QJsonValue bucket = object.value(kDayBucket);
    // Entries written by encodeCloudflareQuota always have the bucket, so its absence marks the
    // data as not this form.
    if (!bucket.isString())
        return std::nullopt;
    quota.dayBucket = bucket.toString();
    return quota;
}

} // namespace velarix
