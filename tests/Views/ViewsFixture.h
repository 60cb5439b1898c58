#pragma once

#include "ShellFixture.h"
#include "Shell/ActivationPolicyController.h"
#include "Shell/AppModel.h"
#include "Shell/HotKeyManager.h"
#include "Shell/OptionClickMenuManager.h"
#include "Shell/SettingsWindowController.h"
#include "Shell/ShellWindows.h"

#include <QCoroTask>
#include <QUuid>

namespace velarix::test {

// Windows that only count what the shell asked of them.
class CountingWindows final : public ShellWindows {
public:
    int manualShown = 0;
    int onboardingShown = 0;

    void showResultWindow(const QString &, const QString &, const QString &) override {}
    void showManualWindow() override { ++manualShown; }
    void showOnboardingWindow() override { ++onboardingShown; }
    bool bringManualWindowToFrontIfVisible() override { return false; }
    bool bringOnboardingToFrontIfVisible() override { return false; }
    bool isOnboardingVisible() const override { return false; }
    void activateApplication() override {}
    QCoro::Task<TranslationAlertChoice> presentTranslationError(QString, bool) override
    {
        co_return TranslationAlertChoice::dismissed;
    }
};

inline LanguagePair makePair(const QString &source, const QString &target, std::optional<KeyChord> hotKey,
                             bool enabled = true)
{
    LanguagePair pair;
    pair.id = QUuid::createUuid();
    pair.source = source;
    pair.target = target;
    pair.hotKey = hotKey;
    pair.enabled = enabled;
    return pair;
}

// The shell as the windows meet it: the application model with its hot keys, the Alt +
// right-click menu, the activation policy and the settings window's controller, on the
// in-memory desktop and virtual time. The model's deferred start has run.
struct ViewsFixture : ShellFixture {
    CountingWindows windows;
    HotKeyManager hotKeys{grabber};
    OptionClickMenuManager optionClick{pointer, *permission, timers, *settings};
    ActivationPolicyController policy{desktop, timers};
    SettingsWindowController controller{policy, desktop, timers};
    std::unique_ptr<AppModel> model;
    int selectionRuns = 0;

    explicit ViewsFixture(bool trusted = true, std::shared_ptr<KeyValueStore> fileStore = nullptr)
        : ShellFixture(std::move(fileStore))
    {
        access.setTrusted(trusted);
        settings->setHasSeenOnboarding(true);
        settings->setOptionRightClickMenu(false);
        model = std::make_unique<AppModel>(*settings, hotKeys, optionClick, *permission, timers, windows,
                                           [this](LanguagePair, TranslateOutputMode, bool) -> QCoro::Task<TranslateSelectionResult> {
                                               ++selectionRuns;
                                               co_return TranslateSelectionResult{};
                                           });
        timers.advanceBy(std::chrono::milliseconds(0));
    }
};

} // namespace velarix::test
