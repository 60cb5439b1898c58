#include "platform/qt/QtClipboard.h"

#include "platform/PasteOfferClock.h"
#include "platform/PlatformLog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace velarix {

namespace {

// Formats that describe the offer rather than carry content; they are not kept.
bool isBookkeepingFormat(const QString &format)
{
    return format == QLatin1String("TARGETS") || format == QLatin1String("MULTIPLE")
        || format == QLatin1String("TIMESTAMP") || format == QLatin1String("SAVE_TARGETS");
}

// Our own reads of the clipboard must not count as another application taking a paste
// offer (Qt answers them from the same object).
int g_ownReads = 0;

struct OwnRead {
    OwnRead() { ++g_ownReads; }
    ~OwnRead() { --g_ownReads; }
};

} // namespace

// Text offered for one paste: tells when another application asks for the text.
class PasteOfferMimeData final : public QMimeData {
    Q_OBJECT
public:
    PasteOfferMimeData() = default;

    // From now on a request of the text is the paste's.
    void keystrokeGoesOut() { m_afterKeystroke = true; }

Q_SIGNALS:
    void textRequested();

protected:
    // Called as Qt answers a request, in the order the requests came.
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        const bool text = mimeType == QLatin1String("text/plain") || mimeType.startsWith(QLatin1String("text/plain;"));
        if (g_ownReads == 0 && m_afterKeystroke && text)
            QMetaObject::invokeMethod(const_cast<PasteOfferMimeData *>(this), &PasteOfferMimeData::textRequested,
                                      Qt::QueuedConnection);
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    bool m_afterKeystroke = false;
};

QtClipboard::QtClipboard(QObject *parent)
    : Clipboard(parent)
    , m_offerClock(new PasteOfferClock(this))
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &QtClipboard::onClipboardChanged);
    connect(m_offerClock, &PasteOfferClock::ended, this, [this](PasteOfferClock::End end) {
        if (end == PasteOfferClock::End::NotTaken)
            qCInfo(lcPlatform) << "no application took the paste offer in time";
        endPasteOffer(end != PasteOfferClock::End::NotTaken);
    });
}

QtClipboard::~QtClipboard() = default;

ClipboardSnapshot QtClipboard::snapshotThroughQt(bool textOnly) const
{
    OwnRead guard;
    ClipboardSnapshot snapshot;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data)
        return snapshot;
    if (textOnly) {
        if (data->hasText())
            snapshot.formats.append({QStringLiteral("text/plain"), data->text().toUtf8()});
        return snapshot;
    }
    for (const QString &format : data->formats()) {
        if (isBookkeepingFormat(format))
            continue;
        const QByteArray bytes = data->data(format);
        if (bytes.isEmpty())
            continue;  // a format without data is not kept
        snapshot.formats.append({format, bytes});
    }
    return snapshot;
}

std::unique_ptr<ClipboardRead> QtClipboard::readAll()
{
    return startRead(false);
}

std::unique_ptr<ClipboardRead> QtClipboard::readText()
{
    return startRead(true);
}

std::unique_ptr<ClipboardRead> QtClipboard::startRead(bool textOnly)
{
    ClipboardSnapshot content;
    if (m_ownData && ownsContent()) {
        content = m_ownContent;
        if (textOnly) {
            const auto text = content.text();
            content.formats.clear();
            if (text)
                content.formats.append({QStringLiteral("text/plain"), text->toUtf8()});
        }
    } else {
        content = snapshotThroughQt(textOnly);
    }
    return ClipboardRead::finishedWith({content, true, 0});
}

void QtClipboard::put(QMimeData *data, const ClipboardSnapshot &content)
{
    m_putting = true;
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    m_putting = false;
    m_ownData = data;
    m_ownContent = content;
}

void QtClipboard::restore(const ClipboardSnapshot &snapshot)
{
    if (snapshot.isEmpty()) {
        clear();
        return;
    }
    auto *data = new QMimeData;
    for (const auto &format : snapshot.formats)
        data->setData(format.mimeType, format.data);
    put(data, snapshot);
}

void QtClipboard::clear()
{
    m_ownData.clear();
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

std::unique_ptr<PendingOperation> QtClipboard::setTextForPaste(const QString &text, PasteOfferTimes times,
                                                              std::optional<quint64>)
{
    endPasteOffer(false);
    auto operation = std::make_unique<PendingOperation>();
    const ClipboardSnapshot content = ClipboardSnapshot::pasteOffer(text);
    auto *data = new PasteOfferMimeData;
    for (const auto &format : content.formats)
        data->setData(format.mimeType, format.data);
    put(data, content);

    // Set after the clipboard took the data: our own change signal must not end the offer.
    m_offerData = data;
    m_pasteOffer = operation.get();
    // Taken at the first request of the text after the keystroke; over once the requests stop.
    connect(data, &PasteOfferMimeData::textRequested, m_offerClock, &PasteOfferClock::asked);
    m_offerClock->start(times);
    return operation;
}

void QtClipboard::pasteTakeTimeFromNow(int takeTimeoutMs)
{
    if (m_pasteOffer)
        m_offerClock->takeWithin(takeTimeoutMs);
}

void QtClipboard::pasteKeystrokeGoesOut()
{
    if (!m_pasteOffer || !m_offerData)
        return;
    m_offerData->keystrokeGoesOut();
    m_offerClock->keystrokeGoesOut();
}

bool QtClipboard::ownsContent() const
{
    return QGuiApplication::clipboard()->ownsClipboard();
}

void QtClipboard::onClipboardChanged()
{
    // Any change but our own put leaves the record behind.
    if (!m_putting)
        m_ownData.clear();
    // Our offer is gone when the clipboard holds anything else now.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (m_pasteOffer
        && (!clipboard->ownsClipboard() || !m_offerData
            || clipboard->mimeData(QClipboard::Clipboard) != m_offerData.data()))
        endPasteOffer(m_offerClock->taken());
    Q_EMIT changed();
}

void QtClipboard::endPasteOffer(bool taken)
{
    m_offerClock->stop();
    if (m_offerData)
        disconnect(m_offerData, nullptr, m_offerClock, nullptr);
    if (m_pasteOffer)
        m_pasteOffer->finishLater(taken);
    m_pasteOffer.clear();
    m_offerData.clear();
}

} // namespace velarix

#include "QtClipboard.moc"
