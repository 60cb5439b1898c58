// The settings window: what it shows when it comes on screen, the permission banner, the
// change handlers, the interface-language pop-up, the Accessibility category and the About
// pane, on the in-memory desktop and virtual time.

#include "ViewsFixture.h"
#include "Models/Localization.h"
#include "Services/Translation/TranslationError.h"
#include "Views/Settings/AboutCategory.h"
#include "Views/Settings/AccessibilityCategory.h"
#include "Views/Settings/GlossaryDownloads.h"
#include "Views/Settings/LanguagePairRow.h"
#include "Views/Settings/LanguagePairsSection.h"
#include "Views/Settings/PromptEditSheet.h"
#include "Views/Settings/PromptWell.h"
#include "Views/Settings/SettingsForm.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Symbols.h"
#include "platform/ApplicationColorScheme.h"
#include "support/StateWait.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

using namespace velarix;
using namespace velarix::test;
using namespace std::chrono_literals;

namespace {

const KeyChord kCtrlAltT{17, KeyChord::control | KeyChord::option};
const QString kAcceptedKey = QStringLiteral("sk-accepted-0123456789");

// The providers' model lists: only kAcceptedKey gets one.
QCoro::Task<QList<RemoteModel>> fakeModelList(AIProvider, QString apiKey)
{
    if (apiKey != kAcceptedKey)
        throw TranslationError::http(401, QStringLiteral("invalid key"));
    co_return QList<RemoteModel>{{QStringLiteral("gpt-4o-mini"), QStringLiteral("GPT-4o mini")}};
}

// The window on the fixture's shell, with the focus drops counted.
struct WindowFixture : ViewsFixture {
    int focusDrops = 0;
    int manualOpens = 0;
    int locationResets = 0;
    std::unique_ptr<SettingsView> view;

    explicit WindowFixture(bool trusted = true) : ViewsFixture(trusted) { makeView(); }
    // A new window on the fixture's shell (it builds its content as the settings stand now).
    void makeView()
    {
        view.reset();
        SettingsWindowState::Hooks hooks;
        hooks.clearKeyFocus = [this] { ++focusDrops; };
        hooks.showManualWindow = [this] { ++manualOpens; };
        hooks.resetWindowLocations = [this] { ++locationResets; };
        hooks.fetchModels = fakeModelList;
        view = std::make_unique<SettingsView>(
            SettingsContext{*settings, *model, *permission, optionClick, controller, timers}, std::move(hooks));
    }
    ~WindowFixture()
    {
        // Openings still waiting on the virtual clock run to their end while the window lives.
        timers.advanceBy(std::chrono::minutes(1));
    }
    SettingsWindowState &state() { return view->state(); }
    // Opens the window as the shell does, through the controller, and lets the opening's waits
    // pass; returns the opening, for a test that keeps it.
    QCoro::Task<void> openThroughController(SettingsSectionRequest request = SettingsSectionRequest::none)
    {
        controller.setWindowFactory([this]() -> QWidget * { return view.get(); });
        QCoro::Task<void> opening = controller.openSettings(request);
        timers.advanceBy(std::chrono::milliseconds(400));
        return opening;
    }
    LanguagePairsSection *pairsSection() const { return view->currentForm()->findChild<LanguagePairsSection *>(); }
    LanguagePairRow *row(const QUuid &id) const
    {
        for (LanguagePairRow *row : pairsSection()->rows()) {
            if (row->pairID() == id)
                return row;
        }
        return nullptr;
    }
    // The Languages category shown with `pairs`, ChatGPT chosen with a key the fake accepts.
    void showPairsWithAcceptedKey(const QList<LanguagePair> &pairs)
    {
        settings->setPairs(pairs);
        settings->setUseOwnAI(true);
        settings->setProvider(AIProvider::chatGPT);
        settings->setApiKey(kAcceptedKey);
        state().setSelectedCategory(SettingsCategory::languages);
        view->show();
    }
    // The Translation category shown `width` wide, ChatGPT chosen with a key the fake accepts.
    void showTranslationWithAcceptedKey(int width)
    {
        settings->setUseOwnAI(true);
        settings->setProvider(AIProvider::chatGPT);
        settings->setApiKey(kAcceptedKey);
        state().setSelectedCategory(SettingsCategory::translation);
        view->resize(width, 640);
        view->show();
    }
    void setPermission(AccessibilityPermission::State wanted)
    {
        access.setTrusted(wanted != AccessibilityPermission::State::Denied);
        access.setProbeSucceeds(wanted == AccessibilityPermission::State::Granted);
        model->refreshAccessibilityState();
    }
};

QStringList categoryTitles(const SettingsView &view)
{
    QStringList titles;
    for (int row = 0; row < view.categoryList()->count(); ++row)
        titles << view.categoryList()->item(row)->text();
    return titles;
}

bool clickSave(QDialog *sheet)
{
    for (QPushButton *button : sheet->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("Save") && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

} // namespace

class SettingsWindowTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ApplicationColorScheme::install(); }
    void init() { DesktopColorScheme::shared().setPortalPreference(std::nullopt); }

    void handleAppear_data();
    void handleAppear();
    void bannerInEveryCategoryButAccessibility();
    void changeHandlersRunOnChangesOnly();
    void languagePopUp();
    void accessibilityCategoryIcon_data();
    void accessibilityCategoryIcon();
    void translationCategoryAndCaptionWordedApart_data();
    void translationCategoryAndCaptionWordedApart();
    void accessibilityRows_data();
    void accessibilityRows();
    void requestPermissionTwice();
    void resetDoneStaysForEachReset();
    void reopenedWindowStartsAfresh_data();
    void reopenedWindowStartsAfresh();
    void minimisedWindowStaysOpen();
    void closeKeyClosesTheWindow();
    void versionText_data();
    void versionText();
    void licencesSheet();
    void copyInstallId();
    void colourSchemeFromTheFirstPaint_data();
    void colourSchemeFromTheFirstPaint();
    void pairsPromptLineFollowsTheKeyCheck();
    void translationSectionsAreFormSections();
    void languagesFitAnEightHundredPixelScreen_data();
    void languagesFitAnEightHundredPixelScreen();
    void noWindowOfItsOwn_data();
    void noWindowOfItsOwn();
    void translationCategoryForAScreenReader();
    void aboutLinksForAScreenReaderAndTheMouse();
    void promptWellShowsAtMostFiveLines_data();
    void promptWellShowsAtMostFiveLines();
    void pairPromptSheetSavesToItsPairByID();
};

void SettingsWindowTest::handleAppear_data()
{
    QTest::addColumn<bool>("askAccessibility");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<bool>("promptPending");
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("promptScheduled");
    QTest::newRow("plain opening, granted") << false << true << false << "translation" << false;
    QTest::newRow("plain opening, missing") << false << false << false << "translation" << true;
    QTest::newRow("after onboarding, granted") << true << true << false << "accessibility" << false;
    QTest::newRow("after onboarding, missing, pending") << true << false << true << "accessibility" << false;
    QTest::newRow("pending alone selects Accessibility") << false << false << true << "accessibility" << false;
}

void SettingsWindowTest::handleAppear()
{
    QFETCH(bool, askAccessibility);
    QFETCH(bool, granted);
    QFETCH(bool, promptPending);
    QFETCH(QString, category);
    QFETCH(bool, promptScheduled);

    WindowFixture f(granted);
    if (promptPending) {
        f.permission->checkAfterOnboarding();  // marks the prompt pending and asks for the category
        f.timers.advanceBy(0ms);
    }
    // The shell's request for this opening.
    auto opening = f.controller.openSettings(askAccessibility ? SettingsSectionRequest::accessibility
                                                              : SettingsSectionRequest::none);
    const bool scheduledBefore = f.permission->promptScheduled();
    const int dropsBefore = f.focusDrops;
    f.state().handleAppear();

    QCOMPARE(rawValue(f.state().selectedCategory()), category);
    QCOMPARE(f.permission->promptScheduled() && !scheduledBefore, promptScheduled);
    QCOMPARE(f.focusDrops, dropsBefore + 1);
    f.timers.advanceBy(SettingsWindowState::focusDropRepeat);
    QCOMPARE(f.focusDrops, dropsBefore + 2);
    // The request is taken: the next opening is a plain one.
    QCOMPARE(f.controller.takeSettingsOpenRequest(), SettingsSectionRequest::none);
}

void SettingsWindowTest::bannerInEveryCategoryButAccessibility()
{
    WindowFixture f(false);
    f.view->show();
    for (SettingsCategory category : allSettingsCategories) {
        f.state().setSelectedCategory(category);
        QCOMPARE(f.view->currentBanner() != nullptr, category != SettingsCategory::accessibility);
        QCOMPARE(f.view->titleLabel()->text(), settingsCategoryTitle(category));
        QCOMPARE(f.state().showsAccessibilityBanner(), category != SettingsCategory::accessibility);
    }
    // The banner takes the user to the Accessibility category.
    f.state().setSelectedCategory(SettingsCategory::general);
    QTest::mouseClick(f.view->currentBanner(), Qt::LeftButton);
    QCOMPARE(f.state().selectedCategory(), SettingsCategory::accessibility);
    QCOMPARE(f.view->currentBanner(), nullptr);
    QCOMPARE(f.view->categoryList()->currentRow(), int(SettingsCategory::accessibility));

    // Granted meanwhile: the banner goes from every category.
    f.setPermission(AccessibilityPermission::State::Granted);
    f.state().setSelectedCategory(SettingsCategory::translation);
    QCOMPARE(f.view->currentBanner(), nullptr);
    QVERIFY(!f.state().showsAccessibilityBanner());
}

void SettingsWindowTest::changeHandlersRunOnChangesOnly()
{
    const LanguagePair pair = makePair(QStringLiteral("English (US)"), QStringLiteral("German"), kCtrlAltT);
    WindowFixture f;
    f.settings->setPairs({pair});
    f.timers.advanceBy(1000ms);
    f.grabber.unregisterAll();
    const int drops = f.focusDrops;

    // A second window on the same settings: its opening values run nothing.
    SettingsWindowState second(SettingsContext{*f.settings, *f.model, *f.permission, f.optionClick, f.controller, f.timers},
                               {[&f] { ++f.focusDrops; }, {}, {}});
    f.settings->setPairs({pair});  // the same list again
    f.settings->setManualWindowSize(f.settings->manualWindowSize());
    QVERIFY(f.grabber.registeredIds().isEmpty());
    QCOMPARE(f.focusDrops, drops);

    // Any edit of a pair registers the hot keys again.
    LanguagePair edited = pair;
    edited.customPrompt = QStringLiteral("Keep it short.");
    f.settings->setPairs({edited});
    QVERIFY(!f.grabber.registeredIds().isEmpty());
    QVERIFY(f.focusDrops > drops);

    f.grabber.unregisterAll();
    f.settings->setManualTranslationHotKey(KeyChord{46, KeyChord::command | KeyChord::shift});
    QVERIFY(!f.grabber.registeredIds().isEmpty());

    const int beforeSize = f.focusDrops;
    f.settings->setManualWindowSize(TranslationWindowSize::large);
    QVERIFY(f.focusDrops > beforeSize);
}

void SettingsWindowTest::languagePopUp()
{
    WindowFixture f;
    f.view->show();
    f.state().setSelectedCategory(SettingsCategory::accessibility);
    QComboBox *popUp = f.view->languagePopUp();
    QStringList items;
    for (int i = 0; i < popUp->count(); ++i)
        items << popUp->itemText(i);
    QCOMPARE(items, (QStringList{"System", "English", "Русский", "中文（简体）", "Español", "हिन्दी", "Deutsch", "Français"}));
    QCOMPARE(popUp->currentIndex(), 0);

    // The language already chosen: nothing happens.
    const int drops = f.focusDrops;
    f.state().chooseAppLanguage(AppLanguage::system);
    QCOMPARE(f.focusDrops, drops);

    // Another one: stored, the idle status relocalised, the focus dropped, the content rebuilt.
    popUp->activated(2);
    QCOMPARE(f.settings->appLanguage(), AppLanguage::russian);
    QCOMPARE(f.model->status(), QStringLiteral("Готово"));
    QCOMPARE(f.focusDrops, drops + 1);
    QCoreApplication::processEvents();
    QCOMPARE(categoryTitles(*f.view).at(3), QStringLiteral("Универсальный доступ"));
    QCOMPARE(f.view->languagePopUp()->itemText(0), QStringLiteral("Системный"));
    QCOMPARE(f.view->languagePopUp()->currentIndex(), 2);
    QCOMPARE(f.view->titleLabel()->text(), QStringLiteral("Универсальный доступ"));
    QCOMPARE(f.state().selectedCategory(), SettingsCategory::accessibility);
}

void SettingsWindowTest::accessibilityCategoryIcon_data()
{
    QTest::addColumn<bool>("themeHasIcon");
    QTest::newRow("the desktop's icon") << true;
    QTest::newRow("a theme without one") << false;
}

// The Accessibility category shows the desktop theme's accessibility icon, else a figure of
// Velarix's own; never a warning sign, whatever the permission.
void SettingsWindowTest::accessibilityCategoryIcon()
{
    QFETCH(bool, themeHasIcon);
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    const auto restoreTheme = qScopeGuard([&] {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
    });
    QTemporaryDir themes;
    QVERIFY(themes.isValid());
    const QDir theme(themes.filePath(QStringLiteral("velarix-test")));
    QVERIFY(QDir().mkpath(theme.filePath(QStringLiteral("32x32/apps"))));
    QFile index(theme.filePath(QStringLiteral("index.theme")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=velarix-test\nDirectories=32x32/apps\n\n[32x32/apps]\nSize=32\nType=Fixed\n");
    index.close();
    QPixmap themed(32, 32);
    themed.fill(Qt::red);
    if (themeHasIcon)
        QVERIFY(themed.save(theme.filePath(QStringLiteral("32x32/apps/preferences-desktop-accessibility.png"))));
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("velarix-test"));

    WindowFixture f(false);
    f.view->show();
    const QIcon icon = f.view->categoryList()->item(int(SettingsCategory::accessibility))->icon();
    const QSize size(18, 18);
    const QImage shown = icon.pixmap(size).toImage();
    QVERIFY(shown != QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size).toImage());
    if (themeHasIcon) {
        QCOMPARE(icon.name(), QStringLiteral("preferences-desktop-accessibility"));
        QCOMPARE(shown.pixelColor(9, 9), QColor(Qt::red));
        return;
    }
    const QPalette colors = f.view->categoryList()->palette();
    const QIcon figure = symbolIcon(Symbol::accessibility, colors.color(QPalette::Text));
    QCOMPARE(shown, figure.pixmap(size).toImage());
    const QIcon selected = symbolIcon(Symbol::accessibility, colors.color(QPalette::HighlightedText));
    QCOMPARE(icon.pixmap(size, QIcon::Selected).toImage(), selected.pixmap(size).toImage());
}

// "Translation" names both the category of engines and the caption over a translated text; a
// language may word the two differently (Chinese: the act of translating, the translated text).
void SettingsWindowTest::translationCategoryAndCaptionWordedApart_data()
{
    QTest::addColumn<AppLanguage>("language");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("caption");
    QTest::newRow("en") << AppLanguage::english << QStringLiteral("Translation") << QStringLiteral("Translation");
    QTest::newRow("zh-Hans") << AppLanguage::chineseSimplified << QStringLiteral("翻译") << QStringLiteral("译文");
    QTest::newRow("ru") << AppLanguage::russian << QStringLiteral("Перевод") << QStringLiteral("Перевод");
    QTest::newRow("es") << AppLanguage::spanish << QStringLiteral("Traducción") << QStringLiteral("Traducción");
    QTest::newRow("hi") << AppLanguage::hindi << QStringLiteral("अनुवाद") << QStringLiteral("अनुवाद");
    QTest::newRow("de") << AppLanguage::german << QStringLiteral("Übersetzung") << QStringLiteral("Übersetzung");
    QTest::newRow("fr") << AppLanguage::french << QStringLiteral("Traduction") << QStringLiteral("Traduction");
}

void SettingsWindowTest::translationCategoryAndCaptionWordedApart()
{
    QFETCH(AppLanguage, language);
    QFETCH(QString, category);
    QFETCH(QString, caption);
    WindowFixture f;
    f.settings->setAppLanguage(language);
    f.makeView();
    f.state().setSelectedCategory(SettingsCategory::translation);
    QCOMPARE(settingsCategoryTitle(SettingsCategory::translation), category);
    QCOMPARE(categoryTitles(*f.view).first(), category);
    QCOMPARE(f.view->titleLabel()->text(), category);
    QCOMPARE(L("Translation"), caption);
    // The other categories, which have no entry of their own, keep their plain words.
    QCOMPARE(settingsCategoryTitle(SettingsCategory::accessibility), L("Accessibility"));
}

void SettingsWindowTest::accessibilityRows_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("request");
    QTest::addColumn<bool>("stale");
    QTest::newRow("denied") << int(AccessibilityPermission::State::Denied) << "Permission not granted" << true << false;
    QTest::newRow("stale") << int(AccessibilityPermission::State::Stale) << "Permission not granted" << true << true;
    QTest::newRow("granted") << int(AccessibilityPermission::State::Granted) << "Permission granted" << false << false;
}

void SettingsWindowTest::accessibilityRows()
{
    QFETCH(int, state);
    QFETCH(QString, status);
    QFETCH(bool, request);
    QFETCH(bool, stale);
    WindowFixture f;
    f.setPermission(AccessibilityPermission::State(state));
    f.state().setSelectedCategory(SettingsCategory::accessibility);
    f.view->show();
    QWidget *form = f.view->currentForm();
    QCOMPARE(form->findChild<QLabel *>(QStringLiteral("accessibilityStatus"))->text(), status);
    QCOMPARE(form->findChild<QPushButton *>(QStringLiteral("requestPermissionButton"))->isVisibleTo(form), request);
    QCOMPARE(form->findChild<QPushButton *>(QStringLiteral("relaunchButton"))->isVisibleTo(form), stale);

    // The row follows the published state.
    f.setPermission(AccessibilityPermission::State::Granted);
    QCOMPARE(form->findChild<QLabel *>(QStringLiteral("accessibilityStatus"))->text(), QStringLiteral("Permission granted"));
    QVERIFY(!form->findChild<QPushButton *>(QStringLiteral("requestPermissionButton"))->isVisibleTo(form));
}

void SettingsWindowTest::requestPermissionTwice()
{
    WindowFixture f(false);
    f.state().requestAccessibilityPermission();
    f.timers.advanceBy(1000ms);
    f.state().requestAccessibilityPermission();
    QCOMPARE(f.access.promptsShown(), 1);  // the second within 2.5 s is skipped

    // The state is read again 1.5 s after each press: a grant shows without another click.
    f.access.setTrusted(true);
    f.timers.advanceBy(499ms);
    QCOMPARE(f.model->accessibilityState(), AccessibilityPermission::State::Denied);
    f.timers.advanceBy(1ms);
    QCOMPARE(f.model->accessibilityState(), AccessibilityPermission::State::Granted);
}

void SettingsWindowTest::resetDoneStaysForEachReset()
{
    WindowFixture f;
    f.state().setSelectedCategory(SettingsCategory::accessibility);
    f.view->show();
    QLabel *done = f.view->currentForm()->findChild<QLabel *>(QStringLiteral("resetDone"));
    QVERIFY(!done->isVisibleTo(f.view.get()));
    auto *reset = f.view->currentForm()->findChild<QPushButton *>(QStringLiteral("resetWindowsLocationButton"));

    reset->click();
    QCOMPARE(f.locationResets, 1);
    QVERIFY(done->isVisibleTo(f.view.get()));
    f.timers.advanceBy(1500ms);
    reset->click();  // within 2 s: the first hide task is cancelled
    QCOMPARE(f.locationResets, 2);
    f.timers.advanceBy(100ms);
    QVERIFY(f.state().showsTranslationWindowsResetDone());
    // The first task's 2 s have passed: the notice still belongs to the second reset.
    f.timers.advanceBy(1000ms);
    QVERIFY(f.state().showsTranslationWindowsResetDone());
    QVERIFY(done->isVisibleTo(f.view.get()));
    f.timers.advanceBy(900ms);
    QVERIFY(!f.state().showsTranslationWindowsResetDone());
    QVERIFY(!done->isVisibleTo(f.view.get()));
    QCOMPARE(f.state().translationWindowsResetDoneTask(), ShellTimers::Id(0));
}

void SettingsWindowTest::reopenedWindowStartsAfresh_data()
{
    QTest::addColumn<bool>("closedByTheShell");
    // Closed and opened again by the shell, the event loop running between.
    QTest::newRow("closed, then opened by the shell") << true;
    // Closed by its close button and shown again at once.
    QTest::newRow("closed and shown again at once") << false;
}

void SettingsWindowTest::reopenedWindowStartsAfresh()
{
    QFETCH(bool, closedByTheShell);
    WindowFixture f;
    f.settings->setUseOwnAI(true);
    f.settings->setProvider(AIProvider::chatGPT);
    f.settings->setApiKey(QStringLiteral("sk-rejected-0123456789"));
    const auto openSettings = [&f] { f.openThroughController(); };
    const auto glossary = [&f] { return f.view->currentForm()->findChild<GlossaryDownloads *>(); };

    openSettings();
    QVERIFY(f.view->isVisible());
    QVERIFY(f.state().translation().modelsError());  // the key was refused
    f.state().translation().setAllowCustomModel(true);
    f.state().setSelectedCategory(SettingsCategory::accessibility);
    f.state().resetTranslationWindowsLocation();
    f.state().setSelectedCategory(SettingsCategory::languages);
    glossary()->setManualSource(QStringLiteral("German"));
    glossary()->setManualTarget(QStringLiteral("French"));
    f.state().setShowModelLicensesSheet(true);
    const QPointer<ModelLicensesSheet> sheet = f.view->findChild<ModelLicensesSheet *>();
    QVERIFY(sheet && sheet->isVisible());

    // Fronting the open window changes nothing.
    GlossaryDownloads *before = glossary();
    QVERIFY(f.controller.showSettingsIfVisible());
    openSettings();
    QCoreApplication::processEvents();
    QCOMPARE(f.state().selectedCategory(), SettingsCategory::languages);
    QCOMPARE(glossary(), before);
    QCOMPARE(glossary()->manualSource(), QStringLiteral("German"));
    QVERIFY(f.state().translation().allowCustomModel());
    QVERIFY(f.state().showsTranslationWindowsResetDone());
    QVERIFY(f.state().showModelLicensesSheet() && sheet && sheet->isVisible());

    // Closed within the notice's 2 s; meanwhile the key was mended.
    if (closedByTheShell) {
        f.controller.closeSettingsWindows();
        QCoreApplication::processEvents();
        f.settings->setApiKey(kAcceptedKey);
        openSettings();
    } else {
        f.view->close();
        f.settings->setApiKey(kAcceptedKey);
        f.view->show();
    }
    QVERIFY(f.view->isVisible());
    QCOMPARE(f.state().selectedCategory(), SettingsCategory::translation);
    QCOMPARE(f.view->categoryList()->currentRow(), 0);
    QCOMPARE(f.view->titleLabel()->text(), QStringLiteral("Translation"));
    QVERIFY(!f.state().showModelLicensesSheet());
    QVERIFY(!sheet || sheet->isHidden());
    QVERIFY(!f.state().showsTranslationWindowsResetDone());
    // A new check of the key, and no tick left from before.
    QVERIFY(!f.state().translation().allowCustomModel());
    QVERIFY(!f.state().translation().modelsError());
    QVERIFY(f.state().translation().apiKeyVerified());
    f.state().setSelectedCategory(SettingsCategory::accessibility);
    QVERIFY(!f.view->currentForm()->findChild<QLabel *>(QStringLiteral("resetDone"))->isVisibleTo(f.view.get()));
    f.state().setSelectedCategory(SettingsCategory::languages);
    QCOMPARE(glossary()->manualSource(), QStringLiteral("English (US)"));
    QCOMPARE(glossary()->manualTarget(), QStringLiteral("Polish"));
}

// Minimising the window is no close: the window is still wanted, a prompt pending after the
// onboarding stays pending, and restoring it repeats nothing of the opening (no focus drop, no
// jump to the Accessibility category for the pending prompt). A close ends the visit.
void SettingsWindowTest::minimisedWindowStaysOpen()
{
    WindowFixture f(false);
    f.permission->checkAfterOnboarding();
    f.timers.advanceBy(0ms);
    QVERIFY(f.permission->promptPending());
    // As the shell wires it.
    QObject::connect(&f.controller, &SettingsWindowController::settingsDisappearedSignal, f.view.get(),
                     [&f] { f.permission->clearPromptPending(); });
    auto opening = f.openThroughController(SettingsSectionRequest::accessibility);
    QVERIFY(f.view->isVisible());
    QCOMPARE(f.state().selectedCategory(), SettingsCategory::accessibility);
    f.state().setSelectedCategory(SettingsCategory::languages);
    const int drops = f.focusDrops;

    f.view->showMinimized();
    QTRY_VERIFY(f.view->isMinimized());
    QCoreApplication::processEvents();
    QVERIFY(f.policy.settingsRequested());
    QVERIFY(f.permission->promptPending());

    f.view->showNormal();
    QTRY_VERIFY(!f.view->isMinimized());
    QCoreApplication::processEvents();
    QVERIFY(f.view->isVisible());
    QCOMPARE(f.state().selectedCategory(), SettingsCategory::languages);
    QCOMPARE(f.focusDrops, drops);
    QVERIFY(f.policy.settingsRequested());
    QVERIFY(f.permission->promptPending());

    f.view->close();
    QVERIFY(!f.policy.settingsRequested());
    QVERIFY(!f.permission->promptPending());
}

// Ctrl+W closes the window as the window manager's close does: the visit ends.
void SettingsWindowTest::closeKeyClosesTheWindow()
{
    WindowFixture f;
    auto opening = f.openThroughController();
    QVERIFY(f.view->isVisible());
    f.view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.view.get(), kStateWaitMs));
    f.view->categoryList()->setFocus();
    QSignalSpy disappeared(&f.controller, &SettingsWindowController::settingsDisappearedSignal);

    QTest::keyClick(f.view->categoryList(), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!f.view->isVisible());
    QVERIFY(!disappeared.isEmpty());
    QVERIFY(!f.policy.settingsRequested());
}

void SettingsWindowTest::versionText_data()
{
    QTest::addColumn<QString>("shortVersion");
    QTest::addColumn<QString>("build");
    QTest::addColumn<QString>("text");
    QTest::newRow("both") << "1.2" << "45" << "1.2 (45)";
    QTest::newRow("equal") << "1.2" << "1.2" << "1.2";
    QTest::newRow("no build") << "1.2" << "—" << "1.2";
    QTest::newRow("no short version") << "—" << "45" << "— (45)";
    QTest::newRow("neither") << "—" << "—" << "—";
    QTest::newRow("kept as written") << " 1.2" << "45 " << " 1.2 (45 )";
}

void SettingsWindowTest::versionText()
{
    QFETCH(QString, shortVersion);
    QFETCH(QString, build);
    QFETCH(QString, text);
    QCOMPARE(appVersionText(shortVersion, build), text);
}

void SettingsWindowTest::licencesSheet()
{
    WindowFixture f;
    f.state().setSelectedCategory(SettingsCategory::general);
    f.view->show();
    f.view->currentForm()->findChild<QPushButton *>(QStringLiteral("licensesButton"))->click();
    QVERIFY(f.state().showModelLicensesSheet());
    auto *sheet = f.view->findChild<ModelLicensesSheet *>();
    QVERIFY(sheet && sheet->isVisible());
    QCOMPARE(sheet->windowModality(), Qt::WindowModal);

    QStringList ids;
    for (const auto &entry : ModelLicenseCatalog::entries()) {
        ids << entry.id;
        QVERIFY(entry.licenseURL.isValid() && !entry.licenseURL.isRelative());
        QVERIFY(entry.sourceURL.isValid() && !entry.sourceURL.isRelative());
        QVERIFY(sheet->findChild<QWidget *>(QStringLiteral("license-") + entry.id));
    }
    QCOMPARE(ids, (QStringList{"llama", "hymt2", "eurollm", "lmt60", "wikdict"}));
    // Dividers between the blocks, none after the last.
    const QWidget *list = sheet->findChild<QWidget *>(QStringLiteral("license-llama"))->parentWidget();
    int dividers = 0;
    for (const QFrame *frame : list->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly))
        dividers += frame->frameShape() == QFrame::HLine;
    QCOMPARE(dividers, 4);
    // The title gets the height of its text, inside the sheet's padding.
    QLabel *title = nullptr;
    for (QLabel *label : sheet->findChildren<QLabel *>()) {
        if (label->text() == QStringLiteral("Third-Party Licenses"))
            title = label;
    }
    QVERIFY(title);
    QVERIFY(title->contentsRect().height() >= title->fontMetrics().height());
    QVERIFY(title->mapTo(sheet, title->contentsRect().topLeft()).y() >= 12);

    QTest::keyClick(sheet, Qt::Key_Return);  // Return is "Done"
    QTRY_VERIFY(!f.state().showModelLicensesSheet());
    // It opens again.
    f.state().setShowModelLicensesSheet(true);
    QTRY_VERIFY(f.view->findChild<ModelLicensesSheet *>());
}

void SettingsWindowTest::copyInstallId()
{
    WindowFixture f;
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    f.state().setSelectedCategory(SettingsCategory::general);
    f.view->show();
    const QString id = f.view->currentForm()->findChild<QLabel *>(QStringLiteral("installId"))->text();
    QVERIFY(!QUuid::fromString(id).isNull());
    f.view->currentForm()->findChild<QPushButton *>(QStringLiteral("copyInstallId"))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), id);
}

namespace {

// The first text of the settings window that does not read well in its scheme, or an empty
// text: the sidebar and its categories, the header, and every label, check box and link of
// the category shown.
QString unreadableText(SettingsView &view, ColorScheme scheme)
{
    if (colorSchemeOfPalette(view.palette()) != scheme)
        return QStringLiteral("the window's palette");
    const QImage picture = view.grab().toImage();
    QWidget *sidebar = view.findChild<QWidget *>(QStringLiteral("settingsSidebar"));
    const QPoint inSidebar = sidebar->mapTo(&view, QPoint(4, sidebar->height() * 3 / 5));
    const QColor sidebarColour = picture.pixelColor(inSidebar * picture.devicePixelRatio());
    if (colorSchemeOfPalette(QPalette(sidebarColour, sidebarColour)) != scheme)
        return QStringLiteral("the sidebar is %1").arg(sidebarColour.name());
    if (contrastRatio(view.categoryList()->palette().color(QPalette::Text), sidebarColour) < kTextContrast)
        return QStringLiteral("the categories on the sidebar");
    // The accessibility category's figure, drawn in the text colour.
    const QImage figure = view.categoryList()->item(int(SettingsCategory::accessibility))->icon().pixmap(18).toImage();
    for (int y = 0; y < figure.height(); ++y) {
        for (int x = 0; x < figure.width(); ++x) {
            const QColor pixel = figure.pixelColor(x, y);
            if (pixel.alpha() >= 160 && contrastRatio(pixel, sidebarColour) < kSecondaryTextContrast)
                return QStringLiteral("the accessibility figure is %1").arg(pixel.name());
        }
    }
    const QColor window = view.palette().color(QPalette::Window);
    for (QLabel *label : view.findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const QColor text = label->palette().color(label->foregroundRole());
        const QColor behind = sidebar->isAncestorOf(label) ? sidebarColour : window;
        if (contrastRatio(text, behind) < kSecondaryTextContrast)
            return QStringLiteral("label \"%1\"").arg(label->text());
        if (label->text().contains(QLatin1String("<a ")) && contrastRatio(label->palette().color(QPalette::Link), behind) < kTextContrast)
            return QStringLiteral("link \"%1\"").arg(label->text());
    }
    for (QCheckBox *box : view.findChildren<QCheckBox *>()) {
        if (box->isVisible() && contrastRatio(box->palette().color(box->foregroundRole()), window) < kTextContrast)
            return QStringLiteral("check box \"%1\"").arg(box->text());
    }
    return QString();
}

} // namespace

// A desktop that prefers dark while the platform palette is light: the settings window is dark
// and readable from its first paint, and follows the preference while it is open.
void SettingsWindowTest::colourSchemeFromTheFirstPaint_data()
{
    QTest::addColumn<SettingsCategory>("category");
    QTest::newRow("translation") << SettingsCategory::translation;
    QTest::newRow("behavior") << SettingsCategory::behavior;
    QTest::newRow("about") << SettingsCategory::general;
}

void SettingsWindowTest::colourSchemeFromTheFirstPaint()
{
    QFETCH(SettingsCategory, category);
    QCOMPARE(colorSchemeOfPalette(QGuiApplication::palette()), ColorScheme::light);
    DesktopColorScheme::shared().setPortalPreference(ColorScheme::dark);
    WindowFixture f;
    f.settings->setUseOwnAI(true);
    f.settings->setProvider(AIProvider::chatGPT);
    f.state().setSelectedCategory(category);
    f.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.view.get(), kStateWaitMs));
    QCOMPARE(unreadableText(*f.view, ColorScheme::dark), QString());

    DesktopColorScheme::shared().setPortalPreference(ColorScheme::light);
    QTRY_COMPARE(unreadableText(*f.view, ColorScheme::light), QString());
    DesktopColorScheme::shared().setPortalPreference(ColorScheme::dark);
    QTRY_COMPARE(unreadableText(*f.view, ColorScheme::dark), QString());
}

// The Languages category shares the Translation category's key check: the pairs' prompt line
// appears once the key is verified, also when the Translation category was never shown, and
// goes with a rejected key or an engine that takes no prompts.
void SettingsWindowTest::pairsPromptLineFollowsTheKeyCheck()
{
    WindowFixture f;
    f.showPairsWithAcceptedKey({makePair(QStringLiteral("Any Language"), QStringLiteral("English (US)"), std::nullopt)});
    QVERIFY(QTest::qWaitForWindowExposed(f.view.get(), kStateWaitMs));
    QCheckBox *use = f.pairsSection()->rows().first()->customPromptBox();
    QTRY_VERIFY(use->isVisible());
    TranslationSettingsModel &translation = f.state().translation();
    QVERIFY(translation.apiKeyVerified());

    translation.saveAPIKey(QStringLiteral("sk-rejected-0123456789"));
    QTRY_VERIFY(!use->isVisible());
    QTRY_VERIFY(!translation.isLoadingModels());
    QVERIFY(!use->isVisible());

    translation.saveAPIKey(kAcceptedKey);
    QTRY_VERIFY(use->isVisible());
    // A new row takes the current state.
    f.pairsSection()->addButton()->click();
    QVERIFY(f.pairsSection()->rows().last()->customPromptBox()->isVisible());

    // DeepL takes no prompt; the online service has no key.
    f.settings->setProvider(AIProvider::deepL);
    QVERIFY(!use->isVisible());
    f.settings->setProvider(AIProvider::velarix);
    QVERIFY(!use->isVisible());

    // The Translation category edits the same instance: what it verifies shows here.
    f.state().setSelectedCategory(SettingsCategory::translation);
    f.settings->setProvider(AIProvider::chatGPT);
    translation.saveAPIKey(kAcceptedKey);
    QTRY_VERIFY(translation.apiKeyVerified());
    f.state().setSelectedCategory(SettingsCategory::languages);
    QTRY_VERIFY(f.pairsSection()->rows().first()->customPromptBox()->isVisible());
}

namespace {

// The section headers of the form shown, top to bottom, and whether any section's box sits
// inside another's.
QStringList shownHeaders(QWidget *form, bool *nested)
{
    QStringList headers;
    *nested = false;
    for (SettingsGroupBox *box : form->findChildren<SettingsGroupBox *>()) {
        for (QWidget *up = box->parentWidget(); up; up = up->parentWidget())
            *nested = *nested || qobject_cast<SettingsGroupBox *>(up);
        if (!box->isVisible())
            continue;
        // A header is the label just above its box, outside it.
        QLabel *above = nullptr;
        for (QLabel *label : box->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (label->isVisible() && label->geometry().bottom() < box->geometry().top())
                above = label;
        }
        if (above)
            headers << above->text();
    }
    return headers;
}

} // namespace

// The Translation category's sections are sections of the form like every other category's:
// each header above its own box, the prompt section only while a checked key allows prompts,
// the DeepL note in its place for DeepL.
void SettingsWindowTest::translationSectionsAreFormSections()
{
    WindowFixture f;
    f.showTranslationWithAcceptedKey(900);
    QVERIFY(QTest::qWaitForWindowExposed(f.view.get(), kStateWaitMs));
    QTRY_VERIFY(f.state().translation().apiKeyVerified());
    bool nested = true;
    const auto headers = [&] { return shownHeaders(f.view->currentForm(), &nested); };
    const QStringList withPrompt{QStringLiteral("AI Provider"), QStringLiteral("Translation Prompt"),
                                 QStringLiteral("Pro Mode")};
    QTRY_COMPARE(headers(), withPrompt);
    QVERIFY(!nested);

    f.settings->setProvider(AIProvider::deepL);
    QTRY_COMPARE(headers(), (QStringList{QStringLiteral("AI Provider"), QStringLiteral("DeepL"), QStringLiteral("Pro Mode")}));
    f.settings->setProvider(AIProvider::velarix);
    QTRY_COMPARE(headers(), (QStringList{QStringLiteral("AI Provider"), QStringLiteral("Pro Mode")}));
    QVERIFY(!nested);
}

void SettingsWindowTest::languagesFitAnEightHundredPixelScreen_data()
{
    QTest::addColumn<AppLanguage>("language");
    QTest::newRow("en") << AppLanguage::english;
    QTest::newRow("ru") << AppLanguage::russian;
}

void SettingsWindowTest::languagesFitAnEightHundredPixelScreen()
{
    // On an 800 × 600 screen the window fits the screen and the pairs' rows fit the window
    // without scrolling sideways (their pickers give up width), the longest tag and the remove
    // button in sight.
    QFETCH(AppLanguage, language);
    QScreen *small = nullptr;
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->size() == QSize(800, 600))
            small = screen;
    }
    QVERIFY2(small, "the test's display has no 800 × 600 screen");
    WindowFixture f;
    f.settings->setAppLanguage(language);
    f.view->move(small->geometry().topLeft());
    f.showPairsWithAcceptedKey({makePair(QStringLiteral("Any Language"), QStringLiteral("English (US)"), kCtrlAltT),
                                makePair(QStringLiteral("French"), QStringLiteral("Polish"), std::nullopt)});
    QVERIFY(QTest::qWaitForWindowExposed(f.view.get(), kStateWaitMs));
    QTRY_VERIFY(f.view->screen() == small && f.view->frameGeometry().width() <= 800);
    auto *scroll = qobject_cast<QScrollArea *>(f.view->currentForm());
    QVERIFY(scroll);
    QTRY_VERIFY(f.pairsSection() && f.pairsSection()->rows().size() == 2);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    for (LanguagePairRow *row : f.pairsSection()->rows()) {
        const int right = row->mapTo(scroll->viewport(), QPoint(row->width() - 1, 0)).x();
        QVERIFY2(right < scroll->viewport()->width(),
                 qPrintable(QStringLiteral("the row ends at %1 of %2").arg(right).arg(scroll->viewport()->width())));
    }
}

namespace {

// Records every window other than the settings window and its sheets that is shown while it
// lives.
class StrayWindowWatch final : public QObject {
public:
    StrayWindowWatch()
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~StrayWindowWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    QStringList strays;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() != QEvent::Show || !widget || !widget->isWindow() || qobject_cast<SettingsView *>(widget))
            return false;
        if (qobject_cast<QDialog *>(widget) && qobject_cast<SettingsView *>(widget->parentWidget()))
            return false;  // a sheet
        QStringList texts;
        for (const QLabel *label : widget->findChildren<QLabel *>())
            texts << label->text();
        strays << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(widget->metaObject()->className()),
                                               texts.join(QStringLiteral(" | ")).left(80));
        return false;
    }
};

} // namespace

void SettingsWindowTest::noWindowOfItsOwn_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("when");
    for (const char *provider : {"DeepL", "ChatGPT"}) {
        for (const char *when : {"first opening", "opened again", "language changed"})
            QTest::addRow("%s, %s", provider, when) << QString::fromLatin1(provider) << QString::fromLatin1(when);
    }
}

// The Translation category's sections come on screen inside the window: no window but the
// settings window and its sheets is shown while it opens (first, or again after a close) or
// rebuilds for another interface language, with the DeepL note or the prompt section (a
// checked key) showing.
void SettingsWindowTest::noWindowOfItsOwn()
{
    QFETCH(QString, provider);
    QFETCH(QString, when);
    WindowFixture f;
    f.settings->setUseOwnAI(true);
    f.settings->setProvider(*aiProviderFromRawValue(provider));
    f.settings->setApiKey(kAcceptedKey);
    const auto openSettings = [&f] {
        f.openThroughController();
        QCoreApplication::processEvents();
    };
    std::unique_ptr<StrayWindowWatch> watch;
    if (when == QLatin1String("first opening")) {
        watch = std::make_unique<StrayWindowWatch>();
        f.makeView();  // the content is built with the window
        openSettings();
    } else {
        openSettings();
        QTRY_VERIFY(provider == QLatin1String("DeepL") || f.state().translation().apiKeyVerified());
        f.view->close();
        QCoreApplication::processEvents();
        watch = std::make_unique<StrayWindowWatch>();
        openSettings();
        if (when == QLatin1String("language changed")) {
            QTRY_VERIFY(provider == QLatin1String("DeepL") || f.state().translation().apiKeyVerified());
            f.state().chooseAppLanguage(AppLanguage::german);
            QCoreApplication::processEvents();
            QVERIFY(f.view->titleLabel()->text() != QStringLiteral("Translation"));  // built anew in German
        }
    }
    QVERIFY(f.view->isVisible());
    // The section that comes and goes with the key is there, in the window.
    QWidget *shown = nullptr;
    if (provider == QLatin1String("DeepL")) {
        const QString note = L("DeepL uses its own translation engine. The custom prompt is not sent.");
        for (QLabel *label : f.view->currentForm()->findChildren<QLabel *>()) {
            if (label->text() == note)
                shown = label;
        }
    } else {
        shown = f.view->currentForm()->findChild<PromptWell *>();
    }
    QVERIFY(shown);
    QTRY_VERIFY(shown->isVisible());
    QCOMPARE(shown->window(), f.view.get());
    QVERIFY2(watch->strays.isEmpty(), qPrintable(watch->strays.join(QStringLiteral("; "))));
}

namespace {

// Takes the pages the desktop would open in a browser.
class BrowserStandIn final : public QObject {
    Q_OBJECT
public:
    BrowserStandIn()
    {
        for (const char *scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~BrowserStandIn() override
    {
        for (const char *scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
};

// Counts the mouse presses that reach the watched widget, its own and those its children hand on.
class PressWatcher final : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        presses += event->type() == QEvent::MouseButtonPress;
        return false;
    }
};

// The accessible object of the visible control in `form` with that role and name.
QAccessibleInterface *accessibleControl(QWidget *form, QAccessible::Role role, const QString &name)
{
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        QAccessibleInterface *control = QAccessible::queryAccessibleInterface(widget);
        if (widget->isVisible() && control && control->role() == role && control->text(QAccessible::Name) == name)
            return control;
    }
    return nullptr;
}

} // namespace

// What a screen reader finds in the Translation category: the key well says whether a key is
// set and its masked form (never the key), the model line and the prompt well their text, and
// "Get a … API key" is a link that the keyboard and assistive technology can follow.
void SettingsWindowTest::translationCategoryForAScreenReader()
{
    WindowFixture f;
    const QString prompt = QStringLiteral("Translate {{source}} into {{target}}.\nKeep names as they are.");
    f.settings->setPromptTemplate(prompt);
    f.showTranslationWithAcceptedKey(900);
    QVERIFY(QTest::qWaitForWindowExposed(f.view.get(), kStateWaitMs));
    QTRY_VERIFY(f.state().translation().apiKeyVerified());
    QWidget *form = f.view->currentForm();

    QAccessibleInterface *key = nullptr;
    QTRY_VERIFY((key = accessibleControl(form, QAccessible::StaticText, QStringLiteral("API Key status"))));
    QCOMPARE(key->text(QAccessible::Description),
             QStringLiteral("API key set: ") + TranslationSettingsModel::maskedAPIKey(kAcceptedKey));
    for (QAccessible::Text text : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
        QVERIFY(!key->text(text).contains(kAcceptedKey.left(10)));

    QAccessibleInterface *well = nullptr;
    QTRY_VERIFY((well = accessibleControl(form, QAccessible::StaticText, QStringLiteral("Current translation prompt"))));
    QCOMPARE(well->text(QAccessible::Description), prompt);

    // The link: named by its title, reached with Tab, followed with Return, Space or its action.
    BrowserStandIn browser;
    const QUrl page = linkURL(AIProvider::chatGPT);
    QAccessibleInterface *link = accessibleControl(form, QAccessible::Link, linkTitle(AIProvider::chatGPT));
    QVERIFY(link);
    auto *linkWidget = qobject_cast<QWidget *>(link->object());
    QVERIFY(linkWidget->focusPolicy() & Qt::TabFocus);
    QVERIFY(link->actionInterface());
    QVERIFY(link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(browser.opened, QList<QUrl>{page});
    f.view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.view.get(), kStateWaitMs));
    linkWidget->setFocus(Qt::TabFocusReason);
    QTest::keyClick(linkWidget, Qt::Key_Return);
    QTest::keyClick(linkWidget, Qt::Key_Space);
    QCOMPARE(browser.opened, (QList<QUrl>{page, page, page}));

    // The model line, shown while no list is: the model, or that none is loaded.
    f.state().translation().saveAPIKey(QStringLiteral("sk-rejected-0123456789"));
    QTRY_VERIFY(f.state().translation().modelsError());
    f.settings->setModel(QString());
    QAccessibleInterface *model = nullptr;
    QTRY_VERIFY((model = accessibleControl(form, QAccessible::StaticText, QStringLiteral("Model"))));
    QCOMPARE(model->text(QAccessible::Description), QStringLiteral("No model loaded"));
    f.settings->setModel(QStringLiteral("gpt-4o-mini"));
    QCOMPARE(model->text(QAccessible::Description), QStringLiteral("gpt-4o-mini"));

    // No key: the well says so.
    f.state().translation().saveAPIKey(QString());
    QCOMPARE(key->text(QAccessible::Description), QStringLiteral("No API key set"));
}

// The About pane's links, and those of the licences sheet, are links to assistive technology,
// with the action that opens them; a click opens the page, and the press stays with the link
// instead of going on to the window behind it.
void SettingsWindowTest::aboutLinksForAScreenReaderAndTheMouse()
{
    WindowFixture f;
    f.state().setSelectedCategory(SettingsCategory::general);
    f.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.view.get(), kStateWaitMs));
    BrowserStandIn browser;
    PressWatcher window;
    f.view->installEventFilter(&window);
    QList<QUrl> opened;
    const auto clickLink = [&](QWidget *within, const QString &title, const QUrl &page) {
        QAccessibleInterface *link = accessibleControl(within, QAccessible::Link, title);
        QVERIFY2(link, qPrintable(title));
        QVERIFY(link->actionInterface());
        QVERIFY(link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        QTest::mouseClick(qobject_cast<QWidget *>(link->object()), Qt::LeftButton);
        opened << page;
        QCOMPARE(browser.opened, opened);
    };
    clickLink(f.view->currentForm(), QStringLiteral("Website"), websiteURL());
    clickLink(f.view->currentForm(), QStringLiteral("Privacy Policy"), privacyPolicyURL());
    clickLink(f.view->currentForm(), QStringLiteral("Terms of Service"), termsOfServiceURL());
    QCOMPARE(window.presses, 0);

    f.state().setShowModelLicensesSheet(true);
    auto *sheet = f.view->findChild<ModelLicensesSheet *>();
    QVERIFY(sheet && QTest::qWaitForWindowExposed(sheet, kStateWaitMs));
    PressWatcher sheetBehind;
    sheet->installEventFilter(&sheetBehind);
    const ModelLicenseCatalog::Entry &first = ModelLicenseCatalog::entries().first();
    // Named for their entry.
    clickLink(sheet, QStringLiteral("License of %1: %2").arg(first.name, first.licenseName), first.licenseURL);
    clickLink(sheet, QStringLiteral("Source code of ") + first.name, first.sourceURL);
    QCOMPARE(sheetBehind.presses, 0);
}

void SettingsWindowTest::promptWellShowsAtMostFiveLines_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<double>("fontScale");
    QTest::addColumn<bool>("cut");

    const QString longLine = QStringLiteral("Translate the text faithfully, keeping its tone, names and numbers. ").repeated(40);
    QStringList manyLines;
    for (int i = 1; i <= 8; ++i)
        manyLines << QStringLiteral("Rule %1.").arg(i);
    QTest::newRow("long single line") << longLine << 900 << 1.0 << true;
    QTest::newRow("long single line, wide window") << longLine << 1400 << 1.0 << true;
    QTest::newRow("long single line, large font") << longLine << 900 << 1.6 << true;
    QTest::newRow("eight short lines") << manyLines.join(QLatin1Char('\n')) << 900 << 1.0 << true;
    QTest::newRow("short") << QStringLiteral("Translate {{source}} into {{target}}.") << 900 << 1.0 << false;
    QTest::newRow("five short lines") << manyLines.mid(0, 5).join(QLatin1Char('\n')) << 900 << 1.0 << false;
}

// The prompt well shows at most five lines as laid out, wrapped lines included; a longer prompt
// ends the fifth with "…"; a shorter one shows whole.
void SettingsWindowTest::promptWellShowsAtMostFiveLines()
{
    QFETCH(QString, prompt);
    QFETCH(int, windowWidth);
    QFETCH(double, fontScale);
    QFETCH(bool, cut);
    WindowFixture f;
    f.settings->setPromptTemplate(prompt);
    f.showTranslationWithAcceptedKey(windowWidth);
    QVERIFY(QTest::qWaitForWindowExposed(f.view.get(), kStateWaitMs));
    QTRY_VERIFY(f.state().translation().apiKeyVerified());
    QLabel *well = nullptr;
    for (QLabel *label : f.view->currentForm()->findChildren<QLabel *>()) {
        if (label->accessibleName() == QStringLiteral("Current translation prompt"))
            well = label;
    }
    QVERIFY(well);
    QTRY_VERIFY(well->isVisible());
    if (fontScale != 1.0) {
        QFont larger = well->font();
        larger.setPointSizeF(larger.pointSizeF() * fontScale);
        well->setFont(larger);
    }
    QTRY_VERIFY(well->width() > windowWidth / 2);

    // The well is as high as the lines it shows, after any relayout.
    const int lineHeight = QFontMetrics(well->font()).lineSpacing();
    const auto shownLines = [well] { return well->text().split(QLatin1Char('\n')); };
    QTRY_COMPARE(well->contentsRect().height(), int(shownLines().size()) * lineHeight);
    const QStringList shown = shownLines();
    QVERIFY2(shown.size() <= 5, qPrintable(well->text()));
    const QFontMetrics metrics(well->font());
    for (const QString &line : shown)
        QVERIFY2(metrics.horizontalAdvance(line) <= well->contentsRect().width(), qPrintable(line));
    if (cut) {
        QCOMPARE(shown.size(), 5);
        QVERIFY2(well->text().endsWith(QChar(0x2026)), qPrintable(well->text()));
        QVERIFY(well->text().size() < prompt.size());
    } else {
        QCOMPARE(well->text(), prompt);
    }
}

// "Set Prompt" opens the prompt sheet over the settings window; its Save stores the prompt on
// the pair the sheet was opened for and ticks "Use Custom prompt" there only, by id, also when
// the list was reordered meanwhile; a sheet whose pair was removed saves nothing.
void SettingsWindowTest::pairPromptSheetSavesToItsPairByID()
{
    WindowFixture f;
    const LanguagePair first = makePair(QStringLiteral("French"), QStringLiteral("German"), std::nullopt);
    LanguagePair second = makePair(QStringLiteral("Spanish"), QStringLiteral("Italian"), std::nullopt);
    second.useCustomPrompt = true;
    const LanguagePair third = makePair(QStringLiteral("Russian"), QStringLiteral("English (US)"), std::nullopt);
    f.showPairsWithAcceptedKey({first, second, third});
    QVERIFY(QTest::qWaitForWindowExposed(f.view.get(), kStateWaitMs));
    QTRY_VERIFY(f.row(second.id)->setPromptButton()->isVisible());

    auto openSheet = [&f](const QUuid &id) -> PromptEditSheet * {
        f.row(id)->setPromptButton()->click();
        auto *sheet = f.view->findChild<PromptEditSheet *>();
        return sheet && sheet->isVisible() ? sheet : nullptr;
    };
    auto pairWith = [&f](const QUuid &id) {
        for (const LanguagePair &pair : f.settings->pairs()) {
            if (pair.id == id)
                return pair;
        }
        return LanguagePair{};
    };

    PromptEditSheet *sheet = openSheet(second.id);
    QVERIFY(sheet);
    QCOMPARE(sheet->windowModality(), Qt::WindowModal);
    // Reordered while the sheet is up, and the pair's box unticked meanwhile.
    f.settings->setPairs({third, pairWith(second.id), first});
    f.row(second.id)->customPromptBox()->click();
    QVERIFY(!pairWith(second.id).useCustomPrompt);
    sheet->setDraft(QStringLiteral("Translate {{source}} into {{target}}, formally.\n"));
    QVERIFY(clickSave(sheet));
    QTRY_VERIFY(!f.view->findChild<PromptEditSheet *>());
    QCOMPARE(pairWith(second.id).customPrompt, QStringLiteral("Translate {{source}} into {{target}}, formally.\n"));
    QVERIFY(pairWith(second.id).useCustomPrompt);
    for (const QUuid &other : {first.id, third.id}) {
        QVERIFY(!pairWith(other).useCustomPrompt);
        QVERIFY(pairWith(other).customPrompt.isEmpty());
    }
    QCOMPARE(f.row(second.id)->promptStatusLabel()->text(), QStringLiteral("Custom prompt set"));

    // The pair is removed while its sheet is up: Save changes no other pair.
    f.row(third.id)->customPromptBox()->click();
    sheet = openSheet(third.id);
    QVERIFY(sheet);
    const QList<LanguagePair> before = f.settings->pairs();
    f.settings->removePair(third.id);
    const QList<LanguagePair> remaining = f.settings->pairs();
    sheet->setDraft(QStringLiteral("Lost prompt"));
    QVERIFY(clickSave(sheet));
    QTRY_VERIFY(!f.view->findChild<PromptEditSheet *>());
    QCOMPARE(f.settings->pairs(), remaining);
    QCOMPARE(remaining.size(), before.size() - 1);
}

QTEST_MAIN(SettingsWindowTest)
#include "tst_settings_window.moc"
