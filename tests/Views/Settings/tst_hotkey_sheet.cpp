// The hot-key binding sheet: what each key does to the draft, the hint and Save, the keys it
// lets through, the global hot keys it releases while it is open, and the keyboard it holds
// only while it is the active window.

#include "Models/KeyChord.h"
#include "PairFixtures.h"
#include "Models/LanguagePair.h"
#include "Shell/HotKeyManager.h"
#include "Views/Settings/HotKeyBindSheet.h"
#include "Views/Settings/HotKeyBinder.h"
#include "platform/KeyEventCode.h"
#include "platform/memory/MemoryHotKeyGrabber.h"
#include "support/StateWait.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace velarix;
using namespace velarix::test;

namespace {

// Key codes as KeyChord holds them; the qtKeysNameUsPositions rows expect Qt::Key_A, Qt::Key_K,
// Qt::Key_Return and Qt::Key_Delete to map to the same values as kA, kK, kReturn and kDelete.
constexpr quint32 kA = 0, kC = 8, kV = 9, kK = 40, kT = 17, kF5 = 96, kReturn = 36, kDelete = 117, kBackspace = 51;
// KeyChord's modifier bits, named after the keys the hints print: option reads as Alt and command
// as Super.
constexpr quint32 ctrl = KeyChord::control, alt = KeyChord::option, shift = KeyChord::shift,
                  super = KeyChord::command;

// Hints are compared as exact text: the start hint before any key, the rejected hint for a key
// without Ctrl, Alt or Super, the used hint for a reserved chord, and the cleared hint after
// Clear.
const QString startHint = QStringLiteral("Press a shortcut (include Ctrl / Alt / Super)");
const QString rejectedHint = QStringLiteral("Add at least Ctrl, Alt or Super plus a key");
const QString usedHint = QStringLiteral("This shortcut is already used.");
const QString clearedHint = QStringLiteral("Shortcut cleared — press Save, or type a new combo");

// One step of a sheet session: a key (code, modifiers) or Clear.
struct Step {
    // No value stands for a key that has no code, as in the unnamed key row.
    std::optional<quint32> key;
    Qt::KeyboardModifiers modifiers;
    // When set, the step clicks Clear and its key and modifiers are ignored.
    bool clear = false;
};
using Steps = QList<Step>;

// A key pressed in the sheet window (Qt's key and modifiers), or a click on Clear
// (Qt::Key_unknown).
struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
using Presses = QList<Press>;

// A key step; the modifiers default to none.
Step key(quint32 code, Qt::KeyboardModifiers modifiers = {}) { return {code, modifiers}; }
Step clearStep() { return {std::nullopt, {}, true}; }

// Sends the key through the sheet's QWindow; the last test sends keys this way while another
// window is active to show they are then ignored.
void pressIn(HotKeyBindSheet &sheet, Qt::Key qtKey, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(sheet.windowHandle(), qtKey, modifiers);
}

} // namespace

// Registers the types used as data columns and read back from QSignalSpy arguments with value<>().
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Presses)
Q_DECLARE_METATYPE(std::optional<KeyChord>)

class TestHotKeySheet final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void states_data();
    void states();
    void escapePassesThrough();
    void qtKeysNameUsPositions_data();
    void qtKeysNameUsPositions();
    void capturesThroughItsWindow();
    void saveAndClear();
    void returnSavesACapturedChord_data();
    void returnSavesACapturedChord();
    void hotKeysSuspendedWhileOpen_data();
    void hotKeysSuspendedWhileOpen();
    void pressArrivingDuringSuspensionIsDropped();
    void nothingCapturedWhileAnotherWindowIsActive_data();
    void nothingCapturedWhileAnotherWindowIsActive();
};

void TestHotKeySheet::states_data()
{
    // Each row opens a binder on an initial chord, replays the steps, then checks the draft, the
    // hint, whether the draft is reserved (the warning) and whether Save is allowed.
    QTest::addColumn<std::optional<KeyChord>>("initial");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<std::optional<KeyChord>>("draft");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<bool>("canSave");

    const std::optional<KeyChord> none;
    const KeyChord bound{kT, ctrl | alt};
    // The binder in states() reserves only this chord; the copy and paste keystroke rows below are
    // refused without being in that list.
    const KeyChord taken{kK, ctrl | shift};

    // Opening alone leaves the draft equal to the initial chord, the start hint shown and Save
    // enabled.
    QTest::newRow("opened, nothing bound") << none << Steps{} << none << startHint << false << true;
    QTest::newRow("opened, a chord bound") << std::optional(bound) << Steps{} << std::optional(bound) << startHint
                                           << false << true;
    QTest::newRow("captured, free") << none << Steps{key(kK, Qt::ControlModifier | Qt::AltModifier)}
                                    << std::optional(KeyChord{kK, ctrl | alt})
                                    << QStringLiteral("Captured Ctrl+Alt+K. Press Save to keep it.") << false << true;
    QTest::newRow("captured Super") << none << Steps{key(kF5, Qt::MetaModifier)} << std::optional(KeyChord{kF5, super})
                                    << QStringLiteral("Captured Super+F5. Press Save to keep it.") << false << true;
    // A reserved chord still becomes the draft, but with the used hint, the warning set and Save
    // disabled.
    QTest::newRow("captured, reserved") << none << Steps{key(kK, Qt::ControlModifier | Qt::ShiftModifier)}
                                        << std::optional(taken) << usedHint << true << false;
    // A free chord after a reserved one replaces the draft and clears the warning.
    QTest::newRow("free after reserved") << none
                                         << Steps{key(kK, Qt::ControlModifier | Qt::ShiftModifier),
                                                  key(kK, Qt::ControlModifier)}
                                         << std::optional(KeyChord{kK, ctrl})
                                         << QStringLiteral("Captured Ctrl+K. Press Save to keep it.") << false << true;
    // Velarix's own copy and paste keystrokes, in ordinary windows and in terminals.
    QTest::newRow("Ctrl+C, the copy keystroke") << none << Steps{key(kC, Qt::ControlModifier)}
                                                << std::optional(KeyChord{kC, ctrl}) << usedHint << true << false;
    QTest::newRow("Ctrl+V, the paste keystroke") << none << Steps{key(kV, Qt::ControlModifier)}
                                                 << std::optional(KeyChord{kV, ctrl}) << usedHint << true << false;
    QTest::newRow("Ctrl+Shift+C, the copy keystroke of terminals")
        << none << Steps{key(kC, Qt::ControlModifier | Qt::ShiftModifier)} << std::optional(KeyChord{kC, ctrl | shift})
        << usedHint << true << false;
    QTest::newRow("Ctrl+Shift+V, the paste keystroke of terminals")
        << none << Steps{key(kV, Qt::ControlModifier | Qt::ShiftModifier)} << std::optional(KeyChord{kV, ctrl | shift})
        << usedHint << true << false;
    QTest::newRow("Ctrl+Alt+C is free") << none << Steps{key(kC, Qt::ControlModifier | Qt::AltModifier)}
                                        << std::optional(KeyChord{kC, ctrl | alt})
                                        << QStringLiteral("Captured Ctrl+Alt+C. Press Save to keep it.") << false
                                        << true;
    // A stored copy keystroke opens with the start hint, yet already warned and with Save
    // disabled.
    QTest::newRow("stored Ctrl+C") << std::optional(KeyChord{kC, ctrl}) << Steps{}
                                   << std::optional(KeyChord{kC, ctrl}) << startHint << true << false;
    // A key with no modifier is rejected and leaves the draft as it was, here the bound chord.
    QTest::newRow("plain key rejected") << std::optional(bound) << Steps{key(kA)} << std::optional(bound)
                                        << rejectedHint << false << true;
    QTest::newRow("F5 alone rejected") << none << Steps{key(kF5)} << none << rejectedHint << false << true;
    // Shift alone does not count as a modifier for a chord.
    QTest::newRow("Shift-only chord refused") << none << Steps{key(kA, Qt::ShiftModifier)} << none << rejectedHint
                                              << false << true;
    // Return and Delete with no modifier are handled by the binder as plain keys: rejected,
    // neither saving nor clearing.
    QTest::newRow("Return captured, not saving") << none << Steps{key(kReturn)} << none << rejectedHint << false
                                                 << true;
    QTest::newRow("Delete captured") << none << Steps{key(kDelete)} << none << rejectedHint << false << true;
    // A key with no code is rejected even with Ctrl held.
    QTest::newRow("unnamed key rejected") << none << Steps{{std::nullopt, Qt::ControlModifier}} << none
                                          << rejectedHint << false << true;
    // The rejected A keeps the reserved draft, so the warning stays and Save stays disabled even
    // though the hint changes.
    QTest::newRow("rejected after reserved stays orange")
        << none << Steps{key(kK, Qt::ControlModifier | Qt::ShiftModifier), key(kA)} << std::optional(taken)
        << rejectedHint << true << false;
    // Capturing the initial chord again gives the captured hint with no warning.
    QTest::newRow("own chord is not reserved") << std::optional(bound)
                                               << Steps{key(kT, Qt::ControlModifier | Qt::AltModifier)}
                                               << std::optional(bound)
                                               << QStringLiteral("Captured Ctrl+Alt+T. Press Save to keep it.")
                                               << false << true;
    // Clear empties the draft and keeps Save enabled, so saving then removes the binding.
    QTest::newRow("cleared") << std::optional(bound) << Steps{clearStep()} << none << clearedHint << false << true;
    // After Clear a new chord is captured as usual; Alt alone is enough.
    QTest::newRow("cleared then typed") << std::optional(bound) << Steps{clearStep(), key(kBackspace, Qt::AltModifier)}
                                        << std::optional(KeyChord{kBackspace, alt})
                                        << QStringLiteral("Captured Alt+Backspace. Press Save to keep it.") << false
                                        << true;
    // Only a stored value can hold these; they open with Save disabled.
    QTest::newRow("stored chord without modifiers") << std::optional(KeyChord{kA, 0}) << Steps{}
                                                    << std::optional(KeyChord{kA, 0}) << startHint << false << false;
    QTest::newRow("stored Shift-only chord") << std::optional(KeyChord{kA, shift}) << Steps{}
                                             << std::optional(KeyChord{kA, shift}) << startHint << false << false;
    // A stored reserved chord opens with the warning set and Save disabled, though the hint is
    // still the start hint.
    QTest::newRow("stored reserved chord") << std::optional(taken) << Steps{} << std::optional(taken) << startHint
                                           << true << false;
}

void TestHotKeySheet::states()
{
    QFETCH(std::optional<KeyChord>, initial);
    QFETCH(Steps, steps);

    // Reserves Ctrl+Shift+K for every row; begin() is called before any key is fed in.
    HotKeyBinder binder(initial, {KeyChord{kK, ctrl | shift}});
    binder.begin();
    for (const Step &step : steps) {
        if (step.clear)
            binder.clear();
        else
            QVERIFY(binder.keyDown(step.key, step.modifiers));
    }
    // QTEST compares each value with the column of that name in the current row.
    QTEST(binder.draft(), "draft");
    QTEST(binder.hint(), "hint");
    QTEST(binder.isDraftReserved(), "warning");
    QTEST(binder.canSave(), "canSave");
}

void TestHotKeySheet::escapePassesThrough()
{
    // keyDown returns false for Escape, with or without Ctrl, and the draft and hint stay as
    // opened, leaving Escape to the sheet, which cancels on it.
    HotKeyBinder binder(KeyChord{kT, ctrl}, {});
    binder.begin();
    QVERIFY(!binder.keyDown(HotKeyBinder::escapeKeyCode, {}));
    QVERIFY(!binder.keyDown(HotKeyBinder::escapeKeyCode, Qt::ControlModifier));
    QCOMPARE(binder.hint(), startHint);
    QCOMPARE(binder.draft(), std::optional(KeyChord{kT, ctrl}));
}

void TestHotKeySheet::qtKeysNameUsPositions_data()
{
    // Each row pairs a Qt key with the code macKeyCodeForKeyEvent must return, or none.
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<std::optional<quint32>>("code");
    QTest::newRow("A") << int(Qt::Key_A) << std::optional<quint32>(0);
    QTest::newRow("K") << int(Qt::Key_K) << std::optional<quint32>(40);
    QTest::newRow("5") << int(Qt::Key_5) << std::optional<quint32>(23);
    // Shifted symbols give the code of the key they are typed on, as the row names say.
    QTest::newRow("! is the 1 key") << int(Qt::Key_Exclam) << std::optional<quint32>(18);
    QTest::newRow("? is the / key") << int(Qt::Key_Question) << std::optional<quint32>(44);
    QTest::newRow("Return") << int(Qt::Key_Return) << std::optional<quint32>(36);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << std::optional<quint32>(53);
    QTest::newRow("F12") << int(Qt::Key_F12) << std::optional<quint32>(111);
    QTest::newRow("Delete") << int(Qt::Key_Delete) << std::optional<quint32>(117);
    // Keys with no code, such as a volume key or a Cyrillic letter, map to no value, which the
    // binder rejects as an unnamed key.
    QTest::newRow("volume key") << int(Qt::Key_VolumeUp) << std::optional<quint32>();
    QTest::newRow("Cyrillic letter") << int(0x0434) << std::optional<quint32>();
}

void TestHotKeySheet::qtKeysNameUsPositions()
{
    QFETCH(int, qtKey);
    // Only the Qt key varies; the first argument is 0 in every row.
    QTEST(macKeyCodeForKeyEvent(0, qtKey), "code");
}

void TestHotKeySheet::capturesThroughItsWindow()
{
    QWidget settings;
    settings.resize(600, 400);
    settings.show();
    // No HotKeyManager is given, so nothing is suspended; the sheet opens over the settings window
    // and reserves Ctrl+Shift+K.
    HotKeyBindSheet sheet(QStringLiteral("German → English (US)"), std::nullopt, {KeyChord{kK, ctrl | shift}}, nullptr,
                          &settings);
    QSignalSpy cancelled(&sheet, &HotKeyBindSheet::cancelled);
    QSignalSpy saved(&sheet, &HotKeyBindSheet::saved);
    sheet.open();
    // Keys count only while the sheet is the active window, so the test waits for that first.
    QVERIFY(QTest::qWaitForWindowActive(&sheet, kStateWaitMs));
    // The chord label reads Listening… while there is no draft, as it also does after Clear below.
    QCOMPARE(sheet.chordLabel()->text(), QStringLiteral("Listening…"));

    pressIn(sheet, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(sheet.binder().draft(), std::optional(KeyChord{kK, ctrl | alt}));
    QCOMPARE(sheet.chordLabel()->text(), QStringLiteral("Ctrl+Alt+K"));
    QVERIFY(sheet.saveButton()->isEnabled());

    // Modifier keys alone change nothing.
    pressIn(sheet, Qt::Key_Shift, Qt::ShiftModifier);
    // The hint still shows the earlier capture, so neither modifier press was taken as a chord.
    pressIn(sheet, Qt::Key_Control, Qt::ControlModifier);
    QCOMPARE(sheet.hintLabel()->text(), QStringLiteral("Captured Ctrl+Alt+K. Press Save to keep it."));

    // Delete is captured like any other key: no Save, only the hint.
    pressIn(sheet, Qt::Key_Delete);
    // Delete neither saves nor closes the sheet; the chord label keeps the earlier draft while the
    // hint turns to the rejected one.
    QVERIFY(sheet.isVisible());
    QCOMPARE(saved.size(), 0);
    QCOMPARE(sheet.hintLabel()->text(), rejectedHint);
    QCOMPARE(sheet.chordLabel()->text(), QStringLiteral("Ctrl+Alt+K"));

    // A reserved chord disables Save.
    pressIn(sheet, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(sheet.hintLabel()->text(), usedHint);
    QVERIFY(!sheet.saveButton()->isEnabled());

    // Escape goes through to the sheet and cancels it.
    pressIn(sheet, Qt::Key_Escape);
    // Escape emits cancelled once, emits no saved, and hides the sheet.
    QCOMPARE(cancelled.size(), 1);
    QCOMPARE(saved.size(), 0);
    QVERIFY(!sheet.isVisible());
}

void TestHotKeySheet::saveAndClear()
{
    // Each block below builds its own sheet over this settings window and destroys it at the
    // block's end.
    QWidget settings;
    settings.show();
    const KeyChord bound{kT, ctrl | alt};

    {
        // Save at once hands back the bound chord.
        HotKeyBindSheet sheet(QStringLiteral("x"), bound, {}, nullptr, &settings);
        QSignalSpy saved(&sheet, &HotKeyBindSheet::saved);
        sheet.open();
        QVERIFY(QTest::qWaitForWindowActive(&sheet, kStateWaitMs));
        sheet.saveButton()->click();
        QCOMPARE(saved.size(), 1);
        // The saved signal carries an optional chord; with no key pressed it is the chord the
        // sheet opened with.
        QCOMPARE(saved.at(0).at(0).value<std::optional<KeyChord>>(), std::optional(bound));
        QVERIFY(!sheet.isVisible());
    }
    {
        // Clear then Save removes the binding.
        HotKeyBindSheet sheet(QStringLiteral("x"), bound, {}, nullptr, &settings);
        QSignalSpy saved(&sheet, &HotKeyBindSheet::saved);
        sheet.open();
        QVERIFY(QTest::qWaitForWindowActive(&sheet, kStateWaitMs));
        sheet.clearButton()->click();
        // After Clear the chord label goes back to Listening….
        QCOMPARE(sheet.chordLabel()->text(), QStringLiteral("Listening…"));
        sheet.saveButton()->click();
        QCOMPARE(saved.size(), 1);
        // An empty optional is what tells the caller to remove the binding.
        QCOMPARE(saved.at(0).at(0).value<std::optional<KeyChord>>(), std::optional<KeyChord>());
    }
    {
        // Clear then Cancel hands back nothing.
        HotKeyBindSheet sheet(QStringLiteral("x"), bound, {}, nullptr, &settings);
        QSignalSpy saved(&sheet, &HotKeyBindSheet::saved);
        QSignalSpy cancelled(&sheet, &HotKeyBindSheet::cancelled);
        sheet.open();
        QVERIFY(QTest::qWaitForWindowActive(&sheet, kStateWaitMs));
        sheet.clearButton()->click();
        sheet.cancelButton()->click();
        // Cancel after Clear emits no saved, so the cleared draft is dropped.
        QCOMPARE(saved.size(), 0);
        QCOMPARE(cancelled.size(), 1);
    }
}

void TestHotKeySheet::returnSavesACapturedChord_data()
{
    // Each row opens a sheet, replays the presses, and checks whether Return saved and what the
    // draft is afterwards.
    QTest::addColumn<std::optional<KeyChord>>("initial");
    QTest::addColumn<Presses>("presses");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<std::optional<KeyChord>>("draft");

    const std::optional<KeyChord> none;
    const KeyChord bound{kT, ctrl | alt};
    const Press ret{Qt::Key_Return, {}};
    const Press ctrlAltK{Qt::Key_K, Qt::ControlModifier | Qt::AltModifier};
    // Qt::Key_unknown marks a click on Clear, handled in the loop of the test.
    const Press clear{Qt::Key_unknown, {}};

    // Return with nothing captured in this session does nothing, even with a chord bound from
    // before.
    QTest::newRow("nothing captured") << none << Presses{ret} << false << none;
    QTest::newRow("bound chord, nothing captured") << std::optional(bound) << Presses{ret} << false
                                                   << std::optional(bound);
    QTest::newRow("captured, then Return") << none << Presses{ctrlAltK, ret} << true
                                           << std::optional(KeyChord{kK, ctrl | alt});
    // The rejected A does not drop the captured chord, so Return still saves Ctrl+Alt+K.
    QTest::newRow("captured, a plain key, then Return") << std::optional(bound) << Presses{ctrlAltK, {Qt::Key_A, {}}, ret}
                                                        << true << std::optional(KeyChord{kK, ctrl | alt});
    // With Ctrl, Return is captured as a chord on the Return key and does not save.
    QTest::newRow("Ctrl+Return is a chord") << none << Presses{{Qt::Key_Return, Qt::ControlModifier}} << false
                                            << std::optional(KeyChord{kReturn, ctrl});
    QTest::newRow("Ctrl+Return captured, then Return")
        << none << Presses{{Qt::Key_Return, Qt::ControlModifier}, ret} << true << std::optional(KeyChord{kReturn, ctrl});
    // Shift+Return is rejected as a Shift-only chord and does not save either, so the earlier
    // capture stays the draft.
    QTest::newRow("Shift+Return is no chord, nor Save") << none << Presses{ctrlAltK, {Qt::Key_Return, Qt::ShiftModifier}}
                                                        << false << std::optional(KeyChord{kK, ctrl | alt});
    // Return cannot save a reserved draft, since Save is disabled.
    QTest::newRow("reserved chord captured") << none
                                             << Presses{{Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier}, ret}
                                             << false << std::optional(KeyChord{kK, ctrl | shift});
    // Clear after a capture leaves nothing to save, so Return does nothing and the draft is empty.
    QTest::newRow("captured, then cleared") << std::optional(bound) << Presses{ctrlAltK, clear, ret} << false << none;
}

void TestHotKeySheet::returnSavesACapturedChord()
{
    QFETCH(std::optional<KeyChord>, initial);
    QFETCH(Presses, presses);
    QFETCH(bool, saved);
    QFETCH(std::optional<KeyChord>, draft);

    QWidget settings;
    settings.show();
    // Ctrl+Shift+K is reserved, and no HotKeyManager is involved.
    HotKeyBindSheet sheet(QStringLiteral("x"), initial, {KeyChord{kK, ctrl | shift}}, nullptr, &settings);
    QSignalSpy savedSpy(&sheet, &HotKeyBindSheet::saved);
    sheet.open();
    QVERIFY(QTest::qWaitForWindowActive(&sheet, kStateWaitMs));
    for (const Press &press : presses) {
        if (press.key == Qt::Key_unknown)
            sheet.clearButton()->click();
        else
            pressIn(sheet, press.key, press.modifiers);
    }
    QCOMPARE(sheet.binder().draft(), draft);
    QCOMPARE(savedSpy.size(), saved ? 1 : 0);
    // The sheet hides exactly when it saved.
    QCOMPARE(sheet.isVisible(), !saved);
    if (saved)
        QCOMPARE(savedSpy.at(0).at(0).value<std::optional<KeyChord>>(), draft);
    else if (presses.constLast().key == Qt::Key_Return && presses.constLast().modifiers == Qt::NoModifier)
        QCOMPARE(sheet.hintLabel()->text(), rejectedHint);  // consumed as any plain key
}

void TestHotKeySheet::hotKeysSuspendedWhileOpen_data()
{
    // Runs the suspension check once closing by Save and once by Cancel.
    QTest::addColumn<bool>("save");
    QTest::newRow("closed by Save") << true;
    QTest::newRow("closed by Cancel") << false;
}

void TestHotKeySheet::hotKeysSuspendedWhileOpen()
{
    QFETCH(bool, save);
    MemoryHotKeyGrabber grabber;
    HotKeyManager hotKeys(grabber);
    const KeyChord other{kK, ctrl | shift};
    QList<LanguagePair> pairs{makePair("German", "English (US)", KeyChord{kT, ctrl | alt}),
                              makePair("French", "German", other)};
    const KeyChord manual{kF5, super};
    // Two pair chords plus the manual chord make three registrations.
    hotKeys.registerHotKeys(pairs, manual);
    QCOMPARE(grabber.registeredIds().size(), 3);

    QWidget settings;
    settings.show();
    // Given the HotKeyManager, the open sheet suspends every registration; the other pair's chord
    // and the manual chord are passed as reserved.
    HotKeyBindSheet sheet(QStringLiteral("German → English (US)"), pairs[0].hotKey, {other, manual}, &hotKeys,
                          &settings);
    // The caller stores what Save hands back, which registers the hot keys again.
    QObject::connect(&sheet, &HotKeyBindSheet::saved, [&](std::optional<KeyChord> chord) {
        pairs[0].hotKey = chord;
        hotKeys.registerHotKeys(pairs, manual);
    });
    sheet.open();
    QVERIFY(QTest::qWaitForWindowActive(&sheet, kStateWaitMs));
    // Opening the sheet unregisters all three.
    QVERIFY(grabber.registeredIds().isEmpty());
    // pressChord returns false because no registration matches, so the other pair's chord cannot
    // fire while the sheet is open.
    QVERIFY(!grabber.pressChord(other.keyCode, other.carbonModifiers));
    // Listening, the sheet holds the keyboard.
    QTRY_COMPARE(grabber.keyboardHolder(), sheet.windowHandle());

    // Another pair's chord now reaches the sheet and shows as taken.
    pressIn(sheet, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    // A reserved chord still shows the used hint.
    QCOMPARE(sheet.hintLabel()->text(), usedHint);
    // Ctrl+Super+A is free, so it becomes the draft that Save hands back; capturing it registers
    // nothing.
    pressIn(sheet, Qt::Key_A, Qt::ControlModifier | Qt::MetaModifier);
    QVERIFY(grabber.registeredIds().isEmpty());

    if (save)
        sheet.saveButton()->click();
    else
        sheet.cancelButton()->click();
    // Closing by either button lets go of the keyboard and brings back all three registrations.
    QVERIFY(!sheet.isVisible());
    QVERIFY(!grabber.isHoldingKeyboard());
    QCOMPARE(grabber.registeredIds().size(), 3);
    // Registration 1 holds the first pair's chord: the new one after Save, the old one after
    // Cancel.
    const auto firstChord = grabber.chordOf(1);
    const KeyChord expected = save ? KeyChord{kA, ctrl | super} : KeyChord{kT, ctrl | alt};
    QCOMPARE(firstChord, std::make_pair(expected.keyCode, expected.carbonModifiers));
    // The manual hot key keeps its own id and chord either way.
    QCOMPARE(grabber.chordOf(HotKeyManager::manualTranslationHotKeyId), std::make_pair(kF5, super));
}

void TestHotKeySheet::pressArrivingDuringSuspensionIsDropped()
{
    MemoryHotKeyGrabber grabber;
    HotKeyManager hotKeys(grabber);
    int manualPresses = 0;
    hotKeys.onManualTranslationHotKey = [&] { ++manualPresses; };
    // Only the manual hot key is registered.
    hotKeys.registerHotKeys({}, KeyChord{kF5, super});
    // The press is queued, then a sheet opens before it is delivered.
    QVERIFY(grabber.press(HotKeyManager::manualTranslationHotKeyId));
    {
        // While the suspension lives, the 20 ms wait gives the queued press time to arrive, and it
        // must not reach the callback.
        HotKeySuspension suspension(hotKeys);
        QTest::qWait(20);
        QCOMPARE(manualPresses, 0);
    }
    // A press made after the suspension ends is delivered, and the expected count of 1 counts only
    // this press.
    QVERIFY(grabber.press(HotKeyManager::manualTranslationHotKeyId));
    QTRY_COMPARE(manualPresses, 1);
}

void TestHotKeySheet::nothingCapturedWhileAnotherWindowIsActive_data()
{
    // A key that reaches the sheet's window while the user is in another window.
    QTest::addColumn<int>("key");
    // Each row is a key with its own effect while the sheet is active: a chord to capture, Return
    // to save, Escape to cancel.
    QTest::addColumn<int>("modifiers");
    QTest::newRow("a chord") << int(Qt::Key_S) << int(Qt::ControlModifier);
    QTest::newRow("Return, which saves") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Escape, which cancels") << int(Qt::Key_Escape) << int(Qt::NoModifier);
}

void TestHotKeySheet::nothingCapturedWhileAnotherWindowIsActive()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    MemoryHotKeyGrabber grabber;
    HotKeyManager hotKeys(grabber);
    QWidget settings;
    settings.show();
    QWidget other;
    other.show();
    // No chords are reserved; the HotKeyManager is passed so the sheet takes and lets go of the
    // keyboard.
    HotKeyBindSheet sheet(QStringLiteral("German → English (US)"), std::nullopt, {}, &hotKeys, &settings);
    QSignalSpy saved(&sheet, &HotKeyBindSheet::saved);
    QSignalSpy cancelled(&sheet, &HotKeyBindSheet::cancelled);
    sheet.open();
    QVERIFY(QTest::qWaitForWindowActive(&sheet, kStateWaitMs));
    // Waits until the sheet is active and holds the keyboard before the first key.
    QTRY_VERIFY(sheet.isActiveWindow());
    QTRY_COMPARE(grabber.keyboardHolder(), sheet.windowHandle());
    pressIn(sheet, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    const std::optional<KeyChord> captured = KeyChord{kK, ctrl | alt};
    QCOMPARE(sheet.binder().draft(), captured);

    // The user turns to another window: the keyboard is let go of, and a key still on its
    // way to the sheet does nothing there.
    other.activateWindow();
    QTRY_VERIFY(other.isActiveWindow());
    // Losing activation released the keyboard.
    QVERIFY(!grabber.isHoldingKeyboard());
    // The key still goes to the sheet's window but changes nothing: no capture, no save, no
    // cancel, and the sheet stays open.
    pressIn(sheet, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(sheet.binder().draft(), captured);
    QCOMPARE(sheet.chordLabel()->text(), QStringLiteral("Ctrl+Alt+K"));
    QCOMPARE(saved.size(), 0);
    QCOMPARE(cancelled.size(), 0);
    QVERIFY(sheet.isVisible());

    // Back in the sheet, it holds the keyboard and listens again.
    sheet.activateWindow();
    // Reactivation takes the keyboard back and capture resumes.
    QTRY_COMPARE(grabber.keyboardHolder(), sheet.windowHandle());
    pressIn(sheet, Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(sheet.chordLabel()->text(), QStringLiteral("Ctrl+Alt+J"));
    sheet.cancelButton()->click();
    // Cancel lets go of the keyboard.
    QVERIFY(!grabber.isHoldingKeyboard());
}

// QTEST_MAIN creates a QApplication, which the sheet widgets need.
QTEST_MAIN(TestHotKeySheet)
#include "tst_hotkey_sheet.moc"
