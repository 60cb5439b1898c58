#pragma once

#include <QHashFunctions>
#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <array>
#include <optional>

namespace velarix {

// The translation engines the user can choose: the online service, seven providers used with
// the user's own API key, and three offline engines.
enum class AIProvider {
    velarix,
    chatGPT,
    gemini,
    claude,
    deepSeek,
    mistral,
    grok,
    deepL,
    smartOffline,
    balancedOffline,
    fastOffline
};

inline constexpr std::array<AIProvider, 11> allAIProviders = {
    AIProvider::velarix,  AIProvider::chatGPT, AIProvider::gemini,       AIProvider::claude,
    AIProvider::deepSeek, AIProvider::mistral, AIProvider::grok,         AIProvider::deepL,
    AIProvider::smartOffline, AIProvider::balancedOffline, AIProvider::fastOffline};

// The providers that the "own AI models" switch reveals.
inline constexpr std::array<AIProvider, 7> ownAIProviders = {
    AIProvider::chatGPT, AIProvider::gemini, AIProvider::claude, AIProvider::deepSeek,
    AIProvider::mistral, AIProvider::grok,   AIProvider::deepL};

// The persisted form ("Velarix", "ChatGPT", ..., "Smart Offline"); also part of the keys
// "vx.model.<raw>" and "vx.apiKey.<raw>".
QString rawValue(AIProvider provider);
// Exact, case-sensitive match against the eleven raw values.
std::optional<AIProvider> aiProviderFromRawValue(const QString &raw);

// JSON form: the raw value as a string; any other value does not decode.
QJsonValue toJson(AIProvider provider);
std::optional<AIProvider> aiProviderFromJson(const QJsonValue &value);

QString displayName(AIProvider provider);   // not localised
QString defaultModel(AIProvider provider);
bool requiresAPIKey(AIProvider provider);
bool isOwnAIProvider(AIProvider provider);

// Localised description; the interface language is read from the user-defaults store.
QString summary(AIProvider provider);
// Where to get a key (or, for the online service, its health page); invalid for the online
// service when the build has no built-in address.
QUrl linkURL(AIProvider provider);
// Localised label of linkURL.
QString linkTitle(AIProvider provider);

// The provider that a name stored by this or an earlier version stands for, or none.
std::optional<AIProvider> providerFromStoredName(const QString &storedName);

// DeepL's "target_lang" code for a language name; empty for automatic detection.
QString deepLTargetCode(const QString &languageName);

inline size_t qHash(AIProvider provider, size_t seed = 0) noexcept
{
    return qHash(rawValue(provider), seed);
}

} // namespace velarix
