/*
 * Builds a worker endpoint URL and refuses any address the install token may not be sent to.
 */
#include "Services/Online/WorkerAddress.h"

#include "Services/Online/CloudflareKeyError.h"
#include "Services/Translation/HttpClient.h"

#include <QUrlQuery>

namespace velarix {

QUrl workerEndpointURL(const QString &baseURL, const QString &path, const QueryItems &query)
{
    if (baseURL.isEmpty())
        throw CloudflareKeyError::notConfigured();
    QUrl url(baseURL + path, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() || !HttpClient::mayBeSafeForSecrets(url))
        throw CloudflareKeyError::invalidURL();
    if (!query.isEmpty()) {
        QUrlQuery items;
        for (const auto &[name, value] : query)
            items.addQueryItem(name, value);
        url.setQuery(items);
    }
    return url;
}

} // namespace velarix
