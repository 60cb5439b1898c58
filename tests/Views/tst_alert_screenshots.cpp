// The "Translation failed" alert rendered in the run's interface language: the single-button
// form (the provider cannot be reached; the keyboard has no key for the copy keystroke, a long
// description) and the form that offers the permission request.

#include "AlertFixture.h"
#include "support/Screenshots.h"
#include "support/StateWait.h"

#include <QAbstractButton>
#include <QTest>

using namespace velarix;
using namespace velarix::test;

Q_DECLARE_METATYPE(velarix::test::AlertFailure)

class AlertScreenshots final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void alert_data();
    void alert();
};

void AlertScreenshots::alert_data()
{
    QTest::addColumn<AlertFailure>("failure");
    QTest::addColumn<QString>("name");
    QTest::newRow("provider unreachable") << AlertFailure::unreachableProvider << QStringLiteral("translation-failed");
    QTest::newRow("input access missing") << AlertFailure::accessDenied << QStringLiteral("translation-failed-permission");
    QTest::newRow("no key for the copy keystroke")
        << AlertFailure::noKeyForCopy << QStringLiteral("translation-failed-keyboard-layout");
}

void AlertScreenshots::alert()
{
    QFETCH(AlertFailure, failure);
    QFETCH(QString, name);
    AlertFixture f(failure);
    f.settings->setAppLanguage(screenshotAppLanguage());
    QVERIFY(f.grabber.pressChord(kCtrlAltT.keyCode, kCtrlAltT.carbonModifiers));
    QTRY_VERIFY(shownAlert());
    QPointer<QMessageBox> box = shownAlert();
    QVERIFY(saveScreenshot(box, name));
    box->reject();
    QTRY_VERIFY(!box);
}

VELARIX_SCREENSHOT_MAIN(AlertScreenshots)
#include "tst_alert_screenshots.moc"
