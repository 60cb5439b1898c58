#include "platform/x11/X11Clipboard.h"

#include "platform/PasteOfferClock.h"
#include "platform/PlatformLog.h"

#include <QClipboard>
#include <QGuiApplication>

namespace velarix {

namespace {

const QString kPlainText = QStringLiteral("text/plain");

} // namespace

X11Clipboard::X11Clipboard(const QByteArray &displayName, QObject *parent)
    : X11Clipboard(displayName, X11ClipboardReader::Limits{}, X11SelectionOwner::Limits{}, parent)
{
}

X11Clipboard::X11Clipboard(const QByteArray &displayName, X11ClipboardReader::Limits readLimits,
                           X11SelectionOwner::Limits ownLimits, QObject *parent)
    : Clipboard(parent)
    , m_reader(new X11ClipboardReader(displayName, readLimits, this))
    , m_owner(new X11SelectionOwner(displayName, ownLimits, this))
    , m_offerClock(new PasteOfferClock(this))
{
    connect(m_owner, &X11SelectionOwner::requested, this,
            [this](quint64 ownership, bool text, bool byTarget, bool afterKeystroke) {
                if (m_pasteOffer && ownership == m_offerOwnership)
                    offerAsked(text, byTarget, afterKeystroke);
            });
    connect(m_owner, &X11SelectionOwner::lost, this, [this](quint64 ownership) {
        if (ownership == m_ownership)
            loseContent();
    });
    connect(m_owner, &X11SelectionOwner::ownerChanged, this, &Clipboard::changed);
    connect(m_offerClock, &PasteOfferClock::ended, this, [this](PasteOfferClock::End end) {
        if (end == PasteOfferClock::End::AtBound)
            qCInfo(lcPlatform) << "the paste offer was still being asked for at its bound";
        else if (end == PasteOfferClock::End::NotTaken)
            qCInfo(lcPlatform) << "no application took the paste offer in time";
        endPasteOffer(end != PasteOfferClock::End::NotTaken);
    });
    // Another part of this process may put something on the clipboard through Qt: from then
    // on our record is not what the clipboard holds, even before the server tells us. Qt's
    // word alone does not settle it: Qt goes on believing it holds the clipboard after we
    // left it without owner (Qt ignores a loss to nobody), and then reports every later
    // change of owner, our own among them, as if it still held it. The server says who holds
    // it now.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QClipboard *qtClipboard = application->clipboard();
        connect(qtClipboard, &QClipboard::changed, this, [this, qtClipboard](QClipboard::Mode mode) {
            if (mode != QClipboard::Clipboard)
                return;
            if (m_ownership && qtClipboard->ownsClipboard() && !m_owner->holdsNow())
                loseContent();
            else
                Q_EMIT changed();
        });
    }
}

X11Clipboard::~X11Clipboard()
{
    endPasteOffer(false);
}

std::unique_ptr<ClipboardRead> X11Clipboard::readAll()
{
    return startRead(false);
}

std::unique_ptr<ClipboardRead> X11Clipboard::readText()
{
    return startRead(true);
}

std::unique_ptr<ClipboardRead> X11Clipboard::startRead(bool textOnly)
{
    if (!m_ownership) {
        if (textOnly)
            return m_reader->readText(); // right after a copy keystroke: always ask
        // A backup of an empty clipboard needs nobody to answer: the server tells the owner's
        // thread of every change of owner as it happens.
        if (m_owner->knownEmpty())
            return ClipboardRead::finishedWith({{}, true, 0});
        return m_reader->readAll();
    }
    ClipboardSnapshot content = m_ownContent;
    if (textOnly) {
        const auto text = content.text();
        content.formats.clear();
        if (text)
            content.formats.append({kPlainText, text->toUtf8()});
    }
    return ClipboardRead::finishedWith({content, true, 0});
}

void X11Clipboard::own(const ClipboardSnapshot &content, bool pasteOffer, std::optional<quint64> target)
{
    endPasteOffer(m_offerClock->taken());
    m_ownership = m_owner->own(content, pasteOffer, target);
    m_lastChange = m_ownership;
    m_ownContent = m_ownership ? content : ClipboardSnapshot{};
    Q_EMIT changed();
}

void X11Clipboard::restore(const ClipboardSnapshot &snapshot)
{
    if (snapshot.isEmpty()) {
        // No keystroke follows a restore: unlike clear(), nothing waits for the server.
        m_lastChange = m_owner->clear();
        loseContent();
    } else {
        own(snapshot, false);
    }
}

void X11Clipboard::restoreUnlessTakenSince(const ClipboardSnapshot &snapshot, ServerTime since)
{
    endPasteOffer(m_offerClock->taken());
    m_lastChange = m_owner->ownUnlessTakenSince(snapshot, since);
    if (snapshot.isEmpty())
        return loseContent();
    // Refused by the server, it is lost again (`lost` tells).
    m_ownership = m_lastChange;
    m_ownContent = m_ownership ? snapshot : ClipboardSnapshot{};
    Q_EMIT changed();
}

void X11Clipboard::clear()
{
    m_lastChange = m_owner->clear();
    // The copy keystroke that follows goes out on another connection: the server must have
    // cleared before the application copies, or its copy is cleared away.
    m_owner->settle();
    loseContent();
}

std::unique_ptr<PendingOperation> X11Clipboard::setTextForPaste(const QString &text, PasteOfferTimes times,
                                                               std::optional<quint64> target)
{
    auto operation = std::make_unique<PendingOperation>();
    own(ClipboardSnapshot::pasteOffer(text), true, target);
    // Likewise the paste keystroke: the application must find the offer in place.
    m_owner->settle();
    if (!m_ownership) {
        operation->finishLater(false);
        return operation;
    }
    m_pasteOffer = operation.get();
    m_offerOwnership = m_ownership;
    m_offerClock->start(times);
    return operation;
}

void X11Clipboard::pasteTakeTimeFromNow(int takeTimeoutMs)
{
    if (m_pasteOffer)
        m_offerClock->takeWithin(takeTimeoutMs);
}

void X11Clipboard::pasteKeystrokeGoesOut()
{
    if (!m_pasteOffer)
        return;
    m_owner->markKeystroke();
    // The keystroke goes out on another connection: the mark must be in place before any
    // request the keystroke leads to.
    m_owner->settle();
    m_offerClock->keystrokeGoesOut();
}

void X11Clipboard::offerAsked(bool text, bool byTarget, bool afterKeystroke)
{
    // Only the paste takes the offer: a program that reads every new content of the
    // clipboard (a clipboard history) reads it too, before the keystroke or after it. The
    // target's program may read through any connection of its own.
    if (!afterKeystroke || !byTarget) {
        qCDebug(lcPlatform) << "a read of the paste offer by another program than the paste, or before it, left aside";
        return;
    }
    if (!m_offerClock->taken() && !text)
        return;  // what it offers, asked before the text: not taken yet
    m_offerClock->asked();
}

bool X11Clipboard::ownsContent() const
{
    return m_ownership != 0;
}

bool X11Clipboard::knownEmpty() const
{
    return !m_ownership && m_owner->knownEmpty();
}

std::optional<ClipboardTaking> X11Clipboard::takenSinceOurChange() const
{
    return m_lastChange ? m_owner->takenSince(m_lastChange) : std::nullopt;
}

bool X11Clipboard::tellsTakings() const
{
    return m_owner->followsOwner();
}

void X11Clipboard::loseContent()
{
    m_ownership = 0;
    m_ownContent = {};
    endPasteOffer(m_offerClock->taken());
    Q_EMIT changed();
}

void X11Clipboard::endPasteOffer(bool taken)
{
    m_offerClock->stop();
    if (m_pasteOffer)
        m_pasteOffer->finishLater(taken);
    m_pasteOffer.clear();
    m_offerOwnership = 0;
}

} // namespace velarix
