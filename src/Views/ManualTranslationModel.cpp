/*
 * Holds the Translation Window's state and runs one manual translation at a time.
 * startManualTranslation copies the texts, languages and credentials, builds a request, and passes
 * it to the coroutine runManualTranslation. That coroutine awaits the translator and writes the
 * result or error back through a QPointer. Each start creates a shared Run, held in m_run, that
 * carries the cancellation flag and the trace run number; finish and cancel compare or reset
 * m_run, so only the current run clears m_isTranslating. A start without a known API key goes
 * through awaitAPIKeyThenStart first, which re-enters startManualTranslation with m_keyAwaited
 * set.
 */
#include "Views/ManualTranslationModel.h"

#include "Models/AppSettings.h"
#include "Models/LanguageCatalog.h"
#include "Services/Offline/OfflineText.h"
#include "Services/Translation/TranslationService.h"
#include "Services/Translation/TranslationTrace.h"
#include "Shell/ErrorDescription.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace velarix {

namespace {

constexpr char kAnyLanguage[] = "Any Language";
constexpr char kEnglishUS[] = "English (US)";

} // namespace

// One translation: the trace entries it may write, and whether its result still counts.
struct ManualTranslationModel::Run {
    // Not owned. It is copied from m_trace at start, so a later setTrace does not redirect a
    // translation already running.
    TranslationTrace *trace = nullptr;
    // Copied at start as well; when it is empty, no hot-key check is made.
    std::function<bool()> hotKeyRunning;
    std::optional<quint64> traceRun; // none: the trace belonged to a hot-key translation
    // Set by cancel or the destructor; the coroutine reads it once the translator returns and then
    // drops the result.
    bool cancelled = false;

    // Writes only while the trace is still this run's and no hot-key translation runs.
    void mark(const QString &label, const std::optional<QString> &detail = std::nullopt) const
    {
        // With traceRun 7 while the trace now reports 8, another translation has restarted the
        // trace, so nothing is written.
        if (!traceRun || trace->runNumber() != *traceRun || (hotKeyRunning && hotKeyRunning()))
            return;
        trace->mark(label, detail);
    }
};

ManualTranslationModel::ManualTranslationModel(AppSettings &settings, const QString &defaultTarget, QObject *parent)
    : QObject(parent),
      m_settings(settings),
      m_translator(&translateRequest),
      m_trace(&TranslationTrace::shared()),
      m_sourceLanguage(QLatin1String(kAnyLanguage)),
      m_targetLanguage(defaultTarget)
{
    // Forwards the settings' language change so the view relabels itself.
    connect(&m_settings, &AppSettings::appLanguageChanged, this, &ManualTranslationModel::textsChanged);
}

ManualTranslationModel::~ManualTranslationModel()
{
    // The coroutine still holds the Run through its shared_ptr; the flag makes it drop the result
    // instead of reaching this destroyed model.
    if (m_run)
        m_run->cancelled = true;
}

QString ManualTranslationModel::defaultTarget(const AppSettings &settings)
{
    // Targets that are automatic detection are skipped, so with no enabled pairs, or only
    // automatic targets, the result is English (US).
    for (const LanguagePair &pair : settings.enabledPairs()) {
        if (!isAutoDetectLanguage(pair.target))
            return pair.target;
    }
    return QLatin1String(kEnglishUS);
}

QString ManualTranslationModel::filledPrompt(const QString &promptTemplate, const QString &source,
                                             const QString &target)
{
    QString prompt = promptTemplate;
    // Each occurrence is replaced: "from {{source}} to {{target}}" with German and French gives
    // "from German to French"; an automatic source gets the automatic wording instead of its
    // picker label.
    prompt.replace(QLatin1String("{{source}}"), isAutoDetectLanguage(source) ? automaticSourceWording() : source);
    prompt.replace(QLatin1String("{{target}}"), target);
    return prompt;
}

void ManualTranslationModel::setSourceLanguage(const QString &language)
{
    // An equal value returns early, so no changed signal and no needless re-render follow.
    if (m_sourceLanguage == language)
        return;
    m_sourceLanguage = language;
    Q_EMIT changed();
}

void ManualTranslationModel::setTargetLanguage(const QString &language)
{
    if (m_targetLanguage == language)
        return;
    m_targetLanguage = language;
    Q_EMIT changed();
}

void ManualTranslationModel::setSourceText(const QString &text)
{
    if (m_sourceText == text)
        return;
    m_sourceText = text;
    Q_EMIT changed();
}

bool ManualTranslationModel::canTranslate() const
{
    // Whitespace-only text does not count, and a running translation or a key wait (both set
    // m_isTranslating) disables Translate.
    return !m_sourceText.trimmed().isEmpty() && !m_targetLanguage.isEmpty() && !m_isTranslating;
}

bool ManualTranslationModel::canCopy() const
{
    return !m_translatedText.isEmpty() && !m_isTranslating;
}

void ManualTranslationModel::startManualTranslation()
{
    // Callers such as the shortcuts check canTranslate, but this guard also covers a direct call
    // during a run or a key wait.
    if (m_isTranslating)
        return;
    // The key is read again first when the keychain could not be read before (the user may
    // have unlocked it since), or waited for while it is being read.
    if (m_settings.apiKeyState() != APIKeyState::known && !m_keyAwaited) {
        // Not awaited here: the coroutine marks the model busy itself and calls back into this
        // method once the key is settled.
        awaitAPIKeyThenStart(QPointer<ManualTranslationModel>(this));
        return;
    }
    // The previous result, error and Copied state are cleared so the view shows only this run's
    // outcome.
    m_copied = false;
    m_hasError = false;
    m_errorText.clear();
    m_isTranslating = true;
    m_translatedText.clear();
    Q_EMIT changed();

    // Copies, so edits made while the request runs change neither what was sent nor what was
    // traced.
    const QString text = m_sourceText;
    const QString source = m_sourceLanguage;
    const QString target = m_targetLanguage;
    const ProviderCredentials credentials = m_settings.currentCredentials();
    // The velarix provider always takes its default model; other providers take the configured
    // model unless it is empty.
    const QString model = credentials.provider != AIProvider::velarix && !credentials.model.isEmpty()
                              ? credentials.model
                              : defaultModel(credentials.provider);

    auto run = std::make_shared<Run>();
    run->trace = m_trace;
    run->hotKeyRunning = m_hotKeyRunning;
    // A run dropped by cancel may still be awaiting; once m_run points elsewhere, its finish call
    // no longer matches and is ignored.
    m_run = run;
    // While a hot-key translation runs, no trace is started and traceRun stays empty, so every
    // mark of this run is skipped.
    if (!(m_hotKeyRunning && m_hotKeyRunning())) {
        m_trace->start({{QStringLiteral("provider"), rawValue(credentials.provider)},
                        {QStringLiteral("model"), model},
                        {QStringLiteral("source"), source},
                        {QStringLiteral("target"), target},
                        {QStringLiteral("chars"), QString::number(graphemeCount(text))},
                        {QStringLiteral("mode"), QStringLiteral("manual")}});
        // The number read right after start identifies this run's trace for all later marks.
        run->traceRun = m_trace->runNumber();
    }
    run->mark(QStringLiteral("API begin"));

    TranslationRequest request;
    try {
        request = makeRequest(text, source, target, filledPrompt(m_settings.promptTemplate(), source, target),
                              m_settings);
        // The service's own marks follow the window's: none while a hot-key translation holds
        // the trace.
        request.traceRun = run->traceRun ? TraceRun(*m_trace, *run->traceRun) : TraceRun();
    } catch (...) {
        // A failure while building the request is shown as the error, and the run is finished at
        // once without calling the translator.
        const QString description = errorDescription(std::current_exception());
        m_hasError = true;
        m_errorText = description;
        run->mark(QStringLiteral("error"), description);
        finish(run);
        return;
    }
    // The run, translator and request are passed by value, so the coroutine keeps working on what
    // this start chose even if the members change.
    runManualTranslation(QPointer<ManualTranslationModel>(this), run, m_translator, std::move(request));
}

QCoro::Task<void> ManualTranslationModel::awaitAPIKeyThenStart(QPointer<ManualTranslationModel> self)
{
    // Busy during the wait, so Translate is disabled and a second start returns early.
    m_isTranslating = true;
    Q_EMIT changed();
    AppSettings &settings = m_settings;
    co_await settings.ensureAPIKey();
    // The model was destroyed while the key was awaited; nothing of it may be touched.
    if (!self)
        co_return;
    // Cleared so the re-entered start passes its busy guard; m_keyAwaited makes it skip the key
    // check this once, even if the key is still not known, and is reset for later starts.
    m_isTranslating = false;
    m_keyAwaited = true;
    startManualTranslation();
    m_keyAwaited = false;
}

QCoro::Task<void> ManualTranslationModel::runManualTranslation(QPointer<ManualTranslationModel> self,
                                                               std::shared_ptr<Run> run, Translator translator,
                                                               TranslationRequest request)
{
    QString translated;
    std::exception_ptr failure;
    try {
        // Failures from creating the task and from awaiting it are both caught and kept as
        // failure.
        QCoro::Task<QString> task = translator(std::move(request));
        translated = co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
    // The window was closed meanwhile: the result is dropped and nothing of it is touched.
    if (run->cancelled || !self) {
        // The Run outlives the model through this coroutine's shared_ptr, so marking still works
        // after the model is gone.
        run->mark(QStringLiteral("cancelled"));
        co_return;
    }
    if (failure) {
        const QString description = errorDescription(failure);
        self->m_hasError = true;
        self->m_errorText = description;
        run->mark(QStringLiteral("error"), description);
    } else {
        self->m_translatedText = translated;
        run->mark(QStringLiteral("API end"), QString::number(graphemeCount(translated)) + QStringLiteral(" chars"));
    }
    // finish ignores this run if a newer start or a cancel has replaced it.
    self->finish(run);
}

void ManualTranslationModel::finish(const std::shared_ptr<Run> &run)
{
    // A stale run must not clear the busy state of the current one.
    if (m_run != run)
        return;
    m_run.reset();
    m_isTranslating = false;
    Q_EMIT changed();
}

void ManualTranslationModel::copyManualTranslation()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(m_translatedText);
    // Stays set until the next start, so the status keeps showing Copied.
    m_copied = true;
    Q_EMIT changed();
}

void ManualTranslationModel::togglePin()
{
    m_isPinned = !m_isPinned;
    Q_EMIT changed();
    // The view re-emits this as pinChanged for whoever keeps the window on top.
    Q_EMIT pinnedChanged(m_isPinned);
}

void ManualTranslationModel::cancel()
{
    // Flags the run so its coroutine drops the result, and forgets it so that run's later finish
    // call is ignored.
    if (m_run) {
        m_run->cancelled = true;
        m_run.reset();
    }
    // Emits only when something changed; a cancel while idle is silent.
    if (m_isTranslating) {
        m_isTranslating = false;
        Q_EMIT changed();
    }
}

} // namespace velarix
