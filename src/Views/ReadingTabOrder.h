#pragma once

#include <QList>

class QWidget;

namespace velarix {

// Tab and Shift+Tab in the order a window is read. The order is taken from the window's
// layouts at the moment of the press: a row laid out (or moved) after the window was built
// takes its place on screen, not the place of its creation, and both keys walk one cycle,
// each the reverse of the other. A top-level window sends its focusNextPrevChild here.
class ReadingTabOrder final {
public:
    ReadingTabOrder() = delete;

    // The controls of `window` that take the keyboard from Tab now, in reading order: top to
    // bottom and left to right as the layouts place them, a container before what it holds.
    static QList<QWidget *> controls(QWidget *window);
    // Moves the focus to the control after (or before) the focused one, scrolled into view;
    // false when the window has no such control.
    static bool moveFocus(QWidget *window, bool next);
};

} // namespace velarix
