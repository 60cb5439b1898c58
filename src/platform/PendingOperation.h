#pragma once

#include <QObject>

namespace velarix {

// The outcome of a platform request that completes later (a posted keystroke, clipboard data
// handed to another application). `finished` is always emitted from the event loop, never
// inside the call that created the operation, so a caller may connect to it (or co_await it)
// right after the call returns. The caller owns the object.
class PendingOperation final : public QObject {
    Q_OBJECT
public:
    explicit PendingOperation(QObject *parent = nullptr) : QObject(parent) {}

    bool isFinished() const { return m_finished; }
    // Meaningful once finished.
    bool succeeded() const { return m_succeeded; }

    // Completes the operation now; only from a callback of the event loop, never inside the
    // call that created the operation. Later calls are ignored.
    void finish(bool ok);
    // Completes the operation on the next turn of the event loop; later calls are ignored.
    void finishLater(bool ok);

Q_SIGNALS:
    void finished(bool ok);

private:
    bool m_finished = false;
    bool m_scheduled = false;
    bool m_succeeded = false;
};

} // namespace velarix
