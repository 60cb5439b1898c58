#pragma once

#include <QString>

namespace velarix {

// What a selection translation does with its result.
enum class TranslateOutputMode {
    automatic,       // "auto": paste over the selection when possible, else show the result window
    autoAndWindow,   // paste when possible and show the result window in every case
    windowOnly,      // never paste; show the result window
};

// The case name used in the trace: "auto", "autoAndWindow", "windowOnly".
QString outputModeName(TranslateOutputMode mode);

} // namespace velarix
