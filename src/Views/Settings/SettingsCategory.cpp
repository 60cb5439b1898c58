/*
 * Keeps one table row per settings category (raw name, English title, English subtitle) and
 * answers every lookup from it. textsOf indexes the table by the enum's value, so the rows have to
 * stay in declaration order. The raw name converts both ways by reading the same rows. Titles are
 * localized with a disambiguation context, subtitles without one, and icon names come from a
 * switch of their own.
 */
#include "Views/Settings/SettingsCategory.h"

#include "Models/Localization.h"

#include <QStringList>

namespace velarix {

namespace {

constexpr const char *kCategoryDisambiguation = "settings category";

struct CategoryTexts {
    SettingsCategory category;
    const char *raw;
    const char *title;
    const char *subtitle;
};

// textsOf indexes this array by the enumerator's value, so the row order must match the enum's.
// For example, accessibility has the value 3 and reads the fourth row.
constexpr std::array<CategoryTexts, 5> kCategories = {{
    {SettingsCategory::translation, "translation", "Translation", "Choose AI engines and models."},
    {SettingsCategory::languages, "languages", "Languages", "Language pairs, hotkeys, and glossary downloads."},
    {SettingsCategory::behavior, "behavior", "Behavior", "Hotkeys, windows, and how translation is applied."},
    {SettingsCategory::accessibility, "accessibility", "Accessibility",
     "Permissions needed to read and replace selected text."},
    {SettingsCategory::general, "general", "About", "Version, legal links, and this computer's install ID."},
}};

const CategoryTexts &textsOf(SettingsCategory category)
{
    return kCategories[std::size_t(category)];
}

} // namespace

QString rawValue(SettingsCategory category)
{
    return QString::fromLatin1(textsOf(category).raw);
}

// A linear scan with an exact, case-sensitive match: "translation" is found, while "Translation",
// an empty string or an unknown name gives nullopt.
std::optional<SettingsCategory> settingsCategoryFromRawValue(const QString &raw)
{
    for (const CategoryTexts &texts : kCategories) {
        if (raw == QLatin1String(texts.raw))
            return texts.category;
    }
    return std::nullopt;
}

QString settingsCategoryTitle(SettingsCategory category)
{
    // The titles share wordings with other texts ("Translation" is also the result's caption),
    // which some languages word differently for a category.
    return localizedBundle(interfaceLanguageFromDefaults())
        .localizedString(QString::fromUtf8(textsOf(category).title), kCategoryDisambiguation);
}

QString settingsCategorySubtitle(SettingsCategory category)
{
    // Goes through localizedFormatFromDefaults without the category disambiguation that the titles
    // use.
    return localizedFormatFromDefaults(QString::fromUtf8(textsOf(category).subtitle));
}

QStringList settingsCategoryIconNames(SettingsCategory category)
{
    switch (category) {
    case SettingsCategory::translation:
        return {QStringLiteral("preferences-desktop-locale"), QStringLiteral("accessories-dictionary")};
    case SettingsCategory::languages:
        return {QStringLiteral("applications-internet"), QStringLiteral("network-workgroup")};
    case SettingsCategory::behavior:
        return {QStringLiteral("preferences-desktop-keyboard"), QStringLiteral("input-keyboard")};
    case SettingsCategory::accessibility:
        return {QStringLiteral("preferences-desktop-accessibility"),
                QStringLiteral("preferences-desktop-accessibility-symbolic")};
    case SettingsCategory::general:
        return {QStringLiteral("help-about"), QStringLiteral("dialog-information")};
    }
    // Reached only by a value outside the five enumerators, such as one cast from an out-of-range
    // int; it gives an empty list.
    return {};
}

} // namespace velarix
