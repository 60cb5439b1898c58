#pragma once

#include "Services/Offline/LocalChatCompletion.h"
#include "Services/Offline/OfflineEngineVariant.h"
#include "Services/Offline/OfflineJsonDocument.h"
#include "Services/Offline/OfflinePromptBuilder.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

namespace velarix {

class LocalServerEndpointProvider;
class OfflineCancellation;
class SmartOfflineEngineManager;

// Largest number of non-blank lines in one request, by engine.
int offlineBatchLimit(OfflineEngineVariant variant);

struct OfflineTranslatorOptions final {
    // Requests in flight at once; the server runs this many parallel slots.
    int maxRequestsInFlight = kLocalServerParallelSlots;
    // How often a failing piece is halved at most along any path.
    int maxSplitDepth = 4;
    LocalChatOptions chat;
};

// Translates a text through an offline engine's local server: JSON documents string by string,
// any other text in batches of lines sent in parallel. Lives on the main thread.
class OfflineTranslator final {
public:
    explicit OfflineTranslator(LocalServerEndpointProvider &provider, OfflineTranslatorOptions options = {});

    // The whole text translated. Throws TranslationError::offlineEngineMissing when the engine
    // is not installed, the server's start errors, and the first failure of any batch or
    // string (the others are cancelled first); never returns a partial translation.
    QCoro::Task<QString> translate(QString text, QString sourceLanguage, QString targetLanguage,
                                   QString systemPrompt, GlossaryHintMap hints);

    // The translated JSON document, or none when the text is not one.
    QCoro::Task<std::optional<QString>> translateStructured(QString text, QString sourceLanguage,
                                                            QString targetLanguage, QString systemPrompt,
                                                            GlossaryHintMap hints);

    // Exactly as many lines as given: blank lines as they came, the others translated. A
    // reply that does not fit gets a second attempt with other sampling, then the lines are
    // halved (down to maxSplitDepth); the last error on record, or badResponse, is thrown. A
    // piece the server refuses as longer than its slot is not sent again but halved; one that
    // cannot be halved throws OfflineEngineError::paragraphTooLong.
    QCoro::Task<QStringList> translateLines(QStringList lines, QString sourceLanguage, QString targetLanguage,
                                            QString systemPrompt, GlossaryHintMap hints, int depth,
                                            QPointer<OfflineCancellation> cancellation = {});

    // The leaf's position and its translation (the untranslated string when the reply is empty).
    QCoro::Task<JsonLeaf> translateJSONLeaf(JsonLeaf leaf, QString sourceLanguage, QString targetLanguage,
                                            QString systemPrompt, GlossaryHintMap hints,
                                            QPointer<OfflineCancellation> cancellation = {});

private:
    QCoro::Task<QString> translatePlainText(QString text, QString sourceLanguage, QString targetLanguage,
                                            QString systemPrompt, GlossaryHintMap hints);

    LocalServerEndpointProvider &m_provider;
    OfflineTranslatorOptions m_options;
    LocalChatClient m_chat;
};

// The offline branch of the translation dispatch: `engine` translates the text.
QCoro::Task<QString> translateWithOfflineEngine(SmartOfflineEngineManager &engine, QString text,
                                                QString sourceLanguage, QString targetLanguage,
                                                QString systemPrompt, GlossaryHintMap hints);

} // namespace velarix
