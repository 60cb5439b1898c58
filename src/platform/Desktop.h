#pragma once

#include <QObject>
#include <QStringList>

class QWindow;

namespace velarix {

// Whether Velarix presents itself as a regular application (windows in the task bar) or as
// a tray accessory.
enum class ActivationPolicy { Accessory, Regular };

// The desktop session as the application shell sees it.
class Desktop : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    ActivationPolicy activationPolicy() const { return m_policy; }
    // Emits activationPolicyChanged only on a change.
    void setActivationPolicy(ActivationPolicy policy);

    // Shows the window if hidden, raises it and asks for the keyboard focus.
    virtual void raiseAndActivate(QWindow *window) = 0;
    // The same ahead of other programs, for a window the user asked for just now (a press of
    // a global hot key) or must see at once: carried out even where the desktop holds back
    // activation requests that come late.
    virtual void activateAtUsersRequest(QWindow *window) { raiseAndActivate(window); }
    // Starts a new instance of our own executable; true when it started.
    virtual bool relaunch(const QStringList &arguments) = 0;
    // Whether the desktop shows tray icons now (a desktop without a tray host has none).
    virtual bool isSystemTrayAvailable() const = 0;

Q_SIGNALS:
    void activationPolicyChanged(velarix::ActivationPolicy policy);

private:
    ActivationPolicy m_policy = ActivationPolicy::Accessory;
};

} // namespace velarix
