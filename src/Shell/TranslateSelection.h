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
class ProgramPing;
class ShellTimers;
class TerminalSelection;
class TranslationTrace;
class UserInput;

// The steps of the paste road after the translation has come.
enum class PasteStep {
    answered,       // the translation is in; nothing is offered yet
    clipboardRead,  // the clipboard was read before the paste offer
    offered,        // the translation is on the clipboard; the pre-paste wait begins
    pasted,         // the paste keystroke went out, and its program was pinged
    checkReady,     // the paste was read and handled; the check's copy is about to go out
    checkCopyPosted,  // the check's copy keystroke went out
    checked,          // the check has its verdict; the user's clipboard is about to go back
};

// The waits of a selection translation.
struct SelectionTimings final {
    // When the keyboard focus left the window of the press while the API key was read (the
    // keychain's unlock prompt had it), how long the copy waits for it to come back.
    std::chrono::milliseconds focusReturnWait{2000};
    // From posting the copy keystroke to reading the clipboard.
    std::chrono::milliseconds copyWait{180};
    // When nobody has taken the clipboard by the end of `copyWait` (a busy program answers
    // the copy late), how much longer its new owner is waited for.
    std::chrono::milliseconds lateCopyWait{1000};
    // From offering the translation to posting the paste keystroke.
    std::chrono::milliseconds prePasteWait{80};
    // The least time between posting the paste keystroke and putting the clipboard back.
    std::chrono::milliseconds postPasteWait{120};
    // How long the offered translation waits to be taken, counted from the paste keystroke,
    // where the target's program cannot be asked whether it has handled the keystroke (it takes
    // no pings): a busy program (or one on a loaded machine) reads the clipboard seconds after
    // the keystroke, and must get the translation, not the user's clipboard. Where it never
    // reads, the clipboard is put back then, and the translation shows in the result window
    // instead.
    std::chrono::milliseconds pasteTakeTimeout{4000};
    // Where the program takes pings: while it has not answered (busy, stopped, or on a starved
    // machine) its read is waited for this long from the keystroke, so that the translation,
    // never the user's old clipboard, is what it pastes when it goes on.
    std::chrono::milliseconds pasteUnansweredBound{30000};
    // Once it has answered (it has handled the keystroke), its first read is waited for this
    // much longer: a program may hand the key to another process, which reads a while later.
    // Without a read by then the paste did not happen.
    std::chrono::milliseconds pasteHandledReadWait{1500};
    // Once taken, the translation stays on the clipboard until the target has not asked for
    // it for this long (a program may read it more than once for one paste) ...
    std::chrono::milliseconds pasteQuietTime{250};
    // ... but no longer than this after it was first asked for.
    std::chrono::milliseconds pasteAskBound{3000};
    // Where the focused element is not known to be editable, a paste that was read is checked
    // by copying again: a program may read the clipboard for a paste and insert nothing (a web
    // browser builds a page's paste event over text nobody can edit). Before the check's copy
    // keystroke the program is waited for, this long at most, to answer that it has handled
    // the paste; a program that does not answer is not checked, and its translation shows in the
    // result window.
    std::chrono::milliseconds checkReadyBound{1000};
    // Once the program has handled the check's copy keystroke, its copy is waited for this much
    // longer (a web browser hands the keystroke to another process, which copies a while later)
    // ...
    std::chrono::milliseconds checkCopyGrace{150};
    // ... and, while it has not answered, this long from the keystroke at most.
    std::chrono::milliseconds checkCopyBound{1000};
    // Where the program takes no pings, its copy is waited for this long from the keystroke.
    std::chrono::milliseconds checkCopyWithoutPings{400};
    // A check that copied nothing keeps watch for this long after the user's clipboard is back:
    // a copy of the translated selection that comes now is the check's, late (a loaded machine,
    // a web browser's other process), and the user's clipboard goes back over it.
    std::chrono::milliseconds checkLateCopyWatch{3000};
    // Called as the paste road reaches each step, for a test that acts on the desktop right
    // there; empty: nothing.
    std::function<void(PasteStep)> pasteStepReached;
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
    TerminalSelection *terminals = nullptr;  // none: no window is taken for a terminal
    ProgramPing *pings = nullptr;  // none: whether the target handled the paste is not asked
    UserInput *input = nullptr;    // none: the user's own presses meanwhile are not known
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
// What the accessibility layer's answer tells of the focused element.
enum class ElementVerdict {
    editable,    // it reports the editable state
    staticText,  // it holds text and positively cannot take a paste
    unknown,     // nothing is known, or not enough: a paste goes there, and is checked
};
ElementVerdict judgeFocusedElement(const FocusedElement &element);
// True only on positive evidence that the focused element cannot take pasted text: only an
// element that can hold the selection just copied (it offers the text interface, or its role
// shows text) is ever static.
bool focusedElementIsStatic(const FocusedElement &element);
// True for a focused element that holds no text (a frame, a panel) and does not say it is
// editable: the program's focus may be on its way to a field, so it is asked again.
bool focusIsOnItsWay(const FocusedElement &element);

// Copies the selection of the application in front (restoring the user's clipboard once it
// is read and the translation request is out), translates it and, when decided, pastes the
// translation over the selection (putting back what the clipboard held just before, once the
// target has stopped reading it). The paste keystroke goes out only while the window of the
// copy holds the keyboard focus, checked right before the translation goes on the clipboard
// and as the keystroke goes out: when the focus is elsewhere at any point from the answer to
// the keystroke, nothing is pasted and the result asks for the result window instead. Only
// the target's reads after the keystroke count as the paste taking the translation; when the
// target has not taken it in time, or the keystroke could not be sent, the user's clipboard
// goes back and the result asks for the result window with `notPasted` set. In time means:
// `pasteHandledReadWait` after the target's program has shown, by answering two pings in a row
// after the keystroke, that it has handled the keystroke; `pasteUnansweredBound` after the
// keystroke while it has not answered; `pasteTakeTimeout` after the keystroke where it takes
// no pings. Where the focused element is not known to be editable, a paste that was read is
// checked: once the program has handled it, the selection is copied again (into the same
// window, the user's clipboard kept aside); the selected text back means nothing was replaced,
// and the result asks for the result window with `notPasted` set. Where the check cannot tell
// (the user pressed keys or buttons of their own since the selection was copied, another program
// took the clipboard, the program did not answer, the focus moved), no copy keystroke goes out
// where it has not yet, and the result asks for the result window with `unconfirmed` set; a
// copy the user made meanwhile stays on the clipboard. Where the clipboard was taken before the
// paste keystroke, the keystroke does not go out (it would paste that copy) and the result asks
// for the result window with `notPasted` set. A terminal never gets a
// paste (its translation shows in the result window), and where it has no copy keystroke its
// selection is read without one, the clipboard left alone. The copy
// keystroke goes only into the window that had the focus when the run started: when the focus
// left it while the API key was read (an unlock prompt of the keychain), the copy waits, at
// most `focusReturnWait`, for it to come back; when it does not, nothing is copied and the
// result is empty with `focusMoved` set. A copy the user made while the selection was read (their
// own presses came before it) stays: the clipboard from before does not go back over it. Where
// the keyboard's layout has no key for the copy
// keystroke (no layout with Latin letters), nothing is copied and the user's clipboard is left
// as it was. Throws TranslationError (accessibilityDenied, keychainLocked, keychainMissing,
// noKeyForCopy, emptyText) or whatever the translation throws.
QCoro::Task<TranslateSelectionResult> translateSelection(LanguagePair pair, TranslateOutputMode mode, bool autoReplace,
                                                         SelectionServices services);

} // namespace velarix
