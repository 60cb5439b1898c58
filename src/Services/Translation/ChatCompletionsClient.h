#pragma once

#include "Services/Translation/TranslationTrace.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <exception>
#include <optional>

namespace velarix {

// The OpenAI chat-completions client shared by OpenAI, DeepSeek, Mistral and xAI.

// The model's last "/"-separated piece, lower-cased ("OpenAI/GPT-4o" → "gpt-4o").
QString normalizedModelId(const QString &model);

// The optional parameters a model gets: "temperature" 0.2 (not for gpt-5*, o1*, o3*, o4*),
// "reasoning_effort" "minimal" (gpt-5 and gpt-5-*), "thinking" {"type": "disabled"}
// (deepseek* without "reasoner"). A JSON object, so its names always come in the same
// (sorted) order.
QJsonObject extraChatParameters(const QString &model);

// For an HTTP 400 whose (cut) body names one of `parameters`: the first such name in the
// parameters' fixed order. Otherwise none.
std::optional<QString> rejectedOptionalParameter(const std::exception &error, const QJsonObject &parameters);

// One attempt: POST to `address` with the two messages and `extraParameters`; gives the
// reply's first choice, trimmed (an empty one is a bad response). `engine` is the name a
// failure text gives the provider.
QCoro::Task<QString> sendOpenAICompatibleChat(QString text, QString systemPrompt, QString apiKey, QString model,
                                              QUrl address, QJsonObject extraParameters, QString engine = {});

// Sends with the model's optional parameters and, while a 400 reply names one of them,
// drops it and tries again; each attempt is marked in `trace` (by default the shared trace's
// run current at the call).
QCoro::Task<QString> sendChatWithParameterFallback(QString text, QString systemPrompt, QString apiKey, QString model,
                                                   QString address, QString engine = {},
                                                   TraceRun trace = TraceRun(TranslationTrace::shared()));

} // namespace velarix
