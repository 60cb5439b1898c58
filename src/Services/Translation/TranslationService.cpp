/*
 * Turns a text and a language pair into a translation by way of the app settings and the chosen
 * provider. translateText fills the pair's prompt. makeRequest reads the provider, key and model
 * from the settings and rejects blank text or an unusable key. translateRequest records the
 * request in the trace and picks one of three roads: the online service, the glossary path of the
 * offline engines, or a direct dispatch. dispatchTranslation then calls the provider's client. The
 * state these steps share is the translation trace: translateRequest fixes a request's run once
 * and stores it in the request, so every later mark for that request goes into that run.
 * preconnectTranslation can be called ahead of time to warm the connection the next request will
 * use.
 */
#include "Services/Translation/TranslationService.h"

#include "Models/AIProvider.h"
#include "Models/AppSettings.h"
#include "Models/LanguageCatalog.h"
#include "Models/WorkerBaseURL.h"
#include "Services/Online/CloudflareClient.h"
#include "Services/Online/CloudflareConfigCache.h"
#include "Services/Offline/OfflineTranslator.h"
#include "Services/Offline/SmartOfflineEngineManager.h"
#include "Services/Translation/ChatCompletionsClient.h"
#include "Services/Translation/HttpClient.h"
#include "Services/Translation/ProviderClients.h"
#include "Services/Translation/ProviderEndpoint.h"
#include "Services/Translation/TranslateWithGlossary.h"
#include "Services/Translation/TranslationError.h"
#include "Services/Translation/TranslationTrace.h"

namespace velarix {

namespace {

// Only the four chat-completions providers get an address; every other provider gets an empty
// string, which preconnectTranslation reads as nothing to open.
QString chatAddress(AIProvider provider)
{
    switch (provider) {
    case AIProvider::chatGPT:
        return endpointAddress(ProviderEndpoint::openAI, QStringLiteral("/v1/chat/completions"));
    case AIProvider::deepSeek:
        return endpointAddress(ProviderEndpoint::deepSeek, QStringLiteral("/chat/completions"));
    case AIProvider::mistral:
        return endpointAddress(ProviderEndpoint::mistral, QStringLiteral("/v1/chat/completions"));
    case AIProvider::grok:
        return endpointAddress(ProviderEndpoint::xAI, QStringLiteral("/v1/chat/completions"));
    default:
        return {};
    }
}

// These three providers take the glossary path in translateRequest and are the ones
// dispatchTranslation hands to an offline engine.
bool isOfflineProvider(AIProvider provider)
{
    return provider == AIProvider::smartOffline || provider == AIProvider::balancedOffline
        || provider == AIProvider::fastOffline;
}

} // namespace

QString automaticSourceWording()
{
    return QStringLiteral("the automatically detected language");
}

// The source is replaced before the target. For example, the template "from {{source}} to
// {{target}}" with an auto-detect source and target "German" becomes "from the automatically
// detected language to German".
QString filledPrompt(const LanguagePair &pair, const QString &globalTemplate)
{
    QString prompt = pair.effectivePrompt(globalTemplate);
    const QString source = isAutoDetectLanguage(pair.source) ? automaticSourceWording() : pair.source;
    prompt.replace(QStringLiteral("{{source}}"), source, Qt::CaseSensitive);
    prompt.replace(QStringLiteral("{{target}}"), pair.target, Qt::CaseSensitive);
    return prompt;
}

// The blank check comes first so that AppSettings::shared() is not reached for blank text; the
// overload it calls checks again for callers that pass their own settings.
TranslationRequest makeRequest(const QString &text, const QString &sourceLanguage, const QString &targetLanguage,
                               const QString &systemPrompt)
{
    // A blank text fails before the settings are touched.
    if (text.trimmed().isEmpty())
        throw TranslationError::emptyText();
    return makeRequest(text, sourceLanguage, targetLanguage, systemPrompt, AppSettings::shared());
}

TranslationRequest makeRequest(const QString &text, const QString &sourceLanguage, const QString &targetLanguage,
                               const QString &systemPrompt, const AppSettings &settings)
{
    const QString trimmedText = text.trimmed();
    if (trimmedText.isEmpty())
        throw TranslationError::emptyText();

    const ProviderCredentials credentials = settings.currentCredentials();
    TranslationRequest request;
    request.text = trimmedText;
    request.provider = credentials.provider;
    request.systemPrompt = systemPrompt;
    request.sourceLanguage = sourceLanguage;
    request.targetLanguage = targetLanguage;

    // The online service never carries a key. Its model comes from the cached client
    // configuration, falling back to the provider default when that is empty; translateRequest may
    // still replace it with the fetched configuration's model.
    if (credentials.provider == AIProvider::velarix) {
        request.apiKey = QString();
        const QString configured = currentClientConfig().model;
        request.model = configured.isEmpty() ? defaultModel(AIProvider::velarix) : configured;
        return request;
    }

    // A key with control characters in it comes back empty: it can never be sent.
    const QString key = credentials.apiKey.trimmed();
    // The checks run in a fixed order: an unreadable keychain (missing or locked), then a rejected
    // key, then an empty one. They apply only to providers that require a key; the others pass
    // with whatever trimmed key they have.
    if (requiresAPIKey(credentials.provider) && credentials.apiKeyUnreadable)
        throw credentials.keychainMissing ? TranslationError::keychainMissing() : TranslationError::keychainLocked();
    if (requiresAPIKey(credentials.provider) && credentials.apiKeyRejected)
        throw TranslationError::invalidAPIKey();
    if (requiresAPIKey(credentials.provider) && key.isEmpty())
        throw TranslationError::missingAPIKey();
    request.apiKey = key;
    // An empty model in the settings falls back to the provider's default.
    request.model = credentials.model.isEmpty() ? defaultModel(credentials.provider) : credentials.model;
    return request;
}

void preconnectTranslation(const AppSettings &settings)
{
    const ProviderCredentials credentials = settings.currentCredentials();
    QString address;
    switch (credentials.provider) {
    case AIProvider::velarix:
        address = normalizedWorkerBaseURL(settings.cloudflareWorkerURL());
        break;
    case AIProvider::gemini:
        address = endpointBase(ProviderEndpoint::gemini);
        break;
    case AIProvider::claude:
        address = endpointBase(ProviderEndpoint::anthropic);
        break;
    case AIProvider::deepL:
        // DeepL picks its host from the key: a key ending in ":fx" (e.g. "abc:fx") goes to the
        // free endpoint, any other key to the pro one.
        address = endpointBase(credentials.apiKey.trimmed().endsWith(QLatin1String(":fx")) ? ProviderEndpoint::deepLFree
                                                                                           : ProviderEndpoint::deepLPro);
        break;
    default:
        address = chatAddress(credentials.provider);  // empty for the offline engines
        break;
    }
    // An empty address, as for the offline engines, opens nothing.
    if (!address.isEmpty())
        HttpClient::preconnect(QUrl(address));
}

QCoro::Task<QString> translateText(QString text, LanguagePair pair)
{
    if (text.trimmed().isEmpty())
        throw TranslationError::emptyText();
    co_return co_await translateText(std::move(text), std::move(pair), AppSettings::shared());
}

// makeRequest can throw here, before translateRequest touches the trace.
QCoro::Task<QString> translateText(QString text, LanguagePair pair, const AppSettings &settings)
{
    const QString prompt = filledPrompt(pair, settings.promptTemplate());
    TranslationRequest request = makeRequest(text, pair.source, pair.target, prompt, settings);
    co_return co_await translateRequest(std::move(request));
}

QCoro::Task<QString> translateRequest(TranslationRequest request)
{
    // The request's steps go only into the run it belongs to: a translation started meanwhile
    // (another hot key, the Translation Window) has a trace of its own.
    const TraceRun trace = request.traceRun.value_or(TraceRun(TranslationTrace::shared()));
    request.traceRun = trace;
    trace.setMeta(QStringLiteral("provider"), rawValue(request.provider));
    // This records the requested model; for the online service, the model actually used overwrites
    // it further down.
    trace.setMeta(QStringLiteral("model"), request.model);
    trace.setMeta(QStringLiteral("source"), request.sourceLanguage);
    trace.setMeta(QStringLiteral("target"), request.targetLanguage);
    trace.mark(QStringLiteral("request ready"), rawValue(request.provider) + QStringLiteral(" / ") + request.model);

    if (request.provider == AIProvider::velarix) {
        // Without an address there is no configuration to wait for: that is the cause to name.
        const QString workerSetting = AppSettings::shared().cloudflareWorkerURL();
        requireCloudflareWorkerAddress(workerSetting);
        // Fetched now when the launch could not fetch it; throws when it still cannot be had.
        const CloudflareBootstrap bootstrap = co_await CloudflareClient::shared().bootstrapForTranslation(workerSetting);
        // A model in the fetched configuration wins; an empty one keeps the model makeRequest
        // chose. The copy sent on has the key cleared and that model set.
        const QString model = bootstrap.config.model.isEmpty() ? request.model : bootstrap.config.model;
        trace.setMeta(QStringLiteral("model"), model);
        trace.mark(QStringLiteral("cloudflare config"),
                   QStringLiteral("v%1 · %2 · proxy").arg(bootstrap.config.version).arg(model));
        TranslationRequest online = request;
        online.apiKey = QString();
        online.model = model;
        co_return co_await dispatchTranslation(std::move(online));
    }
    if (isOfflineProvider(request.provider)) {
        // translateWithGlossary gets a callback that dispatches each request it builds, so
        // glossary hints reach the offline engine through dispatchTranslation.
        co_return co_await translateWithGlossary(std::move(request), [](TranslationRequest run) {
            return dispatchTranslation(std::move(run));
        });
    }
    // Every other provider goes straight to its client with the key and model from makeRequest.
    co_return co_await dispatchTranslation(std::move(request));
}

QCoro::Task<QString> dispatchTranslation(TranslationRequest request)
{
    // Each case returns from the coroutine, so control leaves the switch only for a provider value
    // that no case names.
    switch (request.provider) {
    case AIProvider::velarix:
        co_return co_await translateViaCloudflare(request.text, request.systemPrompt, request.model,
                                                  AppSettings::shared().cloudflareWorkerURL());
    case AIProvider::chatGPT:
    case AIProvider::deepSeek:
    case AIProvider::mistral:
    case AIProvider::grok:
        // Chat providers share one client that differs only in address and display name. The trace
        // run is the one stored by translateRequest; a request dispatched without one uses the
        // shared trace's current run.
        co_return co_await sendChatWithParameterFallback(request.text, request.systemPrompt, request.apiKey,
                                                         request.model, chatAddress(request.provider),
                                                         displayName(request.provider),
                                                         request.traceRun.value_or(TraceRun(TranslationTrace::shared())));
    case AIProvider::gemini:
        co_return co_await sendGeminiGenerateContent(request.text, request.systemPrompt, request.apiKey, request.model);
    case AIProvider::claude:
        co_return co_await sendAnthropicMessages(request.text, request.systemPrompt, request.apiKey, request.model);
    case AIProvider::deepL:
        co_return co_await sendDeepLTranslate(request.text, request.sourceLanguage, request.targetLanguage,
                                              request.apiKey);
    case AIProvider::smartOffline:
    case AIProvider::balancedOffline:
    case AIProvider::fastOffline: {
        SmartOfflineEngineManager *engine = SmartOfflineEngineManager::forProvider(request.provider);
        // forProvider can yield no engine for an offline provider; that is reported as a missing
        // offline engine rather than dereferenced.
        if (!engine)
            throw TranslationError::offlineEngineMissing();
        co_return co_await translateWithOfflineEngine(*engine, request.text, request.sourceLanguage,
                                                      request.targetLanguage, request.systemPrompt,
                                                      request.glossaryHints);
    }
    }
    // Reached only by a provider value outside all the listed cases.
    throw TranslationError::badResponse();
}

} // namespace velarix
