// The tray panel rendered with pairs and empty, in the run's interface language.

#include "ViewsFixture.h"
#include "support/Screenshots.h"
#include "Views/MenuBarView.h"

#include <QTest>

#include <cerrno>

using namespace velarix;
using namespace velarix::test;

class TrayScreenshots final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tray();
};

void TrayScreenshots::tray()
{
    // Built in English and then switched, as on first run, when the language is chosen in the
    // settings window after the panel exists.
    ViewsFixture f;
    f.settings->setAppLanguage(AppLanguage::english);
    f.settings->setPairs({});
    MenuBarView tray(*f.settings, *f.model, f.optionClick, {}, {});
    f.settings->setAppLanguage(screenshotAppLanguage());
    f.model->relocalizeIdleStatus();
    QVERIFY(saveScreenshot(&tray, QStringLiteral("tray-empty")));
    tray.hide();
    const KeyChord ctrlAltT{17, KeyChord::control | KeyChord::option};
    const KeyChord ctrlShiftG{5, KeyChord::control | KeyChord::shift};
    f.settings->setPairs({makePair(QStringLiteral("Any Language"), QStringLiteral("English (US)"), ctrlAltT),
                          makePair(QStringLiteral("English (US)"), QStringLiteral("German"), ctrlShiftG),
                          makePair(QStringLiteral("Chinese (Simplified)"), QStringLiteral("Portuguese"), std::nullopt),
                          makePair(QStringLiteral("French"), QStringLiteral("Spanish"), std::nullopt, false)});
    QVERIFY(saveScreenshot(&tray, QStringLiteral("tray-pairs")));
    tray.hide();
    // The settings file on a full disk.
    f.stores.defaults->failWrites(KeyValueStoreWriteFailure{
        QStringLiteral("/home/ana/.config/app.quorbel.velarix/settings.ini"), KeyValueStoreWriteFailure::Step::write, ENOSPC});
    f.settings->setAutoReplace(false);
    QVERIFY(saveScreenshot(&tray, QStringLiteral("tray-settings-not-saved")));
}

VELARIX_SCREENSHOT_MAIN(TrayScreenshots)
#include "tst_tray_screenshots.moc"
