/*
 * A scripted fake backend for online tests that answers register, bootstrap, quota and translate
 * requests through handle, which the constructor installs as the server's handler. Registering
 * issues a numbered token per install id and stores it in tokens. The other endpoints check
 * X-Install-Id and a matching Bearer token before replying. Queued responses in registerScript and
 * endpointScript are served first and skip all checks, so tests can inject errors. Default reply
 * bodies are set in the constructor, and requestsTo filters the server's recorded requests by
 * path.
 */
#include "FakeWorker.h"

#include <QJsonDocument>

namespace velarix::test {

namespace {

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

FakeWorker::FakeWorker()
{
    // Default bodies, which tests may replace before sending requests; the quota figures agree
    // with each other, since 3 used of a 100 limit leaves 97.
    bootstrapReply = QJsonObject{{QStringLiteral("config"),
                                  QJsonObject{{QStringLiteral("version"), 1},
                                              {QStringLiteral("model"), QStringLiteral("worker-model")},
                                              {QStringLiteral("provider"), QStringLiteral("worker-provider")}}},
                                 {QStringLiteral("env"), QStringLiteral("prod")}};
    quotaReply = QJsonObject{{QStringLiteral("quota"),
                              QJsonObject{{QStringLiteral("dayUsed"), 3},
                                          {QStringLiteral("dayLimit"), 100},
                                          {QStringLiteral("dayRemaining"), 97},
                                          {QStringLiteral("minuteUsed"), 1},
                                          {QStringLiteral("minuteLimit"), 10},
                                          {QStringLiteral("minuteRemaining"), 9},
                                          {QStringLiteral("dayBucket"), QStringLiteral("2026-12-14")}}}};
    translateReply = QJsonObject{{QStringLiteral("text"), QStringLiteral("Hallo Welt")}};
    // The lambda captures this, so every incoming request is answered using this object's current
    // scripts, tokens and replies.
    server.setHandler([this](const RecordedRequest &request) { return handle(request); });
}

// Keeps the server's recording order and returns only requests whose path matches exactly.
QList<RecordedRequest> FakeWorker::requestsTo(const QString &path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest &request : server.requests()) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

std::optional<FakeResponse> FakeWorker::handle(const RecordedRequest &request)
{
    if (request.path == QLatin1String("/v1/register")) {
        // Queued responses are used first-in first-out, one per request, before the body or
        // headers are checked.
        if (!registerScript.isEmpty())
            return registerScript.takeFirst().withDelay(registerDelay);
        const QString id = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("installId")).toString();
        // The body's installId must be non-empty and equal to the X-Install-Id header.
        if (id.isEmpty() || QString::fromUtf8(request.header("X-Install-Id")) != id)
            return FakeResponse::json(400, R"({"error":"bad_request"})");
        // A second registration for the same id gets 409, and the first token stays valid.
        if (tokens.contains(id))
            return FakeResponse::json(409, R"({"error":"already_registered"})").withDelay(registerDelay);
        // The pre-increment makes the first token "token-1", then "token-2", and so on.
        const QString token = QStringLiteral("token-%1").arg(++m_issued);
        tokens.insert(id, token);
        // Padded: the client keeps the token trimmed.
        return FakeResponse::json(200, json({{QStringLiteral("installToken"), QStringLiteral(" %1\n").arg(token)}}))
            .withDelay(registerDelay);
    }

    // operator[] adds an empty list for paths not seen before, so lookup falls through to the
    // checks below.
    QList<FakeResponse> &script = endpointScript[request.path];
    if (!script.isEmpty())
        return script.takeFirst().withDelay(endpointDelay);

    const QString id = QString::fromUtf8(request.header("X-Install-Id"));
    const QString expected = tokens.value(id);
    // An id that never registered maps to an empty token, so it always gets 401.
    if (expected.isEmpty() || request.header("Authorization") != "Bearer " + expected.toUtf8())
        return FakeResponse::json(401, R"({"error":"invalid_token"})").withDelay(endpointDelay);

    if (request.path == QLatin1String("/v1/bootstrap"))
        return FakeResponse::json(200, json(bootstrapReply)).withDelay(endpointDelay);
    if (request.path == QLatin1String("/v1/quota")) {
        // For quota, the id is also sent in the query string and must match the header.
        if (request.queryItems().queryItemValue(QStringLiteral("installId")) != id)
            return FakeResponse::json(400, R"({"error":"id_mismatch"})");
        return FakeResponse::json(200, json(quotaReply)).withDelay(endpointDelay);
    }
    if (request.path == QLatin1String("/v1/translate")) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (body.value(QStringLiteral("installId")).toString() != id)
            return FakeResponse::json(400, R"({"error":"id_mismatch"})");
        return FakeResponse::json(200, json(translateReply)).withDelay(endpointDelay);
    }
    // Unknown paths get no response here, which leaves the reply up to the server.
    return std::nullopt;
}

} // namespace velarix::test
