#pragma once

#include "Views/TranslationResultView.h"
#include "Views/VelarixKeyablePanel.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

namespace velarix {

class AppSettings;
class StyleTweaker;

// Whether Escape closes the result window: only while the result window has the keyboard,
// or no other window of ours has it (no other window, dialog or popup is active), so that an
// Escape meant for another window, sheet or popup reaches it.
bool resultWindowTakesEscape(const QWidget *resultPanel, const QWidget *activeWindow, const QWidget *activePopup);

// Shows the result of a selection translation in the floating result window: at most one at
// a time, a new result replacing the open one in place. The window closes on Escape (an
// application-wide key filter while it is open), its close button, Copy's neighbour or the
// window manager's close; its position is remembered when it closes.
class ResultWindowPresenter final : public QObject {
    Q_OBJECT
public:
    // `front` makes the new panel key and brings it to the front (activating the application).
    ResultWindowPresenter(AppSettings &settings, std::function<void(VelarixKeyablePanel *)> front,
                          QObject *parent = nullptr, const StyleTweaker *tweaker = nullptr);
    ~ResultWindowPresenter() override;

    // Whether the new window takes the keyboard: `taken` fronts and activates it; `left`
    // shows it in front without activating it or taking the focus (the user is at work in
    // another window), until the user clicks it. With `stillTaken`, a window to be `taken` shows
    // without activating and is activated once it is on screen if `stillTaken` says so then,
    // else left.
    enum class Focus { taken, left };
    void showResultWindow(const QString &original, const QString &translated, Focus focus = Focus::taken,
                          std::function<bool()> stillTaken = {});
    void closeResultWindow();
    // After the size setting changed: resizes an open window on the next turn of the event
    // loop, keeping its corner where it was unless that leaves it partly off screen.
    void refitResultWindow();
    // After the remembered positions were forgotten: resizes a visible window and centres it.
    void recenterResultWindow();

    VelarixKeyablePanel *panel() const { return m_panel; }
    TranslationResultView *view() const { return m_view; }
    int resultWindowWidth() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    // The user clicked a window shown without the keyboard: it takes the keyboard now.
    void takeFocusOnClick();

private:
    // The shown window no longer takes the keyboard until it is clicked.
    void leaveFocus();
    // The content size at the size setting, fitted into `area` (a screen's work area): the
    // view narrows and its text areas give up height (and scroll) until the window fits.
    QSize contentSize(const std::optional<QRect> &area);
    void refitResultPanel();
    // After the screens changed: fits the open window to the screen it is on (else the main
    // one), moves it wholly onto it and remembers it there.
    void keepOnScreen();
    // Follows a new interface language: the open window's texts, title and height.
    void retranslate();

    AppSettings &m_settings;
    std::function<void(VelarixKeyablePanel *)> m_front;
    const StyleTweaker &m_tweaker;
    QPointer<VelarixKeyablePanel> m_panel;
    QPointer<TranslationResultView> m_view;
    bool m_monitorInstalled = false;
    bool m_waitsForClick = false;
};

} // namespace velarix
