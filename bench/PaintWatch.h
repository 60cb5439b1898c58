#pragma once

#include <QEvent>
#include <QObject>

namespace velarix::bench {

// Notes whether the widget it filters has received a paint event.
class PaintWatch final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

} // namespace velarix::bench
