/*
 * Picks the language and colour scheme of screenshots from VELARIX_SCREENSHOT_LANGUAGE and
 * VELARIX_SCREENSHOT_SCHEME and applies the language as soon as the application object exists.
 * saveScreenshot() shows the window when needed, waits for it to be exposed, grabs it and writes a
 * PNG into one folder per language and scheme, warning and returning false at the first step that
 * fails.
 */
#include "Screenshots.h"

#include "Models/Localization.h"
#include "platform/ApplicationColorScheme.h"
#include "support/StateWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QWidget>

namespace {

void applyScreenshotLanguage()
{
    velarix::setCurrentInterfaceLanguage(velarix::test::screenshotAppLanguage());
}

} // namespace

namespace velarix::test {

QString screenshotLanguage()
{
    const QString language = qEnvironmentVariable("VELARIX_SCREENSHOT_LANGUAGE").trimmed();
    return language.isEmpty() ? QStringLiteral("en") : language;
}

AppLanguage screenshotAppLanguage()
{
    // A value that names no known language falls back to English, while the folder name still uses
    // the raw value.
    return appLanguageFromRawValue(screenshotLanguage()).value_or(AppLanguage::english);
}

bool screenshotDarkScheme()
{
    // Only the exact, case-sensitive value "dark" selects the dark scheme; anything else keeps the
    // default.
    return qEnvironmentVariable("VELARIX_SCREENSHOT_SCHEME").trimmed() == QLatin1String("dark");
}

void applyScreenshotScheme()
{
    ApplicationColorScheme::install();
    if (screenshotDarkScheme())
        DesktopColorScheme::shared().setPortalPreference(ColorScheme::dark);
}

bool saveScreenshot(QWidget *window, const QString &name)
{
    if (!window) {
        qWarning("screenshot %s: no window", qPrintable(name));
        return false;
    }
    window->ensurePolished();
    if (!window->isVisible())
        window->show();
    if (!QTest::qWaitForWindowExposed(window, kStateWaitMs)) {
        qWarning("screenshot %s: the window did not come on screen", qPrintable(name));
        return false;
    }
    // Let queued layout and scroll requests run before the picture is taken.
    QTest::qWait(50);
    const QPixmap picture = window->grab();
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        qWarning("screenshot %s: nothing was rendered", qPrintable(name));
        return false;
    }
    QString base = qEnvironmentVariable("VELARIX_SCREENSHOT_DIR");
    if (base.isEmpty())
        base = QDir::current().filePath(QStringLiteral("screenshots"));
    // For example language "de" with the dark scheme and name "main" gives
    // <base>/de-dark/main.png, where base defaults to "screenshots" in the working folder.
    const QString folder = screenshotLanguage() + (screenshotDarkScheme() ? QStringLiteral("-dark") : QString());
    const QDir dir(QDir(base).filePath(folder));
    if (!QDir().mkpath(dir.path())) {
        qWarning("screenshot %s: cannot create %s", qPrintable(name), qPrintable(dir.path()));
        return false;
    }
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    if (!picture.save(path, "PNG")) {
        qWarning("screenshot %s: cannot write %s", qPrintable(name), qPrintable(path));
        return false;
    }
    return true;
}

} // namespace velarix::test

// Runs applyScreenshotLanguage while the QCoreApplication is being constructed.
Q_COREAPP_STARTUP_FUNCTION(applyScreenshotLanguage)
