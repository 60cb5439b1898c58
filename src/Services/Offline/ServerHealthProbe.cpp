/*
 * Sends one loopback GET with a transfer time-out and turns the HTTP status into a yes or no.
 */
#include "Services/Offline/ServerHealthProbe.h"

#include "Services/Translation/HttpClient.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace velarix {

QCoro::Task<bool> isServerHealthy(int port, std::optional<QString> apiKey, std::chrono::milliseconds timeout)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/health").arg(port)));
    request.setTransferTimeout(int(timeout.count()));
    // A redirect is not followed: its 3xx status fails the 2xx test, so only the probed server
    // itself can answer healthy.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (apiKey)
        request.setRawHeader("Authorization", "Bearer " + apiKey->toUtf8());
    QPointer<QNetworkReply> reply = HttpClient::networkManager().get(request);
    co_await reply.get();
    // The QPointer is null when the reply was destroyed during the await; that also counts as
    // unhealthy.
    if (!reply)
        co_return false;
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        co_return false;
    const int code = status.toInt();
    co_return code >= 200 && code <= 299;
}

} // namespace velarix
