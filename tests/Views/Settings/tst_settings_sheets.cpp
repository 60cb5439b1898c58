// The prompt and API key sheets: what each hands to its caller, Save's rules, Cancel and the
// keyboard (Return saves the key, Escape cancels).
#include "Models/LanguageCatalog.h"
#include "Views/Settings/APIKeyEditSheet.h"
#include "Views/Settings/PromptEditSheet.h"
#include "support/StateWait.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace velarix;

namespace {

// Returns the first push button anywhere under `sheet` whose text matches exactly, or nullptr when
// none does; callers dereference the result directly, so the labels passed in must match the
// sheets' button texts character for character.
QPushButton *button(QWidget *sheet, const QString &text)
{
    for (QPushButton *b : sheet->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace

// Each slot is one Qt Test case; a `_data` slot fills the table that QFETCH reads in its
// same-named partner, which then runs once per row.
class SettingsSheetsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void promptOpensWithDraft_data();
    void promptOpensWithDraft();
    void promptSaveRules_data();
    void promptSaveRules();
    void promptResetThenCancel();
    void promptIsWindowModal();
    void apiKeyHandsOverTrimmed_data();
    void apiKeyHandsOverTrimmed();
    void apiKeyEscapeCancels();
    void everyControlIsNamed();
};

void SettingsSheetsTest::promptOpensWithDraft_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("draft");
    // A null initial text and a whitespace-only one both open the sheet on the default template;
    // only text with a visible character is kept as given.
    QTest::newRow("empty") << QString() << defaultPromptTemplate();
    QTest::newRow("blank") << QStringLiteral("  \n\t ") << defaultPromptTemplate();
    QTest::newRow("own") << QStringLiteral("Say it in {{target}}") << QStringLiteral("Say it in {{target}}");
}

void SettingsSheetsTest::promptOpensWithDraft()
{
    QFETCH(QString, initial);
    QFETCH(QString, draft);
    PromptEditSheet sheet(QStringLiteral("English → German"), initial);
    sheet.show();
    QCOMPARE(sheet.draft(), draft);
    QVERIFY(button(&sheet, QStringLiteral("Save"))->isEnabled());
    // Waits up to kStateWaitMs for the text editor to take focus; on the offscreen platform the
    // focus check is waived.
    QVERIFY(QTest::qWaitFor([&] { return sheet.findChild<QPlainTextEdit *>()->hasFocus(); }, test::kStateWaitMs)
            || QGuiApplication::platformName() == QLatin1String("offscreen"));
}

void SettingsSheetsTest::promptSaveRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("saveable");
    // Whitespace-only text disables Save; anything with a visible character is saveable and is
    // handed over untrimmed, since the saved argument is compared with `typed` exactly.
    QTest::newRow("blank lines around") << QStringLiteral("\n\nTranslate to {{target}}\n\n") << true;
    QTest::newRow("no placeholders") << QStringLiteral("Just translate.") << true;
    QTest::newRow("spaces only") << QStringLiteral("    ") << false;
    QTest::newRow("newlines only") << QStringLiteral("\n\n") << false;
}

void SettingsSheetsTest::promptSaveRules()
{
    QFETCH(QString, typed);
    QFETCH(bool, saveable);
    PromptEditSheet sheet(QStringLiteral("Global translation prompt"), QStringLiteral("old"));
    QSignalSpy saved(&sheet, &PromptEditSheet::saved);
    QSignalSpy rejected(&sheet, &QDialog::rejected);
    sheet.show();
    sheet.setDraft(typed);
    QPushButton *save = button(&sheet, QStringLiteral("Save"));
    QCOMPARE(save->isEnabled(), saveable);
    // Clicked in every row: a disabled QPushButton ignores click(), so the unsaveable rows check
    // that no saved signal follows.
    save->click();
    if (saveable) {
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.first().first().toString(), typed);
        QVERIFY(!sheet.isVisible());
    } else {
        QCOMPARE(saved.count(), 0);
    }
    // Neither a save nor a refused save counts as a rejection of the dialog.
    QCOMPARE(rejected.count(), 0);
}

void SettingsSheetsTest::promptResetThenCancel()
{
    PromptEditSheet sheet(QStringLiteral("Global translation prompt"), QStringLiteral("mine"));
    QSignalSpy saved(&sheet, &PromptEditSheet::saved);
    QSignalSpy rejected(&sheet, &QDialog::rejected);
    sheet.show();
    // Reset only rewrites the draft: the sheet stays visible, and the Cancel that follows rejects
    // without emitting saved.
    button(&sheet, QStringLiteral("Reset to default"))->click();
    QCOMPARE(sheet.draft(), defaultPromptTemplate());
    QVERIFY(sheet.isVisible());
    button(&sheet, QStringLiteral("Cancel"))->click();
    QCOMPARE(saved.count(), 0);
    QCOMPARE(rejected.count(), 1);
}

void SettingsSheetsTest::promptIsWindowModal()
{
    QWidget window;
    PromptEditSheet prompt(QString(), QString(), &window);
    // Both sheets are built with a parent window and checked before being shown, so modality is
    // set at construction.
    APIKeyEditSheet key(QStringLiteral("Gemini"), QString(), &window);
    QCOMPARE(prompt.windowModality(), Qt::WindowModal);
    QCOMPARE(key.windowModality(), Qt::WindowModal);
}

void SettingsSheetsTest::apiKeyHandsOverTrimmed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("handed");
    // Keys are trimmed at both ends with inner spaces kept; "   " becomes an empty string that is
    // still handed over, so the key sheet, unlike the prompt sheet, saves an empty key.
    QTest::newRow("trailing newline") << QStringLiteral("sk-abc123\n") << QStringLiteral("sk-abc123");
    QTest::newRow("spaces around, inner kept") << QStringLiteral("  sk abc  ") << QStringLiteral("sk abc");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blank") << QStringLiteral("   ") << QString();
}

void SettingsSheetsTest::apiKeyHandsOverTrimmed()
{
    QFETCH(QString, typed);
    QFETCH(QString, handed);
    QWidget window;
    window.show();
    APIKeyEditSheet sheet(QStringLiteral("ChatGPT"), QStringLiteral("old-key"), &window);
    QSignalSpy saved(&sheet, &APIKeyEditSheet::saved);
    // open() shows the dialog window-modally over the parent shown just before.
    sheet.open();
    auto *field = sheet.findChild<QLineEdit *>();
    // The field masks what is typed and starts with the stored key as the draft.
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QCOMPARE(sheet.draft(), QStringLiteral("old-key"));
    sheet.setDraft(typed);
    // Return is the sheet's default action.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.first().first().toString(), handed);
    QVERIFY(!sheet.isVisible());
}

void SettingsSheetsTest::apiKeyEscapeCancels()
{
    QWidget window;
    window.show();
    APIKeyEditSheet sheet(QStringLiteral("ChatGPT"), QString(), &window);
    QSignalSpy saved(&sheet, &APIKeyEditSheet::saved);
    QSignalSpy rejected(&sheet, &QDialog::rejected);
    sheet.open();
    sheet.setDraft(QStringLiteral("typed-but-cancelled"));
    // The line edit does not consume Escape, so the key reaches the dialog, which rejects; the
    // typed draft is dropped without a saved signal.
    QTest::keyClick(sheet.findChild<QLineEdit *>(), Qt::Key_Escape);
    QCOMPARE(saved.count(), 0);
    QCOMPARE(rejected.count(), 1);
}

// Every button, line edit and plain text edit on both sheets needs a non-empty accessible name; a
// button's visible text counts as one, and a failure reports the widget's class.
void SettingsSheetsTest::everyControlIsNamed()
{
    PromptEditSheet prompt{QString(), QString()};
    APIKeyEditSheet key(QStringLiteral("Gemini"), QString());
    // The casts give the initializer list a single element type.
    for (QWidget *sheet : {static_cast<QWidget *>(&prompt), static_cast<QWidget *>(&key)}) {
        for (QWidget *w : sheet->findChildren<QWidget *>()) {
            QString name = w->accessibleName();
            if (auto *b = qobject_cast<QAbstractButton *>(w); b && name.isEmpty())
                name = b->text();
            if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
                QVERIFY2(!name.isEmpty(), w->metaObject()->className());
        }
    }
}

// Builds the test application and runs every private slot in declaration order; the moc include is
// needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(SettingsSheetsTest)
#include "tst_settings_sheets.moc"
