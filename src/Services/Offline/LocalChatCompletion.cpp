/*
 * Builds one translation request for the local chat-completions server, sends it and returns the
 * reply text. localChatMessages shapes the prompt for each engine variant. estimatePromptTokens
 * and localChatMaxTokens size the reply budget from that prompt, and localChatRequestBody turns
 * messages, sampling and budget into JSON. LocalChatClient::sendLocalChatCompletion posts it with
 * the endpoint's key while watching for cancellation, timeout and an overlong reply. It then
 * checks status and shape, unpacks the first choice, and tells the provider of each successful
 * reply.
 */
#include "Services/Offline/LocalChatCompletion.h"

#include "Models/LanguageCatalog.h"
#include "Services/Offline/LocalChatReply.h"
#include "Services/Offline/LocalServerEndpointProvider.h"
#include "Services/Offline/OfflineCancellation.h"
#include "Services/Offline/OfflineEngineError.h"
#include "Services/Offline/OfflineText.h"
#include "Services/Offline/OfflineTranslationLog.h"
#include "Services/Translation/HttpClient.h"
#include "Services/Translation/NetworkError.h"
#include "Services/Translation/TranslationError.h"
#include "Services/Translation/ValidateHTTP.h"

#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>
#include <limits>
#include <memory>

namespace velarix {

using namespace LocalChatLimits;

namespace {

const QString translatorSystemMessage = QStringLiteral("You are a professional translator. Return only the translation.");
const QString chatCompletionsPath = QStringLiteral("/v1/chat/completions");

// Fewer than two lines, zero included, asks for a single block. Otherwise the count is stated so
// that the output keeps one line per input line: 3 lines give "The input has 3 lines. Return
// exactly 3 lines, …".
QString lineInstruction(qsizetype lineCount)
{
    if (lineCount < 2)
        return u"Return the translation as a single block of text."_qs;
    const QString n = QString::number(lineCount);
    return u"The input has "_qs + n + u" lines. Return exactly "_qs + n
         + u" lines, one translation per line, in the same order."_qs;
}



} // namespace

QList<LocalChatMessage> localChatMessages(OfflineEngineVariant variant, const QStringList &requestLines,
                                          const QString &sourceLanguage, const QString &targetLanguage,
                                          const QString &systemPrompt, const GlossaryHintMap &hints)
{
    // An auto-detected source stays unnamed; only the lmt60_4b prompt uses the source name.
    const std::optional<QString> source =
        isAutoDetectLanguage(sourceLanguage) ? std::nullopt : std::optional<QString>(promptLanguageName(sourceLanguage));
    const QString target = promptLanguageName(targetLanguage);
    const QString input = requestLines.join(u'\n');

    QString system;
    QString user;
    switch (variant) {
    case OfflineEngineVariant::hyMT2_7b:
        // The caller's system prompt goes to hyMTPrompt and `system` stays empty, so this variant
        // sends no system message.
        user = hyMTPrompt(input, target, hints, requestLines, systemPrompt);
        break;
    case OfflineEngineVariant::euroLLM_9b:
        // Here and for lmt60_4b the fixed translator message is the system message, and the
        // caller's system prompt is not used.
        system = translatorSystemMessage;
        user = u"Translate the following text into "_qs + target
             + u". Output only the translation, with no notes or quotes.\n"_qs
             + glossaryDictionaryBlock(hints, requestLines) + u'\n' + input;
        break;
    case OfflineEngineVariant::lmt60_4b: {
        system = translatorSystemMessage;
        // The input is followed by "<target>:", the line rule and then any glossary block.
        const QString tail = target + u":\n"_qs + lineInstruction(requestLines.size()) + u'\n'
                           + glossaryDictionaryBlock(hints, requestLines);
        // With a known source, the text is labelled with the source name before the input and with
        // the target name after it.
        if (source) {
            user = u"Translate the following text from "_qs + *source + u" into "_qs + target + u":\n"_qs + *source
                 + u":\n"_qs + input + u'\n' + tail;
        } else {
            user = u"Translate the following text into "_qs + target + u":\n"_qs + input + u'\n' + tail;
        }
        break;
    }
    }

    QList<LocalChatMessage> messages;
    // A system message that is empty or only whitespace is dropped; the user message is always
    // sent.
    if (!system.trimmed().isEmpty())
        messages.append({u"system"_qs, system});
    messages.append({u"user"_qs, user});
    return messages;
}

int estimatePromptTokens(const QList<LocalChatMessage> &messages)
{
    // A rough estimate: fixed template overhead, plus for each message its own overhead and its
    // UTF-8 bytes divided by bytesPerPromptToken, rounded up. At 3 bytes per token, a 10-byte
    // message would count as 4.
    qsizetype tokens = chatTemplateTokens;
    for (const LocalChatMessage &message : messages) {
        const qsizetype bytes = message.content.toUtf8().size();
        tokens += messageTemplateTokens + (bytes + bytesPerPromptToken - 1) / bytesPerPromptToken;
    }
    // Clamped so that a huge prompt cannot overflow int.
    return int(std::min<qsizetype>(tokens, std::numeric_limits<int>::max()));
}

int localChatMaxTokens(const QString &inputText, int promptTokens, int slotTokens)
{
    // Counts user-perceived characters, so the wanted reply length follows visible text length
    // rather than bytes.
    const qsizetype characters = graphemeCount(inputText);
    const qsizetype wanted = std::clamp<qsizetype>(tokensPerCharacter * characters + baseReplyTokens,
                                                   minimumReplyTokens, maximumReplyTokens);
    // What the slot has left after the prompt, but never less than slotCapFloorTokens, so an
    // overfull prompt still gets a small positive budget instead of zero or a negative one.
    const qsizetype leftInSlot = std::max<qsizetype>(qsizetype(slotTokens) - promptTokens, slotCapFloorTokens);
    // The smaller value wins: a short text gets its clamped wish, and a long prompt gets the
    // slot's remainder.
    return int(std::min(wanted, leftInSlot));
}

QByteArray localChatRequestBody(const QString &model, const QList<LocalChatMessage> &messages,
                                const LocalChatSampling &sampling, int maxTokens)
{
    QJsonArray messageArray;
    for (const LocalChatMessage &message : messages)
        messageArray.append(QJsonObject{{u"role"_qs, message.role}, {u"content"_qs, message.content}});
    const QJsonObject body{
        {u"model"_qs, model},
        {u"messages"_qs, messageArray},
        {u"temperature"_qs, sampling.temperature},
        {u"top_p"_qs, sampling.topP},
        {u"presence_penalty"_qs, sampling.presencePenalty},
        {u"frequency_penalty"_qs, sampling.frequencyPenalty},
        {u"max_tokens"_qs, maxTokens},
        {u"stream"_qs, false},
    };
    // With "stream" false, the server answers with a single JSON document, which is what the
    // parsing below expects.
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

LocalChatClient::LocalChatClient(LocalServerEndpointProvider &provider, LocalChatOptions options)
    : m_provider(provider), m_options(options)
{
}

QCoro::Task<QString> LocalChatClient::sendLocalChatCompletion(QStringList requestLines, QString sourceLanguage,
                                                              QString targetLanguage, QString systemPrompt,
                                                              GlossaryHintMap hints, bool secondAttempt,
                                                              QPointer<OfflineCancellation> cancellation)
{
    // A request that is already cancelled sends nothing.
    if (cancellation && cancellation->isCancelled())
        throw OfflineOperationCancelled();
    const std::optional<LocalServerEndpoint> endpoint = m_provider.currentEndpoint();
    // Without an endpoint or its key the engine counts as busy rather than as failed.
    if (!endpoint || endpoint->apiKey.isEmpty())
        throw TranslationError::offlineEngineBusy();

    const OfflineEngineVariant variant = m_provider.variant();
    const QList<LocalChatMessage> messages =
        localChatMessages(variant, requestLines, sourceLanguage, targetLanguage, systemPrompt, hints);
    const int maxTokens =
        localChatMaxTokens(requestLines.join(u'\n'), estimatePromptTokens(messages), m_options.slotTokens);
    const QByteArray body = localChatRequestBody(
        chatModelName(variant), messages,
        secondAttempt ? LocalChatSampling::secondAttempt() : LocalChatSampling::firstAttempt(), maxTokens);

    QUrl url = endpoint->baseUrl;
    url.setPath(chatCompletionsPath);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Authorization", "Bearer " + endpoint->apiKey.toUtf8());
    // Our own server never redirects: whatever answers with a redirect is not it, and neither
    // the key nor the user's text goes anywhere else.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    // Held until the coroutine ends, whether it returns or throws, so whatever the provider ties
    // to it lasts exactly as long as this request.
    const std::shared_ptr<void> inFlight = m_provider.beginRequest();
    std::unique_ptr<QNetworkReply, DeleteLater> reply(HttpClient::networkManager().post(request, body));
    // Shared with the queued slot so that an abort caused by cancellation is later reported as
    // cancellation, not as the network error it leaves on the reply.
    auto abortedByCancellation = std::make_shared<bool>(false);
    if (cancellation) {
        QPointer<QNetworkReply> target = reply.get();
        // Queued, so the abort runs from the event loop. The QPointer covers a reply that is
        // already gone, and using the reply as context drops the connection when the reply is
        // destroyed.
        QObject::connect(
            cancellation, &OfflineCancellation::cancelled, reply.get(),
            [target, abortedByCancellation] {
                if (target && target->isRunning()) {
                    *abortedByCancellation = true;
                    target->abort();
                }
            },
            Qt::QueuedConnection);
    }

    // Read no further than the token limit can fill.
    const qint64 byteLimit = localChatReplyByteLimit(maxTokens);
    auto tooLong = std::make_shared<bool>(false);
    {
        QPointer<QNetworkReply> target = reply.get();
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                         [target, tooLong, byteLimit](qint64 received, qint64 total) {
                             // Both the bytes received and a declared total are compared, so an
                             // announced oversized body is refused before it arrives; the flag
                             // makes the abort happen only once.
                             if (target && !*tooLong && (received > byteLimit || total > byteLimit)) {
                                 *tooLong = true;
                                 target->abort();
                             }
                         });
    }

    const auto timeout = HttpClient::effectiveTimeout(m_options.timeout);
    // False when the timeout passes before the reply finishes.
    const bool finished = co_await qCoro(reply.get()).waitForFinished(timeout);
    if (!finished) {
        reply->abort();
        throw NetworkError(NetworkError::Kind::timedOut, int(QNetworkReply::TimeoutError));
    }
    // Checked before any error details, because an abort by cancellation also sets a network error
    // on the reply.
    if (*abortedByCancellation || (cancellation && cancellation->isCancelled()))
        throw OfflineOperationCancelled();
    // Comes before the status and error checks, which would otherwise report the deliberate abort
    // as a transport failure.
    if (*tooLong) {
        qCInfo(lcOfflineTranslation) << "reply longer than" << byteLimit << "bytes; not read further";
        throw TranslationError::badResponse();
    }

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // No HTTP status means no response arrived at all.
    if (!statusAttribute.isValid() || NetworkError::isTransportFailure(error)) {
        qCInfo(lcOfflineTranslation) << "chat request failed with transport error" << int(error);
        throw NetworkError(NetworkError::kindOf(error), int(error));
    }

    HttpResponse response;
    response.status = statusAttribute.toInt();
    // With the manual redirect policy a 3xx comes back unfollowed; one carrying a Location header
    // is refused outright.
    if (response.status >= 300 && response.status <= 399 && reply->hasRawHeader("Location")) {
        qCWarning(lcOfflineTranslation) << "the local server answered with a redirect, status" << response.status;
        throw NetworkError(NetworkError::Kind::redirectRefused);
    }
    response.body = reply->readAll();
    response.url = url;
    validateHTTP(response);

    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(response.body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw JsonParseError(parseError.errorString());

    const QJsonArray choices = document.object().value(u"choices"_qs).toArray();
    // Only the first choice is read, and it must be an object.
    if (!document.isObject() || choices.isEmpty() || !choices.first().isObject())
        throw TranslationError::badResponse();
    const QJsonObject choice = choices.first().toObject();
    const QJsonValue message = choice.value(u"message"_qs);
    if (!message.isObject())
        throw TranslationError::badResponse();
    // A reply cut off by max_tokens would be an incomplete translation, so it is refused instead
    // of returned.
    if (choice.value(u"finish_reason"_qs).toString() == u"length"_qs) {
        qCInfo(lcOfflineTranslation) << "reply cut off by the token limit, max_tokens" << maxTokens;
        throw TranslationError::badResponse();
    }
    const std::optional<QString> text = extractReplyContent(message.toObject());
    if (!text)
        throw TranslationError::badResponse();

    // Reported only after the content has been extracted, so a reply refused above never counts as
    // a success.
    m_provider.noteSuccessfulReply();
    co_return *text;
}

} // namespace velarix
