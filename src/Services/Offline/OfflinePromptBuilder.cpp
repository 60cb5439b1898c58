/*
 * Builds the plain texts the offline translation models read, from language names, glossary hints,
 * the input and the user's own prompt. Glossary hints are first narrowed to the terms that occur
 * in the request lines and then sorted by code point, so the same hints always give the same
 * prompt whatever the hash order. hyMTPrompt chooses one message shape by a fixed precedence:
 * glossary references, then XML or HTML input, then delimiter-separated input, then the user's
 * style instruction if there is one. The language-name table, built once, is the only shared
 * state.
 */
#include "Services/Offline/OfflinePromptBuilder.h"

#include "Models/LanguageCatalog.h"
#include "Services/Offline/OfflineText.h"

#include <QHash>
#include <algorithm>

namespace velarix {

namespace {

// Built on first use: each lower-case alias maps to the English name prompts use, so lookups
// lowercase their input first.
const QHash<QString, QString> &promptNameTable()
{
    static const QHash<QString, QString> table = [] {
        const QList<std::pair<QString, QStringList>> rows = {
            {u"English"_qs, {u"english"_qs, u"english (us)"_qs, u"american english"_qs, u"english (uk)"_qs,
                             u"british english"_qs}},
            {u"Russian"_qs, {u"russian"_qs}},
            {u"Polish"_qs, {u"polish"_qs}},
            {u"Ukrainian"_qs, {u"ukrainian"_qs}},
            {u"German"_qs, {u"german"_qs, u"standard german"_qs}},
            {u"French"_qs, {u"french"_qs}},
            {u"Spanish"_qs, {u"spanish"_qs}},
            {u"Italian"_qs, {u"italian"_qs}},
            {u"Portuguese"_qs, {u"portuguese"_qs}},
            {u"Chinese"_qs, {u"chinese"_qs, u"chinese (simplified)"_qs, u"simplified chinese"_qs,
                             u"mandarin chinese"_qs, u"mandarin"_qs}},
            {u"Japanese"_qs, {u"japanese"_qs}},
            {u"Korean"_qs, {u"korean"_qs}},
            {u"Arabic"_qs, {u"arabic"_qs, u"modern standard arabic"_qs}},
            {u"Turkish"_qs, {u"turkish"_qs}},
            {u"Dutch"_qs, {u"dutch"_qs}},
            {u"Hindi"_qs, {u"hindi"_qs}},
            {u"Czech"_qs, {u"czech"_qs}},
            {u"Romanian"_qs, {u"romanian"_qs}},
            {u"Hungarian"_qs, {u"hungarian"_qs}},
            {u"Finnish"_qs, {u"finnish"_qs}},
            {u"Danish"_qs, {u"danish"_qs}},
            {u"Swedish"_qs, {u"swedish"_qs}},
            {u"Norwegian Bokmål"_qs, {u"norwegian"_qs}},
            {u"Modern Greek"_qs, {u"greek"_qs}},
            {u"Modern Hebrew"_qs, {u"hebrew"_qs}},
            {u"Persian"_qs, {u"persian"_qs, u"farsi"_qs}},
            {u"Vietnamese"_qs, {u"vietnamese"_qs}},
            {u"Thai"_qs, {u"thai"_qs}},
            {u"Indonesian"_qs, {u"indonesian"_qs}},
            {u"Bulgarian"_qs, {u"bulgarian"_qs}},
            {u"Bengali"_qs, {u"bengali"_qs}},
            {u"Slovak"_qs, {u"slovak"_qs}},
        };
        QHash<QString, QString> result;
        for (const auto &[name, keys] : rows) {
            for (const QString &key : keys)
                result.insert(key, name);
        }
        return result;
    }();
    return table;
}

// An empty term never matches; without this check, contains would report an empty term as present
// in every text.
bool termOccurs(const QString &term, const QString &text)
{
    // Matching is a case-insensitive substring search with no word boundaries, so the term "cat"
    // is kept for a text containing "Category".
    return !term.isEmpty() && text.contains(term, Qt::CaseInsensitive);
}

bool termOccursInAny(const QString &term, const QStringList &lines)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return termOccurs(term, line); });
}

} // namespace

QString promptLanguageName(const QString &name)
{
    // Auto-detect names are returned untouched. Otherwise "English (UK)" lowercases to "english
    // (uk)" and becomes "English", while a name missing from the table, such as "Klingon", comes
    // back as given.
    if (isAutoDetectLanguage(name))
        return name;
    return promptNameTable().value(name.toLower(), name);
}

GlossaryHintMap glossaryHintsForText(const GlossaryHintMap &hints, const QString &text)
{
    GlossaryHintMap kept;
    for (auto it = hints.cbegin(); it != hints.cend(); ++it) {
        if (termOccurs(it.key(), text))
            kept.insert(it.key(), it.value());
    }
    return kept;
}

// A hint is kept if its term occurs within at least one line; a term split across two lines is not
// found.
GlossaryHintMap glossaryHintsForLines(const GlossaryHintMap &hints, const QStringList &lines)
{
    GlossaryHintMap kept;
    for (auto it = hints.cbegin(); it != hints.cend(); ++it) {
        if (termOccursInAny(it.key(), lines))
            kept.insert(it.key(), it.value());
    }
    return kept;
}

QList<std::pair<QString, QStringList>> sortedHintEntries(const GlossaryHintMap &hints)
{
    // UTF-8 byte order is code point order.
    QList<std::pair<QByteArray, std::pair<QString, QStringList>>> keyed;
    keyed.reserve(hints.size());
    for (auto it = hints.cbegin(); it != hints.cend(); ++it)
        keyed.append({it.key().normalized(QString::NormalizationForm_C).toUtf8(), {it.key(), it.value()}});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<std::pair<QString, QStringList>> entries;
    entries.reserve(keyed.size());
    for (auto &entry : keyed)
        entries.append(std::move(entry.second));
    return entries;
}

QString glossaryDictionaryBlock(const GlossaryHintMap &hints, const QStringList &requestLines)
{
    using namespace OfflinePromptLimits;
    // With no hints the block is empty and no filtering is done.
    if (hints.isEmpty())
        return {};
    const auto entries = sortedHintEntries(glossaryHintsForLines(hints, requestLines));
    QStringList lines;
    for (const auto &[term, translations] : entries) {
        // At most dictionaryBlockEntries terms are listed, each with at most
        // dictionaryBlockTranslations options. For example, "bank" with Bank, Ufer, Geldinstitut
        // and Geldhaus gives "bank = Bank / Ufer / Geldinstitut".
        if (lines.size() >= dictionaryBlockEntries)
            break;
        lines.append(term + u" = "_qs + translations.mid(0, dictionaryBlockTranslations).join(u" / "_qs));
    }
    // When no hint occurs in the lines the result is "", so appending it adds nothing.
    if (lines.isEmpty())
        return {};
    // The block starts with a newline so it can follow the message text directly.
    return u"\nDictionary for terms in this input. Pick one of the listed options for each,\n"
           "do not invent another word:\n"_qs
         + lines.join(u'\n') + u'\n';
}

QStringList hyMTReferenceLines(const GlossaryHintMap &hints, const QStringList &requestLines)
{
    using namespace OfflinePromptLimits;
    if (hints.isEmpty())
        return {};
    const auto entries = sortedHintEntries(glossaryHintsForLines(hints, requestLines));
    QStringList lines;
    // The limit counts sorted entries, not lines written: an entry without translations is skipped
    // but still uses one of the referenceEntries places. Only the first translation of each entry
    // is named.
    for (qsizetype i = 0; i < entries.size() && i < referenceEntries; ++i) {
        const auto &[term, translations] = entries.at(i);
        if (!translations.isEmpty())
            lines.append(term + u" translates to "_qs + translations.first());
    }
    return lines;
}

std::optional<QString> detectStructuredFormat(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // A leading brace or bracket counts as JSON without any grammar check.
    if (trimmed.startsWith(u'{') || trimmed.startsWith(u'['))
        return u"JSON"_qs;
    const QString lower = trimmed.toLower();
    // Markup needs a leading "<" plus a closing tag, a self-closing tag, an html tag or an XML
    // declaration, so "<3 you" stays unclassified.
    if (lower.startsWith(u'<')
        && (lower.contains(u"</"_qs) || lower.contains(u"/>"_qs) || lower.contains(u"<html"_qs)
            || lower.contains(u"<?xml"_qs)))
        return u"XML/HTML"_qs;
    // As a last test, a quote followed by a colon anywhere counts as JSON, which catches a
    // fragment such as name": 1 without its braces.
    if (trimmed.contains(u"\":"_qs) || trimmed.contains(u"': "_qs))
        return u"JSON"_qs;
    return std::nullopt;
}

bool hasDelimiters(const QString &text)
{
    // Each symbol is counted separately: "a|b|c" qualifies, while "a|b" and "a|b\tc" do not.
    return text.count(u'|') >= 2 || text.count(u'\t') >= 2;
}

bool isGenericTranslationPrompt(const QString &prompt)
{
    const QString lower = prompt.toLower();
    // Matching is done on the lowercased prompt, so capitalisation never matters.
    if (lower.contains(u"rules, most important first"_qs))
        return true;
    if (lower.contains(u"output the translation only"_qs) && lower.contains(u"no preamble"_qs))
        return true;
    // Prompts that open with one of the template phrases count as generic only while they have
    // fewer than five non-blank lines; five or more lines are taken as the user's own
    // instructions.
    if (lower.startsWith(u"translate the text below"_qs) || lower.startsWith(u"translate the following text from"_qs)) {
        const QStringList lines = lower.split(u'\n');
        const auto filled = std::count_if(lines.begin(), lines.end(),
                                          [](const QString &line) { return !trimmedOfSpacesAndTabs(line).isEmpty(); });
        return filled < 5;
    }
    return false;
}

std::optional<QString> customStyleInstruction(const QString &prompt)
{
    const QString trimmed = prompt.trimmed();
    // The prompt is trimmed before the test, so a built-in template with surrounding blank lines
    // is still recognised.
    if (trimmed.isEmpty() || isGenericTranslationPrompt(trimmed))
        return std::nullopt;
    return trimmed;
}

QString hyMTPrompt(const QString &inputText, const QString &targetName, const GlossaryHintMap &hints,
                   const QStringList &requestLines, const QString &systemPrompt)
{
    using namespace OfflinePromptLimits;
    const QString &x = inputText;
    const QString &t = targetName;

    // Glossary references take precedence over every other case, so structured or delimited input
    // with matching hints still gets the reference message.
    const QStringList references = hyMTReferenceLines(hints, requestLines);
    if (!references.isEmpty()) {
        return u"Reference the following translations:\n"_qs + references.join(u'\n')
             + u"\nTranslate the following text into "_qs + t
             + u". Note that you must ONLY output the translated result without any additional explanation:\n"_qs + x;
    }

    const std::optional<QString> format = detectStructuredFormat(x);
    // Only the XML/HTML result changes the message; input detected as JSON falls through to the
    // later cases.
    if (format && *format == u"XML/HTML"_qs) {
        const QString &f = *format;
        return u"### Task\nTranslate the user-facing text within the following "_qs + f + u" data into "_qs + t
             + u".\n### Strict Rules\n1. Structure Preservation: You MUST preserve the original "_qs + f
             + u" data structure, nesting, hierarchy, and indentation exactly as they are.\n"
               "2. Selective Translation: Translate ONLY the visible, user-facing text content/values.\n"
               "3. Strict Non-Translation: NEVER translate or alter code tags, keys, properties, object names, or "
               "variable placeholders. Leave them exactly in their original English/code form.\n### Source Data\n"_qs
             + x;
    }

    if (hasDelimiters(x)) {
        return u"Please accurately translate the following text into "_qs + t
             + u".\nYou must retain the exact same number of delimiters in the translation. Strictly do not omit, "
               "escape, or translate these symbols, and pay close attention to their placement.\n"_qs
             + x;
    }

    // An empty or built-in system prompt gives the plain message.
    const std::optional<QString> style = customStyleInstruction(systemPrompt);
    if (!style) {
        return u"Translate the following text into "_qs + t
             + u". Note that you should only output the translated result without any additional explanation:\n"_qs + x;
    }

    // A style of at most shortStyleLength graphemes on one line goes in brackets inside the
    // sentence; anything longer or spread over several lines becomes numbered rules.
    if (graphemeCount(*style) <= shortStyleLength && !style->contains(u'\n') && !style->contains(u'\r')) {
        return u"Please translate the following text into "_qs + t
             + u". Note that the translation style must strictly conform to ["_qs + *style + u"]:\n"_qs + x;
    }

    QStringList rules;
    // Blank lines are skipped, numbering counts only the kept rules, and anything after
    // styleRuleCount rules is dropped. For example, "Be formal.\n\nKeep brand names." with German
    // as the target gives rules 1 and 2 and the final line "3. Translate the [Source Text] into
    // German."
    for (const QString &piece : style->split(u'\n')) {
        const QString rule = piece.trimmed();
        if (rule.isEmpty())
            continue;
        rules.append(QString::number(rules.size() + 1) + u". "_qs + rule);
        if (rules.size() == styleRuleCount)
            break;
    }
    return u"[Source Text]\n"_qs + x + u"\n[Translation Tasks]\n"_qs + rules.join(u'\n') + u'\n'
         + QString::number(rules.size() + 1) + u". Translate the [Source Text] into "_qs + t + u'.';
}

} // namespace velarix
