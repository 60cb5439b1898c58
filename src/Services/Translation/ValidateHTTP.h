#pragma once

#include "Services/Translation/HttpClient.h"

namespace velarix {

// Bodies longer than this many user-perceived characters are cut for showing.
inline constexpr int kHttpErrorBodyLimit = 400;

// Throws TranslationError::http when the reply's status lies outside 200 to 299, with the
// body decoded as UTF-8 ("" when it is not UTF-8) and cut to its first 400 user-perceived
// characters plus "…". A reply that did not come over HTTP passes.
void validateHTTP(const HttpResponse &response);

// The body as validateHTTP puts it into the error.
QString httpErrorBodyText(const QByteArray &body);

} // namespace velarix
