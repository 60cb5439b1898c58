// The first-run tour: its navigation, its texts in the interface language, the panel's
// re-fronting schedule and the finishing sequence with the permission check after it.

#include "ShellFixture.h"
#include "Shell/ActivationPolicyController.h"
#include "Shell/SettingsWindowController.h"
#include "Views/OnboardingHero.h"
#include "Views/OnboardingModel.h"
#include "Views/OnboardingPresenter.h"
#include "Views/OnboardingView.h"
#include "Views/WindowHost.h"
#include "support/StateWait.h"

#include <QGraphicsEffect>
#include <QLabel>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace velarix;
using namespace velarix::test;
using namespace std::chrono_literals;

namespace {

// The presenter's window work, recorded with the time of each call since the recorder was made.
struct PanelRecorder {
    // All times the recorder keeps are offsets from origin, so timers must be declared before
    // origin: members are initialized in declaration order, and origin reads timers.nowMs() when
    // the recorder is made.
    VirtualTimers &timers;
    qint64 origin = timers.nowMs();
    bool panelExists = false;
    // Starts true so that a panel reports itself visible as soon as it is built; a test sets it
    // false to stand for a panel the user has hidden.
    bool panelVisible = true;
    int builds = 0;
    int releases = 0;
    int policyUpdates = 0;
    QList<qint64> fronts;
    QList<qint64> settingsClosed;
    QList<qint64> checks;

    // Returns seven callbacks that capture this, so the recorder has to outlive the presenter that
    // holds them; in order they build the panel, report whether it is up, front it, release it,
    // close settings windows, update the activation policy and run the permission check. Only the
    // time-stamped ones append to the lists.
    OnboardingPresenter::Hooks hooks()
    {
        return {[this] {
                    ++builds;
                    panelExists = true;
                },
                [this] { return panelExists && panelVisible; },
                [this] { fronts << timers.nowMs() - origin; },
                [this] {
                    ++releases;
                    panelExists = false;
                },
                [this] { settingsClosed << timers.nowMs() - origin; },
                [this] { ++policyUpdates; },
                [this] { checks << timers.nowMs() - origin; }};
    }
};

// Steps one slide at a time with the model's own next and previous calls, so every slide in
// between is passed through as the buttons would pass it.
void moveTo(OnboardingModel &model, int index)
{
    while (model.index() < index)
        model.showNextSlide();
    while (model.index() > index)
        model.showPreviousSlide();
}

// A paint device that keeps the texts drawn on it, one entry per run of text, and ignores
// everything else.
class TextRecorder final : public QPaintDevice {
public:
    // Each entry is one drawTextItem call, so a caption the painter splits into several runs shows
    // up as several entries.
    QStringList texts() const { return m_engine.texts; }
    // m_engine is mutable because this override is const and still has to hand out a writable
    // engine.
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    // A fixed 600 × 400 surface at 96 dpi; the millimetre sizes match it, for example 600 / 96 ×
    // 25.4 ≈ 159 and 400 / 96 × 25.4 ≈ 106.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 600;
        case PdmHeight: return 400;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        case PdmNumColors: return INT_MAX;
        case PdmWidthMM: return 159;
        case PdmHeightMM: return 106;
        }
        // Any metric not listed above reads as 0.
        return 0;
    }

private:
    // Claims every feature so the painter passes its calls straight to this engine instead of
    // emulating them; every drawing call except text is dropped.
    struct Engine final : QPaintEngine {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override { texts << item.text(); }
        Type type() const override { return User; }
        QStringList texts;
    };
    // One engine per device, so texts from several renders onto the same recorder accumulate.
    mutable Engine m_engine;
};

} // namespace

class OnboardingTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void navigation_data();
    void navigation();
    void buttonsAtBothEnds();
    void keysReachTheTourFromItsButtons();
    void languageChangeRerendersTexts();
    void pictureTextsFollowTheInterfaceLanguage_data();
    void pictureTextsFollowTheInterfaceLanguage();
    void refrontScheduleKeepsThePanelInFront();
    void finishingCancelsPendingRefrontsAndChecksLater();
    void showingAgainOnlyFronts();
    void closingWithoutPanel();
    void hostRunsTheTourToThePermissionCheck();
};

// Slides run from 0 to 6. The columns give the slide to start on, the key pressed, the slide
// expected after it, whether handleKey reports the key as handled and whether the tour finishes.
// Escape is handled everywhere but finishes only on the last slide; Return and Enter count only
// there.
void OnboardingTest::navigation_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<bool>("completes");

    QTest::newRow("left on the first slide") << 0 << int(Qt::Key_Left) << 0 << true << false;
    QTest::newRow("right on the first slide") << 0 << int(Qt::Key_Right) << 1 << true << false;
    QTest::newRow("left in the middle") << 3 << int(Qt::Key_Left) << 2 << true << false;
    QTest::newRow("right on the sixth slide") << 5 << int(Qt::Key_Right) << 6 << true << false;
    QTest::newRow("right on the last slide") << 6 << int(Qt::Key_Right) << 6 << true << false;
    QTest::newRow("left on the last slide") << 6 << int(Qt::Key_Left) << 5 << true << false;
    QTest::newRow("esc on the first slide") << 0 << int(Qt::Key_Escape) << 0 << true << false;
    QTest::newRow("esc on the sixth slide") << 5 << int(Qt::Key_Escape) << 5 << true << false;
    QTest::newRow("esc on the last slide") << 6 << int(Qt::Key_Escape) << 6 << true << true;
    QTest::newRow("return before the last slide") << 5 << int(Qt::Key_Return) << 5 << false << false;
    QTest::newRow("return on the last slide") << 6 << int(Qt::Key_Return) << 6 << true << true;
    QTest::newRow("enter on the last slide") << 6 << int(Qt::Key_Enter) << 6 << true << true;
    QTest::newRow("another key") << 6 << int(Qt::Key_A) << 6 << false << false;
}

void OnboardingTest::navigation()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, index);
    QFETCH(bool, handled);
    QFETCH(bool, completes);

    ShellFixture f;
    OnboardingModel model(*f.settings);
    moveTo(model, start);
    QCOMPARE(model.index(), start);
    // Spied only after moveTo, so the walk to the start slide is not counted.
    QSignalSpy finished(&model, &OnboardingModel::finished);

    QCOMPARE(model.handleKey(key), handled);
    QCOMPARE(model.index(), index);
    QCOMPARE(finished.count(), completes ? 1 : 0);
    // Finishing also stores that the tour was seen, both in the settings object and, checked
    // below, in the defaults store.
    QCOMPARE(f.settings->hasSeenOnboarding(), completes);
    if (completes)
        QCOMPARE(f.stores.defaults->boolValue(QStringLiteral("vx.hasSeenOnboarding")), std::optional<bool>(true));
}

void OnboardingTest::buttonsAtBothEnds()
{
    ShellFixture f;
    OnboardingModel model(*f.settings);
    OnboardingView view(model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view, kStateWaitMs));
    // The "Got It" button's parent is its fixed slot; its top is recorded here to show later that
    // the footer does not shift when the button appears.
    QWidget *slot = view.gotItButton()->parentWidget();
    const int footerTop = slot->mapTo(&view, QPoint()).y();

    // First slide: back disabled and dimmed, no "Got It" but its empty slot.
    QVERIFY(!view.backButton()->isEnabled());
    // A disabled button is dimmed by turning its graphics effect on; an enabled one has the effect
    // off.
    QVERIFY(view.backButton()->graphicsEffect()->isEnabled());
    QVERIFY(view.nextButton()->isEnabled());
    QVERIFY(!view.nextButton()->graphicsEffect()->isEnabled());
    QVERIFY(!view.gotItButton()->isVisible());
    // The slot keeps a height of 36 even while the button in it is hidden.
    QCOMPARE(slot->height(), 36);
    QCOMPARE(view.hero()->illustration(), OnboardingIllustration::aiOnline);

    // Back does nothing there; next walks to the last slide.
    QTest::mouseClick(view.backButton(), Qt::LeftButton);
    QCOMPARE(model.index(), 0);
    // Clicks next once per slide up to kLastIndex and checks that the page dots follow each step.
    for (int i = 1; i <= OnboardingModel::kLastIndex; ++i) {
        QTest::mouseClick(view.nextButton(), Qt::LeftButton);
        QCOMPARE(model.index(), i);
        QCOMPARE(view.pageDots()->current(), i);
    }
    QVERIFY(!view.nextButton()->isEnabled());
    QVERIFY(view.nextButton()->graphicsEffect()->isEnabled());
    QVERIFY(view.backButton()->isEnabled());
    QVERIFY(!view.backButton()->graphicsEffect()->isEnabled());
    QVERIFY(view.gotItButton()->isVisible());
    QCOMPARE(view.hero()->illustration(), OnboardingIllustration::accessibility);
    // "Got It" takes the slot without moving the footer.
    QCOMPARE(slot->mapTo(&view, QPoint()).y(), footerTop);
    QCOMPARE(view.gotItButton()->height(), slot->height());

    QSignalSpy finished(&model, &OnboardingModel::finished);
    QTest::mouseClick(view.gotItButton(), Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    QVERIFY(f.settings->hasSeenOnboarding());
}

void OnboardingTest::keysReachTheTourFromItsButtons()
{
    ShellFixture f;
    OnboardingModel model(*f.settings);
    OnboardingView view(model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view, kStateWaitMs));
    QSignalSpy finished(&model, &OnboardingModel::finished);

    QTest::keyClick(&view, Qt::Key_Right);
    QCOMPARE(model.index(), 1);
    // With a button focused, the arrow keys still change the slide.
    QTest::keyClick(view.nextButton(), Qt::Key_Right);
    QCOMPARE(model.index(), 2);
    QTest::keyClick(view.backButton(), Qt::Key_Left);
    QCOMPARE(model.index(), 1);
    // Escape and Return before the last slide are expected to finish nothing, as the spy check
    // after them shows.
    QTest::keyClick(view.nextButton(), Qt::Key_Escape);
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(finished.count(), 0);

    moveTo(model, OnboardingModel::kLastIndex);
    // Even with the "Got It" button focused, Escape on the last slide finishes the tour.
    QTest::keyClick(view.gotItButton(), Qt::Key_Escape);
    QCOMPARE(finished.count(), 1);
}

void OnboardingTest::languageChangeRerendersTexts()
{
    ShellFixture f;
    OnboardingModel model(*f.settings);
    OnboardingView view(model);
    moveTo(model, 2);
    QCOMPARE(view.titleLabel()->text(), QStringLiteral("Replace selection in one keystroke"));
    QCOMPARE(view.nextButton()->accessibleName(), QStringLiteral("Next"));

    // Texts are checked without waiting, so the view has to update as soon as the settings
    // language changes, and the model is expected to signal exactly once per change.
    QSignalSpy texts(&model, &OnboardingModel::textsChanged);
    f.settings->setAppLanguage(AppLanguage::russian);
    QCOMPARE(texts.count(), 1);
    QCOMPARE(model.title(), QStringLiteral("Замена выделенного одним нажатием"));
    QCOMPARE(view.titleLabel()->text(), model.title());
    QVERIFY(view.bodyLabel()->text().startsWith(QStringLiteral("Выделите текст")));
    QCOMPARE(view.nextButton()->accessibleName(), QStringLiteral("Далее"));
    // Slide index 2 reads as "3 of 7" because the dots count from one and there are seven slides.
    QCOMPARE(view.pageDots()->accessibleName(), QStringLiteral("Слайд 3 из 7"));

    moveTo(model, OnboardingModel::kLastIndex);
    QCOMPARE(view.gotItButton()->text(), QStringLiteral("Понятно"));
    f.settings->setAppLanguage(AppLanguage::german);
    QCOMPARE(view.gotItButton()->text(), QStringLiteral("Verstanden"));
    QCOMPARE(view.titleLabel()->text(), QStringLiteral("Den vollen Funktionsumfang freischalten"));
}

void OnboardingTest::pictureTextsFollowTheInterfaceLanguage_data()
{
    // The drawn Translation Window of the fifth slide: the captions of its two fields.
    QTest::addColumn<AppLanguage>("language");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("translation");
    QTest::newRow("en") << AppLanguage::english << QStringLiteral("Text to translate") << QStringLiteral("Translation");
    QTest::newRow("ru") << AppLanguage::russian << QStringLiteral("Текст для перевода") << QStringLiteral("Перевод");
    QTest::newRow("zh-Hans") << AppLanguage::chineseSimplified << QStringLiteral("待翻译文本")
                             << QStringLiteral("译文");
    QTest::newRow("es") << AppLanguage::spanish << QStringLiteral("Texto para traducir") << QStringLiteral("Traducción");
    QTest::newRow("hi") << AppLanguage::hindi << QStringLiteral("अनुवाद के लिए पाठ") << QStringLiteral("अनुवाद");
    QTest::newRow("de") << AppLanguage::german << QStringLiteral("Zu übersetzender Text")
                        << QStringLiteral("Übersetzung");
    QTest::newRow("fr") << AppLanguage::french << QStringLiteral("Texte à traduire") << QStringLiteral("Traduction");
}

// Renders the fifth slide's picture into a TextRecorder and reads the captions straight from the
// text drawn.
void OnboardingTest::pictureTextsFollowTheInterfaceLanguage()
{
    QFETCH(AppLanguage, language);
    QFETCH(QString, source);
    QFETCH(QString, translation);
    ShellFixture f;
    f.settings->setAppLanguage(language);
    OnboardingModel model(*f.settings);
    OnboardingView view(model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view, kStateWaitMs));
    moveTo(model, 4);
    QCOMPARE(view.hero()->illustration(), OnboardingIllustration::classicTranslator);
    // Waits for the slide change to finish so the render shows the fifth picture alone, not one
    // fading into the next.
    QTRY_VERIFY(!view.hero()->isTransitioning());

    TextRecorder picture;
    view.hero()->render(&picture);
    // Runs are joined with nothing between them so that a caption drawn in pieces still matches
    // whole.
    const QString drawn = picture.texts().join(QString());
    QVERIFY2(drawn.contains(source), qPrintable(picture.texts().join(QLatin1Char('|'))));
    // The second caption comes after the first.
    QVERIFY2(drawn.indexOf(translation, drawn.indexOf(source) + source.size()) > 0, qPrintable(drawn));
    // For every other language neither English caption may appear anywhere in the drawing.
    if (language != AppLanguage::english) {
        QVERIFY2(!drawn.contains(QStringLiteral("Text to translate")), qPrintable(drawn));
        QVERIFY2(!drawn.contains(QStringLiteral("Translation")), qPrintable(drawn));
    }
}

void OnboardingTest::refrontScheduleKeepsThePanelInFront()
{
    VirtualTimers timers;
    PanelRecorder panel{timers};
    OnboardingPresenter presenter(timers, panel.hooks());

    presenter.showOnboardingWindow();
    QVERIFY(presenter.isOnboardingVisible());
    QCOMPARE(panel.builds, 1);
    // Settings windows closed before the panel is built; the panel fronted at once.
    QCOMPARE(panel.settingsClosed, QList<qint64>{0});
    QCOMPARE(panel.fronts, QList<qint64>{0});
    // The first front happens at once; the five left pending are the delayed ones.
    QCOMPARE(presenter.pendingRefronts(), 5);

    timers.advanceBy(3000ms);
    const QList<qint64> expected = {0, 50, 200, 500, 1000, 2000};
    QCOMPARE(panel.fronts, expected);
    // Each delayed re-front closes the settings windows again just before fronting, so both lists
    // carry the same times.
    QCOMPARE(panel.settingsClosed, expected);
    // The items that ran stay listed until the next schedule or a cancel.
    QCOMPARE(presenter.pendingRefronts(), 5);

    // A fresh schedule replaces the pending one instead of adding to it.
    panel.fronts.clear();
    // The times are predicted from here: a first re-front at now + 50, then the second schedule at
    // now + 100 fires at +50, +200, +500, +1000 and +2000 from that point, which gives now + 150,
    // 300, 600, 1100 and 2100.
    const qint64 now = timers.nowMs() - panel.origin;
    presenter.scheduleOnboardingRefront();
    timers.advanceBy(100ms);
    presenter.scheduleOnboardingRefront();
    timers.advanceBy(3000ms);
    QCOMPARE(panel.fronts, (QList<qint64>{now + 50, now + 150, now + 300, now + 600, now + 1100, now + 2100}));

    // A hidden panel is not brought back.
    panel.fronts.clear();
    // With the panel reported hidden, no re-front brings it back and no permission check is made
    // either.
    panel.panelVisible = false;
    presenter.scheduleOnboardingRefront();
    timers.advanceBy(3000ms);
    QVERIFY(panel.fronts.isEmpty());
    QVERIFY(panel.checks.isEmpty());
}

void OnboardingTest::finishingCancelsPendingRefrontsAndChecksLater()
{
    VirtualTimers timers;
    PanelRecorder panel{timers};
    OnboardingPresenter presenter(timers, panel.hooks());

    presenter.showOnboardingWindow();
    timers.advanceBy(300ms);
    // Fronts at 0 and 50 and the one at 200 have run; those due at 500, 1000 and 2000 are still
    // waiting.
    QCOMPARE(panel.fronts, (QList<qint64>{0, 50, 200}));

    presenter.finishOnboarding();
    QVERIFY(!presenter.isOnboardingVisible());
    QVERIFY(!presenter.hasPanel());
    QCOMPARE(presenter.pendingRefronts(), 0);
    QCOMPARE(panel.releases, 1);
    QVERIFY(panel.policyUpdates >= 1);
    // Not at once: 0.25 s later.
    QVERIFY(panel.checks.isEmpty());
    timers.advanceBy(249ms);
    QVERIFY(panel.checks.isEmpty());
    timers.advanceBy(1ms);
    // The check is made 250 ms after the finish at 300, that is at 550.
    QCOMPARE(panel.checks, QList<qint64>{550});

    // None of the cancelled re-fronts runs, not even against the next panel: a tour opened
    // again right away has only its own schedule.
    timers.advanceBy(50ms);
    presenter.showOnboardingWindow();
    QCOMPARE(panel.builds, 2);
    timers.advanceBy(3000ms);
    // The panel is rebuilt at 600 and fronted at once, then at 600 + 50, 200, 500, 1000 and 2000;
    // the old schedule's 1000 and 2000 are nowhere in the list.
    const QList<qint64> expected = {0, 50, 200, 600, 650, 800, 1100, 1600, 2600};
    QCOMPARE(panel.fronts, expected);
    QCOMPARE(panel.settingsClosed, expected);
    QCOMPARE(panel.checks.size(), 1);
}

void OnboardingTest::showingAgainOnlyFronts()
{
    VirtualTimers timers;
    PanelRecorder panel{timers};
    OnboardingPresenter presenter(timers, panel.hooks());

    presenter.showOnboardingWindow();
    timers.advanceBy(100ms);
    // Showing while the panel is already up fronts it again at 100, but neither rebuilds it nor
    // closes the settings windows a second time.
    presenter.showOnboardingWindow();
    QCOMPARE(panel.builds, 1);
    QCOMPARE(panel.fronts, (QList<qint64>{0, 50, 100}));
    QCOMPARE(panel.settingsClosed, (QList<qint64>{0, 50}));
    // The first schedule goes on unchanged; no second one.
    timers.advanceBy(3000ms);
    QCOMPARE(panel.fronts, (QList<qint64>{0, 50, 100, 200, 500, 1000, 2000}));
}

void OnboardingTest::closingWithoutPanel()
{
    VirtualTimers timers;
    PanelRecorder panel{timers};
    OnboardingPresenter presenter(timers, panel.hooks());

    presenter.cancelOnboardingRefront();
    presenter.closeOnboardingWindow();
    QVERIFY(!presenter.isOnboardingVisible());
    QCOMPARE(panel.releases, 0);
    // With no panel, closing releases nothing but still updates the activation policy once.
    QCOMPARE(panel.policyUpdates, 1);

    // A panel closed without finishing: gone, no permission check, the tour still unseen.
    presenter.showOnboardingWindow();
    presenter.closeOnboardingWindow();
    QCOMPARE(panel.releases, 1);
    timers.advanceBy(3000ms);
    // Closing cancels the schedule, so only the immediate front at show time remains.
    QCOMPARE(panel.fronts, QList<qint64>{0});
    QVERIFY(panel.checks.isEmpty());
}

void OnboardingTest::hostRunsTheTourToThePermissionCheck()
{
    ShellFixture f;
    f.access.setTrusted(false);
    ActivationPolicyController policy(f.desktop, f.timers);
    SettingsWindowController settingsWindow(policy, f.desktop, f.timers);
    // The factory window carries the controller's window identifier as its object name and has no
    // parent, which is why the test deletes it at the end.
    settingsWindow.setWindowFactory([] {
        auto *window = new QWidget(nullptr, Qt::Window);
        window->setObjectName(QLatin1String(SettingsWindowController::windowIdentifier));
        return window;
    });
    WindowHost host(*f.settings, f.desktop, policy, settingsWindow, *f.permission, f.timers);
    QList<SettingsSectionRequest> opens;
    // The first hook reports whether the tour is up, the second records each settings section the
    // permission flow asks to open, and the third is left empty.
    f.permission->setHooks({[&] { return host.isOnboardingVisible(); },
                            [&](SettingsSectionRequest request) { opens << request; }, {}});

    host.showOnboardingWindow();
    QVERIFY(host.isOnboardingVisible());
    // A guarded pointer, so the test can see when the panel object is destroyed and not only
    // hidden.
    QPointer<VelarixKeyablePanel> panel = host.onboardingWindow();
    QVERIFY(panel && panel->isVisible());
    QCOMPARE(panel->host(), host.onboardingView());
    QCOMPARE(host.onboardingView()->size(), QSize(OnboardingView::kWidth, OnboardingView::kHeight));
    QVERIFY(panel->isFloatingPanel());
    QVERIFY(!panel->promotesDockIcon());

    // A settings window that opens meanwhile is ordered out by the next re-front.
    auto open = settingsWindow.openSettings(SettingsSectionRequest::none);
    // 400 ms after the tour appeared, the settings window exists; it is shown, and by 1000 ms the
    // re-front due then has ordered it out.
    f.timers.advanceBy(400ms);
    QVERIFY(settingsWindow.window());
    settingsWindow.window()->show();
    f.timers.advanceBy(600ms);
    QVERIFY(!settingsWindow.window()->isVisible());
    QVERIFY(panel->isVisible());

    // No prompt while the panel is up.
    f.permission->schedulePrompt();
    f.timers.advanceBy(3000ms);
    // The prompt is held back as long as the hook reports the tour as visible.
    QCOMPARE(f.access.promptsShown(), 0);

    // A second opening keeps the panel and the slide the user is on.
    host.onboardingView()->model().showNextSlide();
    host.showOnboardingWindow();
    // Showing again returns the very panel object the guarded pointer already holds.
    QCOMPARE(host.onboardingWindow(), panel.data());
    QCOMPARE(host.onboardingView()->model().index(), 1);

    // "Got It" on the last slide.
    moveTo(host.onboardingView()->model(), OnboardingModel::kLastIndex);
    QTest::mouseClick(host.onboardingView()->gotItButton(), Qt::LeftButton);
    QVERIFY(!host.isOnboardingVisible());
    QVERIFY(f.settings->hasSeenOnboarding());
    QVERIFY(!host.onboardingWindow());
    QVERIFY(!panel || !panel->isVisible());
    f.timers.advanceBy(249ms);
    QVERIFY(opens.isEmpty());
    f.timers.advanceBy(1ms);
    // The check asks for the accessibility section of settings 250 ms after "Got It".
    QCOMPARE(opens, QList<SettingsSectionRequest>{SettingsSectionRequest::accessibility});
    f.timers.advanceBy(1650ms);  // 0.25 s + 1.4 s
    QCOMPARE(f.access.promptsShown(), 1);
    // The panel was released.
    QTRY_VERIFY(!panel);
    delete settingsWindow.window();
}

QTEST_MAIN(OnboardingTest)
#include "tst_onboarding.moc"
