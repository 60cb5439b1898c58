/*
 * Keeps the binding sheet's draft chord and its hint, and decides whether Save may hand the draft
 * back. begin(), keyDown() and clear() change that state, and each change emits changed() once so
 * the sheet can reread draft(), hint() and canSave(). The reserved set and the keystroke chords
 * are consulted on every canSave() call. heldByOther is asked only when a chord is pressed, and
 * its answer is kept in a flag until the draft changes.
 */
#include "Views/Settings/HotKeyBinder.h"

#include "Models/Localization.h"
#include "platform/KeyStroke.h"

namespace velarix {

// An empty Checks makes both checks fall back: the built-in keystroke chord set, and no chord held
// by another program.
HotKeyBinder::HotKeyBinder(std::optional<KeyChord> initial, QSet<KeyChord> reserved, QObject *parent)
    : HotKeyBinder(initial, std::move(reserved), Checks{}, parent)
{
}

HotKeyBinder::HotKeyBinder(std::optional<KeyChord> initial, QSet<KeyChord> reserved, Checks checks, QObject *parent)
    : QObject(parent),
      m_initial(initial),
      m_reserved(std::move(reserved)),
      m_checks(std::move(checks)),
      m_draft(initial),
      m_hint(startHint())
{
}

QSet<KeyChord> HotKeyBinder::keyStrokeChords() const
{
    // Asked each time: the layout may change while the sheet is open.
    if (m_checks.keyStrokeChords)
        return m_checks.keyStrokeChords();
    QSet<KeyChord> chords;
    // The fallback set is rebuilt from key-code and modifier pairs on every call.
    for (const auto &[keyCode, modifiers] : usLayoutKeyStrokeChords())
        chords.insert(KeyChord{keyCode, modifiers});
    return chords;
}

QString HotKeyBinder::startHint()
{
    return L("Press a shortcut (include Ctrl / Alt / Super)");
}

void HotKeyBinder::begin()
{
    // Resetting m_captured means Return cannot save the bound chord until a fresh chord is
    // pressed.
    m_draft = m_initial;
    m_hint = startHint();
    m_captured = false;
    m_draftHeldByOther = false;
    Q_EMIT changed();
}

bool HotKeyBinder::keyDown(std::optional<quint32> keyCode, Qt::KeyboardModifiers modifiers)
{
    // Escape changes nothing and emits nothing; the caller cancels the sheet.
    if (keyCode == escapeKeyCode)
        return false;
    constexpr Qt::KeyboardModifiers chordModifiers =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier;
    // chordModifiers includes Shift, so Shift+Return is not a save request and falls through to
    // the chord path.
    if (keyCode == returnKeyCode && !(modifiers & chordModifiers) && m_captured && canSave()) {
        Q_EMIT saveRequested();
        return true;
    }
    // A missing key code is refused in the same way as a chord without Ctrl, Alt or Super.
    const std::optional<KeyChord> chord = keyCode ? KeyChord::fromKeyDown(*keyCode, modifiers) : std::nullopt;
    if (!chord) {
        // A refused key leaves the draft and m_captured as they were; only the hint changes.
        m_hint = L("Add at least Ctrl, Alt or Super plus a key");
    } else {
        m_draft = chord;
        m_captured = true;
        // The flag is reset before the checks, so an earlier chord's answer never sticks to this
        // one.
        m_draftHeldByOther = false;
        // The reserved check comes first; a reserved chord never reaches heldByOther, so its flag
        // stays false.
        if (isDraftReserved()) {
            m_hint = L("This shortcut is already used.");
        } else if (m_checks.heldByOther && m_checks.heldByOther(*chord)) {
            // The row's own words, as it says them of a saved chord that does not work.
            m_draftHeldByOther = true;
            m_hint = L("Another program already uses this shortcut, so it does not work here. Choose other keys with Bind Keys.");
        } else {
            m_hint = localizedFormat(QStringLiteral("Captured %@. Press Save to keep it."), {chord->desktopString()});
        }
    }
    Q_EMIT changed();
    return true;
}

void HotKeyBinder::clear()
{
    m_draft.reset();
    m_captured = false;
    m_draftHeldByOther = false;
    // m_captured is false, so Return will not save the empty draft, but canSave() is true and the
    // Save button can remove the binding.
    m_hint = L("Shortcut cleared — press Save, or type a new combo");
    Q_EMIT changed();
}

bool HotKeyBinder::isDraftReserved() const
{
    return m_draft && (m_reserved.contains(*m_draft) || keyStrokeChords().contains(*m_draft));
}

bool HotKeyBinder::canSave() const
{
    // A stored chord may lack Ctrl, Alt and Super (Shift alone would take capital letters
    // from every application): it can be cleared or replaced, never saved again.
    return !m_draft || (m_draft->isUsableHotKey() && !isDraftReserved() && !isDraftHeldByOther());
}

QString HotKeyBinder::chordText() const
{
    return m_draft ? m_draft->desktopString() : L("Listening…");
}

} // namespace velarix
