#pragma once

#include "Models/LanguagePair.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <utility>

namespace velarix {

// The 55 language names the pickers offer: "Any Language" (automatic detection, source
// only), "English (US)", "English (UK)" and 52 further languages.
const QStringList &languageCatalog();
// The catalogue without its automatic-detection entry (54 names).
QStringList targetLanguageOptions();

// True when the name (trimmed, any case) is "any language", "any", "auto", "auto-detect",
// "autodetect" or "detect".
bool isAutoDetectLanguage(const QString &name);
// Short upper-case label for status lines and the trace ("ANY", "EN-US", "DE"); never empty.
QString languageShortLabel(const QString &name);
// The name to show for a stored language name in the given locale.
QString languageDisplayName(const QString &name, const QLocale &locale);
// The canonical form a loaded pair stores ("mandarin" -> "Chinese (Simplified)").
QString canonicalLanguageName(const QString &name);

// The pairs of a fresh installation: "Any Language" -> "English (US)", and "Any Language"
// -> the user's language when that is not English (US). The user's language comes from the
// system's preferred languages (QLocale::system().uiLanguages()) or the list given.
QList<LanguagePair> defaultPairs();
QList<LanguagePair> defaultPairs(const QStringList &preferredLanguages);

// True when the pairs are, source and target in order (any letter case), one of the
// default pair lists of earlier versions.
bool isLegacyDefaultPairs(const QList<LanguagePair> &pairs);

// The built-in prompt template, with the placeholders "{{source}}" and "{{target}}".
const QString &defaultPromptTemplate();
// Built-in templates of earlier versions; a stored prompt equal to one is replaced.
const QStringList &legacyPromptTemplates();
// Default (source, target) lists of earlier versions.
using LanguageNamePairs = QList<std::pair<QString, QString>>;
const QList<LanguageNamePairs> &legacyDefaultPairSets();

} // namespace velarix
