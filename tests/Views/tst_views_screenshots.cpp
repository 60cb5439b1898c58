/*
 * Renders the result window, the language picker and the translation window in the run's interface
 * language and saves a picture of each state they pass through. Each test builds settings over
 * test stores, sets the interface language from the screenshot run, then drives one presenter or
 * widget step by step (keyboard focus, copied, long text, translated, error, open picker), saving
 * the panel after every step. The same window is reused throughout, so each state builds on the
 * one before. The translation window's translator is replaced by a local coroutine, so both the
 * result and the error come from the test itself.
 */
#include "support/Screenshots.h"
#include "Models/LanguageCatalog.h"
#include "Views/SearchableLanguagePicker.h"
#include "Views/VelarixStyles.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include "Views/ManualWindowPresenter.h"
#include "Views/ResultWindowPresenter.h"
#include "Services/Translation/TranslationError.h"
#include "platform/memory/MemoryDesktop.h"
#include "Models/AppSettings.h"
#include "support/TestStores.h"
#include "support/StateWait.h"

#include <QTest>

using namespace velarix;

// The windows of this area rendered in the run's interface language.
class ViewsScreenshots final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resultWindow();
    void languagePicker();
    void translationWindow();
};

void ViewsScreenshots::resultWindow()
{
    test::TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    settings.setAppLanguage(test::screenshotAppLanguage());
    // The callback shows and activates the panel, so it takes the keyboard focus that the wait
    // below depends on.
    ResultWindowPresenter presenter(settings, [](VelarixKeyablePanel *panel) {
        panel->show();
        panel->activateWindow();
    });
    // Only "ru" picks the Russian translation; every other screenshot language gets the German
    // text.
    const bool russian = test::screenshotLanguage() == QLatin1String("ru");
    const QString original =
        QStringLiteral("Select the text in any application, press the pair's hot key, and the translation "
                       "replaces the selection or appears in this window.");
    const QString translated =
        russian ? QStringLiteral("Выделите текст в любом приложении и нажмите горячую клавишу пары: перевод "
                                 "заменит выделенный текст или появится в этом окне.")
                : QStringLiteral("Markieren Sie den Text in einer beliebigen Anwendung und drücken Sie das "
                                 "Tastenkürzel des Paares: Die Übersetzung ersetzt die Auswahl.");
    // With the keyboard, as it usually shows: it says that Escape closes it.
    presenter.showResultWindow(original, translated);
    // The first picture is taken only once the panel is active, so it shows the keyboard-focused
    // look and not a frame from before activation.
    QVERIFY(QTest::qWaitForWindowActive(presenter.panel(), test::kStateWaitMs));
    QVERIFY(test::saveScreenshot(presenter.panel(), QStringLiteral("result-window")));
    // Copying changes the window already on screen, so this picture shows the copied state of the
    // same text.
    presenter.view()->copyResultTranslation();
    QVERIFY(test::saveScreenshot(presenter.panel(), QStringLiteral("result-window-copied")));
    // Shown without the keyboard (the user went on in another program): no hint.
    presenter.showResultWindow(original, translated, ResultWindowPresenter::Focus::left);
    QVERIFY(test::saveScreenshot(presenter.panel(), QStringLiteral("result-window-without-keyboard")));
    QString longText;
    // Thirty copies of a 66-character sentence (1980 characters) are used as both the original and
    // the translation.
    for (int i = 0; i < 30; ++i)
        longText += QStringLiteral("A long paragraph that keeps going so that the area has to scroll. ");
    presenter.showResultWindow(longText, longText);
    QVERIFY(test::saveScreenshot(presenter.panel(), QStringLiteral("result-window-long")));
}

void ViewsScreenshots::languagePicker()
{
    QWidget window;
    window.resize(320, 120);
    // The picker needs a shown parent window before its popup can be opened and exposed.
    SearchableLanguagePicker picker(QStringLiteral("German"), 170, true, true, targetLanguageOptions(), &window);
    picker.move(20, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, test::kStateWaitMs));
    // The first picture is the unfiltered list; typing into the popup's search field then gives
    // the second.
    picker.click();
    QVERIFY(test::saveScreenshot(picker.popup(), QStringLiteral("language-picker")));
    QTest::keyClicks(picker.popup()->searchField(), QStringLiteral("Klingon"));
    QVERIFY(test::saveScreenshot(picker.popup(), QStringLiteral("language-picker-custom")));
}

namespace {

// Either throws a bad-response error or hands back the given text. Because the function is a
// coroutine, the exception is passed to the task's promise and does not leave the call itself.
QCoro::Task<QString> answer(QString text, bool fail)
{
    if (fail)
        throw TranslationError::badResponse();
    co_return text;
}

} // namespace

void ViewsScreenshots::translationWindow()
{
    test::TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    settings.setAppLanguage(test::screenshotAppLanguage());
    settings.setProvider(AIProvider::velarix);
    MemoryDesktop desktop;
    ManualWindowPresenter presenter(settings, desktop, {});
    presenter.showManualWindow();
    ManualTranslationView *view = presenter.view();
    QVERIFY(test::saveScreenshot(presenter.panel(), QStringLiteral("translation-window-idle")));

    const bool russian = test::screenshotLanguage() == QLatin1String("ru");
    // The translator below captures this flag by reference, so setting it later makes the next
    // translation fail without installing a new translator.
    bool fail = false;
    const QString translated = russian ? QStringLiteral("Доброе утро! Встреча переносится на четверг, 10:00.")
                                       : QStringLiteral("Good morning! The meeting moves to Thursday at 10:00.");
    // The request is ignored: every translation answers with the fixed text for the run's
    // language.
    view->model().setTranslator([&](TranslationRequest) { return answer(translated, fail); });
    view->model().setSourceLanguage(QStringLiteral("German"));
    view->model().setTargetLanguage(russian ? QStringLiteral("Russian") : QStringLiteral("English (US)"));
    view->sourceEditor()->setPlainText(QStringLiteral("Guten Morgen! Das Treffen wird auf Donnerstag, 10 Uhr, verschoben."));
    view->model().startManualTranslation();
    // Translation runs through a task, so the check polls until the model reports that it has
    // finished before the picture is taken.
    QTRY_VERIFY(!view->model().isTranslating());
    QVERIFY(test::saveScreenshot(presenter.panel(), QStringLiteral("translation-window-translated")));
    view->model().copyManualTranslation();
    QVERIFY(test::saveScreenshot(presenter.panel(), QStringLiteral("translation-window-copied")));

    // From here on the same translator throws, so this second run ends in the error state.
    fail = true;
    view->model().startManualTranslation();
    QTRY_VERIFY(!view->model().isTranslating());
    QVERIFY(test::saveScreenshot(presenter.panel(), QStringLiteral("translation-window-error")));

    // The target picker open over the window, as the user sees both.
    view->targetPicker()->click();
    LanguagePickerPopup *popup = view->targetPicker()->popup();
    QVERIFY(QTest::qWaitForWindowExposed(popup, test::kStateWaitMs));
    QTest::qWait(50);
    // The popup is a separate window, so a grab of the panel alone would not include it; the
    // popup's grab is painted onto the panel's grab at the popup's offset from the panel.
    QPixmap both = presenter.panel()->grab();
    {
        QPainter painter(&both);
        painter.drawPixmap(popup->pos() - presenter.panel()->pos(), popup->grab());
    }
    QLabel picture;
    picture.setPixmap(both);
    // Dividing by the device pixel ratio sizes the label in logical pixels: a grab of 1000 × 800
    // pixels at ratio 2 gives a 500 × 400 label.
    picture.resize(both.size() / both.devicePixelRatio());
    QVERIFY(test::saveScreenshot(&picture, QStringLiteral("translation-window-picker")));
    popup->hide();
}

VELARIX_SCREENSHOT_MAIN(ViewsScreenshots)
#include "tst_views_screenshots.moc"
