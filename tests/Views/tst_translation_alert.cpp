// The "Translation failed" alert as the hot-key road meets it: the application model with the
// real window host, whose alert the test dismisses the ways a user does. Every dismissal ends
// the run, so that the next press of the hot key translates again.

#include "ShellFixture.h"
#include "Models/Localization.h"
#include "Services/Translation/NetworkError.h"
#include "Services/Translation/TranslationError.h"
#include "Shell/ActivationPolicyController.h"
#include "Shell/AppModel.h"
#include "Shell/HotKeyManager.h"
#include "Shell/OptionClickMenuManager.h"
#include "Shell/SettingsWindowController.h"
#include "Views/WindowHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

using namespace velarix;
using namespace velarix::test;
using namespace std::chrono_literals;

namespace {

const KeyChord kCtrlAltT{17, KeyChord::control | KeyChord::option};

enum class Dismissal { clickOK, pressReturn, pressEscape, closeWindow, clickCancel, clickRequestPermission };

// The shell with the real window host; every selection run fails, unreachable provider or
// missing input access.
struct AlertFixture : ShellFixture {
    HotKeyManager hotKeys{grabber};
    OptionClickMenuManager optionClick{pointer, *permission, timers, *settings};
    ActivationPolicyController policy{desktop, timers};
    SettingsWindowController settingsWindow{policy, desktop, timers};
    WindowHost host{*settings, desktop, policy, settingsWindow, *permission, timers};
    std::unique_ptr<AppModel> model;
    int runs = 0;

    explicit AlertFixture(bool accessDenied)
    {
        LanguagePair pair;
        pair.id = QUuid::createUuid();
        pair.source = QStringLiteral("English (US)");
        pair.target = QStringLiteral("German");
        pair.hotKey = kCtrlAltT;
        settings->setPairs({pair});
        settings->setAutoReplace(true);
        settings->setDoubleHotKeyWindow(false);
        settings->setHasSeenOnboarding(true);
        settings->setOptionRightClickMenu(false);
        access.setTrusted(!accessDenied);
        model = std::make_unique<AppModel>(
            *settings, hotKeys, optionClick, *permission, timers, host,
            [this, accessDenied](LanguagePair, TranslateOutputMode, bool) -> QCoro::Task<TranslateSelectionResult> {
                ++runs;
                if (accessDenied)
                    throw TranslationError::accessibilityDenied();
                throw NetworkError(NetworkError::Kind::cannotConnect);
                co_return TranslateSelectionResult{};
            });
        timers.advanceBy(0ms); // the deferred start registers the hot key
    }
};

// The alert while it is on screen.
QMessageBox *shownAlert()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("VelarixTranslationFailed") && widget->isVisible())
            return qobject_cast<QMessageBox *>(widget);
    }
    return nullptr;
}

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
};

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

QTEST_MAIN(TranslationAlertTest)
#include "tst_translation_alert.moc"
