#pragma once

#include "Services/Glossary/GlossaryLookup.h"

#include <QString>
#include <QStringList>
#include <QThread>
#include <QCoroTask>
#include <functional>
#include <memory>

namespace velarix {

// The glossary's lookup service. Its table cache lives on one worker thread of its own:
// every operation is queued to that thread and runs there one at a time, and callers
// await the result, so a table being read and parsed never blocks the GUI thread.
class GlossaryStore final {
public:
    // Reads the term tables of the given version folder.
    explicit GlossaryStore(QString versionFolder);
    ~GlossaryStore();
    GlossaryStore(const GlossaryStore &) = delete;
    GlossaryStore &operator=(const GlossaryStore &) = delete;

    // The one store of the process, reading below Velarix's data folder; never released.
    static GlossaryStore &shared();

    // One element per line, in order: empty for a blank line, a line no table knows, and
    // every line when the target does not resolve, no table applies, or source and target
    // share a base code. The source may be an automatic-detection name: then every
    // installed direction into the target's base language is consulted. Never fails.
    QCoro::Task<GlossaryMatches> matches(QStringList lines, QString source, QString target);

    // Forgets the parsed table of a direction, so that the next lookup reads its file again.
    QCoro::Task<void> removeCachedTable(QString directionId);

private:
    void post(std::function<void(GlossaryLookup &)> work);

    QThread m_thread;
    QObject *m_context = nullptr; // lives on m_thread
    std::unique_ptr<GlossaryLookup> m_lookup; // used on m_thread only
};

} // namespace velarix
