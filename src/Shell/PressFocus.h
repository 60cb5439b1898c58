#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

namespace velarix {

// Whether the outcome of a press (its result window, its failure alert) may take the keyboard:
// only while the input focus is still in the window where the press was made. Once the user has
// gone on to another window (and may be typing there), the outcome shows without taking the
// keyboard from it.
class PressFocus final {
public:
    // The top-level window that holds the input focus now (FocusProbe::focusWindow); none when
    // no program's window has it or it is not known.
    using FocusWindow = std::function<std::optional<quint64>()>;

    // Without `focusWindow` the focus is never known: every outcome takes the keyboard.
    PressFocus() = default;
    explicit PressFocus(FocusWindow focusWindow);

    // Notes the window that holds the focus as the press is made.
    void notePress();
    // Whether an outcome shown now takes the keyboard: the focus is (still) in the window of
    // the press, or the focus is not known at all.
    bool outcomeTakesFocus() const;

private:
    FocusWindow m_focusWindow;
    std::optional<quint64> m_pressWindow;
    bool m_pressed = false;
};

} // namespace velarix
