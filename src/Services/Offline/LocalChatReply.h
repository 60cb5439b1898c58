#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velarix {

// Reading a local chat-completion reply and fitting it to the lines it translates.
// Pure functions, safe on any thread.
namespace LocalChatReplyLimits {
// Source texts shorter than this accept any non-empty translation.
inline constexpr qsizetype plausibilityMinimumSource = 200;
// A longer source needs a translation of at least a third of its length.
inline constexpr qsizetype plausibilityRatio = 3;
// A character of a dense script (Han, Hiragana, Katakana, Hangul) says about as much as three
// Latin ones: English text becomes about 0.3 as many Chinese characters. Compared with this
// weight, a translation into such a script keeps the margin the ratio gives Latin texts.
inline constexpr qsizetype denseScriptWeight = 3;
// Lines in a row that are equal make a reply degenerate.
inline constexpr int repeatedLineRun = 3;
// In replies of at least this many lines, one line this often makes it degenerate.
inline constexpr int frequentLineMinimumLines = 6;
inline constexpr int frequentLineCount = 4;
// The same word this often in a row makes it degenerate (unless the source repeats a word
// as often).
inline constexpr int repeatedWordRun = 4;
} // namespace LocalChatReplyLimits

// The positions of the non-blank lines, ascending.
QList<qsizetype> targetIndices(const QStringList &lines);

// The reply text of a chat message: "content" as a string, or its parts' "text"/"content"
// joined. Reasoning fields ("reasoning_content", "reasoning", "thinking") are never taken
// for the answer. None when nothing but white space is found.
std::optional<QString> extractReplyContent(const QJsonObject &message);

// Removes <think>…</think> blocks, a dangling close or open tag and what it cuts off, and
// redacted_thinking blocks; trims the rest.
QString stripThinkingBlocks(const QString &reply);

// The batch's lines with the reply's lines put at the target indices, or none when the reply
// cannot be fitted (empty, degenerate, implausible, wrong line count, an empty slot).
std::optional<QStringList> alignOutputLines(const QString &reply, const QStringList &lines,
                                            const QList<qsizetype> &targets);

// True when the lines look like a model stuck in a loop (or there are none). A run of one
// word repeated is no loop while the source (`sourceLines`) repeats a word at least as often.
bool looksDegenerate(const QStringList &lines, const QStringList &sourceLines = {});

// False when a long source got a translation of less than a third of its length (counting
// characters of dense scripts by denseScriptWeight, when that is the kinder count), or any
// source got an empty one.
bool isPlausibleTranslation(const QString &source, const QString &translation);

// True when every target line holds text.
bool allTargetLinesFilled(const QStringList &lines, const QList<qsizetype> &targets);

} // namespace velarix
