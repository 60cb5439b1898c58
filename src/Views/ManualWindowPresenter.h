#pragma once

#include "Views/ManualTranslationView.h"
#include "Views/VelarixKeyablePanel.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

namespace velarix {

class AppSettings;
class Desktop;
class StyleTweaker;
class WindowOriginRecorder;

// Opens the Translation Window (at most one), fronts it, pins it, follows the size setting
// and remembers its position once a move has come to rest (a drag is one write, not one per
// step), when it closes and when the application quits. While it is visible the
// application counts as a regular one.
class ManualWindowPresenter final : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(VelarixKeyablePanel *)> front;     // make key and bring to the front
        std::function<void()> scheduleActivationPolicyUpdate;
        std::function<bool()> hotKeyTranslationRunning;
    };

    ManualWindowPresenter(AppSettings &settings, Desktop &desktop, Hooks hooks, QObject *parent = nullptr,
                          const StyleTweaker *tweaker = nullptr);
    ~ManualWindowPresenter() override;

    void showManualWindow();
    bool bringManualWindowToFrontIfVisible();
    void recenterManualWindow();
    void closeManualWindow();
    void setManualWindowPinned(bool pinned);
    void setHotKeyTranslationRunning(std::function<bool()> running) { m_hooks.hotKeyTranslationRunning = std::move(running); }

    VelarixKeyablePanel *panel() const { return m_panel; }
    ManualTranslationView *view() const { return m_view; }

private:
    void front();
    void applySize();
    // After the screens changed: fits the open window to the screen it is on (else the main
    // one), moves it wholly onto it and remembers it there.
    void keepOnScreen();
    // Gives the view the size setting's size, fitted into `area` (a screen's work area); the
    // size it took.
    QSize fitView(ManualTranslationView *view, const std::optional<QRect> &area);

    AppSettings &m_settings;
    Desktop &m_desktop;
    Hooks m_hooks;
    const StyleTweaker &m_tweaker;
    QPointer<VelarixKeyablePanel> m_panel;
    QPointer<ManualTranslationView> m_view;
    WindowOriginRecorder *m_origins;
    QMetaObject::Connection m_moveObserver;
};

} // namespace velarix
