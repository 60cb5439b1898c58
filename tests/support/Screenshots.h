#pragma once

#include "Models/AppLanguage.h"

#include <QApplication>
#include <QString>
#include <QTest>

class QWidget;

namespace velarix::test {

// The interface language a screenshot run renders: VELARIX_SCREENSHOT_LANGUAGE ("en", "ru" or
// another language's code), English when unset. The support code makes it the interface language when the
// application object is created; a test that builds its own AppSettings sets
// screenshotAppLanguage() on it.
QString screenshotLanguage();
AppLanguage screenshotAppLanguage();

// The colour scheme a screenshot run renders: VELARIX_SCREENSHOT_SCHEME "dark" renders every
// window as on a desktop whose appearance portal prefers dark; else the desktop's own palette.
bool screenshotDarkScheme();
// Installs the application's colour scheme and, for a dark run, gives it the portal's dark
// preference. Runs before the first window (VELARIX_SCREENSHOT_MAIN calls it).
void applyScreenshotScheme();

// Shows and polishes the window if needed, waits until it is on screen, grabs it and writes
// <VELARIX_SCREENSHOT_DIR or ./screenshots>/<language>[-dark]/<name>.png. False (with a warning)
// when the window cannot be rendered or the file cannot be written.
bool saveScreenshot(QWidget *window, const QString &name);

} // namespace velarix::test

// A screenshot test's main: QTEST_MAIN with the run's colour scheme in place before the test
// object exists.
#define VELARIX_SCREENSHOT_MAIN(TestObject)                                                                            \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        velarix::test::applyScreenshotScheme();                                                                        \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
