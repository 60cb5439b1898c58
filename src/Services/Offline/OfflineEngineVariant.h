#pragma once

#include "Models/AIProvider.h"

#include <QHashFunctions>
#include <QString>
#include <QUrl>
#include <array>
#include <optional>

namespace velarix {

// The three offline engines: one llama.cpp server runtime and one GGUF model each.
enum class OfflineEngineVariant { hyMT2_7b, euroLLM_9b, lmt60_4b };

inline constexpr std::array<OfflineEngineVariant, 3> allOfflineEngineVariants = {
    OfflineEngineVariant::hyMT2_7b, OfflineEngineVariant::euroLLM_9b, OfflineEngineVariant::lmt60_4b};

// "hyMT2_7b", "euroLLM_9b", "lmt60_4b".
QString rawValue(OfflineEngineVariant variant);
// Exactly the three raw values; anything else gives none.
std::optional<OfflineEngineVariant> offlineEngineVariantFromRawValue(const QString &raw);

// The provider each engine serves, and the engine of a provider (none for online providers).
AIProvider provider(OfflineEngineVariant variant);
std::optional<OfflineEngineVariant> offlineEngineVariant(AIProvider provider);

// The engine's folder under the data folder ("hymt2-7b", ...).
QString folderName(OfflineEngineVariant variant);
// The GGUF model file ("Hy-MT2-7B-Q4_K_M.gguf", ...).
QString modelFileName(OfflineEngineVariant variant);
// The exact size of a complete model file; the one proof that a download is whole.
qint64 expectedModelBytes(OfflineEngineVariant variant);
// "owner/repository" on the model hub.
QString repositoryID(OfflineEngineVariant variant);
// The engine name written into the ready record.
QString engineName(OfflineEngineVariant variant);
// The engine's name as the provider picker shows it, in the interface language
// ("Balanced Offline", «Сбалансированный офлайн»).
QString engineTitle(OfflineEngineVariant variant);
// The "model" field of every chat request.
QString chatModelName(OfflineEngineVariant variant);
// The English text shown while the model downloads (a string-table key) ...
QString downloadStatusKey(OfflineEngineVariant variant);
// ... and the same in the interface language read from the user-defaults store.
QString downloadStatusText(OfflineEngineVariant variant);
// Why a downloaded model was refused, in the interface language: the engine's name and the
// expected and received sizes as file sizes are shown (in bytes when that is what tells them
// apart).
QString modelSizeMismatchText(OfflineEngineVariant variant, qint64 receivedBytes);

// The public model hub; VELARIX_ENDPOINT_MODEL_HUB overrides it (tests point it at 127.0.0.1).
inline constexpr const char *kDefaultModelHubBase = "https://huggingface.co";
inline constexpr const char *kModelHubEnvironmentVariable = "VELARIX_ENDPOINT_MODEL_HUB";
QUrl modelHubBaseUrl();
// <hub>/<repository>/resolve/main/<model file>?download=true
QUrl downloadURL(OfflineEngineVariant variant, const QUrl &hubBase);
QUrl downloadURL(OfflineEngineVariant variant);

inline size_t qHash(OfflineEngineVariant variant, size_t seed = 0) noexcept
{
    return qHash(rawValue(variant), seed);
}

} // namespace velarix
