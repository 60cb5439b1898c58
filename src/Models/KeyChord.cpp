/*
 * Converts between key-down events, the stored key chord and its text and JSON forms. fromKeyDown
 * turns Qt modifier flags into the stored modifier mask and rejects chords without Command, Option
 * or Control. displayString and desktopString render glyph or desktop-style names from two lookup
 * tables; the desktop table overrides only some keys and otherwise falls back to keyName. toJson
 * and toJsonData write a chord, and fromJson and decodeOptionalKeyChord read it back, accepting
 * only whole numbers in the unsigned 32-bit range.
 */
#include "Models/KeyChord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>
#include <cmath>
#include <limits>

namespace velarix {

namespace {

// Virtual key codes of the modifier keys themselves: right command, command, shift,
// caps lock, option, control, right shift, right option, right control, function.
constexpr quint32 kFirstModifierKeyCode = 54;
// fromKeyDown rejects codes in this inclusive range, so pressing a modifier key alone never forms
// a chord.
constexpr quint32 kLastModifierKeyCode = 63;

// Pairs a virtual key code with its label. Both tables are searched linearly and the first match
// wins.
struct NamedKey {
    quint32 code;
    const char *name;
};

// Key positions of the US ANSI layout, whatever layout the user types with.
constexpr NamedKey kKeyNames[] = {
    {0, "A"},    {1, "S"},    {2, "D"},    {3, "F"},    {4, "H"},    {5, "G"},    {6, "Z"},
    {7, "X"},    {8, "C"},    {9, "V"},    {11, "B"},   {12, "Q"},   {13, "W"},   {14, "E"},
    {15, "R"},   {16, "Y"},   {17, "T"},   {31, "O"},   {32, "U"},   {34, "I"},   {35, "P"},
    {37, "L"},   {38, "J"},   {40, "K"},   {45, "N"},   {46, "M"},
    {18, "1"},   {19, "2"},   {20, "3"},   {21, "4"},   {22, "6"},   {23, "5"},   {25, "9"},
    {26, "7"},   {28, "8"},   {29, "0"},
    {24, "="},   {27, "-"},   {30, "]"},   {33, "["},   {39, "'"},   {41, ";"},   {42, "\\"},
    {43, ","},   {44, "/"},   {47, "."},
    {36, "\u21A9"}, {48, "\u21E5"}, {49, "Space"}, {51, "\u232B"}, {53, "Esc"},
    {122, "F1"}, {120, "F2"}, {99, "F3"},  {118, "F4"}, {96, "F5"},  {97, "F6"},  {98, "F7"},
    {100, "F8"}, {101, "F9"}, {109, "F10"}, {103, "F11"}, {111, "F12"}, {105, "F13"}, {107, "F14"},
    {123, "\u2190"}, {124, "\u2192"}, {125, "\u2193"}, {126, "\u2191"},
};

// Keys whose desktop name differs from keyName(); the rest share it.
constexpr NamedKey kDesktopKeyNames[] = {
    {36, "Return"}, {48, "Tab"},     {51, "Backspace"}, {53, "Esc"},    {117, "Delete"},
    {114, "Insert"}, {115, "Home"},  {119, "End"},      {116, "Page Up"}, {121, "Page Down"},
    {123, "Left"},  {124, "Right"},  {125, "Down"},     {126, "Up"},      {50, "`"},
    {10, "<"},      {113, "F15"},    {106, "F16"},      {64, "F17"},      {79, "F18"},
    {80, "F19"},    {90, "F20"},     {65, "Num ."},     {67, "Num *"},    {69, "Num +"},
    {75, "Num /"},  {76, "Enter"},   {78, "Num -"},     {81, "Num ="},    {82, "Num 0"},
    {83, "Num 1"},  {84, "Num 2"},   {85, "Num 3"},     {86, "Num 4"},    {87, "Num 5"},
    {88, "Num 6"},  {89, "Num 7"},   {91, "Num 8"},     {92, "Num 9"},
};

std::optional<quint32> unsigned32(const QJsonValue &value)
{
    // Numeric strings and other non-number JSON values are refused.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Rejects NaN, infinities, negatives, fractions and anything above the 32-bit maximum; for
    // example, 3.0 passes as 3, while 3.5 and -1 fail. The range check runs before the cast, so
    // the cast cannot overflow.
    if (!std::isfinite(number) || number < 0 || number > std::numeric_limits<quint32>::max()
        || std::floor(number) != number)
        return std::nullopt;
    return static_cast<quint32>(number);
}

} // namespace

std::optional<KeyChord> KeyChord::fromKeyDown(quint32 keyCode, Qt::KeyboardModifiers modifiers)
{
    // Checked before the modifiers, so a modifier key is refused even while other modifiers are
    // held.
    if (keyCode >= kFirstModifierKeyCode && keyCode <= kLastModifierKeyCode)
        return std::nullopt;
    // Each Qt flag sets one bit. For example, Ctrl+Shift gives control|shift and passes, because
    // control is a hot-key modifier, while Shift alone gives only shift and is refused below.
    quint32 mask = 0;
    if (modifiers & Qt::MetaModifier)
        mask |= command;
    if (modifiers & Qt::ShiftModifier)
        mask |= shift;
    if (modifiers & Qt::AltModifier)
        mask |= option;
    if (modifiers & Qt::ControlModifier)
        mask |= control;
    const KeyChord chord{keyCode, mask};
    if (!chord.isUsableHotKey())
        return std::nullopt;
    return chord;
}

QString KeyChord::displayString() const
{
    QString text;
    if (carbonModifiers & control)
        text += QChar(0x2303); // ⌃
    if (carbonModifiers & option)
        text += QChar(0x2325); // ⌥
    if (carbonModifiers & shift)
        text += QChar(0x21E7); // ⇧
    if (carbonModifiers & command)
        text += QChar(0x2318); // ⌘
    // For example, control|option on key code 0 gives "⌃⌥A".
    return text + keyName(keyCode);
}

QString KeyChord::keyName(quint32 keyCode)
{
    for (const NamedKey &key : kKeyNames) {
        if (key.code == keyCode)
            return QString::fromUtf8(key.name);
    }
    // An unlisted code such as 10 gives "Key10" here, even though desktopKeyName has a name for
    // it.
    return QStringLiteral("Key") + QString::number(keyCode);
}

QString KeyChord::desktopString() const
{
    QStringList parts;
    if (carbonModifiers & control)
        parts << QStringLiteral("Ctrl");
    if (carbonModifiers & option)
        parts << QStringLiteral("Alt");
    if (carbonModifiers & shift)
        parts << QStringLiteral("Shift");
    if (carbonModifiers & command)
        parts << QStringLiteral("Super");
    parts << desktopKeyName(keyCode);
    // For example, control|shift on code 123 gives "Ctrl+Shift+Left".
    return parts.join(QLatin1Char('+'));
}

QString KeyChord::desktopKeyName(quint32 keyCode)
{
    for (const NamedKey &key : kDesktopKeyNames) {
        if (key.code == keyCode)
            return QString::fromUtf8(key.name);
    }
    // Keys missing from the desktop table, such as letters and F1 to F14, take keyName's label, so
    // a code neither table knows still ends as "Key" plus the number.
    return keyName(keyCode);
}

QJsonObject KeyChord::toJson() const
{
    // Widening to qint64 keeps every 32-bit unsigned value exact in the JSON number.
    return QJsonObject{{QStringLiteral("keyCode"), qint64(keyCode)},
                       {QStringLiteral("carbonModifiers"), qint64(carbonModifiers)}};
}

QByteArray KeyChord::toJsonData() const
{
    // Written as bytes directly, so the member order and the compact spacing stay fixed; the
    // values are plain unsigned numbers that need no escaping.
    return QByteArrayLiteral("{\"keyCode\":") + QByteArray::number(keyCode)
           + QByteArrayLiteral(",\"carbonModifiers\":") + QByteArray::number(carbonModifiers) + '}';
}

std::optional<KeyChord> KeyChord::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto code = unsigned32(object.value(QStringLiteral("keyCode")));
    const auto modifiers = unsigned32(object.value(QStringLiteral("carbonModifiers")));
    // A missing, mistyped or out-of-range member refuses the whole chord; no partial chord is
    // formed.
    if (!code || !modifiers)
        return std::nullopt;
    return KeyChord{*code, *modifiers};
}

QByteArray encodeOptionalKeyChord(const std::optional<KeyChord> &chord)
{
    // The empty optional is stored as null, which decodeOptionalKeyChord reads back as none
    // because fromJson refuses anything that is not an object.
    return chord ? chord->toJsonData() : QByteArrayLiteral("null");
}

std::optional<KeyChord> decodeOptionalKeyChord(const QByteArray &data)
{
    // Wrapped in an array so that a bare literal (null, a number) parses as well.
    QJsonParseError error{};
    // For example, "null" becomes "[null]", a one-element array whose element fromJson refuses.
    // Empty data becomes "[]" with no element, and "1,2" gives two elements; both give none.
    const QJsonDocument document = QJsonDocument::fromJson('[' + data + ']', &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    return KeyChord::fromJson(document.array().at(0));
}

} // namespace velarix
