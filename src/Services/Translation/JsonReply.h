#pragma once

#include "Services/Translation/HttpClient.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

namespace velarix {

// Helpers shared by the provider clients and the model lists.

// validateHTTP, then the body as a JSON object: a body that is not JSON throws
// JsonParseError, any other top level throws TranslationError::badResponse.
QJsonObject jsonObjectReply(const HttpResponse &response);

// The first element of `value` when it is a non-empty array whose first element is an
// object; otherwise throws TranslationError::badResponse.
QJsonObject firstObjectOf(const QJsonValue &value);
// The string `value`; otherwise throws TranslationError::badResponse.
QString requiredString(const QJsonValue &value);
// The array `value` when every element is an object; otherwise throws badResponse.
QJsonArray arrayOfObjects(const QJsonValue &value);

// The translation found in a reply, trimmed; an empty one throws badResponse (an empty text
// would otherwise be pasted over the user's selection).
QString nonEmptyTranslation(const QString &found);

// Parses an API address; anything but an http(s) address with a host throws
// TranslationError::invalidURL.
QUrl parsedApiAddress(const QString &address);

} // namespace velarix
