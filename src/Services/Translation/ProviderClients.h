#pragma once

#include <QCoroTask>
#include <QString>

namespace velarix {

// The own-key clients that do not speak the chat-completions format. Each sends one POST,
// checks the reply with validateHTTP and gives the translation trimmed; an empty translation
// is a bad response.

// Google Gemini "generateContent"; the key travels in the "x-goog-api-key" header.
QCoro::Task<QString> sendGeminiGenerateContent(QString text, QString systemPrompt, QString apiKey, QString model);

// Anthropic Messages; the text blocks of the reply joined.
QCoro::Task<QString> sendAnthropicMessages(QString text, QString systemPrompt, QString apiKey, QString model);

// DeepL "/v2/translate" (free host for keys ending in ":fx"); no prompt, no model.
QCoro::Task<QString> sendDeepLTranslate(QString text, QString sourceLanguage, QString targetLanguage, QString apiKey);

// DeepL's language fields: the target keeps its regional variant ("EN" becomes "EN-US");
// the source is sent as a base code ("EN-GB" → "EN"), and not at all for an automatic or
// unknown source (empty result).
QString deepLTargetLanguageField(const QString &targetLanguage);
QString deepLSourceLanguageField(const QString &sourceLanguage);

// The Gemini address of a model's "generateContent" (model percent-encoded as a path).
QString geminiGenerateContentAddress(const QString &model);

} // namespace velarix
