#pragma once

#include "platform/KeyStroke.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <optional>

typedef struct _XDisplay Display;
struct _XkbDesc;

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

// The keys a keystroke is typed with, from the keyboard's map: read by `load` and kept until
// the keyboard mapping changes (`forget`), as every keystroke needs them. Once loaded, it asks
// the X server nothing more (a keystroke may be chosen while the server serves one
// connection alone).
class X11StrokeKeys final {
public:
    X11StrokeKeys() = default;
    ~X11StrokeKeys();
    X11StrokeKeys(const X11StrokeKeys &) = delete;
    X11StrokeKeys &operator=(const X11StrokeKeys &) = delete;

    // Reads the map, unless read since the last forget().
    void load(Display *display);
    void forget();

    // The keys of `stroke`, modifiers first, while keyboard group `group` is active (a
    // synthetic keystroke leaves the group as it is); empty when one of them is missing.
    QList<unsigned> keycodes(const KeyStroke &stroke, int group) const;
    // The X keycode of the key that types a keystroke's letter (Qt::Key_C types "c") in
    // `group`. Where no key of that group types the letter (a Cyrillic group), the key that
    // types it in another group: programs take Control with it as the letter's chord. 0 when
    // no key types it at all.
    unsigned letterKeycode(int qtKey, int group) const;

private:
    ::_XkbDesc *m_keyboard = nullptr;
    bool m_loaded = false;
    unsigned m_control = 0;
    unsigned m_shift = 0;
    QList<unsigned> m_coreLetters;  // the core map's key for each letter, a to z
};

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
