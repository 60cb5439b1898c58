#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <utility>

namespace velarix {

// What the user chose in the "Translation failed" alert.
enum class TranslationAlertChoice {
    dismissed,          // "OK" or "Cancel"
    requestPermission,  // "Request Permission…"
    relaunch,           // "Relaunch Velarix"
};

// The windows the shell opens. The views provide them (the top of the application registers
// them); tests record the calls. The shell never constructs a view itself.
class ShellWindows {
public:
    virtual ~ShellWindows() = default;

    // The application's windows (null before the top of the application registered them).
    static ShellWindows *shared();
    // Registers `windows` when none is registered yet; `unregister` forgets them again.
    static void registerShared(ShellWindows *windows);
    static void unregisterShared(ShellWindows *windows);

    virtual void showResultWindow(const QString &original, const QString &translated, const QString &diagnostics) = 0;
    // The same for a user who has gone on to another window (and may be typing there): the
    // result window shows without activating and takes the keyboard only when clicked.
    virtual void showResultWindowWithoutFocus(const QString &original, const QString &translated,
                                              const QString &diagnostics)
    {
        showResultWindow(original, translated, diagnostics);
    }
    virtual void showManualWindow() = 0;
    virtual void showOnboardingWindow() = 0;
    // Fronts the Translation Window when it is visible; false (and nothing changes) otherwise.
    virtual bool bringManualWindowToFrontIfVisible() = 0;
    // Fronts the onboarding panel when it is visible; false otherwise.
    virtual bool bringOnboardingToFrontIfVisible() = 0;
    // The onboarding panel is up: the permission flow holds its prompt back meanwhile.
    virtual bool isOnboardingVisible() const = 0;
    // Brings the application's windows to the front, ahead of other applications.
    virtual void activateApplication() = 0;
    // The "Translation failed" alert with the error's description, in front of the
    // application's windows (brought ahead of other programs) and with the keyboard; completes
    // once the user has dismissed it. With `offerPermission` it offers the permission request
    // and relaunch.
    virtual QCoro::Task<TranslationAlertChoice> presentTranslationError(QString description, bool offerPermission) = 0;
    // The same for a user who has gone on to another window: the alert shows in front without
    // activating and takes the keyboard only when clicked (nothing typed elsewhere reaches its
    // buttons); it stays until the user dismisses it.
    virtual QCoro::Task<TranslationAlertChoice> presentTranslationErrorWithoutFocus(QString description,
                                                                                   bool offerPermission)
    {
        return presentTranslationError(std::move(description), offerPermission);
    }
    // Brings the "Translation failed" alert to the front and gives it the keyboard when it is
    // open (wherever it is stacked); false when none is open.
    virtual bool bringTranslationAlertToFrontIfOpen() { return false; }

    // Asked again when the next result window or alert that is to take the keyboard is on
    // screen and about to be activated (the user may have turned to another window since that
    // was decided): false, and it waits for a click instead as the variants without the focus
    // do. Set just before the call that shows it, which consumes it; none: it takes the keyboard.
    using FocusCheck = std::function<bool()>;
    void setOutcomeFocusCheck(FocusCheck check) { m_outcomeFocusCheck = std::move(check); }

protected:
    FocusCheck takeOutcomeFocusCheck() { return std::exchange(m_outcomeFocusCheck, {}); }

private:
    FocusCheck m_outcomeFocusCheck;
};

// The calls the rest of the application makes into the registered windows; each does
// nothing (or answers false) before they are registered.
void showResultWindow(const QString &original, const QString &translated, const QString &diagnostics);
void showManualWindow();
bool bringManualWindowToFrontIfVisible();
void showOnboardingWindow();
bool isOnboardingVisible();

} // namespace velarix
