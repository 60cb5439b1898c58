// Each category of the settings window, with and without the permission, in the run's
// interface language.

#include "ViewsFixture.h"
#include "support/Screenshots.h"
#include "Views/Settings/SettingsView.h"

#include <QDialog>
#include <QTest>

using namespace velarix;
using namespace velarix::test;

class SettingsScreenshots final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void categories();
};

void SettingsScreenshots::categories()
{
    ViewsFixture f(false);
    f.settings->setAppLanguage(screenshotAppLanguage());
    SettingsView view(SettingsContext{*f.settings, *f.model, *f.permission, f.optionClick, f.controller, f.timers});
    view.resize(900, 640);
    for (SettingsCategory category : allSettingsCategories) {
        view.state().setSelectedCategory(category);
        QVERIFY(saveScreenshot(&view, QStringLiteral("settings-") + rawValue(category)));
    }
    // Stale access: the relaunch offer; then granted.
    f.access.setTrusted(true);
    f.access.setProbeSucceeds(false);
    f.model->refreshAccessibilityState();
    view.state().setSelectedCategory(SettingsCategory::accessibility);
    view.state().resetTranslationWindowsLocation();
    QVERIFY(saveScreenshot(&view, QStringLiteral("settings-accessibility-stale")));
    f.access.setProbeSucceeds(true);
    f.model->refreshAccessibilityState();
    QVERIFY(saveScreenshot(&view, QStringLiteral("settings-accessibility-granted")));
    view.state().setSelectedCategory(SettingsCategory::general);
    view.state().setShowModelLicensesSheet(true);
    QWidget *sheet = view.findChild<QDialog *>();
    QVERIFY(sheet);
    QVERIFY(saveScreenshot(sheet, QStringLiteral("settings-licenses")));
}

QTEST_MAIN(SettingsScreenshots)
#include "tst_settings_screenshots.moc"
