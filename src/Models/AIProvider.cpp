/*
 * Each AIProvider case is tied to fixed facts (stored raw value, display name, default model,
 * summary and link) through one table indexed by the enum's value, and the public lookups read
 * from it. Parsing runs the other way: it scans allAIProviders and compares raw values, so the raw
 * value is the one persisted identity. providerFromStoredName checks a table of older names before
 * that scan. linkURL and linkTitle build each provider's key or status link, with the online
 * service's address taken from the build instead of the table. deepLTargetCode turns a language
 * name into a target code through a lowercase lookup with a short-label fallback.
 */
#include "Models/AIProvider.h"

#include "Models/LanguageCatalog.h"
#include "Models/Localization.h"
#include "Models/WorkerBaseURL.h"

#include <QHash>

namespace velarix {

namespace {

// One row of kFacts. Every member points at a string literal, so each accessor builds a new
// QString from UTF-8 on every call.
struct ProviderFacts {
    const char *rawValue;
    const char *displayName;
    const char *defaultModel;
    const char *summary;
    // Link target; an empty string for the online service, whose host is a build option.
    const char *link;
};

// Indexed by the enumeration's value, in declaration order.
const ProviderFacts kFacts[] = {
    {"Velarix", "Velarix Best&Fast (Online)", "gemini-3.1-flash-lite",
     "Best quality and speed when you are online. Handles slang, long texts, and everyday writing "
     "well. Choose this whenever you have an internet connection.",
     ""},
    {"ChatGPT", "ChatGPT", "gpt-5-nano",
     "OpenAI models with strong general translation. Choose if you already use ChatGPT or want "
     "GPT-quality results with your own key.",
     "https://platform.openai.com/api-keys"},
    {"Gemini", "Gemini", "gemini-2.0-flash",
     "Google models \u2014 fast and strong across many languages. Choose if you prefer Google AI or "
     "already have a Gemini API key.",
     "https://aistudio.google.com/apikey"},
    {"Claude", "Claude", "claude-sonnet-4-20250514",
     "Anthropic models that are careful with tone and longer writing. Choose when nuance and "
     "natural phrasing matter most.",
     "https://console.anthropic.com/settings/keys"},
    {"DeepSeek", "DeepSeek", "deepseek-chat",
     "Capable multilingual translation at a lower API cost. Choose for technical or high-volume "
     "work on a budget.",
     "https://platform.deepseek.com/api_keys"},
    {"Mistral", "Mistral", "mistral-small-latest",
     "European AI models with solid multilingual performance. Choose if you prefer an EU-based "
     "provider.",
     "https://console.mistral.ai/api-keys"},
    {"Grok", "Grok", "grok-2-latest", "xAI models. Choose if you already use Grok or have an xAI API key.",
     "https://console.x.ai/"},
    {"DeepL", "DeepL", "deepl",
     "A dedicated translation service \u2014 often excellent for European languages. Best for "
     "polished formal text. Uses your DeepL key; custom prompts are not applied.",
     "https://www.deepl.com/pro-api"},
    {"Smart Offline", "Smart Offline", "hymt2-7b-q4-k-m",
     "Best offline quality. Strong on formal writing, technical terms, and natural slang. Choose "
     "when accuracy without internet matters more than speed.",
     "https://huggingface.co/tencent/Hy-MT2-7B-GGUF"},
    {"Balanced Offline", "Balanced Offline", "eurollm-9b-instruct-q4-k-m",
     "Solid offline quality for European languages. A good middle ground between quality and "
     "speed when you are offline.",
     "https://huggingface.co/utter-project/EuroLLM-9B-Instruct"},
    {"Fast Offline", "Fast Offline", "lmt-60-4b-q4-k-m",
     "Fastest and lightest offline option. Fine for short, simple phrases; weaker on long texts, "
     "slang, and specialist terms. Choose when speed and disk space matter most.",
     "https://huggingface.co/NiuTrans/LMT-60-4B"},
};
// Stops the build when a case is added to allAIProviders without a matching row. It cannot detect
// rows in the wrong order, and facts() depends on that order.
static_assert(std::size(kFacts) == allAIProviders.size());

const ProviderFacts &facts(AIProvider provider)
{
    // Precondition: provider is one of the declared cases, because its numeric value is used
    // directly as the row index. For example, AIProvider::deepL has the value 7 and reads the
    // eighth row.
    return kFacts[static_cast<size_t>(provider)];
}

// Appended to the built-in base address in linkURL to form the online service's status link.
constexpr QLatin1String kHealthPath("/health");

// Names of engines of earlier versions, with the case each now stands for. Raw values of
// the own-key providers are matched afterwards.
const QHash<QString, AIProvider> &legacyProviderNames()
{
    // Built once, on the first call. It also holds the current display names and the offline raw
    // values, so those resolve here before the raw-value scan runs.
    static const QHash<QString, AIProvider> names = {
        {QStringLiteral("Velarix"), AIProvider::velarix},
        {QStringLiteral("Velarix Best&Fast (Online)"), AIProvider::velarix},
        {QStringLiteral("Smart Offline"), AIProvider::smartOffline},
        {QStringLiteral("Smart Offline (Hy-MT2 7B)"), AIProvider::smartOffline},
        {QStringLiteral("Smart Offline (Qwen)"), AIProvider::smartOffline},
        {QStringLiteral("Smart Offline Lite (Qwen)"), AIProvider::smartOffline},
        {QStringLiteral("Balanced Offline"), AIProvider::balancedOffline},
        {QStringLiteral("Smart Offline (EuroLLM 9B)"), AIProvider::balancedOffline},
        {QStringLiteral("Smart Offline (EuroLLM 1.7B)"), AIProvider::balancedOffline},
        {QStringLiteral("Fast Offline"), AIProvider::fastOffline},
        {QStringLiteral("Smart Offline (LMT-60)"), AIProvider::fastOffline},
        {QStringLiteral("Fast Offline (MADLAD)"), AIProvider::fastOffline},
        {QStringLiteral("Fast Offline Large (MADLAD)"), AIProvider::fastOffline},
        {QStringLiteral("Offline (NLLB)"), AIProvider::fastOffline},
        {QStringLiteral("Offline (MADLAD)"), AIProvider::fastOffline},
        {QStringLiteral("Smart Offline (Hy-MT2 1.8B)"), AIProvider::fastOffline},
        {QStringLiteral("Smart Offline (Marco-MT)"), AIProvider::fastOffline},
    };
    return names;
}

const QHash<QString, QString> &deepLCodes()
{
    // Filled once by an immediately invoked lambda. Every key is lowercase because deepLTargetCode
    // lowercases the name before the lookup.
    static const QHash<QString, QString> codes = [] {
        const std::pair<const char *, const char *> table[] = {
            {"english", "EN-US"},      {"english (us)", "EN-US"}, {"american english", "EN-US"},
            {"english (uk)", "EN-GB"}, {"british english", "EN-GB"},
            {"russian", "RU"},         {"polish", "PL"},          {"ukrainian", "UK"},
            {"german", "DE"},          {"standard german", "DE"}, {"french", "FR"},
            {"spanish", "ES"},         {"italian", "IT"},         {"portuguese", "PT"},
            {"dutch", "NL"},           {"swedish", "SV"},         {"danish", "DA"},
            {"finnish", "FI"},         {"norwegian", "NB"},       {"czech", "CS"},
            {"slovak", "SK"},          {"slovenian", "SL"},       {"bulgarian", "BG"},
            {"romanian", "RO"},        {"hungarian", "HU"},       {"greek", "EL"},
            {"estonian", "ET"},        {"latvian", "LV"},         {"lithuanian", "LT"},
            {"turkish", "TR"},         {"chinese", "ZH"},         {"chinese (simplified)", "ZH"},
            {"simplified chinese", "ZH"}, {"japanese", "JA"},     {"korean", "KO"},
            {"indonesian", "ID"},      {"arabic", "AR"},
        };
        QHash<QString, QString> map;
        for (const auto &[name, code] : table)
            map.insert(QString::fromUtf8(name), QString::fromUtf8(code));
        return map;
    }();
    return codes;
}

} // namespace

QString rawValue(AIProvider provider)
{
    return QString::fromUtf8(facts(provider).rawValue);
}

std::optional<AIProvider> aiProviderFromRawValue(const QString &raw)
{
    // Linear scan over the eleven cases that builds one QString per comparison. The raw values are
    // all distinct, so at most one case can match.
    for (AIProvider provider : allAIProviders) {
        if (rawValue(provider) == raw)
            return provider;
    }
    return std::nullopt;
}

QJsonValue toJson(AIProvider provider)
{
    return rawValue(provider);
}

std::optional<AIProvider> aiProviderFromJson(const QJsonValue &value)
{
    // Only JSON strings can decode. Null, numbers, arrays and objects give none, and so does an
    // unknown string.
    if (!value.isString())
        return std::nullopt;
    return aiProviderFromRawValue(value.toString());
}

QString displayName(AIProvider provider)
{
    return QString::fromUtf8(facts(provider).displayName);
}

QString defaultModel(AIProvider provider)
{
    return QString::fromUtf8(facts(provider).defaultModel);
}

bool isOwnAIProvider(AIProvider provider)
{
    // A membership test in ownAIProviders, so listing a provider there is all it takes for it to
    // count as own-key.
    return std::find(ownAIProviders.begin(), ownAIProviders.end(), provider) != ownAIProviders.end();
}

bool requiresAPIKey(AIProvider provider)
{
    // The switch names every case, so the compiler can warn when a new case is left out. The
    // return after it only catches values outside the enum.
    switch (provider) {
    case AIProvider::chatGPT:
    case AIProvider::gemini:
    case AIProvider::claude:
    case AIProvider::deepSeek:
    case AIProvider::mistral:
    case AIProvider::grok:
    case AIProvider::deepL:
        return true;
    case AIProvider::velarix:
    case AIProvider::smartOffline:
    case AIProvider::balancedOffline:
    case AIProvider::fastOffline:
        return false;
    }
    return false;
}

QString summary(AIProvider provider)
{
    // Passes the table's English text to localizedFormatFromDefaults, which reads the interface
    // language from the user-defaults store.
    return localizedFormatFromDefaults(QString::fromUtf8(facts(provider).summary));
}

QUrl linkURL(AIProvider provider)
{
    // Every provider except the online one uses the table's link. StrictMode turns a malformed
    // link into an invalid QUrl instead of a silently corrected one.
    if (provider != AIProvider::velarix)
        return QUrl(QString::fromUtf8(facts(provider).link), QUrl::StrictMode);
    // The online service's built-in address, whatever the worker-address setting holds.
    const QString base = builtInWorkerBaseURL();
    // An empty built-in address means the build has none, and the result is the invalid QUrl that
    // the header describes.
    if (base.isEmpty())
        return QUrl();
    const QUrl url(base + kHealthPath, QUrl::StrictMode);
    // Rejects a base that parses but is not absolute with a host. For example, a bare base "/api"
    // gives "/api/health", which is relative, so no link is returned.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return QUrl();
    return url;
}

QString linkTitle(AIProvider provider)
{
    // The online service and DeepL get their own wording. Every other case, the offline engines
    // included, falls to the default, which puts the raw value in place of %@. For example,
    // fastOffline yields the text with "Fast Offline" substituted.
    switch (provider) {
    case AIProvider::velarix:
        return localizedFormatFromDefaults(QStringLiteral("Connection status"));
    case AIProvider::deepL:
        return localizedFormatFromDefaults(QStringLiteral("Get a DeepL API key"));
    default:
        return localizedFormatFromDefaults(QStringLiteral("Get a %@ API key"), {rawValue(provider)});
    }
}

std::optional<AIProvider> providerFromStoredName(const QString &storedName)
{
    const auto &legacy = legacyProviderNames();
    // Older names are checked first. Each current name in that table maps to its own case, so a
    // name found in both tables gives the same result either way.
    const auto it = legacy.constFind(storedName);
    if (it != legacy.constEnd())
        return *it;
    return aiProviderFromRawValue(storedName);
}

QString deepLTargetCode(const QString &languageName)
{
    // Automatic detection yields an empty code and never reaches the table lookup.
    if (isAutoDetectLanguage(languageName))
        return QString();
    // Matching ignores case because the name is lowercased: "German" becomes "german", which gives
    // "DE". The name is not trimmed, so " German" misses the table.
    const QString code = deepLCodes().value(languageName.toLower());
    if (!code.isEmpty())
        return code;
    // Names outside the table fall back to languageShortLabel, and its result is returned as the
    // code unchanged.
    return languageShortLabel(languageName);
}

} // namespace velarix
