/*
 * Creates the Translation Window's panel and view on the first request and keeps that one
 * instance, so later requests only bring it to the front. A change to the size setting, a change
 * of screens and a recentre all go through fitView, which fits the configured size into a screen's
 * work area and gives it to the view; the panel is then resized and placed again. Positions are
 * stored in two ways. Each move reaches the WindowOriginRecorder through m_moveObserver, and the
 * recorder is flushed on destruction; closing and screen changes instead discard the recorder's
 * state and save the current frame directly. m_panel and m_view are QPointers, so each handler
 * checks them before it touches the window.
 */
#include "Views/ManualWindowPresenter.h"

#include "Models/AppSettings.h"
#include "Views/ScreenWatch.h"
#include "Views/StyleTweaker.h"
#include "Views/WindowOrigins.h"
#include "platform/Desktop.h"

namespace velarix {

ManualWindowPresenter::ManualWindowPresenter(AppSettings &settings, Desktop &desktop, Hooks hooks, QObject *parent,
                                             const StyleTweaker *tweaker)
    : QObject(parent),
      m_settings(settings),
      m_desktop(desktop),
      m_hooks(std::move(hooks)),
      m_tweaker(tweaker ? *tweaker : StyleTweaker::shared()),
      m_origins(new WindowOriginRecorder(
          WindowOriginKind::manual,
          [this]() -> std::optional<QRect> {
              // The recorder can ask after the window has closed and the QPointer has been
              // cleared; it then gets no frame.
              if (!m_panel)
                  return std::nullopt;
              return m_panel->panelFrame();
          },
          this))
{
    connect(&m_settings, &AppSettings::manualWindowSizeChanged, this, &ManualWindowPresenter::applySize);
    // The watcher is parented to the presenter, so it lives exactly as long as the presenter does.
    connect(new ScreenWatch(this), &ScreenWatch::screensChanged, this, &ManualWindowPresenter::keepOnScreen);
}

ManualWindowPresenter::~ManualWindowPresenter()
{
    // The move connection goes before the final flush, so no later move reaches the recorder after
    // its last write.
    disconnect(m_moveObserver);
    m_origins->flush();
    // Deleting a null QPointer does nothing, so this also holds when the window was already
    // closed.
    delete m_panel;
}

void ManualWindowPresenter::front()
{
    // The application is made a regular one before showing. The policy update scheduled at the end
    // lets the hooks' owner recompute the policy afterwards.
    if (m_desktop.activationPolicy() != ActivationPolicy::Regular)
        m_desktop.setActivationPolicy(ActivationPolicy::Regular);
    // When the hook is set, it does the showing and keying; otherwise the panel gets a plain show.
    if (m_hooks.front)
        m_hooks.front(m_panel);
    else
        m_panel->show();
    if (m_view)
        m_view->setFocus(Qt::ActiveWindowFocusReason);
    if (m_hooks.scheduleActivationPolicyUpdate)
        m_hooks.scheduleActivationPolicyUpdate();
}

void ManualWindowPresenter::showManualWindow()
{
    if (m_panel) {
        front();
        return;
    }
    // Panel and view are built here only once; the early return above covers every later call
    // while a window exists.
    auto *panel = new VelarixKeyablePanel(true);
    // The panel must outlive a close, so that closeManualWindow can save its frame and schedule
    // the deletion itself.
    panel->setAttribute(Qt::WA_DeleteOnClose, false);
    panel->setObjectName(QStringLiteral("VelarixTranslationPanel"));
    auto *view = new ManualTranslationView(m_settings, ManualTranslationModel::defaultTarget(m_settings), panel,
                                           &m_tweaker);
    // The model asks through the presenter on each query, so a hook set later with
    // setHotKeyTranslationRunning still applies; an unset hook reads as not running.
    view->model().setHotKeyTranslationRunning([this] {
        return m_hooks.hotKeyTranslationRunning && m_hooks.hotKeyTranslationRunning();
    });
    panel->installRoundedChrome(view, m_tweaker.usedPanelRadius());
    connect(view, &ManualTranslationView::closeRequested, this, &ManualWindowPresenter::closeManualWindow);
    connect(view, &ManualTranslationView::pinChanged, this, &ManualWindowPresenter::setManualWindowPinned);
    // Closed another way (the window manager): the same as the close button.
    connect(panel, &VelarixKeyablePanel::closed, this, &ManualWindowPresenter::closeManualWindow,
            Qt::QueuedConnection);

    // Sized for the screen it opens on: the remembered position's, else the pointer's.
    const ManualWindowMetrics metrics = ManualWindowMetrics::forSize(m_settings.manualWindowSize());
    const QSize natural(metrics.width, metrics.height);
    // The first lookup uses the natural size only to choose the screen. The second asks for an
    // origin valid for the fitted size. Centring is the fallback when either lookup yields none.
    const std::optional<QPoint> remembered = loadWindowOrigin(WindowOriginKind::manual, natural);
    const QSize size = fitView(view, remembered ? windowWorkArea(QRect(*remembered, natural)) : pointerWorkArea());
    panel->setContentSize(size);
    if (const auto origin = remembered ? loadWindowOrigin(WindowOriginKind::manual, size) : std::nullopt)
        panel->setPanelFrameOrigin(*origin);
    else
        panel->centerPanel();
    // Connected only after the first placement, so that placement does not reach the recorder
    // through this connection.
    m_moveObserver = connect(panel, &VelarixKeyablePanel::moved, m_origins, &WindowOriginRecorder::windowMoved);
    // Set before front(), which reads m_panel and m_view.
    m_panel = panel;
    m_view = view;
    front();
}

QSize ManualWindowPresenter::fitView(ManualTranslationView *view, const std::optional<QRect> &area)
{
    const ManualWindowMetrics metrics = ManualWindowMetrics::forSize(m_settings.manualWindowSize());
    const QSize size = fittedWindowSize(QSize(metrics.width, metrics.height), area);
    // The view receives both the setting and the fitted size; callers pass the returned size to
    // setContentSize, so the view and the panel agree.
    view->setWindowSize(m_settings.manualWindowSize(), size);
    return size;
}

bool ManualWindowPresenter::bringManualWindowToFrontIfVisible()
{
    // Returns false for a closed or hidden window, leaving the caller to decide what to do.
    if (!m_panel || !m_panel->isVisible())
        return false;
    front();
    return true;
}

void ManualWindowPresenter::recenterManualWindow()
{
    if (!m_panel || !m_panel->isVisible())
        return;
    // Uses the pointer's screen rather than the window's, so the window moves to where the user
    // is.
    m_panel->setContentSize(fitView(m_view, pointerWorkArea()));
    m_panel->centerPanel();
}

void ManualWindowPresenter::applySize()
{
    if (!m_panel || !m_view)
        return;
    const QRect frame = m_panel->panelFrame();
    const QSize size = fitView(m_view, windowWorkArea(frame));
    m_panel->setContentSize(size);
    // The bottom-left corner stays where it was, as far as the screen allows.
    const QPoint topLeft(frame.x(), frame.y() + frame.height() - size.height());
    m_panel->setPanelFrameOrigin(clampWindowOrigin(topLeft, size));
}

void ManualWindowPresenter::keepOnScreen()
{
    if (!m_panel || !m_view)
        return;
    const QRect frame = m_panel->panelFrame();
    const QSize size = fitView(m_view, windowWorkArea(frame));
    m_panel->setContentSize(size);
    // Unlike applySize, this keeps the top-left corner.
    m_panel->setPanelFrameOrigin(clampWindowOrigin(frame.topLeft(), size));
    // Stored now: the position stored before was taken against the old screens.
    m_origins->discard();
    // The frame is read after the clamp, so the stored position is the corrected one.
    saveWindowOrigin(WindowOriginKind::manual, m_panel->panelFrame());
}

void ManualWindowPresenter::closeManualWindow()
{
    // A write the recorder still holds is dropped; the frame saved next replaces it.
    m_origins->discard();
    if (m_panel)
        saveWindowOrigin(WindowOriginKind::manual, m_panel->panelFrame());
    disconnect(m_moveObserver);
    if (m_panel) {
        m_panel->hide();
        // deleteLater rather than delete: this runs from signals of the view and of the panel, so
        // the objects are removed only once control returns to the event loop.
        m_panel->deleteLater();
    }
    // Cleared at once, so the pointers stop naming the window before deleteLater runs and later
    // calls see no window.
    m_panel.clear();
    m_view.clear();
    if (m_hooks.scheduleActivationPolicyUpdate)
        m_hooks.scheduleActivationPolicyUpdate();
}

void ManualWindowPresenter::setManualWindowPinned(bool pinned)
{
    // With no window open, only the policy update is scheduled.
    if (m_panel)
        m_panel->setFloatingPanel(pinned);
    if (m_hooks.scheduleActivationPolicyUpdate)
        m_hooks.scheduleActivationPolicyUpdate();
}

} // namespace velarix
