/*
 * Implements the text rules used to build and match glossary keys, on top of ICU. Strings are
 * walked by user-perceived characters: scalarAt decodes UTF-16 surrogate pairs, and characterEnd
 * extends a scalar over the marks that follow it. As a result, whitespace tests and splits never
 * separate a base letter from its marks. ASCII input takes byte-level fast paths. Other text goes
 * through NFC or NFD normalisation and ICU case mapping via icuTransform, which returns the input
 * unchanged when ICU reports an error.
 */
#include "Services/Glossary/GlossaryText.h"

#include "Models/GlossaryLanguage.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <cstring>

namespace velarix {

namespace {

const UChar *icu(const QString &s) { return reinterpret_cast<const UChar *>(s.utf16()); }

char32_t scalarAt(const QString &s, qsizetype i, qsizetype *next)
{
    const char16_t c = s.at(i).unicode();
    // An unpaired surrogate is returned as is and counts as one code unit, so malformed UTF-16
    // still advances.
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s.at(i + 1).unicode())) {
        *next = i + 2;
        return QChar::surrogateToUcs4(c, s.at(i + 1).unicode());
    }
    *next = i + 1;
    return c;
}

bool extendsCharacter(char32_t c)
{
    if (c < 0x300)
        return false; // nothing below the combining diacritics extends a character
    // ZWJ, Grapheme_Extend and SpacingMark scalars join the preceding character. For example "e"
    // followed by U+0301 forms one character of two code units.
    return c == 0x200D || u_hasBinaryProperty(UChar32(c), UCHAR_GRAPHEME_EXTEND)
        || u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_SPACING_MARK;
}

// The end of the character that starts at `i`, and its first scalar.
qsizetype characterEnd(const QString &s, qsizetype i, char32_t *first)
{
    qsizetype j = 0;
    *first = scalarAt(s, i, &j);
    // CR followed by LF is one character, and nothing extends it further.
    if (*first == U'\r' && j < s.size() && s.at(j) == QLatin1Char('\n'))
        return j + 1;
    while (j < s.size()) {
        qsizetype k = 0;
        const char32_t c = scalarAt(s, j, &k);
        if (!extendsCharacter(c))
            break;
        j = k;
    }
    return j;
}

bool isWhitespaceScalar(char32_t c)
{
    if (c < 0x80)
        return c == U' ' || (c >= U'\t' && c <= U'\r');
    return u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE);
}

bool isNumeralScalar(char32_t c)
{
    if (c < 0x80)
        return c >= U'0' && c <= U'9';
    // Any Numeric_Type counts, so digits of other scripts and fractions such as U+00BD also
    // qualify.
    return u_getIntPropertyValue(UChar32(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isAscii(const QString &s)
{
    for (const QChar c : s) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; }

// Lower-cases ASCII bytes and collapses whitespace runs into one space, trimming both ends.
QByteArray asciiKey(const char *data, qsizetype size)
{
    QByteArray key;
    key.reserve(size);
    bool pendingSpace = false;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (isAsciiSpace(c)) {
            // Only whitespace after kept text arms a space, so both ends are trimmed and inner
            // runs collapse to one space.
            pendingSpace = !key.isEmpty();
            continue;
        }
        if (pendingSpace) {
            key.append(' ');
            pendingSpace = false;
        }
        key.append(asciiLower(c));
    }
    return key;
}

template<typename Call>
QString icuTransform(const QString &in, Call call)
{
    // Sized to the input plus slack because case mapping can lengthen text. On overflow, ICU
    // reports the exact length, and the call is repeated once with that size.
    QString out(in.size() + 8, Qt::Uninitialized);
    UErrorCode error = U_ZERO_ERROR;
    int32_t length = call(reinterpret_cast<UChar *>(out.data()), int32_t(out.size()), icu(in), int32_t(in.size()),
                          &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(length);
        error = U_ZERO_ERROR;
        length = call(reinterpret_cast<UChar *>(out.data()), int32_t(out.size()), icu(in), int32_t(in.size()), &error);
    }
    // Any ICU error yields the input unchanged rather than a partial result.
    if (U_FAILURE(error))
        return in;
    out.resize(length);
    return out;
}

QString normalizeWith(const UNormalizer2 *normalizer, const QString &in)
{
    if (!normalizer)
        return in;
    UErrorCode error = U_ZERO_ERROR;
    // Text that is already normalised is returned as is, skipping the transform.
    if (unorm2_isNormalized(normalizer, icu(in), int32_t(in.size()), &error) && U_SUCCESS(error))
        return in;
    return icuTransform(in, [normalizer](UChar *dst, int32_t cap, const UChar *src, int32_t len, UErrorCode *e) {
        return unorm2_normalize(normalizer, src, len, dst, cap, e);
    });
}

const UNormalizer2 *nfc()
{
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2 *n = unorm2_getNFCInstance(&error);
    return U_SUCCESS(error) ? n : nullptr;
}

const UNormalizer2 *nfd()
{
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2 *n = unorm2_getNFDInstance(&error);
    return U_SUCCESS(error) ? n : nullptr;
}

QString unicodeLower(const QString &in)
{
    return icuTransform(in, [](UChar *dst, int32_t cap, const UChar *src, int32_t len, UErrorCode *e) {
        // The empty locale selects the root mapping, so the result does not depend on the process
        // locale.
        return u_strToLower(dst, cap, src, len, "", e);
    });
}

QString unicodeUpper(const QString &in)
{
    return icuTransform(in, [](UChar *dst, int32_t cap, const UChar *src, int32_t len, UErrorCode *e) {
        return u_strToUpper(dst, cap, src, len, "", e);
    });
}

QString caselessForm(const QString &in)
{
    // Decomposes, applies full case folding, then decomposes again because folding can leave text
    // outside NFD. Equal results therefore mean equal up to case and canonical equivalence.
    const QString folded = icuTransform(normalizeWith(nfd(), in),
                                        [](UChar *dst, int32_t cap, const UChar *src, int32_t len, UErrorCode *e) {
                                            return u_strFoldCase(dst, cap, src, len, U_FOLD_CASE_DEFAULT, e);
                                        });
    return normalizeWith(nfd(), folded);
}

} // namespace

QByteArray normalizedGlossaryKey(const QString &text)
{
    // Pure ASCII survives toLatin1 unchanged, so it takes the byte path.
    if (isAscii(text)) {
        const QByteArray latin = text.toLatin1();
        return asciiKey(latin.constData(), latin.size());
    }
    // Composing before lower-casing lets precomposed and decomposed input reach the same key.
    const QString lowered = unicodeLower(normalizeWith(nfc(), text));
    QString key;
    key.reserve(lowered.size());
    bool pendingSpace = false;
    qsizetype i = 0;
    while (i < lowered.size()) {
        char32_t first = 0;
        // A whole character is judged by its first scalar, so a whitespace scalar carrying marks
        // is dropped together with them.
        const qsizetype end = characterEnd(lowered, i, &first);
        if (isWhitespaceScalar(first)) {
            pendingSpace = !key.isEmpty();
        } else {
            if (pendingSpace) {
                key.append(QLatin1Char(' '));
                pendingSpace = false;
            }
            // Other characters are copied with their marks intact. For example "  Éa  B " becomes
            // "éa b".
            key.append(QStringView(lowered).mid(i, end - i));
        }
        i = end;
    }
    return key.toUtf8();
}

QByteArray normalizedGlossaryKey(QByteArrayView utf8)
{
    // Any byte at or above 0x80 sends the text through the QString path. Otherwise the bytes are
    // keyed directly, like the table's ASCII path.
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return normalizedGlossaryKey(QString::fromUtf8(utf8));
    }
    return asciiKey(utf8.data(), utf8.size());
}

std::pair<QString, QString> splitGlossaryToken(const QString &line)
{
    qsizetype i = 0;
    char32_t first = 0;
    // Leading whitespace.
    while (i < line.size()) {
        const qsizetype end = characterEnd(line, i, &first);
        if (!isWhitespaceScalar(first))
            break;
        i = end;
    }
    // lead is where the leading whitespace ends.
    const qsizetype lead = i;
    // A run of numerals directly followed by ".".
    qsizetype j = lead;
    while (j < line.size()) {
        const qsizetype end = characterEnd(line, j, &first);
        if (!isNumeralScalar(first))
            break;
        j = end;
    }
    // The numeral run must be followed by a lone "." with no marks, which is what dotEnd == j + 1
    // checks. For example "  12. Cat" gives ("  12. ", "Cat"), but "12 Cat" gives ("", "12 Cat").
    if (j > lead && j < line.size()) {
        const qsizetype dotEnd = characterEnd(line, j, &first);
        if (first == U'.' && dotEnd == j + 1) {
            qsizetype k = dotEnd;
            while (k < line.size()) {
                const qsizetype end = characterEnd(line, k, &first);
                if (!isWhitespaceScalar(first))
                    break;
                k = end;
            }
            return {line.left(k), line.mid(k)};
        }
    }
    // Without a numbered prefix, only the leading whitespace is split off.
    return {line.left(lead), line.mid(lead)};
}

bool glossaryEqualIgnoringCase(const QString &a, const QString &b)
{
    // For ASCII text, Qt's case-insensitive compare suffices; other text goes through caselessForm
    // on both sides.
    if (isAscii(a) && isAscii(b))
        return a.compare(b, Qt::CaseInsensitive) == 0;
    return caselessForm(a) == caselessForm(b);
}

bool startsWithLowercaseCharacter(const QString &text)
{
    if (text.isEmpty())
        return false;
    char32_t first = 0;
    const qsizetype end = characterEnd(text, 0, &first);
    qsizetype afterFirst = 0;
    scalarAt(text, 0, &afterFirst);
    // A single-scalar character is judged by the Lowercase property alone.
    if (afterFirst == end)
        return u_hasBinaryProperty(UChar32(first), UCHAR_LOWERCASE);
    const QString character = text.left(end);
    // A character with marks counts as lower-case when lower-casing keeps it and upper-casing
    // changes it. This excludes uncased characters.
    return unicodeLower(character) == character && unicodeUpper(character) != character;
}

std::optional<QString> preferredReplacement(const QStringList &candidates, const QString &term,
                                            const QString &targetCode)
{
    if (candidates.isEmpty())
        return std::nullopt;
    if (glossaryBaseCode(targetCode) == QLatin1String("de"))
        return candidates.first();
    if (!startsWithLowercaseCharacter(term))
        return candidates.first();
    // For example, with the term "cat" and the candidates "Chat|chat", a target whose base code is
    // not "de" gets "chat".
    for (const QString &candidate : candidates) {
        if (startsWithLowercaseCharacter(candidate))
            return candidate;
    }
    return candidates.first();
}

bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    while (p < end) {
        // Eight ASCII bytes at a time.
        if (end - p >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, sizeof word);
            // When no byte of the word has its high bit set, all eight are ASCII and are skipped
            // together.
            if ((word & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        char32_t min = 0;
        char32_t value = 0;
        // 0xC0 and 0xC1 could only start overlong two-byte forms, and leads above 0xF4 would
        // exceed U+10FFFF, so those lead bytes fall to the rejecting branch.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            min = 0x80;
            value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            min = 0x800;
            value = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            min = 0x10000;
            value = c & 0x07;
        } else {
            return false;
        }
        // A sequence truncated by the end of the input is invalid.
        if (end - p < length)
            return false;
        for (int k = 1; k < length; ++k) {
            const unsigned char cc = p[k];
            if ((cc & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (cc & 0x3F);
        }
        // The per-length minimum rejects overlong forms; for example E0 80 80 decodes to 0, which
        // is below 0x800.
        if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        p += length;
    }
    return true;
}

} // namespace velarix
