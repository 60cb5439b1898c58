// The "Translation failed" alert as the hot-key road meets it: the application model with the
// real window host, whose alert the test dismisses the ways a user does. Every dismissal ends
// the run, so that the next press of the hot key translates again.

#include "AlertFixture.h"
#include "support/InterfaceLanguageGuard.h"
#include "Models/Localization.h"
#include "support/StateWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

using namespace velarix;
using namespace velarix::test;
using namespace std::chrono_literals;

namespace {

enum class Dismissal { clickOK, pressReturn, pressEscape, closeWindow, clickCancel, clickRequestPermission };

QAbstractButton *buttonTitled(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

class TranslationAlertTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyDismissalLetsTheHotKeyTranslateAgain_data();
    void everyDismissalLetsTheHotKeyTranslateAgain();
    void lateTriggersFrontTheOpenAlert_data();
    void lateTriggersFrontTheOpenAlert();
    void titleAndTextAreWholeInEveryLanguage_data();
    void titleAndTextAreWholeInEveryLanguage();
    void cleanup();
};

void TranslationAlertTest::cleanup()
{
    // A case that failed half-way leaves no alert to the next.
    while (QMessageBox *box = shownAlert())
        box->reject();
    QTRY_VERIFY(!shownAlert());
}

void TranslationAlertTest::everyDismissalLetsTheHotKeyTranslateAgain_data()
{
    QTest::addColumn<bool>("accessDenied");
    QTest::addColumn<int>("dismissal");
    QTest::newRow("unreachable provider, OK clicked") << false << int(Dismissal::clickOK);
    QTest::newRow("unreachable provider, Return") << false << int(Dismissal::pressReturn);
    QTest::newRow("unreachable provider, Escape") << false << int(Dismissal::pressEscape);
    QTest::newRow("unreachable provider, window closed") << false << int(Dismissal::closeWindow);
    QTest::newRow("no input access, Cancel clicked") << true << int(Dismissal::clickCancel);
    QTest::newRow("no input access, Request Permission clicked") << true << int(Dismissal::clickRequestPermission);
}

void TranslationAlertTest::everyDismissalLetsTheHotKeyTranslateAgain()
{
    QFETCH(bool, accessDenied);
    QFETCH(int, dismissal);

    AlertFixture f(accessDenied);
    for (int press = 1; press <= 3; ++press) {
        QVERIFY(f.grabber.pressChord(kCtrlAltT.keyCode, kCtrlAltT.carbonModifiers));
        QTRY_VERIFY(shownAlert());
        QCOMPARE(f.runs, press);
        QVERIFY(f.model->isBusy());
        QCOMPARE(f.model->status(), QStringLiteral("Error"));
        QPointer<QMessageBox> box = shownAlert();

        switch (Dismissal(dismissal)) {
        case Dismissal::clickOK:
            QTest::mouseClick(buttonTitled(box, L("OK")), Qt::LeftButton);
            break;
        case Dismissal::pressReturn:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case Dismissal::pressEscape:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case Dismissal::closeWindow:
            QVERIFY(box->close());
            break;
        case Dismissal::clickCancel:
            QTest::mouseClick(buttonTitled(box, L("Cancel")), Qt::LeftButton);
            break;
        case Dismissal::clickRequestPermission:
            QTest::mouseClick(buttonTitled(box, L("Request Permission…")), Qt::LeftButton);
            break;
        }
        // The alert goes, and with it the run: the tray is idle again.
        QTRY_VERIFY(!box);
        QTRY_VERIFY(!f.model->isBusy());
        if (Dismissal(dismissal) == Dismissal::clickRequestPermission)
            QVERIFY(f.access.promptsShown() >= 1);
    }
    QCOMPARE(f.runs, 3);
    if (Dismissal(dismissal) != Dismissal::clickRequestPermission)
        QCOMPARE(f.access.promptsShown(), 0);
}

void TranslationAlertTest::lateTriggersFrontTheOpenAlert_data()
{
    // The roads that the X11 test does not take: a press that would wait for a second one,
    // and a choice in a menu that opened before the alert did.
    QTest::addColumn<bool>("menuChoice");
    QTest::newRow("pair hot key, double-press mode") << false;
    QTest::newRow("Alt + right-click menu choice") << true;
}

void TranslationAlertTest::lateTriggersFrontTheOpenAlert()
{
    QFETCH(bool, menuChoice);
    AlertFixture f(false);
    QVERIFY(f.grabber.pressChord(kCtrlAltT.keyCode, kCtrlAltT.carbonModifiers));
    QTRY_VERIFY(shownAlert());
    QPointer<QMessageBox> box = shownAlert();
    // It is fronted once on screen.
    QTRY_VERIFY(!f.desktop.raisedWindows().isEmpty() && f.desktop.raisedWindows().constLast() == box->windowHandle());
    f.settings->setDoubleHotKeyWindow(true);
    const LanguagePair pair = f.settings->pairs().constFirst();
    const qsizetype raised = f.desktop.raisedWindows().size();

    if (menuChoice)
        f.optionClick.handleChoice(pair.id, QStringLiteral("auto"));
    else
        QVERIFY(f.grabber.pressChord(kCtrlAltT.keyCode, kCtrlAltT.carbonModifiers));
    // At once, not after the double press's wait (the virtual clock stands still meanwhile).
    QTRY_COMPARE(f.desktop.raisedWindows().size(), raised + 1);
    QCOMPARE(f.desktop.raisedWindows().constLast(), box->windowHandle());
    QVERIFY(!f.model->hasPendingPress(pair.id));
    f.timers.advanceBy(AppModel::doublePressWindow * 2);
    QCOMPARE(f.runs, 1);
    QCOMPARE(f.model->status(), QStringLiteral("Error"));
    QVERIFY(box && box->isVisible());

    QTest::mouseClick(buttonTitled(box, L("OK")), Qt::LeftButton);
    QTRY_VERIFY(!box);
    QTRY_VERIFY(!f.model->isBusy());
}

void TranslationAlertTest::titleAndTextAreWholeInEveryLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("longText");
    for (AppLanguage language : allAppLanguages) {
        if (language == AppLanguage::system)
            continue;
        QTest::newRow(qPrintable(rawValue(language))) << int(language) << false;
        QTest::addRow("%s, long description", qPrintable(rawValue(language))) << int(language) << true;
    }
}

void TranslationAlertTest::titleAndTextAreWholeInEveryLanguage()
{
    QFETCH(int, language);
    QFETCH(bool, longText);
    InterfaceLanguageGuard guard{AppLanguage(language)};

    // The narrowest alert: a short description and the single button; and a description of
    // two sentences (the keyboard has no key for the copy keystroke).
    AlertFixture f(longText ? AlertFailure::noKeyForCopy : AlertFailure::unreachableProvider);
    f.settings->setAppLanguage(AppLanguage(language));
    if (AppLanguage(language) != AppLanguage::english)
        QVERIFY(L("Translation failed") != QLatin1String("Translation failed"));
    QVERIFY(f.grabber.pressChord(kCtrlAltT.keyCode, kCtrlAltT.carbonModifiers));
    QTRY_VERIFY(shownAlert());
    QPointer<QMessageBox> box = shownAlert();
    const QString title = box->windowTitle();
    QCOMPARE(title, L("Translation failed"));
    if (longText) {
        const QString english = QStringLiteral("The keyboard layout has no key for the copy keystroke. Add a layout with "
                                               "Latin letters, such as English (US), and try again.");
        QCOMPARE(box->informativeText(), localizedFormat(english));
        QVERIFY((AppLanguage(language) == AppLanguage::english) == (box->informativeText() == english));
    }
    // The window manager draws the title in its title bar beside the window icon and the
    // minimise, maximise and close buttons, commonly in a bold face: at least 24 px a button.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const int titleBar = QFontMetrics(titleFont).horizontalAdvance(title) + 4 * 24;
    QTRY_VERIFY2(box->width() >= titleBar,
                 qPrintable(QStringLiteral("%1 px wide, the title bar needs %2").arg(box->width()).arg(titleBar)));
    // The texts inside are whole: each label has the room its text asks for at that width.
    for (const QLabel *label : box->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        const QSize needed = label->wordWrap() ? QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()))
                                               : label->sizeHint();
        QVERIFY2(label->width() >= needed.width() && label->height() >= needed.height(),
                 qPrintable(QStringLiteral("\"%1\" has %2×%3, needs %4×%5")
                                .arg(label->text())
                                .arg(label->width())
                                .arg(label->height())
                                .arg(needed.width())
                                .arg(needed.height())));
    }
    QTest::mouseClick(buttonTitled(box, L("OK")), Qt::LeftButton);
    QTRY_VERIFY(!box);
    QTRY_VERIFY(!f.model->isBusy());
}

QTEST_MAIN(TranslationAlertTest)
#include "tst_translation_alert.moc"
