#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace velarix {

class Desktop;
class ShellTimers;

// Keeps the activation policy right: regular while the settings window is wanted or visible,
// or while a real window (or a panel that asks for it) is visible; accessory otherwise.
class ActivationPolicyController final : public QObject {
    Q_OBJECT
public:
    // The property by which a floating panel tells whether, while visible, it keeps the
    // application a regular one (the panels of the views declare it).
    static constexpr char promotesDockIconProperty[] = "promotesDockIcon";

    ActivationPolicyController(Desktop &desktop, ShellTimers &timers, QObject *parent = nullptr);

    // Tells the settings window apart; set by whoever builds that window.
    void setSettingsWindowTest(std::function<bool(const QWidget *)> test) { m_isSettingsWindow = std::move(test); }

    bool settingsRequested() const { return m_settingsRequested; }
    void setSettingsRequested(bool requested) { m_settingsRequested = requested; }

    void updateActivationPolicy(const QWidget *ignored = nullptr);
    // Now, and once more on the next turn of the event loop.
    void scheduleActivationPolicyUpdate();
    // Re-evaluates whenever a top-level window is shown, activated, hidden or closed.
    void installWindowObservers();

    // The first top-level widget that is the settings window, or null.
    QWidget *findSettingsWindow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool countsAsRegularWindow(const QWidget *window) const;

    Desktop &m_desktop;
    ShellTimers &m_timers;
    std::function<bool(const QWidget *)> m_isSettingsWindow;
    bool m_settingsRequested = false;
    bool m_observersInstalled = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace velarix
