/*
 * Builds and queries the compact term table. parse scans the UTF-8 bytes once, line by line. For
 * each valid line it appends a header, the normalised key and the trimmed candidates to the arena.
 * It then records the key's hash and arena offset in an open-addressing slot array sized in
 * advance from the line count. Insertions trail parsing by a few lines so that each slot's cache
 * line can be prefetched. find hashes a key, probes with slotFor, and decodes the header and the
 * "|"-joined candidates at the stored offset.
 */
#include "Services/Glossary/GlossaryTable.h"

#include "Services/Glossary/GlossaryText.h"

#include <QHashFunctions>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace velarix {

namespace {

// Slots of the smallest table.
constexpr std::size_t kMinimumSlots = 1024;
// How many parsed lines an insertion trails behind (for prefetching its slot).
constexpr std::size_t kInsertDistance = 8;

// The seed is fixed at 0, so parse and find hash the same key bytes to the same value.
std::uint64_t hashKey(QByteArrayView key)
{
    return std::uint64_t(qHashBits(key.data(), std::size_t(key.size()), 0));
}

// Appends the normalised key of an ASCII term (lower-cased, whitespace runs collapsed).
void appendAsciiKey(GlossaryBuffer &out, const char *data, std::size_t size)
{
    // Written in place: extend reserves the term's length, and the final resize drops the unused
    // tail. For example "Big  Cat " (9 bytes) becomes "big cat" (7 bytes).
    char *const start = out.extend(size); // the key is never longer than the term
    char *q = start;
    bool pendingSpace = false;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (isAsciiSpace(c)) {
            // A space is armed only after a written byte and emitted only before the next
            // non-space byte. Leading and trailing whitespace therefore vanish, and an inner run
            // becomes one space.
            pendingSpace = q > start;
            continue;
        }
        if (pendingSpace) {
            *q++ = ' ';
            pendingSpace = false;
        }
        *q++ = (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
    }
    out.resize(out.size() - size + std::size_t(q - start));
}

bool isAscii(const char *data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    }
    return true;
}

// Space separators (general category Zs) and the tab: what a candidate is trimmed of.
bool isTrimmedScalar(char32_t c)
{
    return c == U' ' || c == U'\t' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F
        || c == 0x205F || c == 0x3000;
}

// Decodes the (valid) UTF-8 scalar at p; sets its length.
char32_t decodeAt(const char *p, int *length)
{
    const auto c = static_cast<unsigned char>(p[0]);
    if (c < 0x80) {
        *length = 1;
        return c;
    }
    // The lead byte alone gives the length: four from 0xF0, three from 0xE0, otherwise two;
    // continuation bytes are not checked.
    int n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // The mask keeps the lead byte's payload bits. For example 0xC3 0xA9 gives (0x03 << 6) | 0x29
    // = 0xE9.
    char32_t value = c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (int k = 1; k < n; ++k)
        value = (value << 6) | (static_cast<unsigned char>(p[k]) & 0x3F);
    *length = n;
    return value;
}

void trim(const char *&begin, const char *&end)
{
    while (begin < end) {
        int length = 0;
        if (!isTrimmedScalar(decodeAt(begin, &length)))
            break;
        begin += length;
    }
    while (begin < end) {
        const char *start = end - 1;
        // Steps back over continuation bytes (10xxxxxx) to the lead byte of the last scalar before
        // decoding it.
        while (start > begin && (static_cast<unsigned char>(*start) & 0xC0) == 0x80)
            --start;
        int length = 0;
        if (!isTrimmedScalar(decodeAt(start, &length)))
            break;
        end = start;
    }
}

// Appends the first kGlossaryMaximumCandidates non-empty trimmed pieces of a "|"-separated
// field, joined by "|". Returns the number of pieces appended.
int appendCandidates(GlossaryBuffer &out, const char *begin, const char *end)
{
    int count = 0;
    const char *p = begin;
    // p may equal end after a trailing "|". That empty last piece is still visited and then
    // dropped by the non-empty check, so " a | |b|" gives "a|b" and a count of 2.
    while (p <= end && count < kGlossaryMaximumCandidates) {
        const char *bar = static_cast<const char *>(std::memchr(p, '|', std::size_t(end - p)));
        const char *pieceEnd = bar ? bar : end;
        const char *a = p;
        const char *b = pieceEnd;
        trim(a, b);
        if (a < b) {
            if (count > 0)
                out.append("|", 1);
            out.append(a, std::size_t(b - a));
            ++count;
        }
        if (!bar)
            break;
        p = bar + 1;
    }
    return count;
}

} // namespace

std::optional<double> parseGlossaryScore(QByteArrayView field)
{
    const char *first = field.data();
    const char *last = first + field.size();
    if (first == last)
        return std::nullopt;
    // from_chars rejects a leading "+", so a single one is skipped. A lone "+", "+-1" and "++1"
    // keep it and therefore fail.
    if (*first == '+' && last - first > 1 && first[1] != '-' && first[1] != '+')
        ++first;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // The whole field must read. For example "0.5" gives 0.5, but "0.5 " and "1e" give none.
    if (ec != std::errc() || ptr != last)
        return std::nullopt;
    return value;
}

GlossaryTable GlossaryTable::parse(QByteArrayView utf8)
{
    // Offsets are kept in 32 bits and stored plus one, so the input must stay below the 32-bit
    // maximum.
    if (std::size_t(utf8.size()) >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("term table too large");

    GlossaryTable table;
    const char *data = utf8.data();
    const char *const end = data + utf8.size();
    // One more than the line feeds, to count a final line without one; used only for sizing.
    const std::size_t lineCount = std::size_t(std::count(data, end, '\n')) + 1;
    // Room for every line's header and bytes; pages never touched are never backed.
    table.m_arena.reserve(std::size_t(utf8.size()) + lineCount * kHeaderSize);
    // At least 1.5 slots per line, rounded up to a power of two so that m_mask can replace a
    // modulo. For example 1000 lines need 1500 slots, rounded up to 2048; small inputs get 1024.
    // Entries never exceed lines, so the load stays at or below two thirds and probing always
    // reaches an empty slot.
    const std::size_t slotCount = std::max(kMinimumSlots, std::bit_ceil(lineCount + lineCount / 2));
    table.m_slots.resize(slotCount * sizeof(std::uint64_t)); // a fresh mapping is all zero: all empty
    table.m_mask = slotCount - 1;

    struct Pending {
        std::uint64_t hash;
        std::uint32_t offset;
    };
    // A ring of the last kInsertDistance parsed entries, indexed by pendingCount modulo its size.
    Pending pendingInserts[kInsertDistance];
    std::size_t pendingCount = 0;

    const char *p = data;
    while (p < end) {
        const char *newline = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)));
        const char *lineEnd = newline ? newline : end;
        const char *line = p;
        p = newline ? newline + 1 : end;
        // Empty lines are skipped, including the one after a final line feed.
        if (line == lineEnd)
            continue;
        const std::size_t length = std::size_t(lineEnd - line);
        const char *tab1 = static_cast<const char *>(std::memchr(line, '\t', length));
        if (!tab1)
            continue;
        const char *tab2 = static_cast<const char *>(std::memchr(tab1 + 1, '\t', std::size_t(lineEnd - tab1 - 1)));
        // A third tab means more than three fields, so such a line is skipped like one with fewer.
        if (!tab2 || std::memchr(tab2 + 1, '\t', std::size_t(lineEnd - tab2 - 1)))
            continue;

        // The entry starts where the arena ends. Its header is reserved now and filled in once the
        // key and candidate lengths are known.
        const std::size_t offset = table.m_arena.size();
        table.m_arena.extend(kHeaderSize);
        const std::size_t termLength = std::size_t(tab1 - line);
        // ASCII terms are normalised in place; others go through the full Unicode key. Both paths
        // yield the key that find is given.
        if (isAscii(line, termLength)) {
            appendAsciiKey(table.m_arena, line, termLength);
        } else {
            const QByteArray key = normalizedGlossaryKey(QByteArrayView(line, qsizetype(termLength)));
            table.m_arena.append(key.constData(), std::size_t(key.size()));
        }
        const std::size_t keyLength = table.m_arena.size() - offset - kHeaderSize;
        // A line whose candidates are all blank is rolled back by shrinking the arena to the
        // entry's start.
        if (appendCandidates(table.m_arena, tab1 + 1, tab2) == 0) {
            table.m_arena.resize(offset);
            continue;
        }
        // Checked per entry because headers make the arena larger than the input itself.
        if (table.m_arena.size() >= std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("term table too large");
        const auto keyLength32 = std::uint32_t(keyLength);
        const auto candidatesLength = std::uint32_t(table.m_arena.size() - offset - kHeaderSize - keyLength);
        const double score = parseGlossaryScore(QByteArrayView(tab2 + 1, lineEnd - tab2 - 1)).value_or(0.0);
        char *header = table.m_arena.data() + offset;
        // memcpy is used because an entry starts at any byte offset, so the header may be
        // unaligned for a double or uint32.
        std::memcpy(header, &score, sizeof score);
        std::memcpy(header + sizeof score, &keyLength32, sizeof keyLength32);
        std::memcpy(header + sizeof score + sizeof keyLength32, &candidatesLength, sizeof candidatesLength);

        const std::uint64_t hash = hashKey(QByteArrayView(header + kHeaderSize, qsizetype(keyLength)));
        // Inserting a few lines behind lets the slot's cache line arrive meanwhile.
        __builtin_prefetch(table.m_slots.data() + (std::size_t(hash) & table.m_mask) * sizeof(std::uint64_t), 1);
        // The ring position about to be reused holds the entry parsed kInsertDistance entries
        // earlier, and it is inserted before being overwritten. With a distance of 8, the ninth
        // entry triggers the insertion of the first.
        Pending &pending = pendingInserts[pendingCount % kInsertDistance];
        if (pendingCount >= kInsertDistance)
            table.insert(pending.hash, pending.offset);
        pending = Pending{hash, std::uint32_t(offset)};
        ++pendingCount;
    }
    // The lines still waiting, oldest first: a later line with the same key must win.
    const std::size_t waiting = std::min(pendingCount, kInsertDistance);
    // Drains the ring starting at the oldest index. For example 11 entries leave entries 4 to 11,
    // read from positions 3 to 7 and then 0 to 2.
    for (std::size_t i = pendingCount - waiting; i < pendingCount; ++i)
        table.insert(pendingInserts[i % kInsertDistance].hash, pendingInserts[i % kInsertDistance].offset);
    return table;
}

void GlossaryTable::insert(std::uint64_t hash, std::uint32_t offset)
{
    // The slot is found by comparing key bytes, so a later duplicate lands on the earlier entry's
    // slot.
    std::uint64_t *slot = slotFor(keyAt(offset), hash);
    // m_count grows only when an empty slot is filled, so duplicates count once.
    if (*slot == 0)
        ++m_count;
    // A later line with the same key replaces the earlier one.
    *slot = (hash & 0xFFFFFFFF00000000ULL) | (std::uint64_t(offset) + 1);
}

QByteArrayView GlossaryTable::keyAt(std::uint32_t offset) const
{
    std::uint32_t keyLength = 0;
    const char *header = m_arena.data() + offset;
    // The key length follows the double score in the header.
    std::memcpy(&keyLength, header + sizeof(double), sizeof keyLength);
    return QByteArrayView(header + kHeaderSize, qsizetype(keyLength));
}

std::uint64_t *GlossaryTable::slotFor(QByteArrayView key, std::uint64_t hash) const
{
    if (m_slots.isEmpty())
        return nullptr;
    // The slots are stored as bytes and viewed here as 64-bit cells; the pointer returned is
    // writable so that insert can fill it.
    auto *cells = reinterpret_cast<std::uint64_t *>(const_cast<char *>(m_slots.data()));
    const std::uint64_t tag = hash & 0xFFFFFFFF00000000ULL;
    // Linear probing from hash & m_mask, wrapping at the end. The 32-bit tag is compared first, so
    // the arena is read only on a tag match.
    for (std::size_t i = std::size_t(hash) & m_mask;; i = (i + 1) & m_mask) {
        const std::uint64_t value = cells[i];
        if (value == 0)
            return &cells[i];
        if ((value & 0xFFFFFFFF00000000ULL) == tag && keyAt(std::uint32_t(value) - 1) == key)
            return &cells[i];
    }
}

std::optional<GlossaryTable::Entry> GlossaryTable::find(QByteArrayView key) const
{
    const std::uint64_t *slot = slotFor(key, hashKey(key));
    // Null only when there are no slots at all; a zero slot means the key is absent.
    if (!slot || *slot == 0)
        return std::nullopt;
    // Stored offsets are shifted by one so that 0 can mark an empty slot.
    const char *header = m_arena.data() + (std::uint32_t(*slot) - 1);
    Entry entry;
    std::uint32_t keyLength = 0;
    std::uint32_t candidatesLength = 0;
    std::memcpy(&entry.score, header, sizeof entry.score);
    std::memcpy(&keyLength, header + sizeof(double), sizeof keyLength);
    std::memcpy(&candidatesLength, header + sizeof(double) + sizeof keyLength, sizeof candidatesLength);
    const char *p = header + kHeaderSize + keyLength;
    const char *const end = p + candidatesLength;
    // Splits the stored candidates at "|". parse never stores empty pieces, so every piece becomes
    // a candidate.
    while (p < end) {
        const char *bar = static_cast<const char *>(std::memchr(p, '|', std::size_t(end - p)));
        const char *pieceEnd = bar ? bar : end;
        entry.candidates.append(QString::fromUtf8(p, pieceEnd - p));
        p = bar ? bar + 1 : end;
    }
    return entry;
}

std::size_t GlossaryTable::memoryUsage() const
{
    // The slots add 8 bytes each; for example 2048 slots add 16384 bytes.
    return sizeof(*this) + m_arena.size() + m_slots.size();
}

} // namespace velarix
