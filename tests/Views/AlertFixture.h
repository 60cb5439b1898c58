#pragma once

// The shell with the real window host, whose every selection run fails: the provider cannot
// be reached, input access is missing, or the keyboard has no key for the copy keystroke.
// Shared by the alert's tests and its screenshots.

#include "ShellFixture.h"
#include "Services/Translation/NetworkError.h"
#include "Services/Translation/TranslationError.h"
#include "Shell/ActivationPolicyController.h"
#include "Shell/AppModel.h"
#include "Shell/HotKeyManager.h"
#include "Shell/OptionClickMenuManager.h"
#include "Shell/SettingsWindowController.h"
#include "Views/WindowHost.h"

#include <QApplication>
#include <QMessageBox>
#include <chrono>
#include <memory>

namespace velarix::test {

inline const KeyChord kCtrlAltT{17, KeyChord::control | KeyChord::option};

// How every selection run fails.
enum class AlertFailure { unreachableProvider, accessDenied, noKeyForCopy };

// The shell with the real window host; every selection run fails as told.
struct AlertFixture : ShellFixture {
    HotKeyManager hotKeys{grabber};
    OptionClickMenuManager optionClick{pointer, *permission, timers, *settings};
    ActivationPolicyController policy{desktop, timers};
    SettingsWindowController settingsWindow{policy, desktop, timers};
    WindowHost host{*settings, desktop, policy, settingsWindow, *permission, timers};
    std::unique_ptr<AppModel> model;
    int runs = 0;

    explicit AlertFixture(bool accessDenied)
        : AlertFixture(accessDenied ? AlertFailure::accessDenied : AlertFailure::unreachableProvider)
    {
    }

    explicit AlertFixture(AlertFailure failure)
    {
        LanguagePair pair;
        pair.id = QUuid::createUuid();
        pair.source = QStringLiteral("English (US)");
        pair.target = QStringLiteral("German");
        pair.hotKey = kCtrlAltT;
        settings->setPairs({pair});
        settings->setAutoReplace(true);
        settings->setDoubleHotKeyWindow(false);
        settings->setHasSeenOnboarding(true);
        settings->setOptionRightClickMenu(false);
        access.setTrusted(failure != AlertFailure::accessDenied);
        model = std::make_unique<AppModel>(
            *settings, hotKeys, optionClick, *permission, timers, host,
            [this, failure](LanguagePair, TranslateOutputMode, bool) -> QCoro::Task<TranslateSelectionResult> {
                ++runs;
                if (failure == AlertFailure::accessDenied)
                    throw TranslationError::accessibilityDenied();
                if (failure == AlertFailure::noKeyForCopy)
                    throw TranslationError::noKeyForCopy();
                throw NetworkError(NetworkError::Kind::cannotConnect);
                co_return TranslateSelectionResult{};
            });
        timers.advanceBy(std::chrono::milliseconds(0)); // the deferred start registers the hot key
    }
};

// The alert while it is on screen.
inline QMessageBox *shownAlert()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("VelarixTranslationFailed") && widget->isVisible())
            return qobject_cast<QMessageBox *>(widget);
    }
    return nullptr;
}

} // namespace velarix::test
