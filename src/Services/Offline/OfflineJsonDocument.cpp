/*
 * Finds the string values of a JSON object or array without building a tree, so a document can be
 * translated and written back with only those strings changed. parseJSONDocument trims the text,
 * strips an optional code fence and runs JsonSourceReader, which checks the grammar and records
 * each string value's offset, length and decoded text in order. Member names are checked but not
 * recorded. collectTranslatableLeaves picks the values that look like prose, and
 * rebuildJSONDocument splices new literals from jsonStringLiteral over the old ones by offset,
 * copying all other text verbatim.
 */
#include "Services/Offline/OfflineJsonDocument.h"

#include "Services/Offline/OfflineText.h"

#include <QRegularExpression>

namespace velarix {

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The escapes of one letter after a backslash, and the character each one stands for. The
// reader and the writer share them; '/' is only read ("\/" is a valid way to write it).
struct ShortEscape {
    char16_t letter;
    char16_t character;
};
constexpr ShortEscape kShortEscapes[] = {
    {u'"', u'"'}, {u'\\', u'\\'}, {u'b', u'\b'}, {u'f', u'\f'},
    {u'n', u'\n'}, {u'r', u'\r'}, {u't', u'\t'},
};

// The pointer to member picks which column is searched: the reader looks up by letter and
// jsonStringLiteral by character, so both directions stay in step with the one table.
const ShortEscape *findShortEscape(char16_t ShortEscape::*field, char16_t value)
{
    for (const ShortEscape &escape : kShortEscapes) {
        if (escape.*field == value)
            return &escape;
    }
    return nullptr;
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// A strict reader of RFC 8259 JSON that only checks the grammar and notes where the string
// values are; numbers are never converted, so no value is out of range.
class JsonSourceReader final {
public:
    // Holds references only, so the text and the list must outlive the reader; each string value
    // read is appended to the caller's list.
    JsonSourceReader(const QString &text, QList<JsonStringValue> &strings)
        : m_text(text), m_strings(strings)
    {
    }

    // The top-level value must be an object or an array, and only whitespace may follow it: "[1]
    // x" and a lone "42" both fail.
    bool readDocument()
    {
        skipSpace();
        if (atEnd() || (peek() != u'{' && peek() != u'['))
            return false;
        if (!readValue(0))
            return false;
        skipSpace();
        return atEnd();
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    // Every caller checks atEnd before peeking.
    QChar peek() const { return m_text.at(m_pos); }

    // Only the four JSON whitespace characters are skipped; any other space character is a grammar
    // error.
    void skipSpace()
    {
        while (!atEnd()) {
            const QChar c = peek();
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                return;
            ++m_pos;
        }
    }

    bool take(QChar expected)
    {
        if (atEnd() || peek() != expected)
            return false;
        ++m_pos;
        return true;
    }

    bool readValue(int depth)
    {
        // Each nested container raises the depth by one, so deeply nested input such as thousands
        // of "[" fails here instead of recursing without bound.
        if (depth > kMaxJsonDepth)
            return false;
        skipSpace();
        if (atEnd())
            return false;
        switch (peek().unicode()) {
        case u'{':
            return readObject(depth);
        case u'[':
            return readArray(depth);
        case u'"': {
            JsonStringValue value;
            // begin is the opening quote, and once the closing quote is consumed, length spans
            // both quotes. For example, "ab" at offset 5 gives begin 5 and length 4, exactly the
            // slice rebuildJSONDocument replaces.
            value.begin = m_pos;
            if (!readString(&value.text))
                return false;
            value.length = m_pos - value.begin;
            m_strings.append(std::move(value));
            return true;
        }
        case u't':
            return readWord(u"true");
        case u'f':
            return readWord(u"false");
        case u'n':
            return readWord(u"null");
        default:
            // Any other first character goes to readNumber, which rejects anything that does not
            // start with "-" or a digit.
            return readNumber();
        }
    }

    bool readObject(int depth)
    {
        ++m_pos; // "{"
        skipSpace();
        if (take(u'}'))
            return true;
        while (true) {
            skipSpace();
            // A member's name is checked, never kept.
            if (atEnd() || peek() != u'"' || !readString(nullptr))
                return false;
            skipSpace();
            // A missing colon, or a missing or bad value after it, fails the whole document.
            if (!take(u':') || !readValue(depth + 1))
                return false;
            skipSpace();
            // After a comma the loop demands another quoted name, so a trailing comma as in
            // {"a":1,} fails.
            if (take(u','))
                continue;
            return take(u'}');
        }
    }

    bool readArray(int depth)
    {
        ++m_pos; // "["
        skipSpace();
        if (take(u']'))
            return true;
        while (true) {
            if (!readValue(depth + 1))
                return false;
            skipSpace();
            // A trailing comma fails here too: readValue then meets "]" and sends it to
            // readNumber, which rejects it.
            if (take(u','))
                continue;
            return take(u']');
        }
    }

    // Reads a string literal; its decoded text goes to `out` unless that is null.
    bool readString(QString *out)
    {
        ++m_pos; // opening quote
        while (!atEnd()) {
            const QChar c = m_text.at(m_pos++);
            if (c == u'"')
                return true;
            // Raw control characters such as a literal newline are rejected inside a string; they
            // must be written as escapes.
            if (c.unicode() < 0x20)
                return false;
            if (c != u'\\') {
                if (out)
                    out->append(c);
                continue;
            }
            if (atEnd())
                return false;
            const char16_t escape = m_text.at(m_pos++).unicode();
            if (escape == u'/') {
                if (out)
                    out->append(u'/');
                continue;
            }
            if (const ShortEscape *known = findShortEscape(&ShortEscape::letter, escape)) {
                if (out)
                    out->append(QChar(known->character));
                continue;
            }
            if (escape != u'u' || m_pos + 4 > m_text.size())
                return false;
            int code = 0;
            for (int i = 0; i < 4; ++i) {
                const int digit = hexValue(m_text.at(m_pos++));
                if (digit < 0)
                    return false;
                code = code * 16 + digit;
            }
            if (out)
                out->append(QChar(char16_t(code)));
        }
        return false;
    }

    bool readWord(QStringView word)
    {
        // mid clamps at the end of the text, so a truncated "tru" compares unequal instead of
        // reading past the end.
        if (QStringView(m_text).mid(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        return true;
    }

    bool readDigits()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && isDigit(peek()))
            ++m_pos;
        return m_pos > start;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    bool readNumber()
    {
        take(u'-');
        if (atEnd() || !isDigit(peek()))
            return false;
        // A leading zero ends the integer part. In [01] the 0 is the whole number, and readArray
        // then meets "1" where a comma or "]" must be, so the document fails.
        if (!take(u'0'))
            readDigits();
        // A dot or an exponent marker must be followed by digits, so "1." and "1e+" fail.
        if (take(u'.') && !readDigits())
            return false;
        if (take(u'e') || take(u'E')) {
            if (!take(u'+'))
                take(u'-');
            if (!readDigits())
                return false;
        }
        return true;
    }

    const QString &m_text;
    QList<JsonStringValue> &m_strings;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<JsonSourceDocument> parseJSONDocument(const QString &text)
{
    // Built once: the opening fence with an optional json or JSON tag and the whitespace after it,
    // and the closing fence with the whitespace before it.
    static const QRegularExpression openingFence(u"^```(?:json|JSON)?\\s*"_qs);
    static const QRegularExpression closingFence(u"\\s*```$"_qs);

    JsonSourceDocument document;
    document.text = text.trimmed();
    // Fences are stripped only when the trimmed text starts with one. Offsets are taken in the
    // stripped text, so a rebuilt document comes back without the fence.
    if (document.text.startsWith(u"```"_qs)) {
        document.text.remove(openingFence);
        document.text.remove(closingFence);
        document.text = document.text.trimmed();
    }
    JsonSourceReader reader(document.text, document.strings);
    if (!reader.readDocument())
        return std::nullopt;
    return document;
}

bool isTranslatableLeaf(const QString &string)
{
    const QString t = string.trimmed();
    // Fewer than two characters never counts. After that, any interior whitespace counts ("Hello
    // world"), and so does any letter beyond ASCII ("Привет"). ASCII-only words such as "user_id"
    // or "OK" are not translatable.
    if (graphemeCount(t) < 2)
        return false;
    const QList<uint> scalars = t.toUcs4();
    for (uint scalar : scalars) {
        if (QChar::isSpace(char32_t(scalar)))
            return true;
    }
    for (uint scalar : scalars) {
        if (scalar >= 0x80 && QChar::isLetter(char32_t(scalar)))
            return true;
    }
    return false;
}

QList<JsonLeaf> collectTranslatableLeaves(const JsonSourceDocument &document)
{
    QList<JsonLeaf> leaves;
    for (qsizetype index = 0; index < document.strings.size(); ++index) {
        const QString &text = document.strings.at(index).text;
        if (isTranslatableLeaf(text))
            leaves.append({index, text});
    }
    return leaves;
}

QString rebuildJSONDocument(const JsonSourceDocument &document, const JsonTranslations &translations)
{
    QString out;
    out.reserve(document.text.size());
    qsizetype copied = 0;
    for (qsizetype index = 0; index < document.strings.size(); ++index) {
        const JsonStringValue &value = document.strings.at(index);
        // The test is applied again here, so a translation keyed to a non-translatable string is
        // ignored.
        if (!isTranslatableLeaf(value.text))
            continue;
        const auto it = translations.constFind(index);
        if (it == translations.cend())
            continue;
        // Values are in ascending offset order, as the reader appended them. Copying the gap since
        // the last replaced literal and then the new literal therefore keeps every other character
        // in place.
        out.append(QStringView(document.text).mid(copied, value.begin - copied));
        out.append(jsonStringLiteral(*it));
        copied = value.begin + value.length;
    }
    out.append(QStringView(document.text).mid(copied));
    return out;
}

QString jsonStringLiteral(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out.append(u'"');
    for (const QChar c : text) {
        if (const ShortEscape *known = findShortEscape(&ShortEscape::character, c.unicode())) {
            out.append(u'\\');
            out.append(QChar(known->letter));
        } else if (c.unicode() < 0x20) {
            out.append(u"\\u00"_qs + QString::number(c.unicode(), 16).rightJustified(2, u'0'));
        } else {
            out.append(c);
        }
    }
    out.append(u'"');
    return out;
}

} // namespace velarix
