#pragma once

#include "Services/Translation/TranslationRequest.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace velarix {

class AppSettings;
class TranslationTrace;

// What the Translation Window does, apart from drawing it: the chosen languages and texts,
// the enabled states of its buttons, and one translation at a time through the translation
// service with the global prompt (never a pair's own), recorded in the trace as a manual one.
//
// A translation that finishes after the window was closed (the model cancelled or gone) is
// dropped without touching anything. The trace is shared with the hot-key translations: a
// manual translation leaves it alone while a hot-key translation runs, and stops writing to
// it as soon as another translation has started a new trace.
class ManualTranslationModel final : public QObject {
    Q_OBJECT
public:
    using Translator = std::function<QCoro::Task<QString>(TranslationRequest)>;

    ManualTranslationModel(AppSettings &settings, const QString &defaultTarget, QObject *parent = nullptr);
    ~ManualTranslationModel() override;

    // The first enabled pair's target that is not automatic detection, else "English (US)".
    static QString defaultTarget(const AppSettings &settings);
    // The global template with "{{source}}" (the automatic wording for an automatic source)
    // and then "{{target}}" filled in.
    static QString filledPrompt(const QString &promptTemplate, const QString &source, const QString &target);

    // Where translations go (translateRequest by default), the trace (the shared one), and
    // whether a hot-key translation is running (none by default).
    void setTranslator(Translator translator) { m_translator = std::move(translator); }
    void setTrace(TranslationTrace &trace) { m_trace = &trace; }
    void setHotKeyTranslationRunning(std::function<bool()> running) { m_hotKeyRunning = std::move(running); }

    QString sourceLanguage() const { return m_sourceLanguage; }
    QString targetLanguage() const { return m_targetLanguage; }
    QString sourceText() const { return m_sourceText; }
    QString translatedText() const { return m_translatedText; }
    QString errorText() const { return m_errorText; }
    bool hasError() const { return m_hasError; }
    bool isTranslating() const { return m_isTranslating; }
    bool isPinned() const { return m_isPinned; }
    bool copied() const { return m_copied; }

    void setSourceLanguage(const QString &language);
    void setTargetLanguage(const QString &language);
    void setSourceText(const QString &text);

    bool canTranslate() const;
    bool canCopy() const;

    // Translate (Ctrl+Return): does nothing while a translation runs.
    void startManualTranslation();
    // Copy (Ctrl+C): the whole translation onto the clipboard.
    void copyManualTranslation();
    void togglePin();
    // The window closes: a running translation is dropped when it arrives.
    void cancel();

Q_SIGNALS:
    void changed();
    void pinnedChanged(bool pinned);
    // The interface language changed: every text of the window is looked up again.
    void textsChanged();

private:
    struct Run;
    QCoro::Task<void> awaitAPIKeyThenStart(QPointer<ManualTranslationModel> self);
    static QCoro::Task<void> runManualTranslation(QPointer<ManualTranslationModel> self, std::shared_ptr<Run> run,
                                                  Translator translator, TranslationRequest request);
    void finish(const std::shared_ptr<Run> &run);

    AppSettings &m_settings;
    // Set while a start that waited for the key goes on.
    bool m_keyAwaited = false;
    Translator m_translator;
    TranslationTrace *m_trace = nullptr;
    std::function<bool()> m_hotKeyRunning;

    QString m_sourceLanguage;
    QString m_targetLanguage;
    QString m_sourceText;
    QString m_translatedText;
    QString m_errorText;
    bool m_hasError = false;
    bool m_isTranslating = false;
    bool m_isPinned = false;
    bool m_copied = false;
    std::shared_ptr<Run> m_run;
};

} // namespace velarix
