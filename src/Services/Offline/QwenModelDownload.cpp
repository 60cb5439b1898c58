#include "Services/Offline/QwenModelDownload.h"

#include "Models/Localization.h"
#include "Services/Offline/OfflineEngineError.h"
#include "Services/Translation/HttpClient.h"
#include "Services/Translation/NetworkError.h"
#include "Services/Translation/TransferStallWatch.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace velarix {

namespace {

bool isAllZero(const char *data, qsizetype size)
{
    // All bytes equal the first, and the first is 0.
    return size > 0 && data[0] == 0 && std::memcmp(data, data + 1, size_t(size - 1)) == 0;
}


} // namespace

QwenModelDownload::QwenModelDownload(QString destination, qint64 sizeLimit, std::chrono::milliseconds stallTimeout,
                                     std::chrono::milliseconds resourceTimeout, QObject *parent)
    : QObject(parent)
    , m_destination(std::move(destination))
    , m_sizeLimit(sizeLimit)
    , m_stallTimeout(stallTimeout)
    , m_resourceTimeout(resourceTimeout)
    , m_file(m_destination)
{
}

QwenModelDownload::~QwenModelDownload()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void QwenModelDownload::cancel()
{
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
}

QCoro::Task<void> QwenModelDownload::start(QUrl url)
{
    if (m_cancelled)
        throw OfflineOperationCancelled();
    m_file.remove();
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw OfflineEngineError(QString::fromLatin1(OfflineEngineError::kFileSystemDomain), int(m_file.error()),
                                 QStringLiteral("%1: %2").arg(m_destination, m_file.errorString()));
    }
    m_startedAt.start();
    m_written = 0;
    m_publishedOnce = false;

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(HttpClient::kMaxRedirects);
    m_reply = HttpClient::networkManager().get(request);
    m_reply->setReadBufferSize(8 << 20);
    QPointer<QNetworkReply> reply = m_reply;
    connect(reply, &QNetworkReply::readyRead, this, &QwenModelDownload::writeAvailable);
    // A length above the model's size tells at once that this is no model.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (!m_reply || m_tooLarge)
            return;
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (status.isValid() && status.toInt() >= 200 && status.toInt() <= 299 && length.isValid()
            && length.toLongLong() > m_sizeLimit) {
            m_tooLarge = true;
            m_reply->abort();
        }
    });
    // The longest wait for more data; the whole transfer is bounded by the resource timer.
    m_stallWatch = new TransferStallWatch(reply, m_stallTimeout, this);

    m_resourceTimer = new QTimer(this);
    m_resourceTimer->setSingleShot(true);
    connect(m_resourceTimer, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        if (m_reply)
            m_reply->abort();
    });
    m_resourceTimer->start(m_resourceTimeout);

    // Bytes held back by the report interval go out when it has passed, also when no more
    // data follows them (a stalled transfer shows every byte it received).
    m_heldBack = new QTimer(this);
    m_heldBack->setSingleShot(true);
    connect(m_heldBack, &QTimer::timeout, this, [this] { publishProgress(false); });

    QPointer<QwenModelDownload> self(this);
    co_await reply.get();
    if (!self)
        throw OfflineOperationCancelled();
    m_resourceTimer->stop();
    m_heldBack->stop();
    if (reply && !m_cancelled && !m_writeFailed && !m_tooLarge)
        writeAvailable();
    const QNetworkReply::NetworkError error = reply ? reply->error() : QNetworkReply::OperationCanceledError;
    const QVariant status = reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute) : QVariant();
    if (reply)
        reply->deleteLater();
    m_reply = nullptr;

    // The holes at the end are made part of the file.
    const qint64 position = m_file.pos();
    const bool resized = m_file.size() >= position || m_file.resize(position);
    m_file.close();

    if (m_cancelled)
        throw OfflineOperationCancelled();
    if (m_writeFailed || !resized) {
        throw OfflineEngineError(QString::fromLatin1(OfflineEngineError::kFileSystemDomain), int(m_file.error()),
                                 QStringLiteral("%1: %2").arg(m_destination, m_file.errorString()));
    }
    if (m_tooLarge) {
        throw OfflineEngineError(QString::fromLatin1(OfflineEngineError::kNetworkDomain),
                                 int(QNetworkReply::UnknownContentError),
                                 localizedFormat(QStringLiteral("The model download was stopped: the server sent more "
                                                                "data than the model holds. Install again to try "
                                                                "once more.")));
    }
    // A hub that trickles is never idle for long: the bound on the whole download ends it, and
    // to the user it is the same stalled download.
    if (m_timedOut || m_stallWatch->hasStalled()) {
        throw OfflineEngineError(QString::fromLatin1(OfflineEngineError::kNetworkDomain),
                                 int(QNetworkReply::TimeoutError),
                                 localizedFormat(QStringLiteral("The model download stalled: no data arrived for too "
                                                                "long. Check your network connection and install "
                                                                "again.")));
    }
    // An error page is no model, whatever its size.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        throw OfflineEngineError(QString::fromLatin1(OfflineEngineError::kNetworkDomain), status.toInt(),
                                 localizedFormat(QStringLiteral("The model download failed: the server answered "
                                                                "with HTTP status %@."),
                                                 {status.toInt()}));
    }
    if (error != QNetworkReply::NoError)
        throw NetworkError(NetworkError::kindOf(error), int(error));
    publishProgress(true);
}

void QwenModelDownload::writeAvailable()
{
    if (!m_reply || m_writeFailed || m_tooLarge)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        // An error page: neither part of the model nor progress of its download. The status
        // is reported when the reply finishes.
        m_reply->skip(m_reply->bytesAvailable());
        return;
    }
    bool wrote = false;
    while (m_reply->bytesAvailable() > 0) {
        const QByteArray chunk = m_reply->read(4 << 20);
        if (chunk.isEmpty())
            break;
        if (chunk.size() > m_sizeLimit - m_written) {
            // Past the model's size: nothing of it is written.
            m_tooLarge = true;
            m_reply->abort();
            return;
        }
        if (isAllZero(chunk.constData(), chunk.size())) {
            if (!m_file.seek(m_file.pos() + chunk.size()))
                m_writeFailed = true;
        } else if (m_file.write(chunk) != chunk.size()) {
            m_writeFailed = true;
        }
        if (m_writeFailed) {
            m_reply->abort();
            return;
        }
        m_written += chunk.size();
        wrote = true;
    }
    if (!wrote)
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    m_expected = length.isValid() ? length.toLongLong() : -1;
    publishProgress(false);
}

void QwenModelDownload::publishProgress(bool final)
{
    // Every chunk would be thousands of reports per download: at most one per interval, and
    // the figures at the end.
    if (m_published == m_written && m_publishedOnce)
        return;
    if (!final && m_publishedOnce && m_lastPublished.elapsed() < kProgressInterval.count()) {
        if (m_heldBack && !m_heldBack->isActive())
            m_heldBack->start(int(kProgressInterval.count() - m_lastPublished.elapsed()));
        return;
    }
    m_publishedOnce = true;
    m_published = m_written;
    m_lastPublished.start();
    const int elapsed = std::max<int>(1, int(m_startedAt.elapsed() / 1000));
    Q_EMIT progress(m_written, m_expected, m_written / elapsed, elapsed);
}

} // namespace velarix
