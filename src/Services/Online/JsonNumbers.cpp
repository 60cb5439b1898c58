#include "Services/Online/JsonNumbers.h"

#include <cmath>

namespace velarix {

namespace {

// 2^63: the first double above the range of qint64.
constexpr double kInt64Bound = 9223372036854775808.0;

} // namespace

std::optional<qint64> exactJsonInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // toInteger() falls back to its argument when the number is not an integer in range;
    // two different fallbacks tell that case apart from a real 0 or 1.
    const qint64 a = value.toInteger(0);
    const qint64 b = value.toInteger(1);
    if (a != b)
        return std::nullopt;
    return a;
}

std::optional<qint64> truncatedJsonInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    if (const auto exact = exactJsonInteger(value))
        return exact;
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number) || number >= kInt64Bound || number < -kInt64Bound)
        return std::nullopt;
    return static_cast<qint64>(number);
}

std::optional<qint64> decimalInteger(const QString &text)
{
    qsizetype start = 0;
    if (!text.isEmpty() && (text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-')))
        start = 1;
    if (start == text.size())
        return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<qint64> intFromJSONValue(const QJsonObject &object, const QString &name)
{
    const QJsonValue value = object.value(name);
    if (value.isDouble())
        return truncatedJsonInteger(value);
    if (value.isString())
        return decimalInteger(value.toString());
    return std::nullopt;
}

} // namespace velarix
