#pragma once

#include "Services/Translation/TranslationRequest.h"

#include <QString>
#include <QCoroTask>
#include <functional>

namespace velarix {

class GlossaryStore;
class TranslationTrace;

// Sends one request to an offline engine and gives its translation.
using OfflineEngineCall = std::function<QCoro::Task<QString>(TranslationRequest)>;

// The offline path with the glossary: the text is split at every line feed and looked up
// in the glossary once. Lines with a direct replacement are translated on the spot, blank
// lines pass through, and every run of other lines goes to the engine as one request that
// carries the glossary's candidates for the terms of that run. When the glossary knows
// none of the lines, the whole request goes to the engine unchanged. An engine failure
// fails the whole translation with that error.
QCoro::Task<QString> translateWithGlossary(TranslationRequest request, OfflineEngineCall engine,
                                           GlossaryStore &store, TraceRun trace);
// The same with the shared glossary store, marked in the request's trace run.
QCoro::Task<QString> translateWithGlossary(TranslationRequest request, OfflineEngineCall engine);

} // namespace velarix
