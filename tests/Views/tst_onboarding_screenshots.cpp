// Every slide of the first-run tour, rendered in the run's interface language.

#include "ShellFixture.h"
#include "support/Screenshots.h"
#include "Shell/ActivationPolicyController.h"
#include "Shell/SettingsWindowController.h"
#include "Views/OnboardingHero.h"
#include "Views/OnboardingModel.h"
#include "Views/OnboardingView.h"
#include "Views/WindowHost.h"
#include "support/StateWait.h"

#include <QApplication>
#include <QTest>

using namespace velarix;
using namespace velarix::test;

class OnboardingScreenshots final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everySlide();
};

void OnboardingScreenshots::everySlide()
{
    ShellFixture f;
    f.settings->setAppLanguage(screenshotAppLanguage());
    ActivationPolicyController policy(f.desktop, f.timers);
    SettingsWindowController settingsWindow(policy, f.desktop, f.timers);
    WindowHost host(*f.settings, f.desktop, policy, settingsWindow, *f.permission, f.timers);

    host.showOnboardingWindow();
    OnboardingView *view = host.onboardingView();
    QVERIFY(view);
    // Steps the model forward until it reaches each index, then waits for the hero's transition to
    // end so the picture shows a settled slide. Slide 0 is saved as onboarding-1.
    for (int index = 0; index < kOnboardingSlideCount; ++index) {
        while (view->model().index() < index)
            view->model().showNextSlide();
        QTRY_VERIFY(!view->hero()->isTransitioning());
        QVERIFY(saveScreenshot(host.onboardingWindow(), QStringLiteral("onboarding-%1").arg(index + 1)));
    }
    // Midway through a change of slide.
    view->model().showPreviousSlide();
    // Stepping back from the last slide and waiting half of kTransitionMs catches the hero halfway
    // through its change.
    QTest::qWait(OnboardingHero::kTransitionMs / 2);
    QVERIFY(saveScreenshot(host.onboardingWindow(), QStringLiteral("onboarding-transition")));
}

VELARIX_SCREENSHOT_MAIN(OnboardingScreenshots)
#include "tst_onboarding_screenshots.moc"
