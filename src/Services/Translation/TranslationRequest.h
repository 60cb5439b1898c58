#pragma once

#include "Models/AIProvider.h"
#include "Services/Translation/TranslationTrace.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace velarix {

// One translation on its way through the translation service.
struct TranslationRequest final {
    QString text;            // trimmed by makeRequest
    AIProvider provider = AIProvider::velarix;
    QString apiKey;          // trimmed; always "" for the online service
    QString model;
    QString systemPrompt;    // the filled prompt template
    QString sourceLanguage;  // as chosen, e.g. "English (US)" or "Any Language"
    QString targetLanguage;
    // Dictionary term → allowed translations; filled only by the glossary path and read
    // only by the offline engines.
    QHash<QString, QStringList> glossaryHints;
    // The trace run the request's steps are marked in; none: the shared trace's run current
    // when the request starts. An empty run marks nothing (a request made while another
    // translation holds the trace).
    std::optional<TraceRun> traceRun;
};

} // namespace velarix
