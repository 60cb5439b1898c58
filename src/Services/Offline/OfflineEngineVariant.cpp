/*
 * Answers every per-engine question from one constant table, where each OfflineEngineVariant
 * indexes a row holding its raw value, provider, folder, model file and exact byte size, hub
 * repository, engine and chat-model names, and download text. The accessors only convert those
 * fields to QString, and the two reverse lookups scan the table in enum order. Download URLs are
 * built from a hub base that an environment variable may override. Size-mismatch messages format
 * both sizes so that they visibly differ.
 */
#include "Services/Offline/OfflineEngineVariant.h"

#include "Models/Localization.h"
#include "Services/Offline/LocalEngineDownloadProgress.h"

#include <QUrlQuery>

namespace velarix {

namespace {

// Decimal megabyte: sizes from 1,000,000 bytes up go through formatFileSize, and smaller ones are
// shown as exact byte counts.
constexpr qint64 kMegabyte = 1'000'000;

QString formatExactBytes(qint64 bytes, const QLocale &numbers)
{
    // The number is formatted in the given locale first and then placed into the localized "%@
    // bytes" text.
    return localizedFormat(QStringLiteral("%@ bytes"), {numbers.toString(bytes)});
}

// A byte count as the interface shows file sizes, less than a megabyte in bytes (an error page
// is a few hundred).
QString formatModelSize(qint64 bytes, const QLocale &numbers)
{
    return bytes >= kMegabyte ? formatFileSize(bytes) : formatExactBytes(bytes, numbers);
}

// One engine's fixed data. downloadText holds a non-ASCII ellipsis, so it is read as UTF-8, while
// the other text fields are read as Latin-1.
struct VariantRow {
    const char *raw;
    AIProvider provider;
    const char *folder;
    const char *modelFile;
    qint64 modelBytes;
    const char *repository;
    const char *engineName;
    const char *chatModel;
    const char *downloadText;
};

// The sizes are exact: a model file counts as complete only at this size.
constexpr VariantRow kRows[] = {
    {"hyMT2_7b", AIProvider::smartOffline, "hymt2-7b", "Hy-MT2-7B-Q4_K_M.gguf", 4624648896LL,
     "tencent/Hy-MT2-7B-GGUF", "hymt2-7b-q4-k-m", "hymt2-7b", "Downloading Hy-MT2 model…"},
    {"euroLLM_9b", AIProvider::balancedOffline, "eurollm-9b", "EuroLLM-9B-Instruct-Q4_K_M.gguf", 5582838496LL,
     "bartowski/EuroLLM-9B-Instruct-GGUF", "eurollm-9b-instruct-q4-k-m", "eurollm-9b",
     "Downloading EuroLLM model…"},
    {"lmt60_4b", AIProvider::fastOffline, "lmt60-4b", "LMT-60-4B.Q4_K_M.gguf", 2716068544LL,
     "mradermacher/LMT-60-4B-GGUF", "lmt-60-4b-q4-k-m", "lmt-60-4b", "Downloading LMT-60 model…"},
};

// Indexes the table by the enum's integer value, so kRows must list one row per enumerator in the
// same order as OfflineEngineVariant; a row placed out of order would hand a variant another
// engine's data.
const VariantRow &row(OfflineEngineVariant variant)
{
    return kRows[static_cast<int>(variant)];
}

} // namespace

QString rawValue(OfflineEngineVariant variant)
{
    return QString::fromLatin1(row(variant).raw);
}

// The comparison is exact and case-sensitive: "hyMT2_7b" matches, while "hymt2_7b" gives none.
std::optional<OfflineEngineVariant> offlineEngineVariantFromRawValue(const QString &raw)
{
    for (auto variant : allOfflineEngineVariants) {
        if (raw == QLatin1String(row(variant).raw))
            return variant;
    }
    return std::nullopt;
}

AIProvider provider(OfflineEngineVariant variant)
{
    return row(variant).provider;
}

// Returns the first variant whose row names the provider; a provider that no row names gives none.
std::optional<OfflineEngineVariant> offlineEngineVariant(AIProvider provider)
{
    for (auto variant : allOfflineEngineVariants) {
        if (row(variant).provider == provider)
            return variant;
    }
    return std::nullopt;
}

QString folderName(OfflineEngineVariant variant)
{
    return QString::fromLatin1(row(variant).folder);
}

QString modelFileName(OfflineEngineVariant variant)
{
    return QString::fromLatin1(row(variant).modelFile);
}

qint64 expectedModelBytes(OfflineEngineVariant variant)
{
    return row(variant).modelBytes;
}

QString repositoryID(OfflineEngineVariant variant)
{
    return QString::fromLatin1(row(variant).repository);
}

QString engineName(OfflineEngineVariant variant)
{
    return QString::fromLatin1(row(variant).engineName);
}

// Passes the provider's display name through localizedFormat with no arguments, so the title is
// the provider's name as the interface language renders it.
QString engineTitle(OfflineEngineVariant variant)
{
    return localizedFormat(displayName(provider(variant)));
}

QString chatModelName(OfflineEngineVariant variant)
{
    return QString::fromLatin1(row(variant).chatModel);
}

QString downloadStatusKey(OfflineEngineVariant variant)
{
    return QString::fromUtf8(row(variant).downloadText);
}

QString downloadStatusText(OfflineEngineVariant variant)
{
    return localizedFormatFromDefaults(downloadStatusKey(variant));
}

QString modelSizeMismatchText(OfflineEngineVariant variant, qint64 receivedBytes)
{
    const QLocale numbers = locale(currentInterfaceLanguage());
    const qint64 expectedBytes = expectedModelBytes(variant);
    // Both sizes are formatted with the same locale and rule, so equal strings mean the reader
    // could not tell the two sizes apart.
    QString expected = formatModelSize(expectedBytes, numbers);
    QString received = formatModelSize(receivedBytes, numbers);
    if (expected == received) {
        // A few bytes apart: only the exact counts differ.
        expected = formatExactBytes(expectedBytes, numbers);
        received = formatExactBytes(receivedBytes, numbers);
    }
    return localizedFormat(QStringLiteral("The %1$@ model download has the wrong size: expected %2$@, received %3$@."),
                           {engineTitle(variant), expected, received});
}

QUrl modelHubBaseUrl()
{
    const QString overridden = qEnvironmentVariable(kModelHubEnvironmentVariable).trimmed();
    if (!overridden.isEmpty()) {
        const QUrl url(overridden);
        if (url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty())
            return url;
    }
    return QUrl(QString::fromLatin1(kDefaultModelHubBase));
}

QUrl downloadURL(OfflineEngineVariant variant, const QUrl &hubBase)
{
    QUrl url = hubBase;
    QString base = url.path();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + QLatin1Char('/') + repositoryID(variant) + QStringLiteral("/resolve/main/") +
                modelFileName(variant));
    // Any query or fragment the hub base carried is replaced, so only download=true is sent.
    url.setQuery(QStringLiteral("download=true"));
    url.setFragment(QString());
    return url;
}

QUrl downloadURL(OfflineEngineVariant variant)
{
    return downloadURL(variant, modelHubBaseUrl());
}

} // namespace velarix
