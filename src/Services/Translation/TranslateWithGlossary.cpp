/*
 * Splits the text into lines, asks the glossary store once for a match per line, and rebuilds the
 * translation line by line. The matches are indexed in step with the lines, so the store must give
 * at least one entry per line. Engine runs are awaited one after another, never in parallel. Their
 * outputs are joined with line feeds in the original line order.
 */
#include "Services/Translation/TranslateWithGlossary.h"

#include "Services/Glossary/GlossaryStore.h"
#include "Services/Offline/OfflineText.h"
#include "Services/Translation/TranslationTrace.h"

namespace velarix {

namespace {

const QString &traceLabel()
{
    // Built once and shared by every mark call.
    static const QString label = QStringLiteral("glossary");
    return label;
}

// A match can exist without a replacement. Such a line still goes to the engine and contributes
// only its hints.
bool hasReplacement(const std::optional<GlossaryMatch> &match) { return match && match->replacement; }

} // namespace

QCoro::Task<QString> translateWithGlossary(TranslationRequest request, OfflineEngineCall engine,
                                           GlossaryStore &store, TraceRun trace)
{
    const QStringList lines = request.text.split(QLatin1Char('\n'));
    const GlossaryMatches matches = co_await store.matches(lines, request.sourceLanguage, request.targetLanguage);

    // Counts lines with any match, whether replaced or hint-only.
    const auto hits = std::count_if(matches.cbegin(), matches.cend(),
                                    [](const std::optional<GlossaryMatch> &m) { return m.has_value(); });
    if (hits == 0) {
        trace.mark(traceLabel(), QStringLiteral("no matches"));
        // With no match, the request goes to the engine whole: not split and without hints.
        co_return co_await engine(std::move(request));
    }
    trace.mark(traceLabel(), QString::number(hits) + QStringLiteral(" hits"));

    QStringList outputs;
    const qsizetype count = lines.size();
    qsizetype i = 0;
    while (i < count) {
        const auto &match = matches[std::size_t(i)];
        if (hasReplacement(match)) {
            // The replacement follows the line's prefix. For example, prefix "- " and replacement
            // "Haus" give "- Haus".
            outputs.append(match->prefix + *match->replacement);
            ++i;
            continue;
        }
        if (isBlankLine(lines.at(i))) {
            outputs.append(lines.at(i));
            ++i;
            continue;
        }
        // A run of lines for the engine, up to the next blank or replaced line.
        qsizetype end = i;
        QHash<QString, QStringList> hints;
        // The run stops at the first replaced or blank line, so each engine request holds only
        // consecutive lines. For example, lines A, B, blank, C become requests "A\nB" and "C",
        // with the blank line kept between them.
        while (end < count && !hasReplacement(matches[std::size_t(end)]) && !isBlankLine(lines.at(end))) {
            // Hints are keyed by term, so when two lines of a run share a term, the later line's
            // hints win.
            if (const auto &m = matches[std::size_t(end)])
                hints.insert(m->term, m->hints);
            ++end;
        }
        // The copy keeps the request's languages and other fields; only the text and the hints
        // change.
        TranslationRequest run = request;
        run.text = lines.mid(i, end - i).join(QLatin1Char('\n'));
        run.glossaryHints = std::move(hints);
        // An engine failure propagates from this co_await and ends the whole translation; outputs
        // already collected are dropped.
        outputs.append(co_await engine(std::move(run)));
        i = end;
    }
    co_return outputs.join(QLatin1Char('\n'));
}

QCoro::Task<QString> translateWithGlossary(TranslationRequest request, OfflineEngineCall engine)
{
    // A request without its own trace run is marked in a new run on the shared trace.
    const TraceRun trace = request.traceRun.value_or(TraceRun(TranslationTrace::shared()));
    co_return co_await translateWithGlossary(std::move(request), std::move(engine), GlossaryStore::shared(), trace);
}

} // namespace velarix
