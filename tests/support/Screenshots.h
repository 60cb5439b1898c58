#pragma once

#include "Models/AppLanguage.h"

#include <QString>

class QWidget;

namespace velarix::test {

// The interface language a screenshot run renders: VELARIX_SCREENSHOT_LANGUAGE ("en", "ru" or
// another language's code), English when unset. The support code makes it the interface language when the
// application object is created; a test that builds its own AppSettings sets
// screenshotAppLanguage() on it.
QString screenshotLanguage();
AppLanguage screenshotAppLanguage();

// Shows and polishes the window if needed, waits until it is on screen, grabs it and writes
// <VELARIX_SCREENSHOT_DIR or ./screenshots>/<language>/<name>.png. False (with a warning)
// when the window cannot be rendered or the file cannot be written.
bool saveScreenshot(QWidget *window, const QString &name);

} // namespace velarix::test
