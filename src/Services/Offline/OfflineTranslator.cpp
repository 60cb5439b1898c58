/*
 * Translates text through an offline engine's local server. translate() first tries the text as a
 * JSON document and translates its string leaves one by one; any other text is split into lines,
 * grouped into batches and translated by runBoundedTaskGroup in parallel. Both paths end in
 * translateLines, which sends the non-blank lines to the chat client, retries once, then halves a
 * failing piece recursively. CRLF line ends are removed before sending and put back on the
 * translations. Cancellation from the task group is checked before each request, so the first
 * failure of one unit stops the others.
 */
#include "Services/Offline/OfflineTranslator.h"

#include "Models/Localization.h"
#include "Services/Offline/LocalChatReply.h"
#include "Services/Offline/LocalServerEndpointProvider.h"
#include "Services/Offline/OfflineBatching.h"
#include "Services/Offline/OfflineCancellation.h"
#include "Services/Offline/OfflineEngineError.h"
#include "Services/Offline/OfflineTaskGroup.h"
#include "Services/Offline/OfflineText.h"
#include "Services/Offline/OfflineTranslationLog.h"
#include "Services/Translation/TranslationError.h"

#include <exception>
#include <vector>

namespace velarix {

namespace {

void throwIfCancelled(const QPointer<OfflineCancellation> &cancellation)
{
    // A null pointer means no cancellation can happen, so the check is skipped.
    if (cancellation && cancellation->isCancelled())
        throw OfflineOperationCancelled();
}

bool endsWithReturn(const QString &line)
{
    return line.endsWith(u'\r');
}

// A CRLF line travels without its "\r"; the translation gets it back (also before each line
// break the engine put inside the slot) so the text keeps its line ends.
QString withLineEndOf(const QString &original, QString translated)
{
    // A LF-only original, or a translation that already ends in "\r", is returned unchanged.
    // Example: "abc\r" translated as "x\ny" becomes "x\r\ny\r".
    if (!endsWithReturn(original) || translated.endsWith(u'\r'))
        return translated;
    translated.replace(u"\n"_qs, u"\r\n"_qs);
    return translated + u'\r';
}

// The server refused the request because its text does not fit a slot (400
// "exceed_context_size_error"): the same request would be refused again.
bool exceedsContextSize(const std::exception_ptr &error)
{
    try {
        // The stored exception is rethrown only so that its type can be tested; any other type, or
        // a TranslationError of another kind or status, counts as a different failure.
        std::rethrow_exception(error);
    } catch (const TranslationError &e) {
        return e.kind() == TranslationError::Kind::http && e.status() == 400 &&
               e.body().contains(u"exceed_context_size_error"_qs);
    } catch (...) {
        return false;
    }
}

} // namespace

int offlineBatchLimit(OfflineEngineVariant variant)
{
    switch (variant) {
    case OfflineEngineVariant::hyMT2_7b:
    case OfflineEngineVariant::euroLLM_9b:
        return 25;
    case OfflineEngineVariant::lmt60_4b:
        return 6;
    }
    // Reached only for a value outside the listed cases; it falls back to the smaller limit.
    return 6;
}

OfflineTranslator::OfflineTranslator(LocalServerEndpointProvider &provider, OfflineTranslatorOptions options)
    : m_provider(provider), m_options(options), m_chat(provider, options.chat)
{
}

QCoro::Task<QString> OfflineTranslator::translate(QString text, QString sourceLanguage, QString targetLanguage,
                                                  QString systemPrompt, GlossaryHintMap hints)
{
    if (!m_provider.isEngineUsable())
        throw TranslationError::offlineEngineMissing();
    // Every request below needs the local server running, so it is waited for once here, before
    // either path begins.
    co_await m_provider.ensureServerReady();

    std::optional<QString> structured =
        co_await translateStructured(text, sourceLanguage, targetLanguage, systemPrompt, hints);
    // No value means the text is not a JSON document, so it goes on to the line-based path.
    if (structured)
        co_return *structured;
    co_return co_await translatePlainText(text, sourceLanguage, targetLanguage, systemPrompt, hints);
}

QCoro::Task<QString> OfflineTranslator::translatePlainText(QString text, QString sourceLanguage,
                                                           QString targetLanguage, QString systemPrompt,
                                                           GlossaryHintMap hints)
{
    // Each batch holds at most the engine's limit of lines, for example 25 for the larger engines.
    const QList<QStringList> batches = batchLines(splitLines(text), offlineBatchLimit(m_provider.variant()));
    // Results are stored by batch index, so the output keeps the input order whichever batch ends
    // first.
    std::vector<QStringList> results(size_t(batches.size()));

    // The lambda captures locals by reference; this holds up because the group is awaited here
    // before the frame ends.
    co_await runBoundedTaskGroup(
        int(batches.size()), m_options.maxRequestsInFlight,
        [&](int index, QPointer<OfflineCancellation> cancellation) -> QCoro::Task<void> {
            results[size_t(index)] = co_await translateLines(batches.at(index), sourceLanguage, targetLanguage,
                                                             systemPrompt, hints, 0, cancellation);
        });

    QStringList output;
    for (const QStringList &lines : results)
        output.append(lines);
    QString joined = output.join(u'\n');
    // An output made only of whitespace is treated as a failed reply and not returned.
    if (joined.trimmed().isEmpty())
        throw TranslationError::badResponse();
    co_return joined;
}

QCoro::Task<std::optional<QString>> OfflineTranslator::translateStructured(QString text, QString sourceLanguage,
                                                                           QString targetLanguage,
                                                                           QString systemPrompt, GlossaryHintMap hints)
{
    const std::optional<JsonSourceDocument> document = parseJSONDocument(text);
    if (!document)
        co_return std::nullopt;

    const QList<JsonLeaf> leaves = collectTranslatableLeaves(*document);
    // A document without translatable strings is returned as it came.
    if (leaves.isEmpty())
        co_return document->text;

    JsonTranslations translations;
    co_await runBoundedTaskGroup(
        int(leaves.size()), m_options.maxRequestsInFlight,
        [&](int index, QPointer<OfflineCancellation> cancellation) -> QCoro::Task<void> {
            const JsonLeaf &leaf = leaves.at(index);
            // Each leaf gets only the glossary hints that match its own text, so prompts stay
            // short.
            const GlossaryHintMap leafHints = hints.isEmpty() ? GlossaryHintMap() : glossaryHintsForText(hints, leaf.text);
            const JsonLeaf translated = co_await translateJSONLeaf(leaf, sourceLanguage, targetLanguage, systemPrompt,
                                                                   leafHints, cancellation);
            // Keyed by the leaf's index, so the order in which units finish does not matter.
            translations.insert(translated.index, translated.text);
        });

    // Only the translated strings change: numbers, order, escapes and layout stay as they came.
    co_return rebuildJSONDocument(*document, translations);
}

QCoro::Task<JsonLeaf> OfflineTranslator::translateJSONLeaf(JsonLeaf leaf, QString sourceLanguage,
                                                           QString targetLanguage, QString systemPrompt,
                                                           GlossaryHintMap hints,
                                                           QPointer<OfflineCancellation> cancellation)
{
    QStringList single;
    single.append(leaf.text);
    const QStringList lines = co_await translateLines(single, sourceLanguage, targetLanguage, systemPrompt,
                                                      hints, 0, cancellation);
    const QString translated = lines.value(0).trimmed();
    // An empty or all-space reply keeps the original string instead of erasing it.
    co_return JsonLeaf{leaf.index, translated.isEmpty() ? leaf.text : translated};
}

QCoro::Task<QStringList> OfflineTranslator::translateLines(QStringList lines, QString sourceLanguage,
                                                           QString targetLanguage, QString systemPrompt,
                                                           GlossaryHintMap hints, int depth,
                                                           QPointer<OfflineCancellation> cancellation)
{
    const QList<qsizetype> targets = targetIndices(lines);
    // Nothing to translate: the lines are returned unchanged and no request is made.
    if (targets.isEmpty())
        co_return lines;

    // The engine sees the non-blank lines without a CRLF's "\r".
    QStringList sent = lines;
    QStringList requestLines;
    for (qsizetype index : targets) {
        if (endsWithReturn(sent.at(index)))
            sent[index].chop(1);
        requestLines.append(sent.at(index));
    }

    std::exception_ptr onRecord;
    // At most two attempts; the second one passes secondAttempt so the chat client can change its
    // sampling.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool secondAttempt = attempt == 1;
        throwIfCancelled(cancellation);
        std::optional<QStringList> aligned;
        try {
            const QString reply = co_await m_chat.sendLocalChatCompletion(
                requestLines, sourceLanguage, targetLanguage, systemPrompt, hints, secondAttempt, cancellation);
            aligned = alignOutputLines(reply, sent, targets);
            if (!aligned)
                qCDebug(lcOfflineTranslation) << "reply rejected, lines" << requestLines.size() << "depth" << depth;
        } catch (const OfflineOperationCancelled &) {
            // Cancellation is passed on at once: it is never recorded, retried or split.
            throw;
        } catch (...) {
            // Only the last error is kept; it is rethrown if no retry or split succeeds.
            onRecord = std::current_exception();
            // Not sent again unchanged; halves may still fit.
            if (exceedsContextSize(onRecord))
                break;
        }
        if (aligned) {
            // Only the translated positions get their CRLF back; blank lines stay as they came.
            for (qsizetype index : targets)
                (*aligned)[index] = withLineEndOf(lines.at(index), aligned->at(index));
            co_return *aligned;
        }
    }

    // Halving needs at least two lines to send. The split is on all lines, blanks included: five
    // lines split as two and three. The halves run one after the other, and with the default depth
    // of 4 one call ends in at most 16 pieces.
    if (requestLines.size() >= 2 && depth < m_options.maxSplitDepth) {
        const qsizetype half = lines.size() / 2;
        QStringList first = co_await translateLines(lines.mid(0, half), sourceLanguage, targetLanguage, systemPrompt,
                                                    hints, depth + 1, cancellation);
        const QStringList second = co_await translateLines(lines.mid(half), sourceLanguage, targetLanguage,
                                                           systemPrompt, hints, depth + 1, cancellation);
        first.append(second);
        co_return first;
    }

    if (onRecord) {
        // The server's own text would ask for a larger context, which the user cannot give.
        if (exceedsContextSize(onRecord)) {
            qCInfo(lcOfflineTranslation) << "a piece of" << requestLines.size()
                                         << "lines is longer than a server slot; depth" << depth;
            throw OfflineEngineError::qwen(
                OfflineEngineError::paragraphTooLong,
                localizedFormat(QStringLiteral("A paragraph is too long for the offline engine. Split it into "
                                               "shorter paragraphs and translate again.")));
        }
        std::rethrow_exception(onRecord);
    }
    // Every attempt gave a reply that could not be aligned, with no error recorded.
    throw TranslationError::badResponse();
}

QCoro::Task<QString> translateWithOfflineEngine(SmartOfflineEngineManager &engine, QString text,
                                                QString sourceLanguage, QString targetLanguage,
                                                QString systemPrompt, GlossaryHintMap hints)
{
    // The endpoints adapter and the translator live in this coroutine frame, so they exist until
    // the translation ends.
    SmartOfflineEngineEndpoints endpoints(engine);
    OfflineTranslator translator(endpoints);
    co_return co_await translator.translate(text, sourceLanguage, targetLanguage, systemPrompt, hints);
}

} // namespace velarix
