/*
 * Builds and sends the single POST for Gemini, Anthropic and DeepL through HttpClient::send, then
 * reads the translation out of the JSON reply. jsonPost gives every request the same compact JSON
 * body, translation time-out and origin flag. Each sender then adds its key as a secret header and
 * its engine name. The reply becomes an object through jsonObjectReply and is walked by hand. A
 * content field of the wrong type throws badResponse here; the remaining checks fall to
 * firstObjectOf, requiredString and nonEmptyTranslation.
 */
#include "Services/Translation/ProviderClients.h"

#include "Models/AIProvider.h"
#include "Models/LanguageCatalog.h"
#include "Services/Translation/HttpClient.h"
#include "Services/Translation/JsonReply.h"
#include "Services/Translation/ProviderEndpoint.h"
#include "Services/Translation/TranslationError.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace velarix {

namespace {

// Shared by the Gemini and Anthropic bodies; the DeepL body carries no temperature.
constexpr double kTemperature = 0.2;
// Sent as max_tokens in every Anthropic request body.
constexpr int kAnthropicMaxTokens = 4096;
// Characters a URL path may hold besides the unreserved ones.
const QByteArray kPathAllowedCharacters = "!$&'()*+,;=:@/";

// Every translation POST is built here, so the method, time-out, content type and origin flag are
// set in one place. Callers add only their key header and engine name.
HttpRequest jsonPost(const QUrl &url, const QJsonObject &body)
{
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.timeout = kTranslationRequestTimeout;
    request.header("Content-Type", "application/json");
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.keepsToItsOrigin = true; // the user's text
    return request;
}

} // namespace

QString geminiGenerateContentAddress(const QString &model)
{
    // The model id is escaped as a path but keeps the characters in kPathAllowedCharacters,
    // including '/'. For example, "gemini 1.5" becomes "gemini%201.5", while "tunedModels/abc"
    // stays as it is.
    QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(model, kPathAllowedCharacters));
    if (encoded.isEmpty())
        encoded = model;
    return endpointAddress(ProviderEndpoint::gemini, QStringLiteral("/v1beta/models/") + encoded
                                                         + QStringLiteral(":generateContent"));
}

QCoro::Task<QString> sendGeminiGenerateContent(QString text, QString systemPrompt, QString apiKey, QString model)
{
    const QUrl url = parsedApiAddress(geminiGenerateContentAddress(model));
    const QJsonObject body{
        {QStringLiteral("system_instruction"),
         QJsonObject{{QStringLiteral("parts"), QJsonArray{QJsonObject{{QStringLiteral("text"), systemPrompt}}}}}},
        {QStringLiteral("contents"),
         QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                                {QStringLiteral("parts"), QJsonArray{QJsonObject{{QStringLiteral("text"), text}}}}}}},
        {QStringLiteral("generationConfig"), QJsonObject{{QStringLiteral("temperature"), kTemperature}}},
    };
    HttpRequest request = jsonPost(url, body);
    // The key goes in a header, never into the address.
    request.secretHeader("x-goog-api-key", apiKey.toUtf8());
    request.engine = displayName(AIProvider::gemini);

    const HttpResponse response = co_await HttpClient::send(std::move(request));
    const QJsonObject root = jsonObjectReply(response);
    // Only the first candidate, and later only its first part, is read; any further candidates or
    // parts are ignored.
    const QJsonObject candidate = firstObjectOf(root.value(QStringLiteral("candidates")));
    const QJsonValue content = candidate.value(QStringLiteral("content"));
    // A candidate whose content is missing or is not an object fails here with badResponse.
    if (!content.isObject())
        throw TranslationError::badResponse();
    const QJsonObject part = firstObjectOf(content.toObject().value(QStringLiteral("parts")));
    co_return nonEmptyTranslation(requiredString(part.value(QStringLiteral("text"))));
}

QCoro::Task<QString> sendAnthropicMessages(QString text, QString systemPrompt, QString apiKey, QString model)
{
    const QUrl url = parsedApiAddress(endpointAddress(ProviderEndpoint::anthropic, QStringLiteral("/v1/messages")));
    const QJsonObject body{
        {QStringLiteral("model"), model},
        {QStringLiteral("max_tokens"), kAnthropicMaxTokens},
        {QStringLiteral("temperature"), kTemperature},
        {QStringLiteral("system"), systemPrompt},
        {QStringLiteral("messages"),
         QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), text}}}},
    };
    HttpRequest request = jsonPost(url, body);
    request.secretHeader("x-api-key", apiKey.toUtf8());
    request.header("anthropic-version", kAnthropicVersion);
    request.engine = displayName(AIProvider::claude);

    const HttpResponse response = co_await HttpClient::send(std::move(request));
    const QJsonObject root = jsonObjectReply(response);
    const QJsonValue content = root.value(QStringLiteral("content"));
    // The reply must hold an array of content blocks; a missing field or any other type is a bad
    // response.
    if (!content.isArray())
        throw TranslationError::badResponse();
    QString joined;
    // Blocks of another type, and text blocks whose text is not a string, are skipped. The rest
    // are joined with nothing between them, so blocks "Hal" and "lo" give "Hallo". If no block
    // qualifies, joined stays empty and nonEmptyTranslation decides the outcome.
    for (const QJsonValue &block : content.toArray()) {
        const QJsonObject object = block.toObject();
        const QJsonValue type = object.value(QStringLiteral("type"));
        const QJsonValue blockText = object.value(QStringLiteral("text"));
        if (type.isString() && type.toString() == QLatin1String("text") && blockText.isString())
            joined += blockText.toString();
    }
    co_return nonEmptyTranslation(joined);
}

QString deepLTargetLanguageField(const QString &targetLanguage)
{
    const QString code = deepLTargetCode(targetLanguage);
    // Only a plain "EN" is widened to "EN-US"; any other code, regional or not, passes through
    // unchanged.
    return code == QLatin1String("EN") ? QStringLiteral("EN-US") : code;
}

QString deepLSourceLanguageField(const QString &sourceLanguage)
{
    // An automatic source yields an empty field, which sendDeepLTranslate takes as the signal to
    // leave source_lang out of the body.
    if (isAutoDetectLanguage(sourceLanguage))
        return {};
    const QString code = deepLTargetCode(sourceLanguage);
    // DeepL accepts only base codes as a source ("EN", never "EN-US" or "EN-GB").
    return code.section(QLatin1Char('-'), 0, 0);
}

QCoro::Task<QString> sendDeepLTranslate(QString text, QString sourceLanguage, QString targetLanguage, QString apiKey)
{
    // The host is chosen from the key alone. For example, "abc:fx" goes to deepLFree, and a key
    // without that suffix goes to deepLPro.
    const ProviderEndpoint host =
        apiKey.endsWith(QLatin1String(":fx")) ? ProviderEndpoint::deepLFree : ProviderEndpoint::deepLPro;
    const QUrl url = parsedApiAddress(endpointAddress(host, QStringLiteral("/v2/translate")));
    // DeepL takes the text as an array. A single element is sent, so only the first entry of
    // "translations" is read back.
    QJsonObject body{
        {QStringLiteral("text"), QJsonArray{text}},
        {QStringLiteral("target_lang"), deepLTargetLanguageField(targetLanguage)},
    };
    const QString source = deepLSourceLanguageField(sourceLanguage);
    // An empty source field omits the key entirely, rather than sending an empty string.
    if (!source.isEmpty())
        body.insert(QStringLiteral("source_lang"), source);
    HttpRequest request = jsonPost(url, body);
    // The key follows the "DeepL-Auth-Key " scheme word in the Authorization header.
    request.secretHeader("Authorization", "DeepL-Auth-Key " + apiKey.toUtf8());
    request.engine = displayName(AIProvider::deepL);

    const HttpResponse response = co_await HttpClient::send(std::move(request));
    const QJsonObject root = jsonObjectReply(response);
    const QJsonObject translation = firstObjectOf(root.value(QStringLiteral("translations")));
    co_return nonEmptyTranslation(requiredString(translation.value(QStringLiteral("text"))));
}

} // namespace velarix
