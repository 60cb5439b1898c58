#pragma once

#include "platform/UserInput.h"
#include "platform/x11/X11Connection.h"

#include <QList>
#include <QSet>
#include <memory>

namespace velarix {

// The user's presses as the display server reports them to every client that asks (XInput 2's
// raw events on the root window): every device's keys and buttons, whoever holds a grab, and
// nothing taken from anyone. The key presses our own key synths fake on the same connection
// are left out by their notes (X11FakedKeys). A key whose press is reported again before its
// release (a repeat) counts once; the wheel's buttons (4 to 7) count not at all. One a
// connection: the selection of raw events on the root is the connection's.
class X11UserInput final : public UserInput, private X11Connection::Listener {
    Q_OBJECT
public:
    explicit X11UserInput(std::shared_ptr<X11Connection> connection, QObject *parent = nullptr);
    ~X11UserInput() override;

    quint64 mark() override;
    std::optional<ServerTime> firstPressSince(quint64 mark) override;

    // False without a connection or without XInput 2 on the server.
    bool isWatching() const { return m_xiOpcode >= 0; }

private:
    // One round trip to the server, then the events it read in are handled.
    void catchUp();
    void handleXEvent(const XEvent &event) override;
    void count(ServerTime time);

    // The times kept of the latest presses: enough for any look back from a mark that matters.
    static constexpr int kMaxTimes = 1024;

    std::shared_ptr<X11Connection> m_connection;
    int m_xiOpcode = -1;     // the extension's major opcode; -1: not watching
    quint64 m_presses = 0;   // the user's presses seen since we started watching
    QList<ServerTime> m_times;  // the times of the last presses (the last of m_presses)
    QSet<quint32> m_keysDown;   // (source device << 8) | keycode, pressed and not released
};

} // namespace velarix
