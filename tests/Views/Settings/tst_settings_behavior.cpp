// The Behavior category: the hint under the switches, the Alt + right-click reaction, the
// Translation Window's hot key and the two window sizes.

#include "PairFixtures.h"
#include "support/TestStores.h"

#include "Models/AppSettings.h"
#include "Shell/HotKeyManager.h"
#include "Views/Settings/BehaviorSection.h"
#include "Views/Settings/BehaviorSettings.h"
#include "Views/Settings/HotKeyBindSheet.h"
#include "Views/Settings/TranslationWindowsSection.h"
#include "platform/memory/MemoryHotKeyGrabber.h"
#include "support/StateWait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace velarix;
using namespace velarix::test;

namespace {

const QString hintWindowOnly = QStringLiteral(
    "Hotkey always opens the translation window with a Copy button — the selected text is never replaced.");
const QString hintDoublePress = QStringLiteral(
    "Press once to replace the selected text; press twice within 1 second to replace it and also open the "
    "translation window. A single press waits ~1 second before acting.");
const QString hintReplace = QStringLiteral(
    "Hotkey replaces the selected text immediately. Use the tray icon to show a translation in a window instead.");

} // namespace

class TestSettingsBehavior final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void hintTable_data();
    void hintTable();
    void optionClickReaction();
    void manualHotKeyNotSetAndClear();
    void manualBinderRefusesEveryPairsChord();
    void windowSizesAreIndependent();

private:
    std::unique_ptr<TestStores> m_stores;
    std::unique_ptr<AppSettings> m_settings;
    QStringList m_calls;
    std::unique_ptr<BehaviorSettings> m_behavior;
};

void TestSettingsBehavior::init()
{
    m_stores = std::make_unique<TestStores>();
    // Both the stored language and the settings object are set to English, so the section texts
    // compared below are the English ones.
    m_stores->defaults->setString("vx.appLanguage", "en");
    m_settings = std::make_unique<AppSettings>(*m_stores->defaults, *m_stores->secrets);
    m_settings->setAppLanguage(AppLanguage::english);
    m_calls.clear();
    BehaviorSettings::Reactions reactions;
    // Each reaction only records its call in m_calls, so tests can check which reactions ran and
    // in what order.
    reactions.setOptionClickMenuEnabled = [this](bool on) { m_calls << QStringLiteral("setEnabled %1").arg(on); };
    reactions.refreshIdleStatus = [this] { m_calls << QStringLiteral("refreshIdleStatus"); };
    reactions.showManualWindow = [this] { m_calls << QStringLiteral("showManualWindow"); };
    // The reactions are copied into the behavior object. Their lambdas capture this, which is why
    // m_calls must outlive m_behavior.
    m_behavior = std::make_unique<BehaviorSettings>(*m_settings, reactions);
}

void TestSettingsBehavior::cleanup()
{
    // Reset in reverse order, because the behavior object refers to the settings and the settings
    // refer to the stores.
    m_behavior.reset();
    m_settings.reset();
    m_stores.reset();
}

void TestSettingsBehavior::hintTable_data()
{
    QTest::addColumn<bool>("autoReplace");
    QTest::addColumn<bool>("doublePress");
    QTest::addColumn<QString>("hint");
    // With auto-replace off, the window-only hint is shown whatever the double-press switch says.
    QTest::newRow("auto-replace off, double press on") << false << true << hintWindowOnly;
    QTest::newRow("auto-replace off, double press off") << false << false << hintWindowOnly;
    QTest::newRow("both on") << true << true << hintDoublePress;
    QTest::newRow("auto-replace on, double press off") << true << false << hintReplace;
}

void TestSettingsBehavior::hintTable()
{
    QFETCH(bool, autoReplace);
    QFETCH(bool, doublePress);
    BehaviorSection section(*m_behavior);
    // Set through the switches, as a user would.
    section.doublePressBox()->setChecked(doublePress);
    section.autoReplaceBox()->setChecked(autoReplace);
    QCOMPARE(m_settings->autoReplace(), autoReplace);
    // QTEST fetches the "hint" column itself and compares against it.
    QTEST(section.hintLabel()->text(), "hint");
    // Without auto-replace the double press is greyed out and keeps its stored value.
    QCOMPARE(section.doublePressBox()->isEnabled(), autoReplace);
    QCOMPARE(section.doublePressBox()->isChecked(), doublePress);
    QCOMPARE(m_settings->doubleHotKeyWindow(), doublePress);
}

void TestSettingsBehavior::optionClickReaction()
{
    BehaviorSection section(*m_behavior);
    // The Alt + right-click reaction starts enabled.
    QVERIFY(section.optionClickBox()->isChecked());
    section.optionClickBox()->setChecked(false);
    section.optionClickBox()->setChecked(true);
    // Each toggle first passes the new state to setEnabled, then refreshes the idle status. The
    // bool is formatted as 0 or 1.
    QCOMPARE(m_calls, (QStringList{"setEnabled 0", "refreshIdleStatus", "setEnabled 1", "refreshIdleStatus"}));
    QVERIFY(m_settings->optionRightClickMenu());
}

void TestSettingsBehavior::manualHotKeyNotSetAndClear()
{
    // Built without a hot key manager, since this test only looks at the stored chord and its
    // display.
    TranslationWindowsSection section(*m_behavior, nullptr);
    section.show();
    QCOMPARE(section.chordPill()->text(), QStringLiteral("Not set"));
    QVERIFY(!section.clearButton()->isVisible());

    // A change made through the settings must reach the already shown section without any action
    // in it.
    m_settings->setManualTranslationHotKey(KeyChord{17, KeyChord::control | KeyChord::option});
    QCOMPARE(section.chordPill()->text(), QStringLiteral("Ctrl+Alt+T"));
    QVERIFY(section.clearButton()->isVisible());

    section.clearButton()->click();
    QCOMPARE(section.chordPill()->text(), QStringLiteral("Not set"));
    QVERIFY(!section.clearButton()->isVisible());
    QVERIFY(!m_settings->manualTranslationHotKey());
    // Clearing writes the literal bytes null under the key instead of removing the key.
    QCOMPARE(m_stores->defaults->value(QStringLiteral("vx.manualTranslationHotKey")).toByteArray(),
             QByteArrayLiteral("null"));
}

void TestSettingsBehavior::manualBinderRefusesEveryPairsChord()
{
    const KeyChord enabledChord{40, KeyChord::control | KeyChord::shift};
    const KeyChord disabledChord{2, KeyChord::option};
    const KeyChord manual{96, KeyChord::command};
    m_settings->setPairs({makePair("German", "English (US)", enabledChord), makePair("French", "German", disabledChord, false),
                          makePair("Polish", "Czech")});
    m_settings->setManualTranslationHotKey(manual);
    // The reserved set holds every pair's chord, enabled or not. It leaves out the pair without a
    // chord and the manual chord itself.
    QCOMPARE(m_behavior->manualReservedHotKeys(), (QSet<KeyChord>{enabledChord, disabledChord}));

    MemoryHotKeyGrabber grabber;
    HotKeyManager hotKeys(grabber);
    hotKeys.registerHotKeys(m_settings->pairs(), m_settings->manualTranslationHotKey());
    // Re-registers all hot keys whenever the manual chord changes, so the grabber below can
    // confirm that the saved chord is active.
    QObject::connect(m_settings.get(), &AppSettings::manualTranslationHotKeyChanged, [&] {
        hotKeys.registerHotKeys(m_settings->pairs(), m_settings->manualTranslationHotKey());
    });

    QWidget window;
    TranslationWindowsSection section(*m_behavior, &hotKeys, &window);
    window.show();
    section.bindButton()->click();
    HotKeyBindSheet *sheet = section.binderSheet();
    QVERIFY(sheet);
    QVERIFY(QTest::qWaitForWindowExposed(sheet, kStateWaitMs));
    QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("pairLabel"))->text(), QStringLiteral("Open Translation Window"));
    // With the binder sheet open, no hot key is registered with the grabber, even though
    // registerHotKeys ran above.
    QVERIFY(grabber.registeredIds().isEmpty());

    // A disabled pair's chord is taken too; its own chord is not.
    QTest::keyClick(sheet->windowHandle(), Qt::Key_D, Qt::AltModifier);
    // Save is disabled while the pending chord collides with a reserved chord.
    QVERIFY(!sheet->saveButton()->isEnabled());
    QTest::keyClick(sheet->windowHandle(), Qt::Key_F5, Qt::MetaModifier);
    QVERIFY(sheet->saveButton()->isEnabled());
    // A free chord is pressed last, and it is the one that gets saved.
    QTest::keyClick(sheet->windowHandle(), Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
    sheet->saveButton()->click();

    const KeyChord saved{38, KeyChord::control | KeyChord::option};
    QCOMPARE(m_settings->manualTranslationHotKey(), std::optional(saved));
    // After saving, the pill shows the new chord and the grabber holds it under the manual hot key
    // id. Id 1 is registered again, so the registrations are back once the sheet is done.
    QCOMPARE(section.chordPill()->text(), QStringLiteral("Ctrl+Alt+J"));
    QCOMPARE(grabber.chordOf(HotKeyManager::manualTranslationHotKeyId), std::make_pair(saved.keyCode, saved.carbonModifiers));
    QVERIFY(grabber.registeredIds().contains(1));
}

void TestSettingsBehavior::windowSizesAreIndependent()
{
    TranslationWindowsSection section(*m_behavior, nullptr);
    for (QComboBox *box : {section.manualSizeBox(), section.resultSizeBox()}) {
        QStringList titles;
        for (int i = 0; i < box->count(); ++i)
            titles << box->itemText(i);
        // Both pickers offer the same five sizes, and each starts at Medium.
        QCOMPARE(titles, (QStringList{"Extra Small", "Small", "Medium", "Large", "Extra Large"}));
        QCOMPARE(box->currentText(), QStringLiteral("Medium"));
    }
    // A choice in one picker changes that size only.
    section.manualSizeBox()->setCurrentIndex(4);
    // setCurrentIndex does not emit activated, which QComboBox only emits on user interaction, so
    // the test emits it to stand in for a user's choice.
    Q_EMIT section.manualSizeBox()->activated(4);
    QCOMPARE(m_settings->manualWindowSize(), TranslationWindowSize::extraLarge);
    QCOMPARE(m_settings->resultWindowSize(), TranslationWindowSize::medium);
    // A change made in the settings updates only the matching picker; the manual picker keeps
    // Extra Large.
    m_settings->setResultWindowSize(TranslationWindowSize::small);
    QCOMPARE(section.resultSizeBox()->currentText(), QStringLiteral("Small"));
    QCOMPARE(section.manualSizeBox()->currentText(), QStringLiteral("Extra Large"));
}

QTEST_MAIN(TestSettingsBehavior)
#include "tst_settings_behavior.moc"
