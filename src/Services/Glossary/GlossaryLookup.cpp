/*
 * Finds glossary hints for translated lines. matches resolves the target language, and
 * dictionaries picks the term tables for the direction: one for an explicit source, or every
 * installed table into the target's base language for an automatic source. loadDictionary reads
 * each table once and keeps it in m_cache under its direction id. matchGlossaryLine then asks all
 * the tables for each line and keeps the best-scored entry.
 */
#include "Services/Glossary/GlossaryLookup.h"

#include "Models/LanguageCatalog.h"
#include "Services/Glossary/GlossaryBuffer.h"
#include "Services/Glossary/GlossaryLog.h"
#include "Services/Glossary/GlossaryPaths.h"
#include "Services/Glossary/GlossaryText.h"
#include "Services/Translation/TranslationError.h"

#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace velarix {

namespace {

// Bytes read from a table file at least per call.
constexpr std::size_t kReadChunk = std::size_t(1) << 20;

// Reads a whole table file and parses it.
GlossaryTable readTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    // Sized from the file so most tables fit in the first mapping. The loop still reads until read
    // returns 0, so a file that grows meanwhile is read whole.
    GlossaryBuffer bytes(std::size_t(std::max<qint64>(file.size(), 0)) + 1);
    for (;;) {
        bytes.reserve(bytes.size() + kReadChunk);
        // Reads straight into the unused tail of the mapping, up to its capacity.
        const qint64 read = file.read(bytes.data() + bytes.size(), qint64(bytes.capacity() - bytes.size()));
        if (read < 0)
            throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
        if (read == 0)
            break;
        bytes.resize(bytes.size() + std::size_t(read));
    }
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    // Invalid UTF-8 is reported as TranslationError::badResponse, not as a runtime_error.
    if (!isValidUtf8(view))
        throw TranslationError::badResponse();
    return GlossaryTable::parse(view);
}

} // namespace

GlossaryLookup::GlossaryLookup(QString versionFolder)
    : m_versionFolder(std::move(versionFolder))
{
}

std::optional<GlossaryMatch> matchGlossaryLine(const QString &line,
                                               const std::vector<std::shared_ptr<const GlossaryTable>> &tables,
                                               const QString &targetCode)
{
    auto [prefix, core] = splitGlossaryToken(line);
    if (core.isEmpty())
        return std::nullopt;
    const QByteArray key = normalizedGlossaryKey(core);
    std::optional<GlossaryTable::Entry> best;
    for (const auto &table : tables) {
        if (!table || table->isEmpty())
            continue;
        auto entry = table->find(key);
        // The highest score wins. On a tie, the earlier table keeps its entry.
        if (entry && (!best || entry->score > best->score))
            best = std::move(entry);
    }
    if (!best)
        return std::nullopt;
    QStringList hints;
    for (const QString &candidate : std::as_const(best->candidates)) {
        // Candidates equal to the term apart from case give no hint. When none is left, the line
        // has no match.
        if (!glossaryEqualIgnoringCase(candidate, core))
            hints.append(candidate);
    }
    if (hints.isEmpty())
        return std::nullopt;
    GlossaryMatch match;
    // A replacement is offered only from kGlossaryReplacementScore up. Below it, the line carries
    // hints only.
    if (best->score >= kGlossaryReplacementScore)
        match.replacement = preferredReplacement(hints, core, targetCode);
    match.prefix = std::move(prefix);
    match.term = std::move(core);
    match.hints = std::move(hints);
    return match;
}

GlossaryMatches GlossaryLookup::matches(const QStringList &lines, const QString &source, const QString &target)
{
    // One slot per line. Every slot stays empty when the target cannot be resolved or no table
    // loads.
    GlossaryMatches result(std::size_t(lines.size()));
    const auto resolvedTarget = GlossaryLanguage::resolve(target);
    if (!resolvedTarget)
        return result;
    const auto tables = dictionaries(source, *resolvedTarget);
    if (tables.empty())
        return result;
    for (qsizetype i = 0; i < lines.size(); ++i)
        result[std::size_t(i)] = matchGlossaryLine(lines.at(i), tables, resolvedTarget->code);
    return result;
}

std::vector<std::shared_ptr<const GlossaryTable>> GlossaryLookup::dictionaries(const QString &source,
                                                                              const GlossaryLanguage &target)
{
    std::vector<std::shared_ptr<const GlossaryTable>> tables;
    if (!isAutoDetectLanguage(source)) {
        const auto from = GlossaryLanguage::resolve(source);
        // Source and target with the same base language get no table.
        if (!from || glossaryBaseCode(from->code) == glossaryBaseCode(target.code))
            return tables;
        try {
            tables.push_back(loadDictionary(GlossaryDirection{*from, target}));
        } catch (const std::exception &error) {
            // A table that fails to load is logged and left out, and the lookup goes on without
            // it.
            qCDebug(lcGlossary) << "table left out:" << error.what();
        }
        return tables;
    }
    // Automatic source: every installed direction into the target's base language.
    const QString targetBase = glossaryBaseCode(target.code);
    const QString suffix = QLatin1Char('-') + targetBase;
    // With target "en", ids such as "de-en" give source "de". "en-en" is skipped.
    for (const QString &id : installedGlossaryDirectionIds(m_versionFolder)) {
        if (!id.endsWith(suffix))
            continue;
        const QString fromCode = id.chopped(suffix.size());
        if (fromCode.isEmpty() || fromCode == targetBase)
            continue;
        try {
            // The source language is built with its code in both fields.
            tables.push_back(loadDictionary(GlossaryDirection{GlossaryLanguage{fromCode, fromCode}, target}));
        } catch (const std::exception &error) {
            qCDebug(lcGlossary) << "table left out:" << error.what();
        }
    }
    return tables;
}

std::shared_ptr<const GlossaryTable> GlossaryLookup::loadDictionary(const GlossaryDirection &direction)
{
    const QString id = direction.id();
    // An empty pointer means the id is not cached yet.
    if (const auto cached = m_cache.value(id))
        return cached;
    // A failed read throws before the insert, so the next request tries the file again.
    auto table = std::make_shared<const GlossaryTable>(readTable(glossaryTableFile(m_versionFolder, id)));
    qCDebug(lcGlossary) << "loaded table" << id << "with" << table->size() << "terms";
    m_cache.insert(id, table);
    return table;
}

void GlossaryLookup::removeCachedTable(const QString &directionId)
{
    // The next lookup reads the file again. Tables already handed out stay alive through their
    // shared pointers.
    m_cache.remove(directionId);
}

} // namespace velarix
