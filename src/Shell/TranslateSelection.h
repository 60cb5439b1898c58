#pragma once

#include "Models/LanguagePair.h"
#include "Shell/TranslateOutputMode.h"
#include "Shell/TranslateSelectionResult.h"
#include "platform/FocusProbe.h"

#include <QCoroTask>
#include <QStringList>
#include <chrono>
#include <functional>

namespace velarix {

class AccessibilityPermission;
class AppSettings;
class Clipboard;
class KeySynth;
class ShellTimers;
class TranslationTrace;

// The waits of a selection translation.
struct SelectionTimings final {
    // From posting the copy keystroke to reading the clipboard.
    std::chrono::milliseconds copyWait{180};
    // When nobody has taken the clipboard by the end of `copyWait` (a busy program answers
    // the copy late), how much longer its new owner is waited for.
    std::chrono::milliseconds lateCopyWait{1000};
    // From offering the translation to posting the paste keystroke.
    std::chrono::milliseconds prePasteWait{80};
    // The least time between posting the paste keystroke and putting the clipboard back.
    std::chrono::milliseconds postPasteWait{120};
    // How long the offered translation waits to be taken, counted from the offer; the
    // clipboard is put back then at the latest.
    std::chrono::milliseconds pasteTakeTimeout{1500};
};

// What a selection translation works with.
struct SelectionServices final {
    using Translator = std::function<QCoro::Task<QString>(QString text, LanguagePair pair)>;

    Clipboard &clipboard;
    KeySynth &keys;
    FocusProbe &focus;
    AccessibilityPermission &permission;
    ShellTimers &timers;
    AppSettings &settings;
    TranslationTrace &trace;
    Translator translate;  // empty: translateText with `settings`
    SelectionTimings timings = {};
};

// Decides the outcome of a run (the paste and the result window) from the mode and whether
// pasting is possible (auto-replace is on and the focused element can take text).
struct SelectionDecision final {
    bool replaced = false;
    bool showWindow = false;
    bool operator==(const SelectionDecision &) const = default;
};
SelectionDecision decideSelectionOutcome(TranslateOutputMode mode, bool canPaste);

// The accessibility roles of elements that show text but cannot take it.
const QStringList &staticTextRoles();
// True only on positive evidence that the focused element cannot take pasted text.
bool focusedElementIsStatic(const FocusedElement &element);

// Copies the selection of the application in front (restoring the user's clipboard once it
// is read and the translation request is out), translates it and, when decided, pastes the
// translation over the selection (putting back what the clipboard held just before). When
// another window holds the keyboard focus by then than at the copy, nothing is pasted and the
// result asks for the result window instead. Throws TranslationError
// (accessibilityDenied, emptyText) or whatever the translation throws.
QCoro::Task<TranslateSelectionResult> translateSelection(LanguagePair pair, TranslateOutputMode mode, bool autoReplace,
                                                         SelectionServices services);

} // namespace velarix
