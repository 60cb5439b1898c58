#pragma once

#include "platform/Desktop.h"

#include <QList>
#include <QPointer>
#include <QWindow>

namespace velarix {

// The desktop without a session: windows are shown but nothing is activated; relaunches
// are recorded and succeed unless told otherwise; a tray is there unless told otherwise.
class MemoryDesktop final : public Desktop {
    Q_OBJECT
public:
    using Desktop::Desktop;

    void raiseAndActivate(QWindow *window) override
    {
        if (window)
            window->show();
        m_raised.append(window);
    }
    bool relaunch(const QStringList &arguments) override
    {
        m_relaunches.append(arguments);
        return m_relaunchSucceeds;
    }

    bool isSystemTrayAvailable() const override { return m_trayAvailable; }

    void setRelaunchSucceeds(bool succeeds) { m_relaunchSucceeds = succeeds; }
    void setSystemTrayAvailable(bool available) { m_trayAvailable = available; }
    const QList<QPointer<QWindow>> &raisedWindows() const { return m_raised; }
    const QList<QStringList> &relaunches() const { return m_relaunches; }

private:
    bool m_relaunchSucceeds = true;
    bool m_trayAvailable = true;
    QList<QPointer<QWindow>> m_raised;
    QList<QStringList> m_relaunches;
};

} // namespace velarix
