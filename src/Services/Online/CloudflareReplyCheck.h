#pragma once

#include "Services/Translation/HttpClient.h"

namespace velarix {

// Bodies of failed replies are cut to this many user-perceived characters for showing.
inline constexpr int kCloudflareErrorBodyLimit = 200;
// The wait after a 429 when the reply names none.
inline constexpr qint64 kDefaultRetryAfterSeconds = 60;

// The check applied to every reply of the worker. Throws CloudflareKeyError:
// 401/403 → installBanned (body {"error": "install_banned"}, with its "reason" when that is a
// string) or unauthorized; 429 → rateLimited; any other status outside 200 to 299 → http
// with the body cut to 200 characters plus "…". A reply that did not come over HTTP passes.
void validateCloudflareResponse(const HttpResponse &response);

// True for a 401 or 403 whose body names "install_banned" (exact spelling).
bool isInstallBanReply(const HttpResponse &response);

// The wait a 429 reply asks for. First source that gives a value: the body's
// "retryAfterSeconds", then "retry_after_seconds", as integers, then as any number (fraction
// cut off), then the "Retry-After" header as decimal seconds; else 60. A number that does
// not fit a 64-bit integer counts as no value. Not clamped: 0 and negative values pass.
qint64 retryAfterSeconds(const HttpResponse &response);

} // namespace velarix
