#pragma once

#include "Models/LanguagePair.h"
#include "Services/Translation/TranslationRequest.h"

#include <QCoroTask>
#include <QString>

namespace velarix {

class AppSettings;

// The translation road: translateText → makeRequest → translateRequest → dispatchTranslation.
// Settings are read on the main thread; the default is the shared settings object.

// The wording that stands for an automatic source in a prompt.
QString automaticSourceWording();

// The pair's prompt template (LanguagePair::effectivePrompt with the settings' template) with
// every "{{source}}" replaced by the source name (or the automatic wording) and then every
// "{{target}}" by the target name.
QString filledPrompt(const LanguagePair &pair, const QString &globalTemplate);

// Builds the request from the settings' provider, key and model. Throws emptyText for a
// blank text (before anything else is looked at), missingAPIKey for an own-key provider
// without a key and invalidAPIKey for one whose key holds a control character.
TranslationRequest makeRequest(const QString &text, const QString &sourceLanguage, const QString &targetLanguage,
                               const QString &systemPrompt);
TranslationRequest makeRequest(const QString &text, const QString &sourceLanguage, const QString &targetLanguage,
                               const QString &systemPrompt, const AppSettings &settings);

// Fills the pair's prompt, builds the request and translates it.
// Opens the connection to the host the current provider's next request goes to (nothing for
// the offline engines), so that the request finds it ready.
void preconnectTranslation(const AppSettings &settings);

QCoro::Task<QString> translateText(QString text, LanguagePair pair);
QCoro::Task<QString> translateText(QString text, LanguagePair pair, const AppSettings &settings);

// Records the request in the trace and picks the road: the online service (with its current
// configuration), the glossary path of the offline engines, or the provider's client.
QCoro::Task<QString> translateRequest(TranslationRequest request);

// Calls the client of the request's provider and gives its translation unchanged.
QCoro::Task<QString> dispatchTranslation(TranslationRequest request);

} // namespace velarix
