/*
 * Turns an HTTP answer into checked JSON pieces for the provider clients. Each helper either
 * returns the expected shape or throws, so a caller chains them (jsonObjectReply, then
 * arrayOfObjects or firstObjectOf, then requiredString) and never handles a partly wrong reply
 * itself.
 */
#include "Services/Translation/JsonReply.h"

#include "Services/Translation/NetworkError.h"
#include "Services/Translation/TranslationError.h"
#include "Services/Translation/ValidateHTTP.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace velarix {

QJsonObject jsonObjectReply(const HttpResponse &response)
{
    // Runs before parsing, so the body is read as JSON only when validateHTTP returns without
    // throwing.
    validateHTTP(response);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(response.body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw JsonParseError(parseError.errorString());
    if (!document.isObject())
        throw TranslationError::badResponse();
    return document.object();
}

QJsonObject firstObjectOf(const QJsonValue &value)
{
    const QJsonArray array = value.toArray();
    // A non-array value, an empty array and an array whose first element is a number or string all
    // throw; elements after the first are not looked at.
    if (!value.isArray() || array.isEmpty() || !array.first().isObject())
        throw TranslationError::badResponse();
    return array.first().toObject();
}

QString requiredString(const QJsonValue &value)
{
    if (!value.isString())
        throw TranslationError::badResponse();
    return value.toString();
}

QJsonArray arrayOfObjects(const QJsonValue &value)
{
    if (!value.isArray())
        throw TranslationError::badResponse();
    const QJsonArray array = value.toArray();
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            throw TranslationError::badResponse();
    }
    return array;
}

QString nonEmptyTranslation(const QString &found)
{
    const QString trimmed = found.trimmed();
    if (trimmed.isEmpty())
        throw TranslationError::badResponse();
    return trimmed;
}

QUrl parsedApiAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        throw TranslationError::invalidURL();
    return url;
}

} // namespace velarix
