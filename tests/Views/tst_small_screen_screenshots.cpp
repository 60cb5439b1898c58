// The floating windows at their largest size with long texts on a 1024 × 768 screen, in the
// run's interface language: the whole screen is kept, to show each window wholly on it.
#include "support/Screenshots.h"
#include "Models/AppSettings.h"
#include "Views/ManualWindowPresenter.h"
#include "Views/ResultWindowPresenter.h"
#include "platform/memory/MemoryDesktop.h"
#include "support/TestStores.h"
#include "support/StateWait.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QTest>

using namespace velarix;

namespace {

// All waits here, including the xrandr runs, use the shared state-wait limit.
constexpr auto kWaitMs = velarix::test::kStateWaitMs;
// The target screen size; both the mode and each saved picture use it.
const QSize kScreen(1024, 768);

// Returns true only if xrandr exits normally with code 0 within kWaitMs. A process that fails to
// start or runs past the wait gives false.
bool xrandr(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xrandr"), arguments);
    return process.waitForFinished(kWaitMs) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

QString longText()
{
    // Picks the Russian sentence when the screenshot language is "ru" and the English one
    // otherwise. Sixty repeats make the text long enough to scroll in its area.
    const bool russian = test::screenshotLanguage() == QLatin1String("ru");
    const QString sentence = russian ? QStringLiteral("Длинный абзац, который всё продолжается, так что тексту "
                                                      "приходится прокручиваться в своей области. ")
                                     : QStringLiteral("A long paragraph that keeps going so that the text has to "
                                                      "scroll inside its area. ");
    QString text;
    for (int i = 0; i < 60; ++i)
        text += sentence;
    return text;
}

// The whole screen as it shows now.
bool saveScreen(const QString &name)
{
    QLabel picture;
    // grabWindow(0) takes the whole screen, and the label is sized to kScreen so the saved picture
    // covers all of 1024 × 768.
    picture.setPixmap(QGuiApplication::primaryScreen()->grabWindow(0));
    picture.resize(kScreen);
    return test::saveScreenshot(&picture, name);
}

} // namespace

class SmallScreenScreenshots final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void resultWindow();
    void translationWindow();
};

void SmallScreenScreenshots::initTestCase()
{
    // Xvfb takes a mode of any size below the one it started with.
    xrandr({QStringLiteral("--newmode"), QStringLiteral("1024x768"), QStringLiteral("60"), QStringLiteral("1024"),
            QStringLiteral("1032"), QStringLiteral("1040"), QStringLiteral("1048"), QStringLiteral("768"),
            QStringLiteral("769"), QStringLiteral("770"), QStringLiteral("771")});
    // The results of the --newmode and --addmode calls are not checked; only switching the output
    // to the mode is verified.
    xrandr({QStringLiteral("--addmode"), QStringLiteral("screen"), QStringLiteral("1024x768")});
    QVERIFY(xrandr({QStringLiteral("--output"), QStringLiteral("screen"), QStringLiteral("--mode"),
                    QStringLiteral("1024x768")}));
    // Waits until the primary screen reports the new geometry before any window opens, so the
    // windows are placed on the 1024 × 768 screen.
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::primaryScreen()->geometry(), QRect(QPoint(0, 0), kScreen), kWaitMs);
}

void SmallScreenScreenshots::resultWindow()
{
    test::TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    settings.setAppLanguage(test::screenshotAppLanguage());
    // The extra-large size is the widest one, which makes it the hardest case for fitting on this
    // screen.
    settings.setResultWindowSize(TranslationWindowSize::extraLarge);
    // The show callback only shows the panel and does not activate it.
    ResultWindowPresenter presenter(settings, [](VelarixKeyablePanel *panel) { panel->show(); });
    presenter.showResultWindow(longText(), longText());
    QVERIFY(QTest::qWaitForWindowExposed(presenter.panel(), test::kStateWaitMs));
    QVERIFY(saveScreen(QStringLiteral("result-window-extra-large-1024x768")));
}

void SmallScreenScreenshots::translationWindow()
{
    test::TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    settings.setAppLanguage(test::screenshotAppLanguage());
    settings.setManualWindowSize(TranslationWindowSize::extraLarge);
    MemoryDesktop desktop;
    // An in-memory desktop is passed here, so the presenter needs no real desktop services.
    ManualWindowPresenter presenter(settings, desktop, {});
    presenter.showManualWindow();
    // The long text is set after the window is shown; the exposure wait then comes before the
    // grab.
    presenter.view()->sourceEditor()->setPlainText(longText());
    QVERIFY(QTest::qWaitForWindowExposed(presenter.panel(), test::kStateWaitMs));
    // The whole screen is saved, so the picture shows where the window lands and whether all of it
    // fits.
    QVERIFY(saveScreen(QStringLiteral("translation-window-extra-large-1024x768")));
}

VELARIX_SCREENSHOT_MAIN(SmallScreenScreenshots)
#include "tst_small_screen_screenshots.moc"
