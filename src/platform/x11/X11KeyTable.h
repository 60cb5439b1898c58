#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <optional>

typedef struct _XDisplay Display;

namespace velarix {

// The keys a stored hot key can name: macOS virtual key codes (positions on a US ANSI
// keyboard) beside the XKB name of the same position ("AC01") and the key's unshifted
// keysym on a US layout.
struct X11KeyTableRow {
    quint32 macKeyCode;
    const char *xkbName;
    unsigned long keysym;
};

const QList<X11KeyTableRow> &x11KeyTable();

std::optional<X11KeyTableRow> x11KeyRowForMacKey(quint32 macKeyCode);
std::optional<quint32> macKeyForXkbName(const QByteArray &xkbName);
std::optional<quint32> macKeyForKeysym(unsigned long keysym);

// Carbon modifier mask <-> X11 modifier state (command = Mod4, option = Mod1). Bits the
// other side cannot express are dropped; lock modifiers never count.
unsigned x11ModifiersFromCarbon(quint32 carbonModifiers);
quint32 carbonModifiersFromX11(unsigned state);

// The X keycode of the key that types a keystroke's letter (Qt::Key_C types "c") in the
// keyboard group active now: the key a synthetic keystroke presses, which leaves the group as
// it is. Where no key of the active group types the letter (a Cyrillic group), the key that
// types it in another group: programs take Control with it as the letter's chord. 0 when no
// key types it at all.
unsigned x11KeycodeForStrokeKey(Display *display, int qtKey);
// The keys that type the letter in any group of the keyboard: each is the keystroke's key
// while its group is active.
QList<unsigned> x11KeycodesForStrokeKey(Display *display, int qtKey);

// The table resolved against one display's keyboard: positions through the XKB key names,
// and through the keysyms where the server has no names for them.
class X11KeyMap final {
public:
    void reload(Display *display);

    std::optional<unsigned> keycodeForMacKey(quint32 macKeyCode) const;
    std::optional<quint32> macKeyForKeycode(unsigned keycode) const;

private:
    QHash<quint32, unsigned> m_keycodeByMac;
    QHash<unsigned, quint32> m_macByKeycode;
};

} // namespace velarix
