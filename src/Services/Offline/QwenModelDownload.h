#pragma once

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <chrono>

class QNetworkReply;
class QTimer;

namespace velarix {

class TransferStallWatch;

// One model download straight to a file. Runs of zero bytes are left as holes in the file
// (the file's size and content are the same). Used once.
class QwenModelDownload final : public QObject {
    Q_OBJECT
public:
    // `sizeLimit`: the model's known size. An answer that announces or sends more is no model:
    // the download stops there, with nothing past the limit written.
    QwenModelDownload(QString destination, qint64 sizeLimit, std::chrono::milliseconds stallTimeout,
                      std::chrono::milliseconds resourceTimeout, QObject *parent = nullptr);
    ~QwenModelDownload() override;

    // Returns once the whole answer is in `destination`. Throws OfflineEngineError of the
    // domain "Network" with the status as its code for an HTTP status outside 200...299 (its
    // error page is neither written nor reported as progress), and with the code
    // QNetworkReply::TimeoutError when no data arrived for the stall time-out or the whole
    // download outlasted the resource time-out; NetworkError for a failed transfer, OfflineEngineError for a file that cannot be
    // written, OfflineOperationCancelled after cancel() (and only then). An answer past the size
    // limit throws OfflineEngineError of the domain "Network" with the code
    // QNetworkReply::UnknownContentError.
    QCoro::Task<void> start(QUrl url);
    void cancel();

    // The shortest time between two progress reports.
    static constexpr std::chrono::milliseconds kProgressInterval{100};

Q_SIGNALS:
    // As bytes are written, at most once per kProgressInterval (bytes held back by it follow
    // when it has passed), and once more at the end of a complete transfer: bytes so far, the
    // expected total as the server announced it (0 or negative when it did not), the mean
    // rate, and the whole seconds since the start (at least 1).
    void progress(qint64 written, qint64 expected, qint64 bytesPerSecond, int elapsedSeconds);

private:
    void writeAvailable();
    // Emits progress unless one went out less than kProgressInterval ago (`final`: anyway,
    // when there is anything new).
    void publishProgress(bool final);

    QString m_destination;
    qint64 m_sizeLimit;
    std::chrono::milliseconds m_stallTimeout;
    std::chrono::milliseconds m_resourceTimeout;
    QFile m_file;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_resourceTimer = nullptr;
    // Publishes the bytes a report held back by the interval once it has passed.
    QTimer *m_heldBack = nullptr;
    TransferStallWatch *m_stallWatch = nullptr;
    QElapsedTimer m_startedAt;
    qint64 m_written = 0;
    qint64 m_expected = -1;
    qint64 m_published = 0;
    bool m_publishedOnce = false;
    QElapsedTimer m_lastPublished;
    // Set by cancel(): the one sign of a cancellation (an abort for any other reason is
    // reported by the reply in the same way).
    bool m_cancelled = false;
    bool m_timedOut = false;
    bool m_writeFailed = false;
    bool m_tooLarge = false;
};

} // namespace velarix
