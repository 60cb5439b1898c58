/*
 * Checks the language picker at two levels: LanguagePickerModel on its own, driven through
 * setQuery, submitQuery, choose and accepts, and the SearchableLanguagePicker button with its
 * popup, driven by clicks and typed keys. Before each test, init makes fresh test stores and an
 * English interface, and cleanup drops the stores. One test first switches the interface language,
 * through both the stored setting and setCurrentInterfaceLanguage, and only then builds its
 * models. The inputs are the short list kFew, the whole catalogue and the target options, and each
 * expected list records the order the model sorts them into.
 */
#include "Models/LanguageCatalog.h"
#include "Models/Localization.h"
#include "support/TestStores.h"
#include "Views/LanguagePickerModel.h"
#include "Views/SearchableLanguagePicker.h"
#include "Views/VelarixStyles.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace velarix;

namespace {

// Five options, two of them automatic-detection names, deliberately out of alphabetical order so
// that the localised and raw orders in filtersAndOrders come out different.
const QStringList kFew = {QStringLiteral("German"), QStringLiteral("Any Language"), QStringLiteral("English (US)"),
                          QStringLiteral("French"), QStringLiteral("auto")};

// Reads each row's option property in row order, skipping the custom row, so a popup that shows
// only the custom row yields an empty list.
QStringList rowOptions(const LanguagePickerPopup &popup)
{
    QStringList options;
    for (const VelarixListRowButton *row : popup.rows()) {
        if (row != popup.customRow())
            options << row->property("option").toString();
    }
    return options;
}

} // namespace

class LanguagePickerTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void filtersAndOrders_data();
    void filtersAndOrders();
    void blankQueryListsEverything();
    void returnStoresTheCataloguesWording_data();
    void returnStoresTheCataloguesWording();
    void automaticDetectionOnlyWhereOffered();
    void returnWithCustomNames_data();
    void returnWithCustomNames();
    void checkmarkIgnoresLetterCase();
    void popupShowsRowsCustomRowAndNoMatches();
    void popupIsNamedAfterThePicker();

private:
    // Rebuilt by init and dropped by cleanup, so a setting one test writes, such as the interface
    // language, is gone before the next test.
    std::unique_ptr<test::TestStores> m_stores;
};

void LanguagePickerTest::init()
{
    m_stores = std::make_unique<test::TestStores>();
    // Needed before every test, because returnStoresTheCataloguesWording leaves the current
    // interface language set to its row's value.
    setCurrentInterfaceLanguage(AppLanguage::english);
}

void LanguagePickerTest::cleanup()
{
    m_stores.reset();
}

void LanguagePickerTest::filtersAndOrders_data()
{
    QTest::addColumn<bool>("localizes");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    // Automatic-detection names first, then by display name when localising.
    QTest::newRow("all, localised") << true << "" << QStringList{"Any Language", "auto", "English (US)", "French", "German"};
    // Without localising, the options after the automatic names keep kFew's own order: German,
    // English (US), French.
    QTest::newRow("all, raw") << false << "" << QStringList{"Any Language", "auto", "German", "English (US)", "French"};
    QTest::newRow("any letter case") << true << "GER" << QStringList{"German"};
    QTest::newRow("inside the name") << true << "(us" << QStringList{"English (US)"};
    QTest::newRow("trimmed") << true << "  fre  " << QStringList{"French"};
    // Worked case: "n" is found in Any Language, German, English (US) and French but not in auto,
    // so auto drops out and the rest keep their raw order.
    QTest::newRow("automatic stays first") << false << "n" << QStringList{"Any Language", "German", "English (US)", "French"};
    QTest::newRow("nothing") << true << "xyz" << QStringList{};
}

void LanguagePickerTest::filtersAndOrders()
{
    QFETCH(bool, localizes);
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    // No selection and custom names allowed, so only the localising flag changes between rows.
    LanguagePickerModel model(QString(), localizes, true, kFew);
    model.setQuery(query);
    QCOMPARE(model.filteredOptions(), expected);
}

void LanguagePickerTest::blankQueryListsEverything()
{
    LanguagePickerModel model(QStringLiteral("German"), true, true, languageCatalog());
    QSignalSpy chosen(&model, &LanguagePickerModel::chosen);
    // Spaces alone trim to an empty query: the whole catalogue is listed, nothing can be added as
    // custom, and submitting neither emits chosen nor changes the selection.
    model.setQuery(QStringLiteral("   "));
    QCOMPARE(model.filteredOptions().size(), languageCatalog().size());
    QCOMPARE(model.filteredOptions().first(), QStringLiteral("Any Language"));
    QVERIFY(!model.canAddCustom());
    QVERIFY(!model.submitQuery());
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(model.selection(), QStringLiteral("German"));
}

void LanguagePickerTest::returnStoresTheCataloguesWording_data()
{
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("stored");
    QTest::newRow("other letter case") << "en" << "german" << "German";
    QTest::newRow("padded") << "en" << "  ENGLISH (US) " << "English (US)";
    QTest::newRow("localised name") << "ru" << "немецкий" << "German";
    QTest::newRow("localised automatic entry") << "ru" << "Любой язык" << "Any Language";
}

void LanguagePickerTest::returnStoresTheCataloguesWording()
{
    QFETCH(QString, interface);
    QFETCH(QString, query);
    QFETCH(QString, stored);
    // The row's language goes into the stored setting and becomes the current interface language
    // before any model is built.
    m_stores->defaults->setString(QStringLiteral("vx.appLanguage"), interface);
    // Dereferenced without a check, so every row's interface value has to be a raw value the
    // parser accepts.
    const AppLanguage language = *appLanguageFromRawValue(interface);
    setCurrentInterfaceLanguage(language);
    // A query that names a catalogue entry, in any letter case, with padding, or in the interface
    // language, is stored in the catalogue's own wording whether or not custom names are allowed;
    // canAddCustom stays false because the entry already exists.
    for (const bool allowsCustom : {true, false}) {
        LanguagePickerModel model(QStringLiteral("French"), true, allowsCustom, languageCatalog());
        model.setLocale(locale(language));
        model.setQuery(query);
        QVERIFY(!model.canAddCustom());
        QSignalSpy changed(&model, &LanguagePickerModel::selectionChanged);
        QVERIFY(model.submitQuery());
        QCOMPARE(model.selection(), stored);
        // Exactly one selectionChanged, because every stored value differs from the starting
        // French.
        QCOMPARE(changed.size(), 1);
    }
}

void LanguagePickerTest::automaticDetectionOnlyWhereOffered()
{
    // A target picker: no automatic-detection entry, so "auto" is refused every way.
    LanguagePickerModel target(QStringLiteral("German"), true, true, targetLanguageOptions());
    QVERIFY(!target.accepts(QStringLiteral("auto")));
    // Custom names are accepted but "auto" is not, since the target options carry no
    // automatic-detection entry.
    QVERIFY(target.accepts(QStringLiteral("Klingon")));
    target.setQuery(QStringLiteral("auto"));
    QVERIFY(!target.canAddCustom());
    QVERIFY(target.filteredOptions().isEmpty());
    QVERIFY(!target.submitQuery());
    // Any Language is not among the target options, so choosing it is ignored and German stays
    // selected.
    target.choose(QStringLiteral("Any Language"));
    QCOMPARE(target.selection(), QStringLiteral("German"));

    // A source picker offers "Any Language": "auto" may be taken as typed.
    LanguagePickerModel source(QStringLiteral("German"), true, true, languageCatalog());
    source.setQuery(QStringLiteral("auto"));
    // canAddCustom is true here, so the query is taken as typed and not matched to a listed entry.
    QVERIFY(source.canAddCustom());
    QVERIFY(source.submitQuery());
    QCOMPARE(source.selection(), QStringLiteral("auto"));
}

void LanguagePickerTest::returnWithCustomNames_data()
{
    QTest::addColumn<bool>("allowsCustom");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("submitted");
    QTest::addColumn<QString>("stored");
    QTest::newRow("custom on: typed name kept") << true << "Klingon" << true << "Klingon";
    // With custom names on, a partial match is stored exactly as typed, not widened to German.
    QTest::newRow("custom on: partial name kept as typed") << true << "germ" << true << "germ";
    // Custom names off: typed text is never stored; the first listed match is taken.
    QTest::newRow("custom off: unknown name") << false << "Klingon" << false << "French";
    QTest::newRow("custom off: partial name") << false << "germ" << true << "German";
    QTest::newRow("custom off: automatic word") << false << "auto" << false << "French";
}

void LanguagePickerTest::returnWithCustomNames()
{
    QFETCH(bool, allowsCustom);
    QFETCH(QString, query);
    QFETCH(bool, submitted);
    QFETCH(QString, stored);
    LanguagePickerModel model(QStringLiteral("French"), true, allowsCustom, targetLanguageOptions());
    model.setQuery(query);
    // Adding as custom is offered only when custom names are allowed and the submit succeeds;
    // every custom-on row here submits.
    QCOMPARE(model.canAddCustom(), allowsCustom && submitted);
    QCOMPARE(model.submitQuery(), submitted);
    QCOMPARE(model.selection(), stored);
}

void LanguagePickerTest::checkmarkIgnoresLetterCase()
{
    // The selection "german" still checks "German"; selectedIndex points into filteredOptions and
    // becomes -1 once the query "fr" filters German out.
    LanguagePickerModel model(QStringLiteral("german"), true, true, kFew);
    QVERIFY(model.isSelected(QStringLiteral("German")));
    QCOMPARE(model.filteredOptions().at(model.selectedIndex()), QStringLiteral("German"));
    model.setQuery(QStringLiteral("fr"));
    QCOMPARE(model.selectedIndex(), -1);
}

void LanguagePickerTest::popupShowsRowsCustomRowAndNoMatches()
{
    QWidget window;
    SearchableLanguagePicker picker(QString(), 150, true, true, kFew, &window);
    QSignalSpy changed(&picker, &SearchableLanguagePicker::selectionChanged);
    // Unnamed by its caller, it is called by the language it shows; its description says what
    // pressing it does.
    QCOMPARE(picker.accessibleName(), QStringLiteral("Language"));
    QCOMPARE(picker.accessibleDescription(), QStringLiteral("Opens a searchable list of languages"));
    window.show();

    // The first click opens the popup on the localised order with no custom row, since the query
    // is empty.
    picker.click();
    QVERIFY(picker.isOpen());
    LanguagePickerPopup *popup = picker.popup();
    QCOMPARE(rowOptions(*popup), (QStringList{"Any Language", "auto", "English (US)", "French", "German"}));
    QVERIFY(!popup->customRow());

    QTest::keyClicks(popup->searchField(), QStringLiteral("Klingon"));
    QVERIFY(rowOptions(*popup).isEmpty());
    QVERIFY(popup->customRow());
    QCOMPARE(popup->customRow()->text(), QStringLiteral("Use “Klingon”"));
    // Nothing matches Klingon, so the custom row offers it in quotes and takes the place of the
    // no-matches notice.
    QVERIFY(!popup->showsNoMatches());

    popup->searchField()->clear();
    QTest::keyClicks(popup->searchField(), QStringLiteral("ger"));
    QCOMPARE(rowOptions(*popup), QStringList{"German"});
    // Clicking the only row closes the popup, emits one selectionChanged, and renames the picker
    // after its choice while the description stays the same.
    popup->rows().first()->click();
    QVERIFY(!picker.isOpen());
    QCOMPARE(picker.selection(), QStringLiteral("German"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(picker.accessibleName(), QStringLiteral("German"));
    QCOMPARE(picker.accessibleDescription(), QStringLiteral("Opens a searchable list of languages"));

    // Reopened: an empty search field and the whole list, the choice checked.
    picker.click();
    QVERIFY(picker.isOpen());
    QVERIFY(popup->searchField()->text().isEmpty());
    QCOMPARE(rowOptions(*popup).size(), kFew.size());
    // Index 4 is German, last in the order Any Language, auto, English (US), French, German.
    QVERIFY(popup->rows().at(4)->isSelected());
    // A click on an open picker closes it.
    picker.click();
    QVERIFY(!picker.isOpen());

    // Custom names off: nothing matching shows "No matches".
    SearchableLanguagePicker glossary(QStringLiteral("German"), 150, true, false, kFew, &window);
    glossary.click();
    QTest::keyClicks(glossary.popup()->searchField(), QStringLiteral("Klingon"));
    QVERIFY(glossary.popup()->showsNoMatches());
    // With custom names off, Return on an unmatched query leaves the popup open and the selection
    // unchanged.
    QTest::keyClick(glossary.popup()->searchField(), Qt::Key_Return);
    QVERIFY(glossary.isOpen());
    QCOMPARE(glossary.selection(), QStringLiteral("German"));
}

// Found by a screen reader, the open popup is called by the picker's name of the moment.
void LanguagePickerTest::popupIsNamedAfterThePicker()
{
    QWidget window;
    SearchableLanguagePicker picker(QStringLiteral("French"), 150, true, true, kFew, &window);
    // The namer turns the shown language into the accessible name, and the popup is expected to
    // carry that name too.
    picker.setAccessibleNamer([](const QString &shown) { return QStringLiteral("Target language: ") + shown; });
    window.show();
    const auto popupName = [&picker] {
        // Queried afresh on each call, so the result reflects the picker's selection at that
        // moment.
        return QAccessible::queryAccessibleInterface(picker.popup())->text(QAccessible::Name);
    };

    picker.click();
    QVERIFY(picker.isOpen());
    QCOMPARE(popupName(), QStringLiteral("Target language: French"));
    QTest::keyClicks(picker.popup()->searchField(), QStringLiteral("ger"));
    picker.popup()->rows().first()->click();
    QVERIFY(!picker.isOpen());

    picker.click();
    // After German is chosen, reopening gives the popup a name built from German, not French.
    QCOMPARE(popupName(), QStringLiteral("Target language: German"));
    picker.click();
}

QTEST_MAIN(LanguagePickerTest)
#include "tst_language_picker.moc"
