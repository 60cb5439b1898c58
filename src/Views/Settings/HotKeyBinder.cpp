#include "Views/Settings/HotKeyBinder.h"

#include "Models/Localization.h"
#include "platform/KeyEventCode.h"
#include "platform/KeyStroke.h"

namespace velarix {

namespace {

// The chords of Velarix's own copy and paste keystrokes: grabbed as a hot key, one would
// catch the keystroke it sends and take copy or paste from every application.
QSet<KeyChord> keyStrokeChords()
{
    QSet<KeyChord> chords;
    for (const KeyStroke &stroke : everyKeyStroke()) {
        const std::optional<quint32> keyCode = macKeyCodeForKeyEvent(0, stroke.key);
        if (const std::optional<KeyChord> chord = keyCode ? KeyChord::fromKeyDown(*keyCode, stroke.modifiers) : std::nullopt)
            chords.insert(*chord);
    }
    return chords;
}

} // namespace

HotKeyBinder::HotKeyBinder(std::optional<KeyChord> initial, QSet<KeyChord> reserved, QObject *parent)
    : QObject(parent),
      m_initial(initial),
      m_reserved(std::move(reserved)),
      m_draft(initial),
      m_hint(startHint())
{
    m_reserved.unite(keyStrokeChords());
}

QString HotKeyBinder::startHint()
{
    return L("Press a shortcut (include Ctrl / Alt / Super)");
}

void HotKeyBinder::begin()
{
    m_draft = m_initial;
    m_hint = startHint();
    m_captured = false;
    Q_EMIT changed();
}

bool HotKeyBinder::keyDown(std::optional<quint32> keyCode, Qt::KeyboardModifiers modifiers)
{
    if (keyCode == escapeKeyCode)
        return false;
    constexpr Qt::KeyboardModifiers chordModifiers =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier;
    if (keyCode == returnKeyCode && !(modifiers & chordModifiers) && m_captured && canSave()) {
        Q_EMIT saveRequested();
        return true;
    }
    const std::optional<KeyChord> chord = keyCode ? KeyChord::fromKeyDown(*keyCode, modifiers) : std::nullopt;
    if (!chord) {
        m_hint = L("Add at least Ctrl, Alt or Super plus a key");
    } else {
        m_draft = chord;
        m_captured = true;
        m_hint = m_reserved.contains(*chord)
                     ? L("This shortcut is already used.")
                     : localizedFormat(QStringLiteral("Captured %@. Press Save to keep it."), {chord->desktopString()});
    }
    Q_EMIT changed();
    return true;
}

void HotKeyBinder::clear()
{
    m_draft.reset();
    m_captured = false;
    m_hint = L("Shortcut cleared — press Save, or type a new combo");
    Q_EMIT changed();
}

bool HotKeyBinder::isDraftReserved() const
{
    return m_draft && m_reserved.contains(*m_draft);
}

bool HotKeyBinder::canSave() const
{
    // A stored chord may lack Ctrl, Alt and Super (Shift alone would take capital letters
    // from every application): it can be cleared or replaced, never saved again.
    return !m_draft || (m_draft->isUsableHotKey() && !isDraftReserved());
}

QString HotKeyBinder::chordText() const
{
    return m_draft ? m_draft->desktopString() : L("Listening…");
}

} // namespace velarix
