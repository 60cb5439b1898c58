#pragma once

#include <QObject>
#include <QPointer>
#include <chrono>

class QNetworkReply;
class QTimer;

namespace velarix {

// Ends a download that receives nothing for `limit`: aborts the reply and remembers that it
// did. The reply then reports OperationCanceledError, as it does for any abort, so whoever
// awaits it asks hasStalled() to tell a stall from a cancel. Qt's own transfer time-out is
// not used for this reason: its expiry is reported as a cancellation too.
//
// Waiting for the answer counts as no data; so does a server that sent the headers and part
// of the body and then went silent. The watch stops when the reply finishes; a child of the
// reply or of its owner, it lives no longer than needed.
class TransferStallWatch final : public QObject {
    Q_OBJECT
public:
    TransferStallWatch(QNetworkReply *reply, std::chrono::milliseconds limit, QObject *parent = nullptr);

    // The limit ran out and the reply was aborted.
    bool hasStalled() const { return m_stalled; }

private:
    void restart();

    QPointer<QNetworkReply> m_reply;
    QTimer *m_timer;
    bool m_stalled = false;
};

} // namespace velarix
