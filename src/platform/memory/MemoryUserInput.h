#pragma once

#include "platform/UserInput.h"
#include "platform/memory/MemoryServerClock.h"

#include <QList>

namespace velarix {

// The user's presses without a display: the test presses (press()) as the user would.
class MemoryUserInput final : public UserInput {
    Q_OBJECT
public:
    using UserInput::UserInput;

    quint64 mark() override { return quint64(m_presses.size()); }
    std::optional<ServerTime> firstPressSince(quint64 mark) override
    {
        if (mark >= quint64(m_presses.size()))
            return std::nullopt;
        return m_presses.at(qsizetype(mark));
    }

    // The user presses a key or a button now.
    void press() { m_presses.append(nextMemoryServerTime()); }
    int presses() const { return int(m_presses.size()); }

private:
    QList<ServerTime> m_presses;
};

} // namespace velarix
