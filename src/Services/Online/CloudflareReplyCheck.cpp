/*
 * Sorts each online-service reply into a pass or a typed CloudflareKeyError.
 * validateCloudflareResponse checks 401/403 first, then 429, then the 2xx range, so an auth
 * failure is never reported as a rate limit. The helpers parse the body as a JSON object and test
 * its "error" member for the ban marker; retryAfterSeconds and bodyForShowing supply the details
 * for the rate-limit and plain HTTP errors.
 */
#include "Services/Online/CloudflareReplyCheck.h"

#include "Services/Online/CloudflareKeyError.h"
#include "Services/Online/JsonNumbers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

namespace velarix {

namespace {

const QString kBanMarker = QStringLiteral("install_banned");

bool isAuthFailure(int status)
{
    return status == 401 || status == 403;
}

// None for an empty or malformed body, and for a bare array or number, so a ban is only recognised
// inside an object.
std::optional<QJsonObject> jsonObject(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

bool namesBan(const std::optional<QJsonObject> &object)
{
    if (!object)
        return false;
    const QJsonValue error = object->value(QStringLiteral("error"));
    return error.isString() && error.toString() == kBanMarker;
}

// The body as UTF-8 ("" when it is not), cut to the limit plus "…".
QString bodyForShowing(const QByteArray &body)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype cut = 0;
    // count is the number of graphemes passed so far. With 201 graphemes, cut is set at the end of
    // the 200th and the 201st returns those 200 plus the ellipsis; exactly 200 graphemes return
    // the whole text.
    while (graphemes.toNextBoundary() != -1) {
        ++count;
        if (count == kCloudflareErrorBodyLimit)
            cut = graphemes.position();
        if (count > kCloudflareErrorBodyLimit)
            return text.left(cut) + QChar(0x2026);
    }
    return text;
}

} // namespace

bool isInstallBanReply(const HttpResponse &response)
{
    // The && chain parses the body only for a 401 or 403 that came over HTTP.
    return response.isHttp && isAuthFailure(response.status) && namesBan(jsonObject(response.body));
}

void validateCloudflareResponse(const HttpResponse &response)
{
    if (!response.isHttp)
        return;
    const int status = response.status;
    if (isAuthFailure(status)) {
        const std::optional<QJsonObject> object = jsonObject(response.body);
        if (namesBan(object)) {
            const QJsonValue reason = object->value(QStringLiteral("reason"));
            throw CloudflareKeyError::installBanned(reason.isString() ? std::optional<QString>(reason.toString())
                                                                      : std::nullopt);
        }
        throw CloudflareKeyError::unauthorized();
    }
    // Reached only for statuses other than 401 and 403; a 3xx is outside the passing range and
    // ends as an http error.
    if (status == 429)
        throw CloudflareKeyError::rateLimited(retryAfterSeconds(response));
    if (status >= 200 && status <= 299)
        return;
    throw CloudflareKeyError::http(status, bodyForShowing(response.body));
}

qint64 retryAfterSeconds(const HttpResponse &response)
{
    if (const std::optional<QJsonObject> object = jsonObject(response.body)) {
        const QJsonValue camel = object->value(QStringLiteral("retryAfterSeconds"));
        const QJsonValue snake = object->value(QStringLiteral("retry_after_seconds"));
        // Both names are tried as exact integers before either is truncated, so
        // {"retryAfterSeconds": 2.5, "retry_after_seconds": 3} gives 3.
        for (const auto &read : {exactJsonInteger, truncatedJsonInteger}) {
            if (const auto seconds = read(camel))
                return *seconds;
            if (const auto seconds = read(snake))
                return *seconds;
        }
    }
    // Read only when the body gives no number; a header holding an HTTP-date is not decimal and
    // falls through to the default.
    const QString header = QString::fromLatin1(response.header("Retry-After")).trimmed();
    if (const auto seconds = decimalInteger(header))
        return *seconds;
    return kDefaultRetryAfterSeconds;
}

} // namespace velarix
