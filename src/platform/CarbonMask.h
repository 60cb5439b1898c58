#pragma once

#include <QtGlobal>

namespace velarix {

// The modifier bits of a stored hot key (the Carbon mask the settings keep). On X11 command
// is Super (Mod4), option is Alt (Mod1), control is Control and shift is Shift.
struct CarbonMask final {
    static constexpr quint32 command = 0x0100;
    static constexpr quint32 shift = 0x0200;
    static constexpr quint32 option = 0x0800;
    static constexpr quint32 control = 0x1000;
    static constexpr quint32 all = command | shift | option | control;
};

} // namespace velarix
