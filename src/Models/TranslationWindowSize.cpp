/*
 * Converts window sizes to and from the strings stored in the settings and gives their localized
 * titles. The titles take their language from the user-defaults store, not from the published
 * current language.
 */
#include "Models/TranslationWindowSize.h"

#include "Models/Localization.h"

namespace velarix {

QString rawValue(TranslationWindowSize size)
{
    switch (size) {
    case TranslationWindowSize::extraSmall: return QStringLiteral("extraSmall");
    case TranslationWindowSize::small: return QStringLiteral("small");
    case TranslationWindowSize::medium: return QStringLiteral("medium");
    case TranslationWindowSize::large: return QStringLiteral("large");
    case TranslationWindowSize::extraLarge: return QStringLiteral("extraLarge");
    }
    // Reached only for a value outside the enumerators, which is stored as "medium".
    return QStringLiteral("medium");
}

std::optional<TranslationWindowSize> translationWindowSizeFromRawValue(const QString &raw)
{
    // An exact, case-sensitive comparison. Any other string gives nullopt.
    for (TranslationWindowSize size : allTranslationWindowSizes) {
        if (rawValue(size) == raw)
            return size;
    }
    return std::nullopt;
}

QString title(TranslationWindowSize size)
{
    switch (size) {
    case TranslationWindowSize::extraSmall: return localizedFormatFromDefaults(QStringLiteral("Extra Small"));
    case TranslationWindowSize::small: return localizedFormatFromDefaults(QStringLiteral("Small"));
    case TranslationWindowSize::medium: return localizedFormatFromDefaults(QStringLiteral("Medium"));
    case TranslationWindowSize::large: return localizedFormatFromDefaults(QStringLiteral("Large"));
    case TranslationWindowSize::extraLarge: return localizedFormatFromDefaults(QStringLiteral("Extra Large"));
    }
    return QString();
}

} // namespace velarix
