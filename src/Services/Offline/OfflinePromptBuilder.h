#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace velarix {

// Dictionary term → the translations allowed for it, as the glossary hands them to the
// offline engines.
using GlossaryHintMap = QHash<QString, QStringList>;

// The texts the offline translation models read: English language names, glossary hint
// selection and blocks, and the user message of the Hy-MT2 engine. Pure functions.
namespace OfflinePromptLimits {
inline constexpr int dictionaryBlockEntries = 40;
inline constexpr int dictionaryBlockTranslations = 3;
inline constexpr int referenceEntries = 20;
inline constexpr qsizetype shortStyleLength = 160;
inline constexpr int styleRuleCount = 8;
} // namespace OfflinePromptLimits

// The English name used inside prompts ("English (UK)" → "English"); names outside the
// table and automatic-detection names come back as given.
QString promptLanguageName(const QString &name);

// The hints whose term occurs in the text (case-insensitive).
GlossaryHintMap glossaryHintsForText(const GlossaryHintMap &hints, const QString &text);
// The hints whose term occurs in at least one of the lines.
GlossaryHintMap glossaryHintsForLines(const GlossaryHintMap &hints, const QStringList &lines);
// The entries in term order: code points of the NFC terms, case-sensitive, locale-free.
QList<std::pair<QString, QStringList>> sortedHintEntries(const GlossaryHintMap &hints);

// The dictionary block appended to the EuroLLM and LMT-60 messages; "" when no hint applies.
QString glossaryDictionaryBlock(const GlossaryHintMap &hints, const QStringList &requestLines);
// "term translates to translation" lines for the Hy-MT2 message.
QStringList hyMTReferenceLines(const GlossaryHintMap &hints, const QStringList &requestLines);

// "JSON", "XML/HTML" or none.
std::optional<QString> detectStructuredFormat(const QString &text);
// At least two "|" or at least two tabs.
bool hasDelimiters(const QString &text);
// True for the built-in prompt templates (present and earlier ones).
bool isGenericTranslationPrompt(const QString &prompt);
// The user's own prompt trimmed, or none for an empty or built-in one.
std::optional<QString> customStyleInstruction(const QString &prompt);

// The Hy-MT2 user message.
QString hyMTPrompt(const QString &inputText, const QString &targetName, const GlossaryHintMap &hints,
                   const QStringList &requestLines, const QString &systemPrompt);

} // namespace velarix
