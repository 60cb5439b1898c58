#pragma once

#include "Services/Glossary/GlossaryBuffer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace velarix {

// Most candidates a term keeps: the first ones of its list, the rest are dropped when the
// dictionary is converted and when its table is read, so that a hostile line with millions
// of candidates costs a lookup no more than an ordinary one.
inline constexpr int kGlossaryMaximumCandidates = 64;

// One parsed term table: normalised term -> candidates and score. Kept compact, since a
// table of a large dictionary holds a million terms: every term's key and its cleaned
// candidate list live in one byte arena, indexed by an open-addressing hash of 64-bit slots.
class GlossaryTable final {
public:
    struct Entry {
        QStringList candidates; // never empty, in table order
        double score = 0.0;
        bool operator==(const Entry &) const = default;
    };

    // Parses a term table: lines "term<TAB>candidate|candidate<TAB>score", one per line feed.
    // Lines without exactly three fields or without a non-empty candidate are skipped; a
    // score that does not read is 0.0; a later line with the same normalised term wins.
    // Only the first kGlossaryMaximumCandidates candidates of a line are kept.
    // The bytes must be valid UTF-8.
    static GlossaryTable parse(QByteArrayView utf8);

    // The entry stored under a normalised key (normalizedGlossaryKey).
    std::optional<Entry> find(QByteArrayView key) const;

    // Distinct terms held.
    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // Bytes of memory the table uses.
    std::size_t memoryUsage() const;

private:
    // Each entry in the arena: score (double), key length and candidates length (uint32),
    // then the key bytes and the cleaned candidates joined by "|".
    static constexpr std::size_t kHeaderSize = sizeof(double) + 2 * sizeof(std::uint32_t);

    // The slot for the key: the one holding it, or the empty one where it would go.
    std::uint64_t *slotFor(QByteArrayView key, std::uint64_t hash) const;
    void insert(std::uint64_t hash, std::uint32_t offset);
    QByteArrayView keyAt(std::uint32_t offset) const;

    GlossaryBuffer m_arena;
    // Open addressing, linear probing: 0 is empty, otherwise the upper 32 bits are the
    // key's hash tag and the lower 32 bits its arena offset + 1.
    GlossaryBuffer m_slots;
    std::size_t m_mask = 0;
    qsizetype m_count = 0;
};

// Reads a score field as a number independent of the process locale: the whole field, no
// surrounding spaces. None when it does not read.
std::optional<double> parseGlossaryScore(QByteArrayView field);

} // namespace velarix
