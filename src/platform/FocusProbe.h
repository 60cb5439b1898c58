#pragma once

#include "platform/PendingOperation.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace velarix {

// What the accessibility layer tells about the element that has the keyboard focus.
struct FocusedElement final {
    // False when nothing is known: no accessibility layer answered (no bus, no registry), or
    // the program with the keyboard is not known, is not on the layer, or is Velarix itself.
    bool known = false;
    // False when the program with the keyboard answered but none of its elements has the
    // focus.
    bool present = false;
    // The "editable" state; none when the element does not report its states.
    std::optional<bool> editable;
    // The element offers the editable-text interface (text can be set into it).
    bool editableText = false;
    // The accessibility role name as the layer reports it ("text", "label", "push button").
    QString role;
    // The element offers the text interface (it holds text that can be read and selected); a
    // container (a frame, a panel) does not.
    bool text = false;

    bool operator==(const FocusedElement &) const = default;
};

// The focused element, found without ever blocking the caller.
class FocusProbe : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Connects to the accessibility layer and starts following focus changes (at launch),
    // without waiting for either.
    virtual void start() {}

    // Starts finding out which element has the focus now, in the program that has the
    // keyboard (an element of another program, or of Velarix, is never the answer). The
    // operation finishes within a bounded time; focusedElement() then holds the answer.
    virtual std::unique_ptr<PendingOperation> query() = 0;

    // The latest answer (unknown before the first one).
    virtual FocusedElement focusedElement() const = 0;

    // The top-level window of the program that holds the keyboard focus now, asked of the
    // display server at once (never of another application); none when no program's window
    // has it or it is not known. Two answers name the same window when they are equal.
    virtual std::optional<quint64> focusWindow() const = 0;
};

} // namespace velarix
