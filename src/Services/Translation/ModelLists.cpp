/*
 * Fetches the models a translation provider offers for the user's key. fetchModels picks by
 * provider: some get an answer with no request, while for the rest the key is checked and one of
 * three fetchers runs. Each fetcher builds a bounded GET with listRequest, adds the key as a
 * secret header, awaits HttpClient::send and reads the reply with the JsonReply helpers. A reply
 * in the wrong shape throws from those helpers, but an entry lacking a string id is skipped rather
 * than failing the list. Each model comes back as an API id and a label.
 */
#include "Services/Translation/ModelLists.h"

#include "Models/AppSettings.h"
#include "Services/Online/CloudflareConfigCache.h"
#include "Services/Translation/HttpClient.h"
#include "Services/Translation/JsonReply.h"
#include "Services/Translation/ProviderEndpoint.h"
#include "Services/Translation/TranslationError.h"

#include <QStringList>
#include <algorithm>

namespace velarix {

namespace {

// parsedApiAddress throws invalidURL for a bad address, so nothing is sent. maxReplyBytes replaces
// replyByteLimit's default, which for a GET with no body would be only kReplyBaseBytes.
HttpRequest listRequest(const QString &address, const QString &engine)
{
    HttpRequest request;
    request.engine = engine;
    request.method = "GET";
    request.url = parsedApiAddress(address);
    request.timeout = kModelListTimeout;
    request.maxReplyBytes = kModelListReplyBytes;
    return request;
}

// A display name "Model X" with id "model-x" gives "Model X (model-x)"; a missing, non-string or
// empty name gives the id alone.
QString labelled(const QJsonValue &displayName, const QString &id)
{
    if (displayName.isString() && !displayName.toString().isEmpty())
        return displayName.toString() + QStringLiteral(" (") + id + QLatin1Char(')');
    return id;
}

bool containsAny(const QString &text, std::initializer_list<const char *> needles)
{
    return std::any_of(needles.begin(), needles.end(),
                       [&](const char *needle) { return text.contains(QLatin1String(needle)); });
}

bool startsWithAny(const QString &text, std::initializer_list<const char *> prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const char *prefix) { return text.startsWith(QLatin1String(prefix)); });
}

} // namespace

// Matching is on the lower-cased id. "GPT-4o" and "o3-mini" pass, while "gpt-4o-audio-preview"
// fails on "audio" and "text-embedding-3" fails for want of a listed prefix.
bool isListedOpenAIModel(const QString &id)
{
    const QString lower = id.toLower();
    return startsWithAny(lower, {"gpt-", "o1", "o3", "o4", "chatgpt"})
        && !containsAny(lower, {"instruct", "realtime", "audio", "tts", "whisper", "image", "transcribe", "search"});
}

bool isListedMistralModel(const QString &id)
{
    return !containsAny(id.toLower(), {"embed", "moderation"});
}

// Keeps only ids that contain "grok" in any case.
bool isListedGrokModel(const QString &id)
{
    return id.toLower().contains(QLatin1String("grok"));
}

QCoro::Task<QList<RemoteModel>> fetchOpenAICompatibleModels(QString listAddress, QString apiKey, ModelIdFilter filter,
                                                            QString engine)
{
    HttpRequest request = listRequest(listAddress, engine);
    request.secretHeader("Authorization", "Bearer " + apiKey.toUtf8());
    const HttpResponse response = co_await HttpClient::send(std::move(request));
    const QJsonObject root = jsonObjectReply(response);

    QStringList ids;
    // arrayOfObjects throws badResponse when "data" is missing or holds a non-object, so one such
    // entry fails the whole list.
    for (const QJsonValue &element : arrayOfObjects(root.value(QStringLiteral("data")))) {
        const QJsonValue id = element.toObject().value(QStringLiteral("id"));
        if (!id.isString())
            continue;
        // An empty filter keeps every id, as for DeepSeek.
        if (filter && !filter(id.toString()))
            continue;
        ids.append(id.toString());
    }
    std::sort(ids.begin(), ids.end()); // code-unit order: upper case before lower case
    QList<RemoteModel> models;
    // These replies carry no display name here, so the id is also the label; duplicate ids are
    // kept.
    for (const QString &id : ids)
        models.append(RemoteModel{id, id});
    co_return models;
}

QCoro::Task<QList<RemoteModel>> fetchAnthropicModels(QString apiKey)
{
    // One request is made, and its address asks for up to 100 models; the list keeps the reply's
    // order, unsorted.
    HttpRequest request =
        listRequest(endpointAddress(ProviderEndpoint::anthropic, QStringLiteral("/v1/models?limit=100")),
                    displayName(AIProvider::claude));
    request.secretHeader("x-api-key", apiKey.toUtf8());
    request.header("anthropic-version", kAnthropicVersion);
    const HttpResponse response = co_await HttpClient::send(std::move(request));
    const QJsonObject root = jsonObjectReply(response);

    QList<RemoteModel> models;
    for (const QJsonValue &element : arrayOfObjects(root.value(QStringLiteral("data")))) {
        const QJsonObject object = element.toObject();
        const QJsonValue id = object.value(QStringLiteral("id"));
        if (!id.isString())
            continue;
        models.append(RemoteModel{id.toString(), labelled(object.value(QStringLiteral("display_name")), id.toString())});
    }
    co_return models;
}

QCoro::Task<QList<RemoteModel>> fetchGeminiModels(QString apiKey)
{
    // The key goes in a header, never in the address.
    HttpRequest request = listRequest(endpointAddress(ProviderEndpoint::gemini, QStringLiteral("/v1beta/models")),
                                      displayName(AIProvider::gemini));
    request.secretHeader("x-goog-api-key", apiKey.toUtf8());
    const HttpResponse response = co_await HttpClient::send(std::move(request));
    const QJsonObject root = jsonObjectReply(response);

    QList<RemoteModel> models;
    for (const QJsonValue &element : arrayOfObjects(root.value(QStringLiteral("models")))) {
        const QJsonObject object = element.toObject();
        const QJsonValue name = object.value(QStringLiteral("name"));
        if (!name.isString())
            continue;
        bool generates = false;
        // A missing or non-array "supportedGenerationMethods" gives an empty array, so such a
        // model is skipped as not generating.
        for (const QJsonValue &method : object.value(QStringLiteral("supportedGenerationMethods")).toArray())
            generates = generates || (method.isString() && method.toString() == QLatin1String("generateContent"));
        if (!generates)
            continue;
        QString id = name.toString();
        // The seven characters of "models/" are cut, so "models/gemini-x" is listed as "gemini-x".
        if (id.startsWith(QLatin1String("models/")))
            id = id.mid(7);
        const QString lower = id.toLower();
        if (!lower.contains(QLatin1String("gemini")) && !lower.contains(QLatin1String("gemma")))
            continue;
        models.append(RemoteModel{id, labelled(object.value(QStringLiteral("displayName")), id)});
    }
    // Sorted by id only; stable_sort keeps the reply's order among equal ids.
    std::stable_sort(models.begin(), models.end(),
                     [](const RemoteModel &a, const RemoteModel &b) { return a.apiID < b.apiID; });
    co_return models;
}

QCoro::Task<QList<RemoteModel>> fetchModels(AIProvider provider, QString apiKey)
{
    switch (provider) {
    // Answered from the client configuration with no request and no key; its model is both id and
    // label.
    case AIProvider::velarix: {
        const QString model = currentClientConfig().model;
        co_return QList<RemoteModel>{RemoteModel{model, model}};
    }
    // These providers have no list to fetch, so the choice is empty.
    case AIProvider::deepL:
    case AIProvider::smartOffline:
    case AIProvider::balancedOffline:
    case AIProvider::fastOffline:
        co_return QList<RemoteModel>{};
    default:
        break;
    }

    // The same rule as for a translation: a key with a control character is never sent.
    const std::optional<QString> sanitized = AppSettings::sanitizedAPIKey(apiKey);
    // A key that fails sanitizing throws invalidAPIKey before the emptiness check, and both throw
    // before any request is built.
    if (!sanitized)
        throw TranslationError::invalidAPIKey();
    const QString key = *sanitized;
    if (key.isEmpty())
        throw TranslationError::missingAPIKey();

    switch (provider) {
    case AIProvider::chatGPT:
        co_return co_await fetchOpenAICompatibleModels(
            endpointAddress(ProviderEndpoint::openAI, QStringLiteral("/v1/models")), key, isListedOpenAIModel,
            displayName(provider));
    case AIProvider::deepSeek:
        co_return co_await fetchOpenAICompatibleModels(
            endpointAddress(ProviderEndpoint::deepSeek, QStringLiteral("/models")), key, {}, displayName(provider));
    case AIProvider::mistral:
        co_return co_await fetchOpenAICompatibleModels(
            endpointAddress(ProviderEndpoint::mistral, QStringLiteral("/v1/models")), key, isListedMistralModel,
            displayName(provider));
    case AIProvider::grok:
        co_return co_await fetchOpenAICompatibleModels(endpointAddress(ProviderEndpoint::xAI, QStringLiteral("/v1/models")),
                                                       key, isListedGrokModel, displayName(provider));
    case AIProvider::gemini:
        co_return co_await fetchGeminiModels(key);
    case AIProvider::claude:
        co_return co_await fetchAnthropicModels(key);
    // A provider not handled above gets an empty list rather than an error.
    default:
        co_return QList<RemoteModel>{};
    }
}

} // namespace velarix
