#pragma once

#include <QString>
#include <array>
#include <optional>

namespace velarix {

// The size of the result window and of the manual translation window.
enum class TranslationWindowSize { extraSmall, small, medium, large, extraLarge };

inline constexpr std::array<TranslationWindowSize, 5> allTranslationWindowSizes = {
    TranslationWindowSize::extraSmall, TranslationWindowSize::small, TranslationWindowSize::medium,
    TranslationWindowSize::large, TranslationWindowSize::extraLarge};

QString rawValue(TranslationWindowSize size);
std::optional<TranslationWindowSize> translationWindowSizeFromRawValue(const QString &raw);
// The localised title; the language is read from the user-defaults store.
QString title(TranslationWindowSize size);

} // namespace velarix
