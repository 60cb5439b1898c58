/*
 * Arms a single-shot timer that every sign of life from the reply restarts. If the timer fires
 * first, the reply is aborted and the stall flag is set. The timer is a child of the watch, so it
 * is destroyed with it.
 */
#include "Services/Translation/TransferStallWatch.h"

#include <QNetworkReply>
#include <QTimer>

namespace velarix {

TransferStallWatch::TransferStallWatch(QNetworkReply *reply, std::chrono::milliseconds limit, QObject *parent)
    : QObject(parent)
    , m_reply(reply)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(limit);
    // The QPointer check skips a reply already deleted, and a finished reply is never aborted, so
    // a late timeout cannot mark a stall.
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (!m_reply || m_reply->isFinished())
            return;
        m_stalled = true;
        m_reply->abort();
    });
    // Anything that arrives shows the peer is still there.
    connect(reply, &QNetworkReply::metaDataChanged, this, &TransferStallWatch::restart);
    connect(reply, &QNetworkReply::downloadProgress, this, &TransferStallWatch::restart);
    connect(reply, &QNetworkReply::uploadProgress, this, &TransferStallWatch::restart);
    connect(reply, &QNetworkReply::redirected, this, &TransferStallWatch::restart);
    connect(reply, &QNetworkReply::finished, m_timer, &QTimer::stop);
    // A reply that has already finished never arms the timer, so hasStalled stays false.
    if (!reply->isFinished())
        m_timer->start();
}

void TransferStallWatch::restart()
{
    if (m_reply && !m_reply->isFinished())
        m_timer->start();
}

} // namespace velarix
