#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace velarix {

// Text rules shared by the term tables and the lookup. "Character" below means a user-
// perceived character: a scalar followed by its combining marks (and CR LF as one).

// The key under which a term is stored and looked up, as UTF-8: the text composed to NFC,
// lower-cased with the locale-independent Unicode mapping, split at every whitespace
// character (dropping empty pieces) and joined with one space.
QByteArray normalizedGlossaryKey(const QString &text);
// The same for UTF-8 input (which must be valid UTF-8); pure ASCII takes a fast path.
QByteArray normalizedGlossaryKey(QByteArrayView utf8);

// The ASCII whitespace bytes: space, tab, line feed, vertical tab, form feed, carriage return.
inline bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Splits a line into (prefix, core): the prefix is the leading whitespace plus, when the
// rest starts with numerals followed by ".", those numerals, the "." and the whitespace
// after it. prefix + core is the line; the core keeps trailing whitespace.
std::pair<QString, QString> splitGlossaryToken(const QString &line);

// True when the two texts are equal ignoring case (full Unicode case folding) and
// canonically equivalent forms.
bool glossaryEqualIgnoringCase(const QString &a, const QString &b);

// True when the text's first character is lower-case: a single scalar with the Lowercase
// property, or a cased character that lower-casing leaves unchanged.
bool startsWithLowercaseCharacter(const QString &text);

// The candidate to put in place of a line: the first one for a German target or a term that
// does not start with a lower-case character; otherwise the first lower-case candidate, or
// the first one when none is. None for an empty list.
std::optional<QString> preferredReplacement(const QStringList &candidates, const QString &term,
                                            const QString &targetCode);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values
// above U+10FFFF).
bool isValidUtf8(QByteArrayView bytes);

} // namespace velarix
