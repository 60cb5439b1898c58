#include "platform/KeyStroke.h"

#include "platform/CarbonMask.h"
#include "platform/KeyEventCode.h"

#include <QStringList>

namespace velarix {

namespace {

// Terminal emulators by their WM_CLASS names (lower case), as the programs set them. Those
// whose Control+Shift+C copies the selection and never reaches the program they run (each
// one tried)...
const QStringList &copyChordTerminals()
{
    static const QStringList classes{
        QStringLiteral("gnome-terminal"), QStringLiteral("gnome-terminal-server"), QStringLiteral("xfce4-terminal"),
        QStringLiteral("mate-terminal"),  QStringLiteral("lxterminal"),            QStringLiteral("qterminal"),
        QStringLiteral("tilix"),          QStringLiteral("terminator"),            QStringLiteral("sakura"),
        QStringLiteral("guake"),          QStringLiteral("tilda"),                 QStringLiteral("kgx"),
        QStringLiteral("konsole"),        QStringLiteral("cool-retro-term"),       QStringLiteral("kitty"),
        QStringLiteral("alacritty"),      QStringLiteral("st-256color"),
    };
    return classes;
}

// ...and the others: those where no keystroke copies (xterm's family and Eterm hand
// Control+Shift+C to their program as Control+C, urxvt as a byte of its own; terminology copies
// nothing with it), and terminals whose copy chord could not be tried. No keystroke goes to
// them.
const QStringList &selectionOnlyTerminals()
{
    static const QStringList classes{
        QStringLiteral("xterm"),     QStringLiteral("uxterm"),  QStringLiteral("urxvt"),
        QStringLiteral("rxvt"),      QStringLiteral("rxvt-unicode"), QStringLiteral("terminology"),
        QStringLiteral("eterm"),
        // Not tried.
        QStringLiteral("yakuake"),   QStringLiteral("roxterm"),
        QStringLiteral("wezterm"),   QStringLiteral("org.wezfurlong.wezterm"), QStringLiteral("ghostty"),
        QStringLiteral("com.mitchellh.ghostty"), QStringLiteral("org.gnome.console"),
    };
    return classes;
}

} // namespace

TerminalKind terminalKindOf(const QString &windowClass)
{
    const QString name = windowClass.trimmed().toLower();
    if (name.isEmpty())
        return TerminalKind::none;
    if (copyChordTerminals().contains(name))
        return TerminalKind::copyChord;
    if (selectionOnlyTerminals().contains(name) || name.contains(QLatin1String("terminal")))
        return TerminalKind::selectionOnly;
    return TerminalKind::none;
}

TerminalKind terminalKindOf(const QStringList &windowClassNames)
{
    TerminalKind kind = TerminalKind::none;
    for (const QString &name : windowClassNames) {
        const TerminalKind named = terminalKindOf(name);
        if (named == TerminalKind::selectionOnly)
            return named;
        if (named == TerminalKind::copyChord)
            kind = named;
    }
    return kind;
}

bool isTerminalWindowClass(const QString &windowClass)
{
    return terminalKindOf(windowClass) != TerminalKind::none;
}

std::optional<KeyStroke> keyStrokeFor(KeySynth::Command command, TerminalKind kind)
{
    const bool copy = command == KeySynth::Command::Copy;
    switch (kind) {
    case TerminalKind::none:
        return KeyStroke{copy ? Qt::Key_C : Qt::Key_V, Qt::ControlModifier};
    case TerminalKind::copyChord:
        // A paste could end in a line ending that runs a command: terminals get none.
        if (copy)
            return KeyStroke{Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier};
        return std::nullopt;
    case TerminalKind::selectionOnly:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<KeyStroke> keyStrokeFor(KeySynth::Command command, const QString &windowClass)
{
    return keyStrokeFor(command, terminalKindOf(windowClass));
}

QList<KeyStroke> everyKeyStroke()
{
    // The terminals' paste chord stays among them: a hot key on it would take the paste from
    // every terminal.
    return {
        {Qt::Key_C, Qt::ControlModifier},
        {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier},
    };
}

quint32 carbonModifiersOf(Qt::KeyboardModifiers modifiers)
{
    quint32 mask = 0;
    if (modifiers & Qt::ControlModifier)
        mask |= CarbonMask::control;
    if (modifiers & Qt::ShiftModifier)
        mask |= CarbonMask::shift;
    if (modifiers & Qt::AltModifier)
        mask |= CarbonMask::option;
    if (modifiers & Qt::MetaModifier)
        mask |= CarbonMask::command;
    return mask;
}

QList<std::pair<quint32, quint32>> usLayoutKeyStrokeChords()
{
    QList<std::pair<quint32, quint32>> chords;
    for (const KeyStroke &stroke : everyKeyStroke()) {
        if (const std::optional<quint32> keyCode = macKeyCodeForKeyEvent(0, stroke.key))
            chords.append({*keyCode, carbonModifiersOf(stroke.modifiers)});
    }
    return chords;
}

} // namespace velarix
