#include "platform/KeyStroke.h"

#include "platform/CarbonMask.h"
#include "platform/KeyEventCode.h"

#include <QStringList>

namespace velarix {

namespace {

// Terminal emulators whose class does not say "terminal".
const QStringList &terminalClasses()
{
    static const QStringList classes{
        QStringLiteral("konsole"),      QStringLiteral("yakuake"),   QStringLiteral("tilix"),
        QStringLiteral("terminator"),   QStringLiteral("alacritty"), QStringLiteral("kitty"),
        QStringLiteral("wezterm"),      QStringLiteral("org.wezfurlong.wezterm"),
        QStringLiteral("guake"),        QStringLiteral("tilda"),     QStringLiteral("terminology"),
        QStringLiteral("sakura"),       QStringLiteral("roxterm"),   QStringLiteral("termite"),
        QStringLiteral("cool-retro-term"), QStringLiteral("ghostty"), QStringLiteral("com.mitchellh.ghostty"),
        QStringLiteral("blackbox"),     QStringLiteral("com.raggesilver.blackbox"), QStringLiteral("kgx"),
        QStringLiteral("st-256color"),
    };
    return classes;
}

} // namespace

bool isTerminalWindowClass(const QString &windowClass)
{
    const QString name = windowClass.trimmed().toLower();
    if (name.isEmpty())
        return false;
    // gnome-terminal-server, xfce4-terminal, mate-terminal, lxterminal, qterminal, Terminal, ...
    if (name.contains(QLatin1String("terminal")))
        return true;
    return terminalClasses().contains(name);
}

namespace {

KeyStroke keyStrokeFor(KeySynth::Command command, bool inTerminal)
{
    KeyStroke stroke;
    stroke.key = command == KeySynth::Command::Copy ? Qt::Key_C : Qt::Key_V;
    stroke.modifiers = Qt::ControlModifier;
    if (inTerminal)
        stroke.modifiers |= Qt::ShiftModifier;
    return stroke;
}

} // namespace

KeyStroke keyStrokeFor(KeySynth::Command command, const QString &windowClass)
{
    return keyStrokeFor(command, isTerminalWindowClass(windowClass));
}

QList<KeyStroke> everyKeyStroke()
{
    QList<KeyStroke> strokes;
    for (const KeySynth::Command command : {KeySynth::Command::Copy, KeySynth::Command::Paste}) {
        for (const bool inTerminal : {false, true})
            strokes.append(keyStrokeFor(command, inTerminal));
    }
    return strokes;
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
