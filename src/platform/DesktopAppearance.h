#pragma once

#include <QObject>

namespace velarix {

// What the desktop asks of our windows' look: whether a compositor draws translucent
// windows, and whether the user asked for reduced transparency or reduced motion. The two
// requests come from the freedesktop settings portal where it answers (high contrast, the
// reduced-motion setting, GNOME's "enable-animations"); until it has answered, and where
// there is none, both are off. Main thread only.
class DesktopAppearance final : public QObject {
    Q_OBJECT
public:
    static DesktopAppearance &shared();

    // True when a compositing manager runs on the X display (translucent windows show
    // what lies behind them); false elsewhere.
    bool compositingActive() const;
    bool reduceTransparency() const { return m_reduceTransparency; }
    bool reduceMotion() const { return m_reduceMotion; }

    // Tests and the portal's answers.
    void setReduceTransparency(bool on);
    void setReduceMotion(bool on);

Q_SIGNALS:
    void changed();

private:
    DesktopAppearance();
    void readPortal();

    bool m_reduceTransparency = false;
    bool m_reduceMotion = false;
};

} // namespace velarix
