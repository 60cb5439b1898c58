/*
 * Turns the raw text of a local chat-completion reply into translated lines fitted to the lines of
 * a batch. extractReplyContent pulls the text out of the message JSON. alignOutputLines strips
 * reasoning with stripThinkingBlocks, drops blank lines and code-fence lines, and rejects looping
 * output with looksDegenerate. It then places the text at the non-blank positions that
 * targetIndices gives: one target takes the whole reply, checked with isPlausibleTranslation;
 * several targets are filled line for line, then paragraph for paragraph, then with the surplus
 * folded into the last one.
 */
#include "Services/Offline/LocalChatReply.h"

#include "Services/Offline/OfflineText.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace velarix {

using namespace LocalChatReplyLimits;

namespace {

const QString openTag = QStringLiteral("<think>");
const QString closeTag = QStringLiteral("</think>");

bool equalIgnoringCase(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The length of the longest run of equal items (ignoring case); 0 for no items.
qsizetype longestRunOfEqual(const QStringList &items)
{
    // An empty list has no run, and any other list has a run of at least 1; {"a", "A", "b"} gives
    // 2 because case is ignored.
    qsizetype longest = items.isEmpty() ? 0 : 1;
    qsizetype length = 1;
    for (qsizetype i = 1; i < items.size(); ++i) {
        length = equalIgnoringCase(items.at(i), items.at(i - 1)) ? length + 1 : 1;
        longest = std::max(longest, length);
    }
    return longest;
}

bool hasRunOfEqual(const QStringList &items, qsizetype run)
{
    return longestRunOfEqual(items) >= run;
}

QStringList wordsOf(const QString &line)
{
    // Splits only on the plain space character, so a tab stays inside a word; repeated spaces
    // produce no empty words.
    return line.split(u' ', Qt::SkipEmptyParts);
}

bool isDenseScript(char32_t codePoint)
{
    switch (QChar::script(codePoint)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
        return true;
    default:
        return false;
    }
}

// The length of a text in user-perceived characters, a character of a dense script counting
// as denseScriptWeight.
qsizetype weightedLength(const QString &text)
{
    // Counts grapheme clusters, so a letter with combining marks counts once; with weight 3, "日本
    // go" gives 3 + 3 + 1 + 1 + 1 = 9.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype length = 0;
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        char32_t first = text.at(start).unicode();
        // A cluster that begins with a surrogate pair is decoded to its full code point, so Han
        // characters outside the Basic Multilingual Plane are still weighted.
        if (QChar::isHighSurrogate(first) && start + 1 < end)
            first = QChar::surrogateToUcs4(text.at(start), text.at(start + 1));
        length += isDenseScript(first) ? denseScriptWeight : 1;
        start = end;
    }
    return length;
}

QStringList placeAt(const QStringList &lines, const QList<qsizetype> &targets, const QStringList &texts)
{
    // Targets and texts are paired by position; each target must be a valid index into lines, and
    // texts must have at least as many entries as targets.
    QStringList result = lines;
    for (qsizetype j = 0; j < targets.size(); ++j)
        result[targets.at(j)] = texts.at(j);
    return result;
}

std::optional<QStringList> acceptedIfFilled(QStringList result, const QList<qsizetype> &targets)
{
    if (!allTargetLinesFilled(result, targets))
        return std::nullopt;
    return result;
}

} // namespace

QList<qsizetype> targetIndices(const QStringList &lines)
{
    QList<qsizetype> targets;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Blank lines are not translated; they keep their place in the batch.
        if (!isBlankLine(lines.at(i)))
            targets.append(i);
    }
    return targets;
}

std::optional<QString> extractReplyContent(const QJsonObject &message)
{
    const QJsonValue content = message.value(u"content"_qs);
    QString text;
    if (content.isString()) {
        text = content.toString();
    } else if (content.isArray()) {
        for (const QJsonValue &part : content.toArray()) {
            const QJsonObject object = part.toObject();
            if (object.value(u"text"_qs).isString())
                text += object.value(u"text"_qs).toString();
            else if (object.value(u"content"_qs).isString())
                text += object.value(u"content"_qs).toString();
        }
    }
    // Only whitespace counts as no reply, but text that is returned keeps its surrounding
    // whitespace.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

QString stripThinkingBlocks(const QString &reply)
{
    // Matches the markers with or without square brackets, lazily up to the nearest closing
    // marker, across newlines.
    static const QRegularExpression redacted(u"\\[?redacted_thinking\\]?[\\s\\S]*?\\[?/redacted_thinking\\]?"_qs);

    QString s = reply;
    // Removes complete pairs from the left, starting each search from the beginning;
    // "a<think>x</think>b<think>y" becomes "ab<think>y", and the unclosed tag is left for the
    // steps below.
    for (;;) {
        const qsizetype open = s.indexOf(openTag, 0, Qt::CaseInsensitive);
        if (open < 0)
            break;
        const qsizetype close = s.indexOf(closeTag, open + openTag.size(), Qt::CaseInsensitive);
        if (close < 0)
            break;
        s.remove(open, close + closeTag.size() - open);
    }
    // A close tag with no open tag before it drops everything up to it. Doing this before the
    // dangling open turns "reason</think>answer<think>more" into "answer".
    const qsizetype danglingClose = s.indexOf(closeTag, 0, Qt::CaseInsensitive);
    if (danglingClose >= 0)
        s = s.mid(danglingClose + closeTag.size());
    const qsizetype danglingOpen = s.indexOf(openTag, 0, Qt::CaseInsensitive);
    if (danglingOpen >= 0)
        s.truncate(danglingOpen);
    s.remove(redacted);
    return s.trimmed();
}

std::optional<QStringList> alignOutputLines(const QString &reply, const QStringList &lines,
                                            const QList<qsizetype> &targets)
{
    const QString s = stripThinkingBlocks(reply);
    if (s.isEmpty())
        return std::nullopt;

    QStringList output;
    for (const QString &piece : s.split(u'\n')) {
        // A line starting with ``` is a fence marker and is dropped whole, language tag included.
        const QString line = trimmedOfSpacesAndTabs(piece);
        if (!line.isEmpty() && !line.startsWith(u"```"_qs))
            output.append(line);
    }
    if (output.isEmpty() || looksDegenerate(output, lines))
        return std::nullopt;

    const qsizetype k = targets.size();
    if (k == 0)
        return std::nullopt;
    // A single target takes the whole reply joined with newlines, so a multi-line answer stays in
    // one slot.
    if (k == 1) {
        const QString joined = output.join(u'\n');
        if (!isPlausibleTranslation(lines.at(targets.first()), joined))
            return std::nullopt;
        return placeAt(lines, targets, {joined});
    }
    if (output.size() == k)
        return acceptedIfFilled(placeAt(lines, targets, output), targets);

    // The line count did not match, so blank-line paragraphs are tried; for 2 targets,
    // "A1\nA2\n\nB" gives ["A1\nA2", "B"]. Only an exact "\n\n" separates paragraphs.
    QStringList paragraphs;
    for (const QString &piece : s.split(u"\n\n"_qs)) {
        const QString paragraph = piece.trimmed();
        if (!paragraph.isEmpty())
            paragraphs.append(paragraph);
    }
    if (paragraphs.size() == k && !looksDegenerate(paragraphs, lines))
        return acceptedIfFilled(placeAt(lines, targets, paragraphs), targets);

    // Equal counts were handled above, so this rejects a reply with fewer lines than targets.
    if (output.size() <= k)
        return std::nullopt;

    // Surplus lines go to the last target; 3 targets and 5 lines give L1, L2 and "L3\nL4\nL5".
    QStringList pieces = output.mid(0, k - 1);
    pieces.append(output.mid(k - 1).join(u'\n'));
    return acceptedIfFilled(placeAt(lines, targets, pieces), targets);
}

bool looksDegenerate(const QStringList &lines, const QStringList &sourceLines)
{
    if (lines.isEmpty())
        return true;
    if (hasRunOfEqual(lines, repeatedLineRun))
        return true;
    // The frequency check applies only to replies of at least 6 lines; any line that appears 4
    // times anywhere, ignoring case, marks the reply.
    if (lines.size() >= frequentLineMinimumLines) {
        QHash<QString, int> counts;
        for (const QString &line : lines) {
            if (++counts[line.toLower()] >= frequentLineCount)
                return true;
        }
    }
    // A word the source itself repeats ("ha ha ha ha") may come back repeated as often; only
    // a longer run than any of the source's is the model looping.
    qsizetype sourceRun = 0;
    for (const QString &line : sourceLines)
        sourceRun = std::max(sourceRun, longestRunOfEqual(wordsOf(line)));
    // With no source lines the threshold is 4; a source with "ha" repeated 5 times raises it to 6,
    // so 5 repeats in the reply pass and 6 fail.
    const qsizetype degenerateRun = std::max<qsizetype>(repeatedWordRun, sourceRun + 1);
    for (const QString &line : lines) {
        if (hasRunOfEqual(wordsOf(line), degenerateRun))
            return true;
    }
    return false;
}

bool isPlausibleTranslation(const QString &source, const QString &translation)
{
    const QString sourceText = source.trimmed();
    const QString translationText = translation.trimmed();
    const qsizetype s = graphemeCount(sourceText);
    const qsizetype t = graphemeCount(translationText);
    // For sources under 200 characters, any non-empty translation passes; for a source of 300, 100
    // characters are needed.
    if (s < plausibilityMinimumSource)
        return t > 0;
    if (plausibilityRatio * t >= s)
        return true;
    // A translation into Chinese, Japanese or Korean is far shorter in characters than its
    // source in a Latin script: compared by weight it is not cut short.
    return plausibilityRatio * weightedLength(translationText) >= weightedLength(sourceText);
}

bool allTargetLinesFilled(const QStringList &lines, const QList<qsizetype> &targets)
{
    for (qsizetype index : targets) {
        // An index outside the list counts as unfilled instead of being read.
        if (index < 0 || index >= lines.size() || lines.at(index).trimmed().isEmpty())
            return false;
    }
    return true;
}

} // namespace velarix
