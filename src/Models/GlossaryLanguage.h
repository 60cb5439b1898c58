#pragma once

#include <QHashFunctions>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace velarix {

// A language the glossary knows: a code ("de", "en-US", "cnr") and its English name.
struct GlossaryLanguage final {
    QString code;
    QString name;

    QString id() const { return code; }
    bool operator==(const GlossaryLanguage &) const = default;

    // The catalogue entry a free-form name or code denotes ("German", " de_CH ", "en_gb",
    // "mandarin"), or none. Never gives a value outside the catalogue.
    static std::optional<GlossaryLanguage> resolve(const QString &nameOrCode);

    // The user's language, from the system's preferred languages (QLocale::system()).
    static GlossaryLanguage system();
    // The same from the given preferred-language list (first entry decides) and current
    // locale (its name when the list is empty, its region for a bare "en").
    static GlossaryLanguage system(const QStringList &preferredLanguages, const QLocale &currentLocale);

    // The name to show in the given locale ("Deutsch" for German in a German locale,
    // "Englisch (UK)"); names the locale lacks come from the interface language's tables.
    QString displayName(const QLocale &locale) const;
};

// The 56 languages of the glossary, in their fixed order.
const QList<GlossaryLanguage> &glossaryLanguageCatalog();
// The 26 base codes for which dictionaries are published.
const QSet<QString> &glossaryPublishedCodes();

// The part of a code before the first "-", lower-cased ("en-US" -> "en"); the whole code
// lower-cased when it has no non-empty part.
QString glossaryBaseCode(const QString &code);

// "English (US)" in the locale's words: the locale's name for English, " (", region, ")".
QString englishVariantName(const QString &region, const QLocale &locale);

inline size_t qHash(const GlossaryLanguage &language, size_t seed = 0) noexcept
{
    return qHashMulti(seed, language.code, language.name);
}

} // namespace velarix
