#pragma once

#include "Services/Offline/OfflineEngineVariant.h"
#include "Services/Offline/OfflinePromptBuilder.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <chrono>

namespace velarix {

class LocalServerEndpointProvider;
class OfflineCancellation;

// The local server's slots: a context of 12288 tokens shared by 4 parallel slots.
inline constexpr int kLocalServerContextTokens = 12288;
inline constexpr int kLocalServerParallelSlots = 4;
inline constexpr int kLocalServerSlotTokens = kLocalServerContextTokens / kLocalServerParallelSlots;

namespace LocalChatLimits {
// The reply budget: 2 tokens per input character plus 512, kept inside 768 ... 4096 ...
inline constexpr int tokensPerCharacter = 2;
inline constexpr int baseReplyTokens = 512;
inline constexpr int minimumReplyTokens = 768;
inline constexpr int maximumReplyTokens = 4096;
// ... and inside what the slot leaves after the prompt, never below this.
inline constexpr int slotCapFloorTokens = 64;
// Prompt estimate: one token per this many UTF-8 bytes, plus the chat template's own tokens.
inline constexpr int bytesPerPromptToken = 3;
inline constexpr int chatTemplateTokens = 48;
inline constexpr int messageTemplateTokens = 8;
inline constexpr std::chrono::milliseconds requestTimeout{180'000};
// The most of a reply that is read: what max_tokens tokens can take in the JSON body (a
// token is a few bytes of text; escaped, reasoning text beside the answer) plus the rest of
// the body. A longer reply is no translation and is not read to its end.
inline constexpr qint64 replyBytesPerToken = 256;
inline constexpr qint64 replyBaseBytes = 64 * 1024;
} // namespace LocalChatLimits

// The most bytes of a reply read for a request with this max_tokens.
inline qint64 localChatReplyByteLimit(int maxTokens)
{
    return LocalChatLimits::replyBaseBytes + LocalChatLimits::replyBytesPerToken * qint64(maxTokens);
}

struct LocalChatSampling final {
    double temperature;
    double topP;
    double presencePenalty;
    double frequencyPenalty;

    // Greedy first attempt; the second one samples with penalties against loops.
    static LocalChatSampling firstAttempt() { return {0, 1, 0, 0}; }
    static LocalChatSampling secondAttempt() { return {0.3, 0.8, 0.6, 0.4}; }
};

struct LocalChatMessage final {
    QString role; // "system" or "user"
    QString content;

    bool operator==(const LocalChatMessage &) const = default;
};

// The messages of one request for the engine: an optional system message, then the user
// message. `requestLines` are the non-blank lines to translate.
QList<LocalChatMessage> localChatMessages(OfflineEngineVariant variant, const QStringList &requestLines,
                                          const QString &sourceLanguage, const QString &targetLanguage,
                                          const QString &systemPrompt, const GlossaryHintMap &hints);

// Rough token count of the prompt as the server's chat template will see it.
int estimatePromptTokens(const QList<LocalChatMessage> &messages);

// "max_tokens": 2 × characters of the input text + 512 within 768 ... 4096, capped at what
// the slot leaves after the prompt (a larger value makes the server cut the reply short).
int localChatMaxTokens(const QString &inputText, int promptTokens, int slotTokens = kLocalServerSlotTokens);

// The compact JSON body of one chat-completions request.
QByteArray localChatRequestBody(const QString &model, const QList<LocalChatMessage> &messages,
                                const LocalChatSampling &sampling, int maxTokens);

struct LocalChatOptions final {
    std::chrono::milliseconds timeout = LocalChatLimits::requestTimeout;
    int slotTokens = kLocalServerSlotTokens;
};

// Sends chat-completions requests to the running local server of one engine.
class LocalChatClient final {
public:
    explicit LocalChatClient(LocalServerEndpointProvider &provider, LocalChatOptions options = {});

    // One request for the non-blank lines; gives the raw reply text (untrimmed). Throws
    // TranslationError (offlineEngineBusy without a running server, http for a status outside
    // 200...299, badResponse for a reply without text, one cut short by the token limit or one
    // longer than localChatReplyByteLimit, which is not read further),
    // NetworkError for transport failures, JsonParseError for a body that is not JSON, and
    // OfflineOperationCancelled once `cancellation` fires.
    QCoro::Task<QString> sendLocalChatCompletion(QStringList requestLines, QString sourceLanguage,
                                                 QString targetLanguage, QString systemPrompt,
                                                 GlossaryHintMap hints, bool secondAttempt,
                                                 QPointer<OfflineCancellation> cancellation = {});

private:
    LocalServerEndpointProvider &m_provider;
    LocalChatOptions m_options;
};

} // namespace velarix
