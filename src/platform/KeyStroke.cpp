#include "platform/KeyStroke.h"

#include "platform/CarbonMask.h"
#include "platform/KeyEventCode.h"

#include <QStringList>

namespace velarix {

namespace {

// A terminal emulator by the names it goes by: the WM_CLASS names of its windows (lower case),
// as the program sets them, and the file names of its programs, as they run (the program
// that makes the windows: a daemon, a server, the script a terminal is written as).
struct KnownTerminal {
    TerminalKind kind;
    QStringList classes;
    QStringList programs;
};

// Those whose Control+Shift+C copies the selection and never reaches the program they run (each
// one tried); then those where no keystroke copies (xterm's family and Eterm hand
// Control+Shift+C to their program as Control+C, urxvt as a byte of its own; terminology copies
// nothing with it), and terminals whose copy chord could not be tried. No keystroke goes to
// those.
const QList<KnownTerminal> &knownTerminals()
{
    using L = QStringList;
    constexpr TerminalKind chord = TerminalKind::copyChord;
    constexpr TerminalKind selection = TerminalKind::selectionOnly;
    static const QList<KnownTerminal> terminals{
        {chord, L{"gnome-terminal", "gnome-terminal-server"}, L{"gnome-terminal-server"}},
        {chord, L{"xfce4-terminal"}, L{"xfce4-terminal"}},
        {chord, L{"mate-terminal"}, L{"mate-terminal"}},
        {chord, L{"lxterminal"}, L{"lxterminal"}},
        {chord, L{"qterminal"}, L{"qterminal"}},
        {chord, L{"tilix"}, L{"tilix"}},
        {chord, L{"terminator"}, L{"terminator"}},
        {chord, L{"sakura"}, L{"sakura"}},
        {chord, L{"guake"}, L{"guake"}},
        {chord, L{"tilda"}, L{"tilda"}},
        {chord, L{"kgx"}, L{"kgx"}},
        {chord, L{"konsole"}, L{"konsole"}},
        {chord, L{"cool-retro-term"}, L{"cool-retro-term"}},
        {chord, L{"kitty"}, L{"kitty"}},
        {chord, L{"alacritty"}, L{"alacritty"}},
        {chord, L{"st-256color"}, L{"st", "stterm"}},
        {selection, L{"xterm", "uxterm"}, L{"xterm"}},
        {selection, L{"urxvt", "rxvt", "rxvt-unicode"}, L{"urxvt", "urxvtd", "rxvt", "rxvt-unicode"}},
        {selection, L{"terminology"}, L{"terminology"}},
        {selection, L{"eterm"}, L{"eterm"}},
        // Not tried.
        {selection, L{"yakuake"}, L{"yakuake"}},
        {selection, L{"roxterm"}, L{"roxterm"}},
        {selection, L{"wezterm", "org.wezfurlong.wezterm"}, L{"wezterm-gui"}},
        {selection, L{"ghostty", "com.mitchellh.ghostty"}, L{"ghostty"}},
        {selection, L{"org.gnome.console"}, L{}},
    };
    return terminals;
}

// The kernel keeps a process's own name to this many characters.
constexpr qsizetype kProcessNameLength = 15;

} // namespace

TerminalKind terminalKindOf(const QString &windowClass)
{
    const QString name = windowClass.trimmed().toLower();
    if (name.isEmpty())
        return TerminalKind::none;
    for (const KnownTerminal &terminal : knownTerminals()) {
        if (terminal.classes.contains(name))
            return terminal.kind;
    }
    // A name that says "terminal" without being one of the known ones is taken as a terminal
    // without a copy chord.
    if (name.contains(QLatin1String("terminal")))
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

TerminalKind terminalKindOfProgram(const QStringList &programNames)
{
    // Only the known programs: a program's name says nothing more.
    const auto kindOf = [](const QString &program) {
        const QString name = program.toLower();
        if (name.isEmpty())
            return TerminalKind::none;
        for (const KnownTerminal &terminal : knownTerminals()) {
            for (const QString &known : terminal.programs) {
                // A process's own name may be the first characters of a longer one.
                if (name == known || (name.size() == kProcessNameLength && known.startsWith(name)))
                    return terminal.kind;
            }
        }
        return TerminalKind::none;
    };
    TerminalKind kind = TerminalKind::none;
    for (const QString &program : programNames) {
        const TerminalKind named = kindOf(program);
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
