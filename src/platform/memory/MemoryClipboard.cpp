/*
 * Simulates a clipboard owned either by this process or by another owner that a test plays. Every
 * change of content goes through replace(), which ends any paste offer, records the owner and a
 * server time, and queues an announcement. announce() takes the queued announcements in order and
 * updates the announced emptiness and the latest taking. A paste offer pairs a PendingOperation
 * with a PasteOfferClock. A text/plain read by the target after the keystroke went out tells the
 * clock it was asked; the clock's end, or the next replace(), finishes the operation.
 */
#include "platform/memory/MemoryClipboard.h"

#include "platform/PasteOfferClock.h"
#include "platform/memory/MemoryServerClock.h"

namespace velarix {

namespace {

const QString kTextPlain = QStringLiteral("text/plain");

} // namespace

MemoryClipboard::MemoryClipboard(QObject *parent)
    : Clipboard(parent)
    , m_offerClock(new PasteOfferClock(this))
{
    // The offer finishes as taken for every end except NotTaken.
    connect(m_offerClock, &PasteOfferClock::ended, this,
            [this](PasteOfferClock::End end) { endPasteOffer(end != PasteOfferClock::End::NotTaken); });
}

MemoryClipboard::~MemoryClipboard() = default;

void MemoryClipboard::restore(const ClipboardSnapshot &snapshot)
{
    replace(snapshot, true);
}

void MemoryClipboard::restoreUnlessTakenSince(const ClipboardSnapshot &snapshot, ServerTime since)
{
    // As a display server does: another owner's content from `since` on stays.
    if (!m_ownedByUs && !m_content.isEmpty() && serverTimeAtOrBefore(since, m_otherWriteTime))
        return;
    replace(snapshot, true);
}

void MemoryClipboard::clear()
{
    replace({}, true);
}

std::unique_ptr<ClipboardRead> MemoryClipboard::readAll()
{
    return startRead(m_content);
}

std::unique_ptr<ClipboardRead> MemoryClipboard::readText()
{
    ClipboardSnapshot text;
    // Only content that has text yields a text/plain format; otherwise the read finishes with an
    // empty snapshot.
    if (const auto plain = m_content.text())
        text.formats.append({kTextPlain, plain->toUtf8()});
    return startRead(text);
}

std::unique_ptr<ClipboardRead> MemoryClipboard::startRead(const ClipboardSnapshot &content)
{
    // Our own content is at hand; another owner answers on a later turn of the event loop.
    if (m_ownedByUs || m_content.isEmpty())
        return ClipboardRead::finishedWith({content, true, 0});
    auto read = std::make_unique<ClipboardRead>();
    const ClipboardReadResult result{content, true, m_ownerAnswerNanoseconds};
    if (m_ownerAnswer)
        m_ownerAnswer([read = QPointer<ClipboardRead>(read.get()), result] {
            if (read)
                read->finish(result);
        });
    else
        read->finishLater(result);
    return read;
}

std::unique_ptr<PendingOperation> MemoryClipboard::setTextForPaste(const QString &text, PasteOfferTimes times,
                                                                  std::optional<quint64> target)
{
    // Replacing the content first ends any earlier offer before the new operation becomes
    // m_pasteOffer.
    replace(ClipboardSnapshot::pasteOffer(text), true);

    auto operation = std::make_unique<PendingOperation>();
    m_pasteOffer = operation.get();
    m_offerTarget = target;
    m_offerKeystroke = false;
    m_offerClock->start(times);
    return operation;
}

void MemoryClipboard::pasteTakeTimeFromNow(int takeTimeoutMs)
{
    if (m_pasteOffer)
        m_offerClock->takeWithin(takeTimeoutMs);
}

void MemoryClipboard::pasteKeystrokeGoesOut()
{
    if (!m_pasteOffer)
        return;
    m_offerKeystroke = true;
    m_offerClock->keystrokeGoesOut();
}

void MemoryClipboard::writeAsOther(const ClipboardSnapshot &content)
{
    replace(content, false);
}

std::optional<QByteArray> MemoryClipboard::readAsOther(const QString &mimeType, std::optional<quint64> reader)
{
    for (const auto &format : m_content.formats) {
        if (format.mimeType != mimeType)
            continue;
        // The read counts as the target's when either side names no window or both name the same
        // one.
        const bool target = !reader || !m_offerTarget || *reader == *m_offerTarget;
        if (mimeType == kTextPlain && m_pasteOffer && m_offerKeystroke && target)
            m_offerClock->asked();
        return format.data;
    }
    return std::nullopt;
}

void MemoryClipboard::replace(const ClipboardSnapshot &content, bool ours)
{
    // Whatever replaces a paste offer ends it: taken when the target had read it.
    endPasteOffer(m_offerClock->taken());
    m_content = content;
    m_ownedByUs = ours;
    if (ours)
        ++m_ourChanges;
    // Every change draws a server time, but only other owners' changes set m_otherWriteTime, which
    // restoreUnlessTakenSince() compares against.
    const ServerTime time = nextMemoryServerTime();
    if (!ours)
        m_otherWriteTime = time;
    // afterChange stores our change count as of this change, so takenSinceOurChange() can tell
    // whether we changed the clipboard again afterwards.
    m_unannounced.append({ours, content.isEmpty(), time, m_ourChanges});
    if (m_announcer)
        m_announcer([self = QPointer<MemoryClipboard>(this)] {
            if (self)
                self->announce();
        });
    else
        QMetaObject::invokeMethod(this, &MemoryClipboard::announce, Qt::QueuedConnection);
    Q_EMIT replaced();
}

void MemoryClipboard::announce()
{
    if (m_unannounced.isEmpty())
        return;
    const Announcement next = m_unannounced.takeFirst();
    m_announcedEmpty = next.empty;
    if (!next.ours) {
        // Each announced change by another owner numbers a new taking and keeps its server time.
        m_taking = ClipboardTaking{++m_takings, next.time};
        m_takingAfterChange = next.afterChange;
    }
    Q_EMIT changed();
}

std::optional<ClipboardTaking> MemoryClipboard::takenSinceOurChange() const
{
    // Worked example: a taking announced after our third change has afterChange 3. Our next write
    // makes m_ourChanges 4, so that taking is no longer reported.
    if (m_taking && m_takingAfterChange == m_ourChanges)
        return m_taking;
    return std::nullopt;
}

void MemoryClipboard::endPasteOffer(bool taken)
{
    m_offerClock->stop();
    m_offerKeystroke = false;
    m_offerTarget.reset();
    // The operation finishes on a later turn of the event loop. Clearing the pointer makes
    // pasteTakeTimeFromNow() and pasteKeystrokeGoesOut() do nothing until the next offer.
    if (m_pasteOffer)
        m_pasteOffer->finishLater(taken);
    m_pasteOffer.clear();
}

} // namespace velarix
