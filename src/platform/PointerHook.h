#pragma once

#include <QObject>
#include <QPoint>

namespace velarix {

// Alt + right-click anywhere on the screen. While active, the press and the release of such
// a click are swallowed (the window under the pointer sees neither) and the click is
// reported with its position in Qt's logical coordinates. A right-click without Alt reaches
// the application under the pointer.
class PointerHook : public QObject {
    Q_OBJECT
public:
    enum class Result {
        Ok,
        TakenByOther,  // another client (often the window manager) owns Alt + right button
        Unavailable,   // no display / no backend
    };
    Q_ENUM(Result)

    using QObject::QObject;

    // Starting an active hook again succeeds and keeps it.
    virtual Result start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

Q_SIGNALS:
    // Emitted on the release of the click; `position` is where the button went down.
    void altRightClicked(QPoint position);
};

} // namespace velarix
