#pragma once

#include <QObject>
#include <QTimer>

class QScreen;

namespace velarix {

// Tells when the screens change while the application runs: a screen added or removed (a
// monitor unplugged), the primary screen changed, or a screen's geometry or work area changed
// (a resolution lowered, a panel added). The changes of one turn of the event loop are told
// once, after it, when the list of screens has settled.
class ScreenWatch final : public QObject {
    Q_OBJECT
public:
    explicit ScreenWatch(QObject *parent = nullptr);

Q_SIGNALS:
    void screensChanged();

private:
    void watch(QScreen *screen);

    QTimer m_settle;
};

} // namespace velarix
