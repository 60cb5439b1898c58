#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace velarix {

// Numbers read from the worker's replies. Every reader gives no value rather than a number
// that does not fit a 64-bit integer, so 1e300 never overflows.

// A JSON number that is an integer (7 or 7.0).
std::optional<qint64> exactJsonInteger(const QJsonValue &value);
// Any JSON number, the fraction cut off toward zero (7.9 gives 7, -2.5 gives -2).
std::optional<qint64> truncatedJsonInteger(const QJsonValue &value);
// Decimal text: an optional "+" or "-" followed by digits only, no spaces.
std::optional<qint64> decimalInteger(const QString &text);

// A member of a JSON object as an integer: an exact integer, else any number with its
// fraction cut off, else a string of decimalInteger(); a missing member gives no value.
std::optional<qint64> intFromJSONValue(const QJsonObject &object, const QString &name);

} // namespace velarix
