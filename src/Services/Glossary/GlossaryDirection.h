#pragma once

#include "Models/GlossaryLanguage.h"

#include <QHashFunctions>
#include <QString>

namespace velarix {

// One direction of a glossary package. Its id ("de-en") names the term table file
// ("de-en.tsv") and its entry in the lookup cache.
struct GlossaryDirection final {
    GlossaryLanguage from;
    GlossaryLanguage to;

    bool operator==(const GlossaryDirection &) const = default;

    // Base code of `from`, "-", base code of `to`.
    QString id() const;
};

inline size_t qHash(const GlossaryDirection &direction, size_t seed = 0) noexcept
{
    return qHashMulti(seed, direction.from, direction.to);
}

} // namespace velarix
