#pragma once

#include "Models/GlossaryLanguage.h"
#include "Services/Glossary/GlossaryDirection.h"
#include "Services/Glossary/GlossaryMatch.h"
#include "Services/Glossary/GlossaryTable.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace velarix {

// Lines scoring at least this get a direct replacement.
inline constexpr double kGlossaryReplacementScore = 20.0;

using GlossaryMatches = std::vector<std::optional<GlossaryMatch>>;

// The lookup and its table cache, without any threading: GlossaryStore runs one of these
// on its own thread. Tables are read from the version folder given at construction, parsed
// once and kept until removed.
class GlossaryLookup final {
public:
    explicit GlossaryLookup(QString versionFolder);

    // One element per line, in order; see GlossaryStore::matches. Never throws.
    GlossaryMatches matches(const QStringList &lines, const QString &source, const QString &target);

    // The tables to consult for a source (a language name, code or an automatic-detection
    // name) into a resolved target, in consultation order. Tables that fail to load are left
    // out.
    std::vector<std::shared_ptr<const GlossaryTable>> dictionaries(const QString &source,
                                                                   const GlossaryLanguage &target);

    // The parsed table of a direction, from the cache or read from its file and cached.
    // Throws std::runtime_error when the file cannot be read and TranslationError::badResponse
    // when it is not valid UTF-8; a failed load is not cached.
    std::shared_ptr<const GlossaryTable> loadDictionary(const GlossaryDirection &direction);

    void removeCachedTable(const QString &directionId);
    bool isCached(const QString &directionId) const { return m_cache.contains(directionId); }
    QStringList cachedDirectionIds() const { return m_cache.keys(); }
    const QString &versionFolder() const { return m_versionFolder; }

private:
    QString m_versionFolder;
    QHash<QString, std::shared_ptr<const GlossaryTable>> m_cache;
};

// The match for one line against tables in consultation order (the first of equal scores
// wins); none when no table knows the line or only the term's own spellings are offered.
std::optional<GlossaryMatch> matchGlossaryLine(const QString &line,
                                               const std::vector<std::shared_ptr<const GlossaryTable>> &tables,
                                               const QString &targetCode);

} // namespace velarix
