/*
 * Translates between a fixed table of key positions (stored key code, XKB position name, US
 * keysym) and the keycodes of a live X display, and converts modifier masks between Carbon and X11
 * bits. The free lookup functions scan the static table in order, so the first matching row
 * answers. X11KeyMap::reload turns the table into two inverse hashes for one display, by XKB key
 * names first and by keysyms for rows still unplaced. X11StrokeKeys reads the XKB map and the core
 * keycodes of Control, Shift and the letters once in load(), so keycodes() and letterKeycode()
 * give nonzero results only after a load and until forget().
 */
#include "platform/x11/X11KeyTable.h"

#include "platform/CarbonMask.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <Qt>
#include <cstring>

namespace velarix {

const QList<X11KeyTableRow> &x11KeyTable()
{
    // A function-local static, built on the first call and shared by every lookup afterwards.
    static const QList<X11KeyTableRow> table{
        // Letters.
        {0, "AC01", XK_a}, {1, "AC02", XK_s}, {2, "AC03", XK_d}, {3, "AC04", XK_f},
        {4, "AC06", XK_h}, {5, "AC05", XK_g}, {6, "AB01", XK_z}, {7, "AB02", XK_x},
        {8, "AB03", XK_c}, {9, "AB04", XK_v}, {11, "AB05", XK_b}, {12, "AD01", XK_q},
        {13, "AD02", XK_w}, {14, "AD03", XK_e}, {15, "AD04", XK_r}, {16, "AD06", XK_y},
        {17, "AD05", XK_t}, {31, "AD09", XK_o}, {32, "AD07", XK_u}, {34, "AD08", XK_i},
        {35, "AD10", XK_p}, {37, "AC09", XK_l}, {38, "AC07", XK_j}, {40, "AC08", XK_k},
        {45, "AB06", XK_n}, {46, "AB07", XK_m},
        // Digits.
        {18, "AE01", XK_1}, {19, "AE02", XK_2}, {20, "AE03", XK_3}, {21, "AE04", XK_4},
        {22, "AE06", XK_6}, {23, "AE05", XK_5}, {25, "AE09", XK_9}, {26, "AE07", XK_7},
        {28, "AE08", XK_8}, {29, "AE10", XK_0},
        // Punctuation.
        {24, "AE12", XK_equal}, {27, "AE11", XK_minus}, {30, "AD12", XK_bracketright},
        {33, "AD11", XK_bracketleft}, {39, "AC11", XK_apostrophe}, {41, "AC10", XK_semicolon},
        {42, "BKSL", XK_backslash}, {43, "AB08", XK_comma}, {44, "AB10", XK_slash},
        {47, "AB09", XK_period}, {50, "TLDE", XK_grave}, {10, "LSGT", XK_less},
        // Editing and navigation.
        {36, "RTRN", XK_Return}, {48, "TAB", XK_Tab}, {49, "SPCE", XK_space},
        {51, "BKSP", XK_BackSpace}, {53, "ESC", XK_Escape}, {117, "DELE", XK_Delete},
        {114, "INS", XK_Insert}, {115, "HOME", XK_Home}, {119, "END", XK_End},
        {116, "PGUP", XK_Prior}, {121, "PGDN", XK_Next},
        {123, "LEFT", XK_Left}, {124, "RGHT", XK_Right}, {125, "DOWN", XK_Down}, {126, "UP", XK_Up},
        // Function keys.
        {122, "FK01", XK_F1}, {120, "FK02", XK_F2}, {99, "FK03", XK_F3}, {118, "FK04", XK_F4},
        {96, "FK05", XK_F5}, {97, "FK06", XK_F6}, {98, "FK07", XK_F7}, {100, "FK08", XK_F8},
        {101, "FK09", XK_F9}, {109, "FK10", XK_F10}, {103, "FK11", XK_F11}, {111, "FK12", XK_F12},
        {105, "FK13", XK_F13}, {107, "FK14", XK_F14}, {113, "FK15", XK_F15}, {106, "FK16", XK_F16},
        {64, "FK17", XK_F17}, {79, "FK18", XK_F18}, {80, "FK19", XK_F19}, {90, "FK20", XK_F20},
        // Keypad (positions; the keysyms are those with Num Lock on).
        {65, "KPDL", XK_KP_Decimal}, {67, "KPMU", XK_KP_Multiply}, {69, "KPAD", XK_KP_Add},
        {75, "KPDV", XK_KP_Divide}, {76, "KPEN", XK_KP_Enter}, {78, "KPSU", XK_KP_Subtract},
        {81, "KPEQ", XK_KP_Equal}, {82, "KP0", XK_KP_0}, {83, "KP1", XK_KP_1}, {84, "KP2", XK_KP_2},
        {85, "KP3", XK_KP_3}, {86, "KP4", XK_KP_4}, {87, "KP5", XK_KP_5}, {88, "KP6", XK_KP_6},
        {89, "KP7", XK_KP_7}, {91, "KP8", XK_KP_8}, {92, "KP9", XK_KP_9},
    };
    return table;
}

// Linear scan; a code absent from the table gives nullopt.
std::optional<X11KeyTableRow> x11KeyRowForMacKey(quint32 macKeyCode)
{
    for (const auto &row : x11KeyTable()) {
        if (row.macKeyCode == macKeyCode)
            return row;
    }
    return std::nullopt;
}

std::optional<quint32> macKeyForXkbName(const QByteArray &xkbName)
{
    for (const auto &row : x11KeyTable()) {
        // QByteArray compares its bytes against the row's C string, so the name must match
        // exactly, case included.
        if (xkbName == row.xkbName)
            return row.macKeyCode;
    }
    return std::nullopt;
}

std::optional<quint32> macKeyForKeysym(unsigned long keysym)
{
    // Capital letters name the same key as small ones.
    KeySym lower = keysym;
    KeySym upper = keysym;
    // For a capital such as XK_C, lower becomes XK_c, which is what the table holds; for a keysym
    // without case, lower stays equal to keysym.
    XConvertCase(keysym, &lower, &upper);
    for (const auto &row : x11KeyTable()) {
        if (row.keysym == lower)
            return row.macKeyCode;
    }
    return std::nullopt;
}

// Each of the four Carbon bits sets one X bit; any other Carbon bit is dropped, and LockMask or
// Mod2Mask is never set.
unsigned x11ModifiersFromCarbon(quint32 carbonModifiers)
{
    unsigned state = 0;
    if (carbonModifiers & CarbonMask::command)
        state |= Mod4Mask;
    if (carbonModifiers & CarbonMask::shift)
        state |= ShiftMask;
    if (carbonModifiers & CarbonMask::option)
        state |= Mod1Mask;
    if (carbonModifiers & CarbonMask::control)
        state |= ControlMask;
    return state;
}

// Bits other than Mod4, Shift, Mod1 and Control are ignored, so ShiftMask | LockMask gives only
// shift.
quint32 carbonModifiersFromX11(unsigned state)
{
    quint32 mask = 0;
    if (state & Mod4Mask)
        mask |= CarbonMask::command;
    if (state & ShiftMask)
        mask |= CarbonMask::shift;
    if (state & Mod1Mask)
        mask |= CarbonMask::option;
    if (state & ControlMask)
        mask |= CarbonMask::control;
    return mask;
}

namespace {

// The group a key's symbols are read in while `group` is active: a key with fewer groups
// brings it into its range as its type says (wrapped unless told otherwise).
int effectiveGroup(XkbDescPtr keyboard, int keycode, int group)
{
    // A key with no groups gives -1, which keycodeTyping skips.
    const int groups = XkbKeyNumGroups(keyboard, keycode);
    if (groups <= 0)
        return -1;
    if (group < groups)
        return group;
    const unsigned char info = XkbKeyGroupInfo(keyboard, keycode);
    // Example: a key with 2 groups while group 3 is active gives 1 when wrapped (3 % 2) and 1 when
    // clamped (groups - 1).
    switch (XkbOutOfRangeGroupAction(info)) {
    case XkbClampIntoRange:
        return groups - 1;
    case XkbRedirectIntoRange: {
        const int redirected = XkbOutOfRangeGroupNumber(info);
        // A redirect target outside the key's own groups falls back to group 0.
        return redirected < groups ? redirected : 0;
    }
    default:
        return group % groups;
    }
}

// The key whose first level types `keysym` in `group`; 0 when none.
unsigned keycodeTyping(XkbDescPtr keyboard, KeySym keysym, int group)
{
    // Scans from the lowest keycode, so when several keys type the keysym, the lowest one is
    // returned; only level 0 is compared, so a keysym reachable only with Shift is not found.
    for (int keycode = keyboard->min_key_code; keycode <= keyboard->max_key_code; ++keycode) {
        const int effective = effectiveGroup(keyboard, keycode, group);
        if (effective >= 0 && XkbKeySymEntry(keyboard, keycode, 0, effective) == keysym)
            return unsigned(keycode);
    }
    return 0;
}

KeySym strokeKeysym(int qtKey)
{
    // Both Qt::Key_A..Key_Z and XK_a..XK_z run in alphabetical order: Qt::Key_C gives XK_a + 2 =
    // XK_c. Callers check the range before calling.
    return KeySym(XK_a + (qtKey - Qt::Key_A));
}

} // namespace

X11StrokeKeys::~X11StrokeKeys()
{
    forget();
}

void X11StrokeKeys::forget()
{
    // Freeing the whole description and clearing m_loaded lets the next load() read the map again.
    if (m_keyboard)
        XkbFreeKeyboard(m_keyboard, 0, True);
    m_keyboard = nullptr;
    m_loaded = false;
}

void X11StrokeKeys::load(Display *display)
{
    // A null display leaves it unloaded. If XkbGetMap fails, it is still marked loaded and
    // letterKeycode falls back on the core map alone.
    if (m_loaded || !display)
        return;
    m_keyboard = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    // XKeysymToKeycode gives 0 when no key carries the keysym; such a 0 later makes keycodes()
    // return an empty list.
    m_control = XKeysymToKeycode(display, XK_Control_L);
    m_shift = XKeysymToKeycode(display, XK_Shift_L);
    m_coreLetters.clear();
    // Index 0 holds the key for a, index 25 the key for z, matching qtKey - Qt::Key_A.
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key)
        m_coreLetters.append(XKeysymToKeycode(display, strokeKeysym(key)));
    m_loaded = true;
}

unsigned X11StrokeKeys::letterKeycode(int qtKey, int group) const
{
    if (!m_loaded || qtKey < Qt::Key_A || qtKey > Qt::Key_Z)
        return 0;
    const unsigned keycode = m_keyboard ? keycodeTyping(m_keyboard, strokeKeysym(qtKey), group) : 0;
    // When the active group has no key for the letter, the core map's key is used; QList::value
    // gives 0 for an index out of range.
    return keycode ? keycode : m_coreLetters.value(qtKey - Qt::Key_A);
}

QList<unsigned> X11StrokeKeys::keycodes(const KeyStroke &stroke, int group) const
{
    QList<unsigned> keys;
    // Modifiers come first (Control, then Shift), then the letter, which is the order the keys are
    // pressed in.
    if (stroke.modifiers & Qt::ControlModifier)
        keys.append(m_control);
    if (stroke.modifiers & Qt::ShiftModifier)
        keys.append(m_shift);
    keys.append(letterKeycode(stroke.key, group));
    // Any missing key clears the whole list, so a chord is never sent in part; an unloaded object
    // also ends here because its letter keycode is 0.
    if (keys.contains(0u))
        keys.clear();
    return keys;
}

QList<unsigned> x11KeycodesForStrokeKey(Display *display, int qtKey)
{
    QList<unsigned> keycodes;
    if (!display || qtKey < Qt::Key_A || qtKey > Qt::Key_Z)
        return keycodes;
    const KeySym keysym = strokeKeysym(qtKey);
    // Reads a fresh map on every call instead of a cached one, and frees it before returning.
    if (XkbDescPtr keyboard = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd)) {
        // Each of the XKB groups is tried, and a key found in several groups appears once.
        for (int group = 0; group < XkbNumKbdGroups; ++group) {
            const unsigned keycode = keycodeTyping(keyboard, keysym, group);
            if (keycode && !keycodes.contains(keycode))
                keycodes.append(keycode);
        }
        XkbFreeKeyboard(keyboard, 0, True);
    }
    // The core map's key comes last if no group found it; the result is empty when neither source
    // knows the letter.
    if (const unsigned fallback = XKeysymToKeycode(display, keysym); fallback && !keycodes.contains(fallback))
        keycodes.append(fallback);
    return keycodes;
}

void X11KeyMap::reload(Display *display)
{
    // Both hashes are cleared first, so a null display or failed requests leave the map empty
    // rather than stale.
    m_keycodeByMac.clear();
    m_macByKeycode.clear();
    if (!display)
        return;

    // Positions first: the XKB key names do not depend on the layout the user types with.
    if (XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd)) {
        // When the names cannot be read, the keysym pass below places every row it can.
        if (XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names && keyboard->names->keys) {
            for (int keycode = keyboard->min_key_code; keycode <= keyboard->max_key_code; ++keycode) {
                const char *raw = keyboard->names->keys[keycode].name;
                // XKB key names hold up to XkbKeyNameLength characters and need not end in NUL, so
                // the length is bounded: "TAB" gives 3 bytes, "AC01" gives 4.
                const QByteArray name(raw, int(strnlen(raw, XkbKeyNameLength)));
                // For each table row, the first keycode carrying its name wins; later keycodes
                // with the same name are skipped.
                if (const auto mac = macKeyForXkbName(name); mac && !m_keycodeByMac.contains(*mac)) {
                    m_keycodeByMac.insert(*mac, unsigned(keycode));
                    m_macByKeycode.insert(unsigned(keycode), *mac);
                }
            }
        }
        XkbFreeKeyboard(keyboard, 0, True);
    }

    // Then the keysyms, for keys the server did not name.
    for (const auto &row : x11KeyTable()) {
        if (m_keycodeByMac.contains(row.macKeyCode))
            continue;
        const KeyCode keycode = XKeysymToKeycode(display, row.keysym);
        // A keycode already claimed by another row is not reused, which keeps the two hashes exact
        // inverses of each other.
        if (keycode == 0 || m_macByKeycode.contains(keycode))
            continue;
        m_keycodeByMac.insert(row.macKeyCode, keycode);
        m_macByKeycode.insert(keycode, row.macKeyCode);
    }
}

std::optional<unsigned> X11KeyMap::keycodeForMacKey(quint32 macKeyCode) const
{
    // Gives nullopt for codes the last reload() did not place, and for any code before the first
    // reload().
    const auto it = m_keycodeByMac.constFind(macKeyCode);
    if (it == m_keycodeByMac.cend())
        return std::nullopt;
    return *it;
}

std::optional<quint32> X11KeyMap::macKeyForKeycode(unsigned keycode) const
{
    const auto it = m_macByKeycode.constFind(keycode);
    if (it == m_macByKeycode.cend())
        return std::nullopt;
    return *it;
}

} // namespace velarix
