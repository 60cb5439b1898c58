#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace velarix {

// A translatable string value inside a JSON document: which of the document's string values it
// is (its position in JsonSourceDocument::strings) and its text. Strings are told apart by
// their place in the text alone, so members of the same name (or an object repeating a name)
// each keep their own translation.
struct JsonLeaf final {
    qsizetype index = 0;
    QString text;

    bool operator==(const JsonLeaf &) const = default;
};

// Position of a string value (JsonLeaf::index) → its translation.
using JsonTranslations = QHash<qsizetype, QString>;

// One string value of a document (member names are none): where its literal (quotes
// included) sits in the document's text, and its decoded text. Nothing else is kept, so what
// a document costs grows with its text alone, however deep it nests or long its names are.
struct JsonStringValue final {
    qsizetype begin = 0;
    qsizetype length = 0;
    QString text;
};

// A JSON document as it was written: its text and its string values in order. Rebuilding it
// changes nothing but the literals of translated strings, so numbers of any size or precision,
// member order, escapes and layout come back exactly as they came.
struct JsonSourceDocument final {
    QString text;
    QList<JsonStringValue> strings;
};

// Documents nested deeper than this are not taken as documents (the text takes the line road).
inline constexpr int kMaxJsonDepth = 512;

// The text as a JSON document (an object or an array, by the grammar of RFC 8259), optionally
// inside a code fence, which is not part of the document; none for anything else, a lone
// number, string or literal included.
std::optional<JsonSourceDocument> parseJSONDocument(const QString &text);

// At least 2 characters after trimming, and white space inside or a non-ASCII letter.
bool isTranslatableLeaf(const QString &string);

// The translatable string values, in document order.
QList<JsonLeaf> collectTranslatableLeaves(const JsonSourceDocument &document);

// The document's text with the literal of every translatable string that has a translation
// replaced by the translation's literal; everything else as it was.
QString rebuildJSONDocument(const JsonSourceDocument &document, const JsonTranslations &translations);

// The JSON string literal of a text: quotes, "\"", "\\" and control characters escaped; "/"
// never.
QString jsonStringLiteral(const QString &text);

} // namespace velarix
