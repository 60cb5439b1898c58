#pragma once

class QAbstractButton;
class QKeySequence;
class QShortcut;

namespace velarix {

// Keys that press a button, held apart from the button's label. A button's own shortcut
// (QAbstractButton::setShortcut) is replaced by its label's mnemonic at every setText, so a
// label that changes (Copy, then Copied) or follows the interface language would silently
// take the keys away. This shortcut belongs to the button as a child object, not to its
// label: it works while the button's window is active and the button is visible and enabled,
// as the button's own would, whatever the label says.
class ButtonShortcut final {
public:
    ButtonShortcut() = delete;

    static QShortcut *bind(QAbstractButton *button, const QKeySequence &keys);
};

} // namespace velarix
