#pragma once

#include "platform/CarbonMask.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <Qt>
#include <optional>

namespace velarix {

// One hot key: a key and the modifiers held with it. The key is stored as the macOS virtual
// key code (its position on a US ANSI keyboard) and the modifiers as the Carbon mask, so
// stored settings keep one form on every platform; the hot-key layer maps both to X11.
struct KeyChord final {
    // Carbon modifier bits. Command is the Super key here, option is Alt.
    static constexpr quint32 command = CarbonMask::command;
    static constexpr quint32 shift = CarbonMask::shift;
    static constexpr quint32 option = CarbonMask::option;
    static constexpr quint32 control = CarbonMask::control;
    static constexpr quint32 allModifiers = CarbonMask::all;
    // A hot key needs at least one of these: Shift alone would take over typing capitals.
    static constexpr quint32 hotKeyModifiers = command | option | control;

    quint32 keyCode = 0;
    quint32 carbonModifiers = 0;

    bool operator==(const KeyChord &) const = default;

    // The chord of a key-down, or none: none for the modifier keys themselves (codes 54 to
    // 63) and when neither Command (Meta/Super), Option (Alt) nor Control is held. Other
    // modifiers (keypad, group switch) are ignored.
    static std::optional<KeyChord> fromKeyDown(quint32 keyCode, Qt::KeyboardModifiers modifiers);

    // True when the mask holds Command, Option or Control; only such chords are registered.
    bool isUsableHotKey() const { return (carbonModifiers & hotKeyModifiers) != 0; }

    // The chord as the user sees it: ⌃⌥⇧⌘ glyphs (in that order) then the key name, e.g. ⇧⌘K.
    QString displayString() const;
    // The name of a virtual key code ("A", "F5", "Space", "↩"); "Key" + code for unnamed keys.
    static QString keyName(quint32 keyCode);

    // The chord in the words of a Linux desktop: "Ctrl+Alt+Shift+Super+K", the modifiers in
    // that order, then the key ("Return", "Backspace", "Left", "F5", "Num 7").
    QString desktopString() const;
    static QString desktopKeyName(quint32 keyCode);

    // JSON form {"keyCode": n, "carbonModifiers": n}. Both members are required and must be
    // unsigned 32-bit integers; other members are ignored.
    QJsonObject toJson() const;
    // Compact JSON text with the members in the order above.
    QByteArray toJsonData() const;
    static std::optional<KeyChord> fromJson(const QJsonValue &value);
};

// The stored form of an optional chord: the chord's JSON text, or the JSON literal null.
QByteArray encodeOptionalKeyChord(const std::optional<KeyChord> &chord);
// Missing data, null or anything that does not decode gives none.
std::optional<KeyChord> decodeOptionalKeyChord(const QByteArray &data);

inline size_t qHash(const KeyChord &chord, size_t seed = 0) noexcept
{
    return qHashMulti(seed, chord.keyCode, chord.carbonModifiers);
}

} // namespace velarix
