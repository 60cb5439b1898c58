#pragma once

#include "support/FakeHttpServer.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <chrono>

namespace velarix::test {

// A scripted online-service worker on 127.0.0.1 that speaks the four endpoints. It issues a
// token per registered install id and answers an authorized request only when its bearer
// token is the one issued for the id in its "X-Install-Id" header, and when the id in the
// query (quota) or the body (translate) is that same id.
class FakeWorker final {
public:
    FakeWorker();

    FakeHttpServer server;

    // The worker setting that points at this worker.
    QString setting() const { return server.baseUrl().toString(); }

    // id → token issued for it.
    QHash<QString, QString> tokens;
    // Answers given to registrations before the normal ones, in turn.
    QList<FakeResponse> registerScript;
    // Answers given to an endpoint ("/v1/bootstrap", ...) before the normal ones, in turn.
    QHash<QString, QList<FakeResponse>> endpointScript;
    std::chrono::milliseconds registerDelay{0};
    std::chrono::milliseconds endpointDelay{0};

    // Normal answers of the authorized endpoints.
    QJsonObject bootstrapReply;
    QJsonObject quotaReply;
    QJsonObject translateReply;

    // Forgets an id: its token is refused from now on.
    void revoke(const QString &id) { tokens.remove(id); }

    QList<RecordedRequest> requestsTo(const QString &path) const;
    int registrations() const { return int(requestsTo(QStringLiteral("/v1/register")).size()); }

private:
    std::optional<FakeResponse> handle(const RecordedRequest &request);
    int m_issued = 0;
};

} // namespace velarix::test
