// The language pairs list as the user drives it: 10/10 disables "Add pair", each row edits
// its own pair by id, the sheets it opens save into that pair only.

#include "PairFixtures.h"
#include "support/TestStores.h"

#include "Models/AppSettings.h"
#include "Shell/HotKeyManager.h"
#include "Views/SearchableLanguagePicker.h"
#include "Views/Settings/HotKeyBindSheet.h"
#include "Views/Settings/LanguagePairRow.h"
#include "Views/Settings/LanguagePairsModel.h"
#include "Views/Settings/LanguagePairsSection.h"
#include "Views/VelarixStyles.h"
#include "platform/memory/MemoryHotKeyGrabber.h"
#include "support/StateWait.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

using namespace velarix;
using namespace velarix::test;

namespace {

// Every control of a row, in the order a screen-reader user meets them.
QList<QWidget *> controls(LanguagePairRow *row)
{
    return {row->enabledBox(),  row->sourcePicker(), row->targetPicker(),    row->removeButton(),   row->chordPill(),
            row->bindButton(),  row->clearButton(),  row->customPromptBox(), row->setPromptButton()};
}

// What a screen reader calls each control of a row.
QStringList spokenNames(LanguagePairRow *row)
{
    QStringList names;
    for (QWidget *control : controls(row))
        names << QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    return names;
}

// What the controls of the row in place `number` are called, with the languages and the hot
// key it shows.
QStringList namesOfRow(int number, const QString &source, const QString &target, const QString &hotKey)
{
    const QString n = QString::number(number);
    return {QStringLiteral("Enable pair ") + n,
            QStringLiteral("Source language of pair %1: %2").arg(n, source),
            QStringLiteral("Target language of pair %1: %2").arg(n, target),
            QStringLiteral("Remove pair ") + n,
            QStringLiteral("Hotkey of pair %1: %2").arg(n, hotKey),
            QStringLiteral("Bind Keys for pair ") + n,
            QStringLiteral("Clear the hotkey of pair ") + n,
            QStringLiteral("Use Custom prompt for pair ") + n,
            QStringLiteral("Set Prompt for pair ") + n};
}

// What the user sees on each control of a row (the pickers' and the pill's own texts aside).
QStringList shownTexts(LanguagePairRow *row)
{
    return {row->enabledBox()->toolTip(), row->removeButton()->toolTip(), row->bindButton()->text(),
            row->clearButton()->text(),   row->customPromptBox()->text(),  row->setPromptButton()->text()};
}

} // namespace

class TestLanguagePairsList final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void addRowAndCounter();
    void rowShowsItsPair();
    void rowsFollowTheirPairsById();
    void controlsNameTheirRow();
    void bindingAPairReregistersHotKeys();
    void sheetOfARemovedPairSavesNothing();
    void promptSheetTicksUseCustomPrompt();

private:
    std::unique_ptr<TestStores> m_stores;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<LanguagePairsModel> m_model;
};

void TestLanguagePairsList::init()
{
    m_stores = std::make_unique<TestStores>();
    m_stores->defaults->setString("vx.appLanguage", "en");
    m_settings = std::make_unique<AppSettings>(*m_stores->defaults, *m_stores->secrets);
    m_settings->setAppLanguage(AppLanguage::english);
    m_settings->setPairs({});
    m_model = std::make_unique<LanguagePairsModel>(*m_settings);
}

void TestLanguagePairsList::cleanup()
{
    m_model.reset();
    m_settings.reset();
    m_stores.reset();
}

void TestLanguagePairsList::addRowAndCounter()
{
    LanguagePairsSection section(*m_model, nullptr);
    QVERIFY(section.rows().isEmpty());
    QCOMPARE(section.counterLabel()->text(), QStringLiteral("0/10"));
    for (int i = 0; i < 10; ++i)
        section.addButton()->click();
    QCOMPARE(section.rows().size(), 10);
    QCOMPARE(section.counterLabel()->text(), QStringLiteral("10/10"));
    QVERIFY(!section.addButton()->isEnabled());

    section.rows().at(4)->removeButton()->click();
    QCOMPARE(m_settings->pairs().size(), 9);
    QCOMPARE(section.rows().size(), 9);
    QVERIFY(section.addButton()->isEnabled());
    QCOMPARE(section.counterLabel()->text(), QStringLiteral("9/10"));
}

void TestLanguagePairsList::rowShowsItsPair()
{
    m_settings->setPairs({makePair("Any Language", "English (US)")});
    LanguagePairsSection section(*m_model, nullptr);
    section.show();
    LanguagePairRow *row = section.rows().first();
    QCOMPARE(row->directionTag()->text(), QStringLiteral("ANY-EN-US"));
    QCOMPARE(row->chordPill()->text(), QStringLiteral("Not set"));
    QVERIFY(!row->clearButton()->isVisible());
    QVERIFY(!row->customPromptBox()->isVisible());

    section.setShowsCustomPromptUI(true);
    QVERIFY(row->customPromptBox()->isVisible());
    QVERIFY(!row->setPromptButton()->isEnabled());
    row->customPromptBox()->click();
    QVERIFY(row->setPromptButton()->isEnabled());
    QCOMPARE(row->promptStatusLabel()->text(), QStringLiteral("Using default text until Set Prompt"));

    // Hiding the prompt line leaves the stored values alone.
    section.setShowsCustomPromptUI(false);
    QVERIFY(m_settings->pairs().first().useCustomPrompt);

    row->enabledBox()->click();
    QVERIFY(!m_settings->pairs().first().enabled);
}

void TestLanguagePairsList::rowsFollowTheirPairsById()
{
    const LanguagePair a = makePair("German", "English (US)");
    const LanguagePair b = makePair("French", "German");
    m_settings->setPairs({a, b});
    LanguagePairsSection section(*m_model, nullptr);
    LanguagePairRow *rowA = section.rows().at(0);
    LanguagePairRow *rowB = section.rows().at(1);

    // Reordered: the same rows, in the new order, still editing their own pairs.
    m_settings->setPairs({b, a});
    QCOMPARE(section.rows(), (QList<LanguagePairRow *>{rowB, rowA}));
    rowA->targetPicker()->model().choose(QStringLiteral("Polish"));
    QCOMPARE(m_settings->pairs().at(1).target, QStringLiteral("Polish"));
    QCOMPARE(m_settings->pairs().at(0), b);
    QCOMPARE(rowA->directionTag()->text(), QStringLiteral("DE-PL"));
}

void TestLanguagePairsList::controlsNameTheirRow()
{
    const LanguagePair a = makePair("German", "English (US)", KeyChord{5, KeyChord::control | KeyChord::option});
    const LanguagePair b = makePair("Any Language", "French");
    m_settings->setPairs({a, b});
    QWidget window;
    LanguagePairsSection section(*m_model, nullptr, {}, &window);
    section.setShowsCustomPromptUI(true);
    window.show();
    LanguagePairRow *rowA = section.rows().at(0);
    LanguagePairRow *rowB = section.rows().at(1);
    QCOMPARE(spokenNames(rowA), namesOfRow(1, "German", "English (US)", "Ctrl+Alt+G"));
    QCOMPARE(spokenNames(rowB), namesOfRow(2, "Any Language", "French", "Not set"));
    // Only what is spoken says the place: what is shown is the same in every row.
    const QStringList shown{"Enable this pair", "Remove this pair", "Bind Keys", "Clear", "Use Custom prompt",
                            "Set Prompt"};
    QCOMPARE(shownTexts(rowA), shown);
    QCOMPARE(shownTexts(rowB), shown);
    // A picker's description says what pressing it does, not the language its name says.
    QCOMPARE(QAccessible::queryAccessibleInterface(rowA->sourcePicker())->text(QAccessible::Description),
             QStringLiteral("Opens a searchable list of languages"));

    // The search field of an open picker is described by the picker's name of the moment.
    rowA->targetPicker()->click();
    QVERIFY(rowA->targetPicker()->isOpen());
    rowA->targetPicker()->click();

    // Moved: each control says its row's new place; a new language or hot key is said at once.
    m_settings->setPairs({b, a});
    rowA->targetPicker()->model().choose(QStringLiteral("Polish"));
    m_model->clearHotKey(a.id);
    QCOMPARE(spokenNames(rowA), namesOfRow(2, "German", "Polish", "Not set"));
    QCOMPARE(spokenNames(rowB), namesOfRow(1, "Any Language", "French", "Not set"));
    rowA->targetPicker()->click();
    QCOMPARE(rowA->targetPicker()->popup()->searchField()->accessibleDescription(),
             QStringLiteral("Target language of pair 2: Polish"));
    rowA->targetPicker()->click();

    // A pair removed above: the row below moves up a place.
    m_settings->removePair(b.id);
    QCOMPARE(spokenNames(rowA), namesOfRow(1, "German", "Polish", "Not set"));

    // In the interface language (the window is rebuilt for it), with the language as shown.
    m_settings->setAppLanguage(AppLanguage::russian);
    LanguagePairsSection russian(*m_model, nullptr, {}, &window);
    QCOMPARE(spokenNames(russian.rows().first()),
             (QStringList{"Включить пару 1", "Исходный язык пары 1: Немецкий", "Язык перевода пары 1: Польский",
                          "Удалить пару 1", "Клавиши пары 1: Не задано", "Назначить клавиши паре 1",
                          "Очистить клавиши пары 1", "Свой промпт для пары 1", "Задать промпт для пары 1"}));
}

void TestLanguagePairsList::bindingAPairReregistersHotKeys()
{
    const KeyChord other{40, KeyChord::control | KeyChord::shift};
    m_settings->setPairs({makePair("German", "English (US)"), makePair("French", "German", other)});
    MemoryHotKeyGrabber grabber;
    HotKeyManager hotKeys(grabber);
    hotKeys.registerHotKeys(m_settings->pairs(), std::nullopt);
    QObject::connect(m_settings.get(), &AppSettings::pairsChanged,
                     [&] { hotKeys.registerHotKeys(m_settings->pairs(), std::nullopt); });

    QWidget window;
    LanguagePairsSection section(*m_model, &hotKeys, {}, &window);
    window.show();
    LanguagePairRow *row = section.rows().first();
    row->bindButton()->click();
    HotKeyBindSheet *sheet = row->binderSheet();
    QVERIFY(sheet);
    QVERIFY(QTest::qWaitForWindowExposed(sheet, kStateWaitMs));
    QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("pairLabel"))->text(), QStringLiteral("German → English (US)"));
    QVERIFY(grabber.registeredIds().isEmpty());
    QTest::keyClick(sheet->windowHandle(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!sheet->saveButton()->isEnabled());
    QTest::keyClick(sheet->windowHandle(), Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
    sheet->saveButton()->click();

    QCOMPARE(m_settings->pairs().first().hotKey, std::optional(KeyChord{5, KeyChord::control | KeyChord::option}));
    QCOMPARE(row->chordPill()->text(), QStringLiteral("Ctrl+Alt+G"));
    QCOMPARE(grabber.chordOf(1), std::make_pair(quint32(5), KeyChord::control | KeyChord::option));
    QCOMPARE(grabber.registeredIds().size(), 2);

    row->clearButton()->click();
    QVERIFY(!m_settings->pairs().first().hotKey);
    QCOMPARE(grabber.registeredIds(), QList<quint32>{2});
}

void TestLanguagePairsList::sheetOfARemovedPairSavesNothing()
{
    const LanguagePair a = makePair("German", "English (US)");
    const LanguagePair b = makePair("French", "German");
    m_settings->setPairs({a, b});
    QWidget window;
    LanguagePairsSection section(*m_model, nullptr, {}, &window);
    window.show();
    section.rows().first()->bindButton()->click();
    QPointer<HotKeyBindSheet> sheet = section.rows().first()->binderSheet();
    QVERIFY(QTest::qWaitForWindowExposed(sheet, kStateWaitMs));
    QTest::keyClick(sheet->windowHandle(), Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);

    // The pair goes while its sheet is open (the list was rewritten elsewhere).
    m_settings->removePair(a.id);
    QCOMPARE(section.rows().size(), 1);
    sheet->saveButton()->click();
    QCOMPARE(m_settings->pairs(), QList<LanguagePair>{b});
    QVERIFY(!sheet || !sheet->isVisible());
}

void TestLanguagePairsList::promptSheetTicksUseCustomPrompt()
{
    m_settings->setPairs({makePair("German", "English (US)")});
    // The sheet the section is given: it records what it was opened with and how to save.
    QString openedFor;
    std::function<void(const QString &)> save;
    const LanguagePairRow::PromptSheetFactory factory =
        [&](const QString &label, const QString &, QWidget *parent, std::function<void(const QString &)> onSave) {
            openedFor = label;
            save = std::move(onSave);
            return new QDialog(parent);
        };
    QWidget window;
    LanguagePairsSection section(*m_model, nullptr, factory, &window);
    section.setShowsCustomPromptUI(true);
    window.show();
    LanguagePairRow *row = section.rows().first();
    // "Set Prompt" works only while the box is ticked.
    QVERIFY(!row->setPromptButton()->isEnabled());
    row->customPromptBox()->click();
    row->setPromptButton()->click();
    QVERIFY(row->promptSheet());
    QCOMPARE(openedFor, QStringLiteral("German → English (US)"));
    // Unticked meanwhile: saving the prompt ticks the box again.
    row->customPromptBox()->click();
    QVERIFY(!m_settings->pairs().first().useCustomPrompt);
    save(QStringLiteral("Translate {{source}} to {{target}} formally."));
    QVERIFY(m_settings->pairs().first().useCustomPrompt);
    QCOMPARE(m_settings->pairs().first().customPrompt, QStringLiteral("Translate {{source}} to {{target}} formally."));
    QCOMPARE(row->promptStatusLabel()->text(), QStringLiteral("Custom prompt set"));
}

QTEST_MAIN(TestLanguagePairsList)
#include "tst_language_pairs_list.moc"
