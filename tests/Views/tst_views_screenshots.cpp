#include "support/Screenshots.h"
#include "Models/LanguageCatalog.h"
#include "Views/SearchableLanguagePicker.h"
#include "Views/VelarixStyles.h"

#include <QLineEdit>
#include "Views/TranslationResultView.h"

#include <QTest>

using namespace velarix;

// The windows of this area rendered in the run's interface language.
class ViewsScreenshots final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resultWindow();
    void languagePicker();
};

void ViewsScreenshots::resultWindow()
{
    TranslationResultView window(QStringLiteral("Select text anywhere and press the hot key."),
                                 QStringLiteral("Выделите текст где угодно и нажмите горячую клавишу."), QString());
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(test::saveScreenshot(&window, QStringLiteral("result-window")));
}

void ViewsScreenshots::languagePicker()
{
    QWidget window;
    window.resize(320, 120);
    SearchableLanguagePicker picker(QStringLiteral("German"), 170, true, true, targetLanguageOptions(), &window);
    picker.move(20, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    picker.click();
    QVERIFY(test::saveScreenshot(picker.popup(), QStringLiteral("language-picker")));
    QTest::keyClicks(picker.popup()->searchField(), QStringLiteral("Klingon"));
    QVERIFY(test::saveScreenshot(picker.popup(), QStringLiteral("language-picker-custom")));
}

QTEST_MAIN(ViewsScreenshots)
#include "tst_views_screenshots.moc"
