#include "platform/KeyEventCode.h"

#include "platform/x11/X11KeyTable.h"

#include <QGuiApplication>
#include <Qt>


namespace velarix {

namespace {

struct QtKeyToMac {
    int qtKey;
    quint32 macKeyCode;
};

// Keys outside Latin-1, and the symbols a US layout types with Shift held.
constexpr QtKeyToMac kSpecialKeys[] = {
    {Qt::Key_Return, 36},   {Qt::Key_Enter, 76},     {Qt::Key_Tab, 48},      {Qt::Key_Backtab, 48},
    {Qt::Key_Space, 49},    {Qt::Key_Backspace, 51}, {Qt::Key_Escape, 53},   {Qt::Key_Delete, 117},
    {Qt::Key_Insert, 114},  {Qt::Key_Home, 115},     {Qt::Key_End, 119},     {Qt::Key_PageUp, 116},
    {Qt::Key_PageDown, 121}, {Qt::Key_Left, 123},    {Qt::Key_Right, 124},   {Qt::Key_Down, 125},
    {Qt::Key_Up, 126},      {Qt::Key_F1, 122},       {Qt::Key_F2, 120},      {Qt::Key_F3, 99},
    {Qt::Key_F4, 118},      {Qt::Key_F5, 96},        {Qt::Key_F6, 97},       {Qt::Key_F7, 98},
    {Qt::Key_F8, 100},      {Qt::Key_F9, 101},       {Qt::Key_F10, 109},     {Qt::Key_F11, 103},
    {Qt::Key_F12, 111},     {Qt::Key_F13, 105},      {Qt::Key_F14, 107},     {Qt::Key_F15, 113},
    {Qt::Key_F16, 106},     {Qt::Key_F17, 64},       {Qt::Key_F18, 79},      {Qt::Key_F19, 80},
    {Qt::Key_F20, 90},
    {Qt::Key_Exclam, 18},   {Qt::Key_At, 19},        {Qt::Key_NumberSign, 20}, {Qt::Key_Dollar, 21},
    {Qt::Key_Percent, 23},  {Qt::Key_AsciiCircum, 22}, {Qt::Key_Ampersand, 26}, {Qt::Key_Asterisk, 28},
    {Qt::Key_ParenLeft, 25}, {Qt::Key_ParenRight, 29}, {Qt::Key_Underscore, 27}, {Qt::Key_Plus, 24},
    {Qt::Key_BraceLeft, 33}, {Qt::Key_BraceRight, 30}, {Qt::Key_Bar, 42},     {Qt::Key_Colon, 41},
    {Qt::Key_QuoteDbl, 39}, {Qt::Key_Less, 43},      {Qt::Key_Greater, 47},  {Qt::Key_Question, 44},
    {Qt::Key_AsciiTilde, 50},
};

std::optional<quint32> macKeyForQtKey(int qtKey)
{
    for (const QtKeyToMac &key : kSpecialKeys) {
        if (key.qtKey == qtKey)
            return key.macKeyCode;
    }
    // Letters, digits and unshifted punctuation: the Qt key is the Latin-1 keysym (letters
    // in capitals, which the table reads as the same key).
    if (qtKey > 0x20 && qtKey < 0x7f)
        return macKeyForKeysym(static_cast<unsigned long>(qtKey));
    return std::nullopt;
}

std::optional<quint32> macKeyForX11Keycode(quint32 keycode)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return std::nullopt;
    // Read afresh each time: a key press in a binding sheet is rare, and the keyboard
    // mapping may have changed since the last one.
    X11KeyMap map;
    map.reload(x11->display());
    return map.macKeyForKeycode(keycode);
}

} // namespace

std::optional<quint32> macKeyCodeForKeyEvent(quint32 nativeScanCode, int qtKey)
{
    if (nativeScanCode != 0) {
        if (const auto code = macKeyForX11Keycode(nativeScanCode))
            return code;
    }
    return macKeyForQtKey(qtKey);
}

bool isModifierOnlyKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

} // namespace velarix
