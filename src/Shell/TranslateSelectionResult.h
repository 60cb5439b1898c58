#pragma once

#include <QString>

namespace velarix {

struct TranslateSelectionResult final {
    QString original;     // the captured selection after trimming
    QString translated;   // the translation as the service returned it
    bool replaced = false;    // the translation was pasted over the selection
    bool showWindow = false;  // the caller is to show the result window
    QString diagnostics;  // the timing report of the run
    // The keyboard focus left the window of the selection before the paste: the result
    // window shows without taking the keyboard from wherever the user went.
    bool focusMoved = false;
    // The translation was to replace the selection, but the paste did not happen: the target
    // never read it in time, or the paste keystroke could not be sent. The result window shows
    // it instead, without taking the keyboard (the user may be typing in that program).
    bool notPasted = false;
    // The paste was read where nothing says the element takes text, but whether it replaced the
    // selection could not be told (the user acted or copied meanwhile, the program did not
    // answer, the focus moved): the result window shows the translation without the keyboard.
    bool unconfirmed = false;

    bool operator==(const TranslateSelectionResult &) const = default;
};

} // namespace velarix
