#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace velarix {

// What the glossary knows about one input line. prefix + term is exactly the line.
struct GlossaryMatch final {
    // Leading whitespace plus a list numbering ("  3. "), possibly empty.
    QString prefix;
    // The rest of the line, unchanged (trailing whitespace included).
    QString term;
    // The candidate that replaces the whole line; only for strong entries; one of `hints`.
    std::optional<QString> replacement;
    // Candidate translations in table order, without the term's own spellings; never empty.
    QStringList hints;

    bool operator==(const GlossaryMatch &) const = default;
};

} // namespace velarix
