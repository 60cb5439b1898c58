/*
 * Builds the messages of the online-service failures from one English template and its arguments
 * per kind. textOf picks the template, describeForLogs formats it in the C locale into the bytes
 * what() returns, and errorDescription formats the same template in the interface language.
 * Factories that carry data set their fields and then describe again, because the constructor
 * formatted the text before those fields existed.
 */
#include "Services/Online/CloudflareKeyError.h"

#include "Models/Localization.h"

#include <algorithm>

namespace velarix {

namespace {

constexpr qint64 kSecondsPerMinute = 60;
constexpr qint64 kSecondsPerHour = 3600;

struct Text {
    QString english;
    QVariantList arguments;
};

Text rateLimitText(qint64 seconds)
{
    // Zero or negative waits read as 1 second; the unit comes from integer division, so 90 gives 1
    // minute and 7199 gives 1 hour.
    seconds = std::max<qint64>(seconds, 1);
    if (seconds < kSecondsPerMinute)
        return {QStringLiteral("Too many requests. Try again in %lld second(s)."), {seconds}};
    if (seconds < kSecondsPerHour)
        return {QStringLiteral("Too many requests. Try again in %lld minute(s)."), {seconds / kSecondsPerMinute}};
    return {QStringLiteral("Too many requests. Try again in %lld hour(s)."), {seconds / kSecondsPerHour}};
}

Text textOf(const CloudflareKeyError &error)
{
    using Kind = CloudflareKeyError::Kind;
    switch (error.kind()) {
    case Kind::installBanned:
        // A reason that is present but empty falls back to the generic blocked text.
        if (error.reason() && !error.reason()->isEmpty())
            return {QStringLiteral("This install is blocked: %@"), {*error.reason()}};
        return {QStringLiteral("This install is blocked from Cloudflare translations."), {}};
    case Kind::rateLimited:
        return rateLimitText(error.retryAfterSeconds());
    case Kind::http:
        return {QStringLiteral("Cloudflare error %lld: %@"), {error.status(), error.body()}};
    case Kind::notConfigured:
        return {QStringLiteral("The Velarix online service has no address configured. Set it in the setting "
                               "vx.cloudflareWorkerURL."),
                {}};
    case Kind::invalidURL:
        return {QStringLiteral("Invalid Cloudflare Worker URL."), {}};
    case Kind::unauthorized:
        return {QStringLiteral("This install is not authorized for Cloudflare translations."), {}};
    case Kind::badResponse:
        return {QStringLiteral("Unexpected response from Cloudflare."), {}};
    case Kind::missingCachedConfig:
        return {QStringLiteral("Cloudflare config is not loaded yet. Restart the app or refresh in Settings."), {}};
    case Kind::emptyTranslation:
        return {QStringLiteral("Cloudflare returned an empty translation."), {}};
    case Kind::keychainUnavailable:
        return {QStringLiteral("The install token for Cloudflare translations cannot be stored because the "
                               "keychain is not available. Unlock or set up your keyring and try again."),
                {}};
    }
    // Reached only for a kind value outside the enumerators, such as one cast from an integer.
    return {QStringLiteral("Unexpected response from Cloudflare."), {}};
}

} // namespace

CloudflareKeyError::CloudflareKeyError(Kind kind)
    : m_kind(kind)
{
    // Gives what() a text even for kinds that carry no data; the data-carrying factories overwrite
    // it.
    describeForLogs();
}

void CloudflareKeyError::describeForLogs()
{
    const Text text = textOf(*this);
    // The C locale keeps the log text independent of the user's language settings.
    m_what = formatLocalized(text.english, text.arguments, QLocale::c()).toUtf8();
}

CloudflareKeyError CloudflareKeyError::installBanned(std::optional<QString> reason)
{
    CloudflareKeyError error(Kind::installBanned);
    // The reason must be set before describing again, or the log text would keep the generic
    // blocked message.
    error.m_reason = std::move(reason);
    error.describeForLogs();
    return error;
}

CloudflareKeyError CloudflareKeyError::rateLimited(qint64 retryAfterSeconds)
{
    CloudflareKeyError error(Kind::rateLimited);
    error.m_number = retryAfterSeconds;
    error.describeForLogs();
    return error;
}

CloudflareKeyError CloudflareKeyError::http(qint64 status, QString body)
{
    CloudflareKeyError error(Kind::http);
    error.m_number = status;
    error.m_body = std::move(body);
    error.describeForLogs();
    return error;
}

QString CloudflareKeyError::errorDescription() const
{
    const Text text = textOf(*this);
    return localizedFormatFromDefaults(text.english, text.arguments);
}

bool CloudflareKeyError::operator==(const CloudflareKeyError &other) const
{
    // m_what is left out because it is derived from the compared fields.
    return m_kind == other.m_kind && m_reason == other.m_reason && m_number == other.m_number
           && m_body == other.m_body;
}

QString rateLimitMessage(qint64 seconds)
{
    // Shares rateLimitText with the error, so a standalone message matches what a rateLimited
    // error shows.
    const Text text = rateLimitText(seconds);
    return localizedFormatFromDefaults(text.english, text.arguments);
}

} // namespace velarix
