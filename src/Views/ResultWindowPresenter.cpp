#include "Views/ResultWindowPresenter.h"

#include "Models/AppSettings.h"
#include "Views/ScreenWatch.h"
#include "Views/StyleTweaker.h"
#include "Views/TranslationResultView.h"
#include "Views/WindowExposure.h"
#include "Views/WindowOrigins.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

namespace velarix {

bool resultWindowTakesEscape(const QWidget *resultPanel, const QWidget *activeWindow, const QWidget *activePopup)
{
    if (activePopup)
        return false;
    return !activeWindow || activeWindow == resultPanel;
}

ResultWindowPresenter::ResultWindowPresenter(AppSettings &settings, std::function<void(VelarixKeyablePanel *)> front,
                                             QObject *parent, const StyleTweaker *tweaker)
    : QObject(parent),
      m_settings(settings),
      m_front(std::move(front)),
      m_tweaker(tweaker ? *tweaker : StyleTweaker::shared())
{
    connect(&m_settings, &AppSettings::resultWindowSizeChanged, this, &ResultWindowPresenter::refitResultWindow);
    connect(&m_settings, &AppSettings::appLanguageChanged, this, &ResultWindowPresenter::retranslate);
    connect(new ScreenWatch(this), &ScreenWatch::screensChanged, this, &ResultWindowPresenter::keepOnScreen);
}

ResultWindowPresenter::~ResultWindowPresenter()
{
    if (m_monitorInstalled && qApp)
        qApp->removeEventFilter(this);
    delete m_panel;
}

int ResultWindowPresenter::resultWindowWidth() const
{
    return velarix::resultWindowWidth(m_settings.resultWindowSize(), m_tweaker);
}

QSize ResultWindowPresenter::contentSize(const std::optional<QRect> &area)
{
    m_view->setSizeLimit(area ? area->size() : QSize());
    m_view->setWindowSize(m_settings.resultWindowSize());
    const QSize size(m_view->maximumWidth(),
                     std::max(ResultWindowMetrics::kMinContentHeight, m_view->fittingHeight()));
    return fittedWindowSize(size, area);
}

void ResultWindowPresenter::showResultWindow(const QString &original, const QString &translated, Focus focus,
                                             std::function<bool()> stillTaken)
{
    closeResultWindow();
    auto *panel = new VelarixKeyablePanel(false);
    panel->setAttribute(Qt::WA_DeleteOnClose, false);
    panel->setObjectName(QStringLiteral("VelarixResultPanel"));
    auto *view = new TranslationResultView(original, translated, m_settings.resultWindowSize(), panel, &m_tweaker);
    panel->setWindowTitle(view->accessibleName());
    panel->installRoundedChrome(view, m_tweaker.usedPanelRadius());
    connect(view, &TranslationResultView::closeRequested, this, &ResultWindowPresenter::closeResultWindow);
    // Closed another way (the window manager): the same as the close button. Queued: the
    // panel is still inside its close event.
    connect(
        panel, &VelarixKeyablePanel::closed, this,
        [this, closing = QPointer<VelarixKeyablePanel>(panel)] {
            if (closing && closing == m_panel)
                closeResultWindow();
        },
        Qt::QueuedConnection);
    m_panel = panel;
    m_view = view;

    // Sized for the screen it opens on: the remembered position's, else the pointer's.
    const QSize natural = contentSize(std::nullopt);
    const std::optional<QPoint> remembered = loadWindowOrigin(WindowOriginKind::result, natural);
    const QSize size = contentSize(remembered ? windowWorkArea(QRect(*remembered, natural)) : pointerWorkArea());
    panel->setContentSize(size);
    if (const auto origin = remembered ? loadWindowOrigin(WindowOriginKind::result, size) : std::nullopt)
        panel->setPanelFrameOrigin(*origin);
    else
        panel->centerPanel();
    m_waitsForClick = focus == Focus::left;
    if (m_waitsForClick) {
        // In front, but unable to take the focus (the window manager is told that it takes
        // no input) until clicked: every key the user types keeps going to their window.
        panel->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        panel->show();
        panel->raise();
    } else if (m_front && stillTaken) {
        // Not activated as it maps (the window manager would give it the keyboard whenever it
        // gets to it): once it is on screen, activated if the user is still where they were.
        panel->setAttribute(Qt::WA_ShowWithoutActivating);
        panel->show();
        panel->raise();
        whenExposed(panel, [this, shown = QPointer<VelarixKeyablePanel>(panel), stillTaken = std::move(stillTaken)] {
            if (!shown || shown != m_panel || m_waitsForClick)
                return;
            if (stillTaken())
                m_front(shown);
            else
                leaveFocus();
        });
    } else if (m_front) {
        m_front(panel);
    } else {
        panel->show();
    }
    view->setFocus(Qt::ActiveWindowFocusReason);
    if (!m_monitorInstalled) {
        qApp->installEventFilter(this);
        m_monitorInstalled = true;
    }
}

void ResultWindowPresenter::closeResultWindow()
{
    if (m_monitorInstalled) {
        qApp->removeEventFilter(this);
        m_monitorInstalled = false;
    }
    if (m_panel) {
        saveWindowOrigin(WindowOriginKind::result, m_panel->panelFrame());
        m_panel->hide();
        m_panel->deleteLater();
    }
    m_panel.clear();
    m_view.clear();
    m_waitsForClick = false;
}

void ResultWindowPresenter::leaveFocus()
{
    if (!m_panel)
        return;
    m_waitsForClick = true;
    // Told to the window system alone: changing the widget's flags would hide the window.
    m_panel->overrideWindowFlags(m_panel->windowFlags() | Qt::WindowDoesNotAcceptFocus);
    if (QWindow *window = m_panel->windowHandle())
        window->setFlag(Qt::WindowDoesNotAcceptFocus, true);
}

void ResultWindowPresenter::takeFocusOnClick()
{
    if (!m_panel || !std::exchange(m_waitsForClick, false))
        return;
    // Told to the window system alone: changing the widget's flags would hide the window.
    m_panel->overrideWindowFlags(m_panel->windowFlags() & ~Qt::WindowDoesNotAcceptFocus);
    if (QWindow *window = m_panel->windowHandle())
        window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    if (m_front)
        m_front(m_panel);
    else
        m_panel->activateWindow();
}

void ResultWindowPresenter::retranslate()
{
    if (!m_panel || !m_view)
        return;
    m_view->retranslate();
    m_panel->setWindowTitle(m_view->accessibleName());
    // Texts of another language may take other heights.
    refitResultWindow();
}

void ResultWindowPresenter::refitResultWindow()
{
    if (!m_panel || !m_view)
        return;
    QTimer::singleShot(0, this, &ResultWindowPresenter::refitResultPanel);
}

void ResultWindowPresenter::refitResultPanel()
{
    if (!m_panel || !m_view)
        return;
    const QRect frame = m_panel->panelFrame();
    const QSize size = contentSize(windowWorkArea(frame));
    m_panel->setContentSize(size);
    // The bottom-left corner stays where it was, as far as the screen allows.
    const QPoint topLeft(frame.x(), frame.y() + frame.height() - size.height());
    m_panel->setPanelFrameOrigin(clampWindowOrigin(topLeft, size));
}

void ResultWindowPresenter::keepOnScreen()
{
    if (!m_panel || !m_view)
        return;
    const QRect frame = m_panel->panelFrame();
    const QSize size = contentSize(windowWorkArea(frame));
    m_panel->setContentSize(size);
    m_panel->setPanelFrameOrigin(clampWindowOrigin(frame.topLeft(), size));
    saveWindowOrigin(WindowOriginKind::result, m_panel->panelFrame());
}

void ResultWindowPresenter::recenterResultWindow()
{
    if (!m_panel || !m_panel->isVisible() || !m_view)
        return;
    m_panel->setContentSize(contentSize(pointerWorkArea()));
    m_panel->centerPanel();
}

bool ResultWindowPresenter::eventFilter(QObject *watched, QEvent *event)
{
    if (m_waitsForClick && m_panel && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == m_panel) {
        // After the click has reached its widget (a button still gets it).
        QMetaObject::invokeMethod(this, &ResultWindowPresenter::takeFocusOnClick, Qt::QueuedConnection);
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape || !m_panel)
        return false;
    if (!resultWindowTakesEscape(m_panel, QApplication::activeWindow(), QApplication::activePopupWidget()))
        return false;
    closeResultWindow();
    return true;
}

} // namespace velarix
