#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace velarix {

// What the accessibility layer tells about the element that has the keyboard focus.
struct FocusedElement final {
    // False when no accessibility layer answered (no bus, no registry): nothing is known.
    bool known = false;
    // False when the layer answered but no element has the focus.
    bool present = false;
    // The "editable" state; none when the element does not report its states.
    std::optional<bool> editable;
    // The element offers the editable-text interface (text can be set into it).
    bool editableText = false;
    // The accessibility role name as the layer reports it ("text", "label", "push button").
    QString role;

    bool operator==(const FocusedElement &) const = default;
};

class FocusProbe : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Answers within a bounded time; blocks the caller for at most that time.
    virtual FocusedElement focusedElement() = 0;
};

} // namespace velarix
