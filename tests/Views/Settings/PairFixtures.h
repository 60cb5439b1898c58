/*
 * Builds a LanguagePair with a new random id, so two pairs of the same languages still differ; the
 * hot key defaults to none and the pair to enabled.
 */
#pragma once

#include "Models/LanguagePair.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace velarix::test {

// A pair with a fresh id.
inline LanguagePair makePair(const QString &source, const QString &target,
                             std::optional<KeyChord> hotKey = std::nullopt, bool enabled = true)
{
    LanguagePair pair;
    pair.id = QUuid::createUuid();
    pair.enabled = enabled;
    pair.source = source;
    pair.target = target;
    pair.hotKey = hotKey;
    return pair;
}

} // namespace velarix::test
