// The onboarding panel: its presenter, the finishing sequence and the permission check after it.

#include "ShellFixture.h"
#include "Shell/ActivationPolicyController.h"
#include "Shell/SettingsWindowController.h"
#include "Views/WindowHost.h"

#include <QTest>

using namespace velarix;
using namespace velarix::test;
using namespace std::chrono_literals;

class OnboardingTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onboardingThenPermissionCheck();
};

void OnboardingTest::onboardingThenPermissionCheck()
{
    ShellFixture f;
    f.access.setTrusted(false);
    ActivationPolicyController policy(f.desktop, f.timers);
    SettingsWindowController settingsWindow(policy, f.desktop, f.timers);
    WindowHost host(*f.settings, f.desktop, policy, settingsWindow, *f.permission, f.timers);
    QList<SettingsSectionRequest> opens;
    f.permission->setHooks({[&] { return host.isOnboardingVisible(); },
                            [&](SettingsSectionRequest request) { opens << request; }, {}, {}});

    host.showOnboardingWindow();
    QVERIFY(host.isOnboardingVisible());
    QVERIFY(host.onboardingWindow() && host.onboardingWindow()->isVisible());
    // No prompt while the panel is up.
    f.permission->schedulePrompt();
    f.timers.advanceBy(3000ms);
    QCOMPARE(f.access.promptsShown(), 0);

    host.finishOnboarding();
    QVERIFY(!host.isOnboardingVisible());
    QVERIFY(f.settings->hasSeenOnboarding());
    f.timers.advanceBy(249ms);
    QVERIFY(opens.isEmpty());
    f.timers.advanceBy(1ms);
    QCOMPARE(opens, QList<SettingsSectionRequest>{SettingsSectionRequest::accessibility});
    f.timers.advanceBy(1650ms);  // 0.25 s + 1.4 s
    QCOMPARE(f.access.promptsShown(), 1);
}

QTEST_MAIN(OnboardingTest)
#include "tst_onboarding.moc"
