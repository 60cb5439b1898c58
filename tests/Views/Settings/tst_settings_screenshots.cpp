// Each category of the settings window, with and without the permission, in the run's
// interface language.

#include "ViewsFixture.h"
#include "support/Screenshots.h"
#include "Views/Settings/LanguagePairRow.h"
#include "Views/Settings/LanguagePairsSection.h"
#include "Views/Settings/SettingsView.h"
#include "support/StateWait.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cerrno>

using namespace velarix;
using namespace velarix::test;

namespace {

// The provider's model list, which accepts any key.
QCoro::Task<QList<RemoteModel>> acceptingModelList(AIProvider, QString)
{
    // Returns one fixed model whatever the provider and key, so the key check passes without any
    // network.
    co_return QList<RemoteModel>{{QStringLiteral("gpt-4.1"), QStringLiteral("GPT-4.1")}};
}

} // namespace

// QtTest runs the slots in declaration order, which is how smallScreen stays last.
class SettingsScreenshots final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void categories();
    void languagesWithOwnKey();
    void settingsFileCannotBeSaved();
    // Last: it leaves the screen at 800 × 600.
    void smallScreen();
};

void SettingsScreenshots::categories()
{
    ViewsFixture f(false);
    f.settings->setAppLanguage(screenshotAppLanguage());
    SettingsView view(SettingsContext{*f.settings, *f.model, *f.permission, f.optionClick, f.controller, f.timers});
    view.resize(900, 640);
    // One capture per category, named "settings-" plus the category's raw value.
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
    // The licenses sheet opens as a QDialog child of the view and is captured on its own.
    QWidget *sheet = view.findChild<QDialog *>();
    QVERIFY(sheet);
    QVERIFY(saveScreenshot(sheet, QStringLiteral("settings-licenses")));
}

// With an own-key engine whose key checked out, each pair offers its own prompt.
void SettingsScreenshots::languagesWithOwnKey()
{
    ViewsFixture f;
    f.settings->setAppLanguage(screenshotAppLanguage());
    LanguagePair formal = makePair(QStringLiteral("German"), QStringLiteral("English (US)"),
                                   KeyChord{17, KeyChord::control | KeyChord::option});
    formal.useCustomPrompt = true;
    formal.customPrompt = QStringLiteral("Keep it formal.");
    LanguagePair automatic = makePair(QStringLiteral("Any Language"), QStringLiteral("Russian"), std::nullopt);
    automatic.useCustomPrompt = true;
    // The first pair has prompt text, the second has the option on without text, the third keeps
    // the option off.
    f.settings->setPairs({formal, automatic, makePair(QStringLiteral("French"), QStringLiteral("Polish"), std::nullopt)});
    f.settings->setUseOwnAI(true);
    f.settings->setProvider(AIProvider::chatGPT);
    f.settings->setApiKey(QStringLiteral("sk-screenshot-0123456789"));
    SettingsWindowState::Hooks hooks;
    // The model fetch is replaced so that the key checks out at once.
    hooks.fetchModels = acceptingModelList;
    SettingsView view(SettingsContext{*f.settings, *f.model, *f.permission, f.optionClick, f.controller, f.timers},
                      std::move(hooks));
    view.resize(900, 640);
    view.state().setSelectedCategory(SettingsCategory::languages);
    view.show();
    auto *pairs = view.currentForm()->findChild<LanguagePairsSection *>();
    QVERIFY(pairs);
    // Waits until the first row's prompt box is actually visible before capturing.
    QTRY_VERIFY(pairs->rows().first()->customPromptBox()->isVisible());
    QVERIFY(saveScreenshot(&view, QStringLiteral("settings-languages-own-key")));
}

// The settings file on a full disk: the banner over the category where the change was made.
void SettingsScreenshots::settingsFileCannotBeSaved()
{
    ViewsFixture f;
    f.settings->setAppLanguage(screenshotAppLanguage());
    SettingsView view(SettingsContext{*f.settings, *f.model, *f.permission, f.optionClick, f.controller, f.timers});
    view.resize(900, 640);
    view.state().setSelectedCategory(SettingsCategory::behavior);
    // The next write of the settings file fails with ENOSPC; the setting change that follows
    // triggers that write, so the banner appears over Behavior.
    f.stores.defaults->failWrites(KeyValueStoreWriteFailure{
        QStringLiteral("/home/ana/.config/app.quorbel.velarix/settings.ini"), KeyValueStoreWriteFailure::Step::write, ENOSPC});
    f.settings->setDoubleHotKeyWindow(false);
    QVERIFY(saveScreenshot(&view, QStringLiteral("settings-file-cannot-be-saved")));
}

namespace {

// True only if xrandr exits normally with code 0 within kStateWaitMs.
bool xrandr(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xrandr"), arguments);
    return process.waitForFinished(kStateWaitMs) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The whole screen as it shows now.
bool saveScreen(const QString &name)
{
    // The primary screen's pixels are put into a label and the label is saved, so the capture
    // holds the whole screen, not just one widget.
    QLabel picture;
    QScreen *screen = QGuiApplication::primaryScreen();
    picture.setPixmap(screen->grabWindow(0));
    picture.resize(screen->size());
    return saveScreenshot(&picture, name);
}

} // namespace

// Each category on an 800 × 600 screen, the whole screen kept: the window fits it, and its
// forms scroll (here at the top, and the Languages form scrolled to its end).
void SettingsScreenshots::smallScreen()
{
    const QSize size(800, 600);
    // The results of --newmode and --addmode are not checked; only the --output switch must
    // succeed.
    xrandr({QStringLiteral("--newmode"), QStringLiteral("800x600"), QStringLiteral("60"), QStringLiteral("800"),
            QStringLiteral("808"), QStringLiteral("816"), QStringLiteral("824"), QStringLiteral("600"),
            QStringLiteral("601"), QStringLiteral("602"), QStringLiteral("603")});
    xrandr({QStringLiteral("--addmode"), QStringLiteral("screen"), QStringLiteral("800x600")});
    QVERIFY(xrandr({QStringLiteral("--output"), QStringLiteral("screen"), QStringLiteral("--mode"),
                    QStringLiteral("800x600")}));
    // Waits until Qt reports the new screen geometry before the window is built.
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::primaryScreen()->geometry(), QRect(QPoint(0, 0), size), kStateWaitMs);

    ViewsFixture f;
    f.settings->setAppLanguage(screenshotAppLanguage());
    f.settings->setPairs({makePair(QStringLiteral("German"), QStringLiteral("English (US)"),
                                   KeyChord{17, KeyChord::control | KeyChord::option}),
                          makePair(QStringLiteral("Any Language"), QStringLiteral("Russian"), std::nullopt),
                          makePair(QStringLiteral("French"), QStringLiteral("Polish"), std::nullopt)});
    SettingsView view(SettingsContext{*f.settings, *f.model, *f.permission, f.optionClick, f.controller, f.timers});
    // Placed at the origin, so the screen capture shows all of the window.
    view.move(0, 0);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view, kStateWaitMs));
    for (SettingsCategory category : allSettingsCategories) {
        view.state().setSelectedCategory(category);
        // Delivers posted events and paints synchronously, so the screen grab shows the newly
        // selected category.
        QCoreApplication::sendPostedEvents();
        view.repaint();
        QVERIFY(saveScreen(QStringLiteral("settings-800x600-") + rawValue(category)));
    }
    view.state().setSelectedCategory(SettingsCategory::languages);
    // The Languages form is a QScrollArea; it is scrolled to the end on both axes before the last
    // capture.
    auto *scroll = qobject_cast<QScrollArea *>(view.currentForm());
    QVERIFY(scroll);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    view.repaint();
    QVERIFY(saveScreen(QStringLiteral("settings-800x600-languages-end")));
}

VELARIX_SCREENSHOT_MAIN(SettingsScreenshots)
#include "tst_settings_screenshots.moc"
