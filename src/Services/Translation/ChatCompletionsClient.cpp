/*
 * Builds and sends OpenAI-style chat requests. extraChatParameters picks optional parameters from
 * the normalized model id, and sendOpenAICompatibleChat makes one POST with them.
 * sendChatWithParameterFallback repeats that POST, removing a parameter each time a 400 reply
 * names it, so a provider that refuses a parameter still gets the request.
 */
#include "Services/Translation/ChatCompletionsClient.h"

#include "Services/Translation/HttpClient.h"
#include "Services/Translation/JsonReply.h"
#include "Services/Translation/TranslationError.h"
#include "Services/Translation/TranslationTrace.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace velarix {

namespace {

constexpr double kChatTemperature = 0.2;

// Sorted, comma-joined names for the trace, e.g. "temperature,thinking".
QString parameterList(const QJsonObject &parameters)
{
    QStringList names = parameters.keys();
    names.sort();
    return names.join(QLatin1Char(','));
}

} // namespace

QString normalizedModelId(const QString &model)
{
    const QStringList pieces = model.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A model made only of slashes has no pieces and falls back to the whole text, so "/" stays
    // "/".
    return (pieces.isEmpty() ? model : pieces.last()).toLower();
}

QJsonObject extraChatParameters(const QString &model)
{
    const QString id = normalizedModelId(model);
    QJsonObject parameters;
    // Examples: "gpt-5-mini" gets no temperature but gets reasoning_effort "minimal"; "gpt-5.1"
    // gets neither; "deepseek-chat" gets temperature and thinking disabled; "deepseek-reasoner"
    // gets temperature only.
    const bool reasoningFamily = id.startsWith(QLatin1String("gpt-5")) || id.startsWith(QLatin1String("o1"))
        || id.startsWith(QLatin1String("o3")) || id.startsWith(QLatin1String("o4"));
    if (!reasoningFamily)
        parameters.insert(QStringLiteral("temperature"), kChatTemperature);
    if (id == QLatin1String("gpt-5") || id.startsWith(QLatin1String("gpt-5-")))
        parameters.insert(QStringLiteral("reasoning_effort"), QStringLiteral("minimal"));
    if (id.startsWith(QLatin1String("deepseek")) && !id.contains(QLatin1String("reasoner")))
        parameters.insert(QStringLiteral("thinking"), QJsonObject{{QStringLiteral("type"), QStringLiteral("disabled")}});
    return parameters;
}

std::optional<QString> rejectedOptionalParameter(const std::exception &error, const QJsonObject &parameters)
{
    const auto *translationError = dynamic_cast<const TranslationError *>(&error);
    if (!translationError || translationError->kind() != TranslationError::Kind::http
        || translationError->status() != 400)
        return std::nullopt;
    // A case-sensitive substring test on the error body. keys() come sorted, so when a body names
    // both "temperature" and "thinking", "temperature" is dropped first.
    for (const QString &name : parameters.keys()) {
        if (translationError->body().contains(name, Qt::CaseSensitive))
            return name;
    }
    return std::nullopt;
}

QCoro::Task<QString> sendOpenAICompatibleChat(QString text, QString systemPrompt, QString apiKey, QString model,
                                              QUrl address, QJsonObject extraParameters, QString engine)
{
    QJsonObject body{
        {QStringLiteral("model"), model},
        {QStringLiteral("messages"),
         QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("system")},
                                {QStringLiteral("content"), systemPrompt}},
                    QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), text}}}},
    };
    // Inserted after the fixed members, so an extra parameter with the same name would replace
    // "model" or "messages".
    for (auto it = extraParameters.constBegin(); it != extraParameters.constEnd(); ++it)
        body.insert(it.key(), it.value());

    HttpRequest request;
    request.method = "POST";
    request.url = address;
    request.timeout = kTranslationRequestTimeout;
    request.engine = engine;
    // Marked secret, so HttpClient refuses to send it except over https or to loopback, and
    // redacts it from non-2xx reply bodies.
    request.secretHeader("Authorization", "Bearer " + apiKey.toUtf8());
    request.header("Content-Type", "application/json");
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.keepsToItsOrigin = true; // the user's text

    const HttpResponse response = co_await HttpClient::send(std::move(request));
    const QJsonObject root = jsonObjectReply(response);
    const QJsonObject choice = firstObjectOf(root.value(QStringLiteral("choices")));
    const QJsonValue message = choice.value(QStringLiteral("message"));
    // Only the first choice is read; a missing or non-object message is a bad response.
    if (!message.isObject())
        throw TranslationError::badResponse();
    co_return nonEmptyTranslation(requiredString(message.toObject().value(QStringLiteral("content"))));
}

QCoro::Task<QString> sendChatWithParameterFallback(QString text, QString systemPrompt, QString apiKey, QString model,
                                                   QString address, QString engine, TraceRun trace)
{
    // Parsed once before the loop, so an unusable address fails before any attempt is marked.
    const QUrl url = parsedApiAddress(address);
    QJsonObject parameters = extraChatParameters(model);
    // The loop ends because each retry removes one parameter. That allows at most one attempt more
    // than there are parameters, which is three for a deepseek chat model.
    for (int attempt = 1;; ++attempt) {
        trace.mark(QStringLiteral("API HTTP begin"),
                   QStringLiteral("attempt %1; params %2").arg(attempt).arg(parameterList(parameters)));
        std::optional<TranslationError> failure;
        try {
            QString translation = co_await sendOpenAICompatibleChat(text, systemPrompt, apiKey, model, url, parameters,
                                                                     engine);
            trace.mark(QStringLiteral("API HTTP end"), QStringLiteral("attempt %1 ok").arg(attempt));
            co_return translation;
        } catch (const TranslationError &error) {
            // The error is copied out so that the retry decision and the next attempt's co_await
            // happen outside the handler, where a coroutine may not suspend.
            failure = error;
        }
        if (const std::optional<QString> rejected = rejectedOptionalParameter(*failure, parameters)) {
            trace.mark(QStringLiteral("API HTTP retry"), QStringLiteral("drop %1; attempt %2").arg(*rejected).arg(attempt));
            parameters.remove(*rejected);
            continue;
        }
        trace.mark(QStringLiteral("API HTTP end"),
                   QStringLiteral("attempt %1 failed: %2").arg(attempt).arg(failure->errorDescription()));
        // Rethrows the copied TranslationError once the body names none of the remaining
        // parameters.
        throw *failure;
    }
}

} // namespace velarix
