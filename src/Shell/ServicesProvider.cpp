/*
 * Translates clipboard text with the pair in a given slot. It reads the clipboard, resolves the
 * slot into a TranslationRequest and starts the translation in a separate coroutine that writes
 * into a shared Outcome. An awaiter resumes the caller either when that coroutine wakes it or when
 * the timeout fires, whichever comes first. On success the clipboard is replaced with the
 * translated plain text, and the result window may be shown with the trace report. Every failure
 * comes back as text, and success comes back as no value.
 */
#include "Shell/ServicesProvider.h"

#include "Models/AIProvider.h"
#include "Models/AppSettings.h"
#include "Services/Offline/OfflineText.h"
#include "Services/Translation/TranslationError.h"
#include "Services/Translation/TranslationService.h"
#include "Services/Translation/TranslationTrace.h"
#include "Shell/AwaitPending.h"
#include "Shell/ErrorDescription.h"
#include "Shell/ShellTimers.h"
#include "Shell/ShellWindows.h"
#include "platform/Clipboard.h"

#include <QPointer>

namespace velarix {

namespace {

// Shared by runTranslation and OutcomeAwaiter. finished and timedOut decide who resumes the
// waiting coroutine, and wake is set only while that coroutine is suspended.
struct Outcome {
    std::optional<QString> translation;
    std::exception_ptr error;
    bool finished = false;
    bool timedOut = false;
    std::function<void()> wake;
};

QCoro::Task<void> runTranslation(std::shared_ptr<Outcome> outcome,
                                 std::function<QCoro::Task<QString>(TranslationRequest)> translate,
                                 TranslationRequest request, TranslationTrace &trace)
{
    try {
        QString translated;
        // The injected translate function is used when given; otherwise the call goes to
        // translateRequest.
        if (translate)
            translated = co_await translate(std::move(request));
        else
            translated = co_await translateRequest(std::move(request));
        // After a timeout, a late result or error is dropped, and wake is never called.
        if (outcome->timedOut)
            co_return;  // too late: dropped
        trace.mark(QStringLiteral("API end"), QString::number(graphemeCount(translated)) + QStringLiteral(" chars"));
        outcome->translation = translated;
    } catch (...) {
        if (outcome->timedOut)
            co_return;
        outcome->error = std::current_exception();
        trace.mark(QStringLiteral("error"), errorDescription(outcome->error));
    }
    // finished is set before waking, so a translation that completes before the co_await makes
    // await_ready true and skips suspension.
    outcome->finished = true;
    if (outcome->wake)
        outcome->wake();
}

struct OutcomeAwaiter {
    std::shared_ptr<Outcome> outcome;
    ShellTimers &timers;

    bool await_ready() const noexcept { return outcome->finished; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // The timer and wake share this flag, so exactly one of them resumes the handle; a
        // coroutine must not be resumed twice.
        auto resumed = std::make_shared<bool>(false);
        const ShellTimers::Id timer = timers.schedule(ServicesProvider::timeout, [o = outcome, handle, resumed] {
            if (*resumed)
                return;
            *resumed = true;
            // timedOut tells runTranslation to drop whatever arrives later, and clearing wake
            // stops it from resuming the caller.
            o->timedOut = true;
            o->wake = nullptr;
            handle.resume();
        });
        outcome->wake = [handle, resumed, timer, &t = timers] {
            if (*resumed)
                return;
            *resumed = true;
            // On a normal finish the timeout timer is cancelled.
            t.cancel(timer);
            handle.resume();
        };
    }
    void await_resume() const noexcept {}
};

} // namespace

ServicesProvider::ServicesProvider(Dependencies dependencies) : m_deps(std::move(dependencies)) {}

TranslationRequest ServicesProvider::resolveServicePair(int slot, const QString &text) const
{
    const QList<LanguagePair> pairs = m_deps.settings.pairs();
    // Slots are 0-based, but the message is 1-based: slot 2 with two pairs reads "slot 3 is not
    // configured".
    if (slot < 0 || slot >= pairs.size())
        throw ServiceError(QStringLiteral("Language pair slot %1 is not configured.").arg(slot + 1));
    const LanguagePair &pair = pairs.at(slot);
    if (!pair.enabled)
        throw ServiceError(QStringLiteral("Language pair %1 → %2 is disabled in Settings.").arg(pair.source, pair.target));
    const QString prompt = filledPrompt(pair, m_deps.settings.promptTemplate());
    return makeRequest(text, pair.source, pair.target, prompt, m_deps.settings);
}

QCoro::Task<std::optional<QString>> ServicesProvider::handleServiceRequest(Clipboard &clipboard, int slot,
                                                                          bool showWindow)
{
    const std::unique_ptr<ClipboardRead> read = clipboard.readText();
    const ClipboardReadResult content = co_await awaitRead(*read);
    // A clipboard without text is translated as an empty string.
    const QString text = content.content.text().value_or(QString());
    TranslationRequest request;
    try {
        request = resolveServicePair(slot, text);
    } catch (const ServiceError &error) {
        // A ServiceError message is returned as it stands; any other exception goes through
        // errorDescription.
        co_return error.message();
    } catch (...) {
        co_return errorDescription(std::current_exception());
    }

    TranslationTrace &trace = m_deps.trace;
    trace.start({{QStringLiteral("provider"), rawValue(request.provider)},
                 {QStringLiteral("model"), request.model},
                 {QStringLiteral("source"), request.sourceLanguage},
                 {QStringLiteral("target"), request.targetLanguage},
                 {QStringLiteral("chars"), QString::number(graphemeCount(text))},
                 {QStringLiteral("mode"), QStringLiteral("services")}});
    trace.mark(QStringLiteral("API begin"));

    auto outcome = std::make_shared<Outcome>();
    // The task is not awaited; its result arrives only through outcome.
    runTranslation(outcome, m_deps.translate, std::move(request), trace);
    // Named: GCC 12 destroys a braced awaiter temporary twice, releasing its shared_ptr twice.
    OutcomeAwaiter awaiter{outcome, m_deps.timers};
    co_await awaiter;

    if (outcome->timedOut)
        co_return QStringLiteral("Translation timed out after 60 seconds.");
    if (outcome->error)
        co_return errorDescription(outcome->error);
    // Finishing without either a translation or an error is reported as a bad response.
    if (!outcome->translation)
        co_return TranslationError::badResponse().errorDescription();

    ClipboardSnapshot translated;
    // The snapshot holds only UTF-8 text/plain, so restoring it replaces the whole clipboard
    // content with the translation.
    translated.formats.append({QStringLiteral("text/plain"), outcome->translation->toUtf8()});
    clipboard.restore(translated);
    if (showWindow) {
        const QString report = trace.report();
        // The injected window function takes precedence over the shared result window.
        if (m_deps.showResultWindow)
            m_deps.showResultWindow(text, *outcome->translation, report);
        else
            velarix::showResultWindow(text, *outcome->translation, report);
    }
    co_return std::nullopt;
}

} // namespace velarix
