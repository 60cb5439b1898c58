#pragma once

#include <QObject>

namespace velarix {

// Cancels the requests of one offline translation: once cancelled, pending chat requests are
// aborted and no new one starts. Lives on the main thread.
class OfflineCancellation final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isCancelled() const { return m_cancelled; }
    // Marks the work cancelled at once; the requests in flight are aborted from the event loop.
    void cancel();

Q_SIGNALS:
    void cancelled();

private:
    bool m_cancelled = false;
};

} // namespace velarix
