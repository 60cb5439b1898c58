#pragma once

#include <QObject>

namespace velarix {

// Whether Velarix may watch and send input in this session.
enum class InputAccessState {
    Granted,  // input can be sent and grabbed
    Denied,   // no X display, or the display offers no synthetic input
    Stale,    // synthetic input is offered, but the grab probe fails
};

// The input-access check. `isTrusted` and `probe` are the two halves of the state; the
// state is Granted when both hold, Denied when not trusted, Stale when only trusted.
class InputAccess : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isTrusted() = 0;
    virtual bool probe() = 0;

    // Computes the state now; emits stateChanged when it differs from the previous computation
    // (the first computation emits nothing).
    InputAccessState state();
    // Shows our explanatory dialog when access is denied (in place of a system prompt);
    // does nothing otherwise. Never blocks.
    virtual void requestPrompt() = 0;

Q_SIGNALS:
    void stateChanged(velarix::InputAccessState state);

private:
    bool m_hasLast = false;
    InputAccessState m_last = InputAccessState::Denied;
};

// "granted", "denied", "stale" (for logs).
const char *inputAccessStateName(InputAccessState state);

} // namespace velarix
