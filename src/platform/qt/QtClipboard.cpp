#include "platform/qt/QtClipboard.h"

#include "platform/PlatformLog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

namespace velarix {

namespace {

const QString kManagerHint = QStringLiteral("x-kde-passwordManagerHint");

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

Q_SIGNALS:
    void textRequested();

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        if (g_ownReads == 0 && (mimeType == QLatin1String("text/plain") || mimeType.startsWith(QLatin1String("text/plain;"))))
            QMetaObject::invokeMethod(const_cast<PasteOfferMimeData *>(this), &PasteOfferMimeData::textRequested,
                                      Qt::QueuedConnection);
        return QMimeData::retrieveData(mimeType, type);
    }
};

QtClipboard::QtClipboard(QObject *parent) : Clipboard(parent)
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &QtClipboard::onClipboardChanged);
}

QtClipboard::~QtClipboard() = default;

ClipboardSnapshot QtClipboard::snapshot() const
{
    OwnRead guard;
    ClipboardSnapshot snapshot;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data)
        return snapshot;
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

void QtClipboard::restore(const ClipboardSnapshot &snapshot)
{
    if (snapshot.isEmpty()) {
        clear();
        return;
    }
    auto *data = new QMimeData;
    for (const auto &format : snapshot.formats)
        data->setData(format.mimeType, format.data);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void QtClipboard::clear()
{
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

std::optional<QString> QtClipboard::text() const
{
    OwnRead guard;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

std::unique_ptr<PendingOperation> QtClipboard::setTextForPaste(const QString &text, int timeoutMs)
{
    endPasteOffer(false);
    auto operation = std::make_unique<PendingOperation>();
    auto *data = new PasteOfferMimeData;
    data->setText(text);
    // Clipboard managers leave content marked like this out of their history.
    data->setData(kManagerHint, QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);

    // Set after the clipboard took the data: our own change signal must not end the offer.
    m_offerData = data;
    m_pasteOffer = operation.get();
    connect(data, &PasteOfferMimeData::textRequested, this, [this] { endPasteOffer(true); });
    m_pasteTimer = new QTimer(this);
    m_pasteTimer->setSingleShot(true);
    connect(m_pasteTimer, &QTimer::timeout, this, [this] {
        qCInfo(lcPlatform) << "no application took the paste offer in time";
        endPasteOffer(false);
    });
    m_pasteTimer->start(timeoutMs);
    return operation;
}

bool QtClipboard::ownsContent() const
{
    return QGuiApplication::clipboard()->ownsClipboard();
}

void QtClipboard::onClipboardChanged()
{
    // Our offer is gone when the clipboard holds anything else now.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (m_pasteOffer
        && (!clipboard->ownsClipboard() || !m_offerData
            || clipboard->mimeData(QClipboard::Clipboard) != m_offerData.data()))
        endPasteOffer(false);
    Q_EMIT changed();
}

void QtClipboard::endPasteOffer(bool taken)
{
    if (m_pasteTimer) {
        m_pasteTimer->deleteLater();
        m_pasteTimer = nullptr;
    }
    if (m_offerData)
        disconnect(m_offerData, nullptr, this, nullptr);
    if (m_pasteOffer)
        m_pasteOffer->finishLater(taken);
    m_pasteOffer.clear();
    m_offerData.clear();
}

} // namespace velarix

#include "QtClipboard.moc"
