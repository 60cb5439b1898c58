#pragma once

#include "platform/ProgramPing.h"

#include <QList>
#include <QPointer>

#include <algorithm>

namespace velarix {

// Pings without a display: a test plays the program. No window takes pings until the test says
// so; then each ping waits until the test answers it (or is answered at once while the program
// answers by itself).
class MemoryProgramPing final : public ProgramPing {
    Q_OBJECT
public:
    using ProgramPing::ProgramPing;

    std::unique_ptr<PendingOperation> ping(quint64 window) override
    {
        ++m_pings;
        if (!m_takesPings)
            return nullptr;
        auto operation = std::make_unique<PendingOperation>();
        if (m_answersAtOnce)
            operation->finishLater(true);
        else
            m_waiting.append(operation.get());
        m_lastWindow = window;
        Q_EMIT pinged();
        return operation;
    }

    // Whether the program lists the ping protocol (false by default).
    void setTakesPings(bool takes) { m_takesPings = takes; }
    // While set, every ping is answered on the next turn of the event loop.
    void setAnswersAtOnce(bool atOnce) { m_answersAtOnce = atOnce; }
    // Answers (or, with false, ends as gone) every ping waiting now; false when none waits.
    bool answer(bool ok = true)
    {
        bool any = false;
        for (const QPointer<PendingOperation> &operation : std::exchange(m_waiting, {})) {
            if (operation) {
                operation->finish(ok);
                any = true;
            }
        }
        return any;
    }
    // Pings sent so far (those of windows that take none counted too).
    int pings() const { return m_pings; }
    // Pings waiting for an answer now.
    int waiting() const
    {
        return int(std::count_if(m_waiting.cbegin(), m_waiting.cend(), [](const auto &operation) {
            return operation && !operation->isFinished();
        }));
    }
    quint64 lastWindow() const { return m_lastWindow; }

Q_SIGNALS:
    // A ping went out to a window that takes pings.
    void pinged();

private:
    bool m_takesPings = false;
    bool m_answersAtOnce = false;
    QList<QPointer<PendingOperation>> m_waiting;
    int m_pings = 0;
    quint64 m_lastWindow = 0;
};

} // namespace velarix
