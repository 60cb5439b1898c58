/*
 * Folds screen changes into one signal. Each screen's geometry and work-area changes, and screens
 * added, removed or made primary, restart a single-shot timer with zero interval, and that timer's
 * timeout emits screensChanged.
 */
#include "Views/ScreenWatch.h"

#include <QGuiApplication>
#include <QScreen>

namespace velarix {

ScreenWatch::ScreenWatch(QObject *parent) : QObject(parent)
{
    // Restarting the zero-interval timer during a burst of changes yields one screensChanged after
    // it.
    m_settle.setSingleShot(true);
    m_settle.setInterval(0);
    connect(&m_settle, &QTimer::timeout, this, &ScreenWatch::screensChanged);
    // Without a GUI application there are no screens to watch; the timer is still set up.
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    const auto changed = [this] { m_settle.start(); };
    // A new screen is watched before the change is told, so its later geometry changes count as
    // well.
    connect(app, &QGuiApplication::screenAdded, this, [this, changed](QScreen *screen) {
        watch(screen);
        changed();
    });
    connect(app, &QGuiApplication::screenRemoved, this, changed);
    connect(app, &QGuiApplication::primaryScreenChanged, this, changed);
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
}

void ScreenWatch::watch(QScreen *screen)
{
    const auto changed = [this] { m_settle.start(); };
    connect(screen, &QScreen::geometryChanged, this, changed);
    connect(screen, &QScreen::availableGeometryChanged, this, changed);
}

} // namespace velarix
