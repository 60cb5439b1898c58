#include "support/Screenshots.h"
#include "Models/LanguageCatalog.h"
#include "Views/SearchableLanguagePicker.h"
#include "Views/VelarixStyles.h"

#include <QLineEdit>
#include "Views/ResultWindowPresenter.h"
#include "Models/AppSettings.h"
#include "support/TestStores.h"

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
    test::TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    settings.setAppLanguage(test::screenshotAppLanguage());
    ResultWindowPresenter presenter(settings, [](VelarixKeyablePanel *panel) { panel->show(); });
    const bool russian = test::screenshotLanguage() == QLatin1String("ru");
    presenter.showResultWindow(
        QStringLiteral("Select the text in any application, press the pair's hot key, and the translation "
                       "replaces the selection or appears in this window."),
        russian ? QStringLiteral("Выделите текст в любом приложении и нажмите горячую клавишу пары: перевод "
                                 "заменит выделенный текст или появится в этом окне.")
                : QStringLiteral("Markieren Sie den Text in einer beliebigen Anwendung und drücken Sie das "
                                 "Tastenkürzel des Paares: Die Übersetzung ersetzt die Auswahl."));
    QVERIFY(test::saveScreenshot(presenter.panel(), QStringLiteral("result-window")));
    presenter.view()->copyResultTranslation();
    QVERIFY(test::saveScreenshot(presenter.panel(), QStringLiteral("result-window-copied")));
    QString longText;
    for (int i = 0; i < 30; ++i)
        longText += QStringLiteral("A long paragraph that keeps going so that the area has to scroll. ");
    presenter.showResultWindow(longText, longText);
    QVERIFY(test::saveScreenshot(presenter.panel(), QStringLiteral("result-window-long")));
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
