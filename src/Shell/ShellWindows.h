#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>

namespace velarix {

// What the user chose in the "Translation failed" alert.
enum class TranslationAlertChoice {
    dismissed,          // "OK" or "Cancel"
    requestPermission,  // "Request Permission…"
    relaunch,           // "Relaunch Velarix"
};

// The windows the application model opens. The views provide them; tests record the calls.
class ShellWindows {
public:
    virtual ~ShellWindows() = default;

    virtual void showResultWindow(const QString &original, const QString &translated, const QString &diagnostics) = 0;
    virtual void showManualWindow() = 0;
    virtual void showOnboardingWindow() = 0;
    // Brings the application's windows to the front, ahead of other applications.
    virtual void activateApplication() = 0;
    // The "Translation failed" alert with the error's description; completes once the user
    // has dismissed it. With `offerPermission` it offers the permission request and relaunch.
    virtual QCoro::Task<TranslationAlertChoice> presentTranslationError(QString description, bool offerPermission) = 0;
};

} // namespace velarix
