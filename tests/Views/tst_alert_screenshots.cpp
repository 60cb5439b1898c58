// The "Translation failed" alert rendered in the run's interface language: the single-button
// form (the provider cannot be reached) and the form that offers the permission request.

#include "AlertFixture.h"
#include "support/Screenshots.h"
#include "support/StateWait.h"

#include <QAbstractButton>
#include <QTest>

using namespace velarix;
using namespace velarix::test;

class AlertScreenshots final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void alert_data();
    void alert();
};

void AlertScreenshots::alert_data()
{
    QTest::addColumn<bool>("accessDenied");
    QTest::addColumn<QString>("name");
    QTest::newRow("provider unreachable") << false << QStringLiteral("translation-failed");
    QTest::newRow("input access missing") << true << QStringLiteral("translation-failed-permission");
}

void AlertScreenshots::alert()
{
    QFETCH(bool, accessDenied);
    QFETCH(QString, name);
    AlertFixture f(accessDenied);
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
