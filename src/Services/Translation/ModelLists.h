#pragma once

#include "Models/AIProvider.h"
#include "Services/Translation/RemoteModel.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>

namespace velarix {

using ModelIdFilter = std::function<bool(const QString &id)>;

// The models a provider offers to `apiKey`, usable for chat translation. The online service
// answers with its configured model, DeepL and the offline engines with an empty list, both
// without a request. The others trim the key (blank: missingAPIKey; holding a control
// character: invalidAPIKey; neither with a request) and ask their model-list endpoint.
QCoro::Task<QList<RemoteModel>> fetchModels(AIProvider provider, QString apiKey);

// GET <address> with a bearer key: the ids of "data", filtered and sorted.
QCoro::Task<QList<RemoteModel>> fetchOpenAICompatibleModels(QString listAddress, QString apiKey,
                                                            ModelIdFilter filter = {}, QString engine = {});
// Anthropic's first page (up to 100), in the reply's order.
QCoro::Task<QList<RemoteModel>> fetchAnthropicModels(QString apiKey);
// Gemini's models that support "generateContent" and are Gemini or Gemma models, sorted.
QCoro::Task<QList<RemoteModel>> fetchGeminiModels(QString apiKey);

bool isListedOpenAIModel(const QString &id);
bool isListedMistralModel(const QString &id);
bool isListedGrokModel(const QString &id);

} // namespace velarix
