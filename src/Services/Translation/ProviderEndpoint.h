#pragma once

#include <QString>

namespace velarix {

// The API hosts of the own-key providers. Each defaults to the provider's public host and
// can be pointed elsewhere (a compatible proxy, a local server) with the environment
// variable VELARIX_ENDPOINT_<NAME>, e.g. VELARIX_ENDPOINT_OPENAI=http://127.0.0.1:8080.
enum class ProviderEndpoint {
    openAI,
    deepSeek,
    mistral,
    xAI,
    gemini,
    anthropic,
    deepLFree,
    deepLPro,
};

// The Anthropic API version that every request to its host names.
inline constexpr char kAnthropicVersion[] = "2023-06-01";

// "OPENAI", "DEEPSEEK", ..., "DEEPL_FREE", "DEEPL_PRO".
QString endpointEnvironmentName(ProviderEndpoint endpoint);
QString defaultEndpointBase(ProviderEndpoint endpoint);
// The base in force (the override when set and not blank), without a trailing "/".
QString endpointBase(ProviderEndpoint endpoint);
// The base followed by `path` (which begins with "/").
QString endpointAddress(ProviderEndpoint endpoint, const QString &path);

} // namespace velarix
