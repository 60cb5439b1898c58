#pragma once

#include <QAccessibleWidget>

namespace velarix {

// How a screen reader meets Velarix's own top-level windows (the floating panels, the tray
// panel, the settings window), which Qt would otherwise offer as a "filler" (a piece of some
// other window): a window (AT-SPI's frame), named by its title or its accessible name.
class TopLevelAccessible final : public QAccessibleWidget {
public:
    explicit TopLevelAccessible(QWidget *window);

    // Gives every top-level window of a Velarix widget class (not a dialog or a message box,
    // which Qt names itself) this interface from then on; the first call installs it, later
    // calls do nothing. Called by each such window before it can be reached.
    static void install();
};

} // namespace velarix
