#include "platform/x11/X11ClipboardReader.h"

#include "platform/PlatformLog.h"
#include "platform/x11/XcbDisplay.h"
#include "platform/x11/XcbReply.h"

#include <QHash>
#include <QScopeGuard>
#include <QList>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include <poll.h>
#include <xcb/xcb.h>

namespace velarix {

namespace {

using Clock = std::chrono::steady_clock;

// The longest single wait on the connection, so that a stop is seen soon.
constexpr int kPollSliceMs = 50;
// Properties named at connection time; a read of more formats names more when it needs them.
constexpr int kPreparedProperties = 16;

// Names interned once per connection.
enum AtomName {
    CLIPBOARD,
    TARGETS,
    INCR,
    UTF8_STRING,
    TEXT,
    TEXT_PLAIN,
    TEXT_PLAIN_UTF8,
    COMPOUND_TEXT,
    MULTIPLE,
    TIMESTAMP,
    SAVE_TARGETS,
    DELETE,
    INSERT_SELECTION,
    INSERT_PROPERTY,
    ATOM_PAIR,
    AtomNameCount
};

const char *const kAtomNames[AtomNameCount] = {
    "CLIPBOARD",
    "TARGETS",
    "INCR",
    "UTF8_STRING",
    "TEXT",
    "text/plain",
    "text/plain;charset=utf-8",
    "COMPOUND_TEXT",
    "MULTIPLE",
    "TIMESTAMP",
    "SAVE_TARGETS",
    "DELETE",
    "INSERT_SELECTION",
    "INSERT_PROPERTY",
    "ATOM_PAIR",
};

const QString kPlainText = QStringLiteral("text/plain");

qint64 nanosecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count();
}

} // namespace

// Runs on its own thread: owns the connection and carries out one read after another.
class X11ClipboardReader::Worker final {
public:
    using Deliver = std::function<void(quint64 id, ClipboardReadResult result)>;

    Worker(QByteArray displayName, Limits limits, Selection selection, Deliver deliver)
        : m_displayName(std::move(displayName))
        , m_selection(selection)
        , m_limits(limits)
        , m_deliver(std::move(deliver))
    {
        m_thread = std::thread([this] { run(); });
    }

    ~Worker()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    void request(quint64 id, bool whole)
    {
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back({ id, whole });
        }
        m_wake.notify_one();
    }

private:
    struct Request {
        quint64 id;
        bool whole;
    };

    // One conversion of a read: a target asked for into a property of its own.
    struct Fetch {
        xcb_atom_t target = XCB_NONE;
        xcb_atom_t property = XCB_NONE;
        enum class State { waiting, incremental, done } state = State::waiting;
        bool ok = false;
        xcb_atom_t type = XCB_NONE;
        QByteArray data;
    };

    // The state of the read being carried out.
    struct Read {
        xcb_window_t window = XCB_NONE;
        Clock::time_point deadline; // the whole read
        std::optional<xcb_get_selection_owner_cookie_t> owner; // until its reply is read
        qint64 bytes = 0;
        ClipboardReadResult result;
    };

    void run()
    {
        connect();
        for (;;) {
            Request request;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
                if (m_stop)
                    return;
                request = m_queue.front();
                m_queue.pop_front();
            }
            ClipboardReadResult result = carryOut(request.whole);
            if (stopping())
                return;
            m_deliver(request.id, std::move(result));
        }
    }

    bool stopping()
    {
        std::lock_guard lock(m_mutex);
        return m_stop;
    }

    void connect()
    {
        m_connection = XcbDisplay::open(m_displayName, "the clipboard reader", &m_root);
        if (!m_connection)
            return;
        XcbDisplay::intern(m_connection, kAtomNames, AtomNameCount, m_atoms);
        m_selectionAtom = m_selection == Selection::primary ? xcb_atom_t(XCB_ATOM_PRIMARY) : m_atoms[CLIPBOARD];
        propertyAtom(kPreparedProperties - 1); // the first reads need no round trip for them
    }

    // The property the `index`th conversion of a read is put into (a small set, reused; the
    // missing ones up to `index` are named in one round trip).
    xcb_atom_t propertyAtom(int index)
    {
        QList<xcb_intern_atom_cookie_t> cookies;
        for (qsizetype i = m_properties.size(); i <= index; ++i) {
            const QByteArray name = "_VELARIX_CLIPBOARD_" + QByteArray::number(i);
            cookies.append(xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.constData()));
        }
        for (const xcb_intern_atom_cookie_t &cookie : std::as_const(cookies)) {
            XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookie, nullptr));
            m_properties.append(reply ? reply->atom : XCB_NONE);
        }
        return m_properties.value(index, XCB_NONE);
    }

    ClipboardReadResult carryOut(bool whole)
    {
        if (!m_connection || xcb_connection_has_error(m_connection))
            return { {}, false, 0 };
        Read read;
        read.deadline = Clock::now() + m_limits.readTimeout;
        // Who owns the clipboard is asked together with the first conversion (one round trip).
        read.owner = xcb_get_selection_owner(m_connection, m_selectionAtom);
        read.window = xcb_generate_id(m_connection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, read.window, m_root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        if (whole)
            readWhole(read);
        else
            readPlainText(read);
        if (read.owner)
            xcb_discard_reply(m_connection, read.owner->sequence);
        // Answers still on their way go to a window that no longer exists.
        xcb_destroy_window(m_connection, read.window);
        xcb_flush(m_connection);
        return std::move(read.result);
    }

    // After the first conversion went out: false when nobody owns the clipboard (it is empty).
    bool hasOwner(Read &read)
    {
        if (!read.owner)
            return true; // known already
        XcbReply<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(m_connection, *std::exchange(read.owner, std::nullopt), nullptr));
        if (!owner) {
            read.result.complete = false;
            return false;
        }
        return owner->owner != XCB_NONE;
    }

    void readPlainText(Read &read)
    {
        QList<Fetch> fetches(1);
        fetches[0].target = m_atoms[UTF8_STRING];
        convert(read, fetches);
        if (!fetches[0].ok && read.result.complete) {
            // An owner without UTF-8 text: the older text forms, best first.
            fetches = QList<Fetch>(2);
            fetches[0].target = m_atoms[TEXT_PLAIN_UTF8];
            fetches[1].target = XCB_ATOM_STRING;
            convert(read, fetches);
        }
        for (const Fetch &fetch : std::as_const(fetches)) {
            if (const auto text = plainText(fetch)) {
                read.result.content.formats.append({ kPlainText, *text });
                return;
            }
        }
    }

    void readWhole(Read &read)
    {
        QList<Fetch> targets(1);
        targets[0].target = m_atoms[TARGETS];
        convert(read, targets);
        if (!targets[0].ok || targets[0].data.size() % 4 != 0) {
            read.result.complete = read.result.complete && targets[0].state == Fetch::State::done;
            return;
        }
        QList<xcb_atom_t> offered;
        for (qsizetype i = 0; i + 4 <= targets[0].data.size(); i += 4) {
            xcb_atom_t atom = 0;
            memcpy(&atom, targets[0].data.constData() + i, 4);
            if (atom != XCB_NONE && !isBookkeeping(atom) && !offered.contains(atom))
                offered.append(atom);
        }
        const QList<QString> names = atomNames(offered);

        // One format per name, in the owner's order; the text forms are one format,
        // read from the best of them.
        QList<QString> formats;
        QList<Fetch> fetches;
        for (qsizetype i = 0; i < offered.size(); ++i) {
            QString format = isTextForm(offered[i]) ? kPlainText : names[i];
            if (format.isEmpty() || formats.contains(format))
                continue;
            Fetch fetch;
            fetch.target = format == kPlainText ? bestTextForm(offered) : offered[i];
            formats.append(format);
            fetches.append(fetch);
        }
        convert(read, fetches);
        for (qsizetype i = 0; i < fetches.size(); ++i) {
            const Fetch &fetch = fetches[i];
            if (!fetch.ok)
                continue;
            QByteArray data = fetch.data;
            if (formats[i] == kPlainText) {
                const auto text = plainText(fetch);
                if (!text)
                    continue;
                data = *text;
            }
            if (!data.isEmpty()) // a format without data is not kept
                read.result.content.formats.append({ formats[i], data });
        }
    }

    // Asks for every conversion of `fetches` at once and waits (bounded) for the answers.
    void convert(Read &read, QList<Fetch> &fetches)
    {
        propertyAtom(int(fetches.size()) - 1);
        for (qsizetype i = 0; i < fetches.size(); ++i) {
            fetches[i].property = propertyAtom(int(i));
            if (fetches[i].property == XCB_NONE) {
                fetches[i].state = Fetch::State::done;
                continue;
            }
            xcb_delete_property(m_connection, read.window, fetches[i].property);
            xcb_convert_selection(m_connection, read.window, m_selectionAtom, fetches[i].target, fetches[i].property,
                XCB_CURRENT_TIME);
        }
        xcb_flush(m_connection);
        // The owner's time runs from our requests to its last answer, the round trip that finds
        // it included: a quick owner may have answered before that round trip returns.
        auto countOwnerWait = qScopeGuard([&read, asked = Clock::now()] {
            read.result.ownerWaitNanoseconds += nanosecondsBetween(asked, Clock::now());
        });
        if (!hasOwner(read)) {
            // Nobody to answer: the clipboard is empty (the server's refusals go with the window).
            countOwnerWait.dismiss();
            for (Fetch &fetch : fetches)
                fetch.state = Fetch::State::done;
            return;
        }
        Clock::time_point silentSince = Clock::now();
        const auto pending = [&] {
            return std::any_of(
                fetches.cbegin(), fetches.cend(), [](const Fetch &fetch) { return fetch.state != Fetch::State::done; });
        };
        while (pending()) {
            xcb_generic_event_t *event = xcb_poll_for_event(m_connection);
            if (!event) {
                if (xcb_connection_has_error(m_connection) || stopping()) {
                    read.result.complete = false;
                    return;
                }
                const Clock::time_point now = Clock::now();
                const Clock::time_point until = std::min(silentSince + m_limits.answerTimeout, read.deadline);
                if (now >= until) {
                    read.result.complete = false;
                    qCInfo(lcPlatform) << "the clipboard's owner did not answer in time";
                    return;
                }
                const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() + 1;
                pollfd descriptor { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
                poll(&descriptor, 1, int(std::min<qint64>(wait, kPollSliceMs)));
                continue;
            }
            if (handle(read, fetches, event))
                silentSince = Clock::now();
            std::free(event);
        }
    }

    // Takes one event of the read; true when it brought an answer.
    bool handle(Read &read, QList<Fetch> &fetches, const xcb_generic_event_t *event)
    {
        switch (event->response_type & 0x7f) {
        case XCB_SELECTION_NOTIFY: {
            const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event);
            if (notify->requestor != read.window)
                return false;
            for (Fetch &fetch : fetches) {
                if (fetch.state != Fetch::State::waiting || fetch.target != notify->target)
                    continue;
                if (notify->property == XCB_NONE) {
                    fetch.state = Fetch::State::done; // the owner cannot give this form
                    return true;
                }
                // Reading deletes the property; for an INCR transfer that asks for the first chunk.
                const XcbReply<xcb_get_property_reply_t> reply = takeProperty(read.window, fetch.property);
                if (!reply) {
                    fetch.state = Fetch::State::done;
                } else if (reply->type == m_atoms[INCR]) {
                    fetch.state = Fetch::State::incremental;
                } else {
                    fetch.type = reply->type;
                    fetch.ok = append(read, fetch, *reply);
                    fetch.state = Fetch::State::done;
                }
                return true;
            }
            return false;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (change->window != read.window || change->state != XCB_PROPERTY_NEW_VALUE)
                return false;
            for (Fetch &fetch : fetches) {
                if (fetch.state != Fetch::State::incremental || fetch.property != change->atom)
                    continue;
                const XcbReply<xcb_get_property_reply_t> reply = takeProperty(read.window, fetch.property);
                if (!reply) {
                    fetch.state = Fetch::State::done;
                } else if (xcb_get_property_value_length(reply.get()) == 0) {
                    fetch.ok = true; // the empty chunk ends the transfer
                    fetch.state = Fetch::State::done;
                } else {
                    fetch.type = reply->type;
                    if (!append(read, fetch, *reply)) {
                        // Too large: the rest still comes, and is dropped with the window.
                        fetch.data.clear();
                        fetch.state = Fetch::State::done;
                    }
                }
                return true;
            }
            return false;
        }
        default:
            return false;
        }
    }

    XcbReply<xcb_get_property_reply_t> takeProperty(xcb_window_t window, xcb_atom_t property)
    {
        // The whole value in one reply: its length is given in 4-byte units.
        return XcbReply<xcb_get_property_reply_t>(xcb_get_property_reply(m_connection,
            xcb_get_property(m_connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
            nullptr));
    }

    // Adds a reply's bytes to the fetch; false when the read would grow past its limit.
    bool append(Read &read, Fetch &fetch, const xcb_get_property_reply_t &reply)
    {
        const int length = xcb_get_property_value_length(&reply);
        if (read.bytes + length > m_limits.maxBytes) {
            qCWarning(lcPlatform) << "a clipboard format larger than" << m_limits.maxBytes << "bytes is left out";
            read.bytes -= fetch.data.size();
            read.result.complete = false;
            return false;
        }
        read.bytes += length;
        fetch.data.append(static_cast<const char *>(xcb_get_property_value(&reply)), length);
        return true;
    }

    // The names of `atoms`; the ones not seen before are asked in one round trip (an atom
    // keeps its name while the server runs).
    QList<QString> atomNames(const QList<xcb_atom_t> &atoms)
    {
        QList<std::pair<xcb_atom_t, xcb_get_atom_name_cookie_t>> cookies;
        for (xcb_atom_t atom : atoms) {
            if (!m_atomNames.contains(atom))
                cookies.append({ atom, xcb_get_atom_name(m_connection, atom) });
        }
        for (const auto &[atom, cookie] : std::as_const(cookies)) {
            XcbReply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(m_connection, cookie, nullptr));
            if (reply)
                m_atomNames.insert(atom,
                    QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get())));
        }
        QList<QString> names;
        for (xcb_atom_t atom : atoms)
            names.append(m_atomNames.value(atom));
        return names;
    }

    // Targets that describe the offer or name server resources rather than carry content.
    bool isBookkeeping(xcb_atom_t atom) const
    {
        for (AtomName name :
            { TARGETS, MULTIPLE, TIMESTAMP, SAVE_TARGETS, DELETE, INSERT_SELECTION, INSERT_PROPERTY, ATOM_PAIR }) {
            if (atom == m_atoms[name])
                return true;
        }
        return atom == XCB_ATOM_PIXMAP || atom == XCB_ATOM_BITMAP || atom == XCB_ATOM_DRAWABLE
            || atom == XCB_ATOM_COLORMAP || atom == XCB_ATOM_WINDOW || atom == XCB_ATOM_ATOM;
    }

    // The forms that all mean "the plain text".
    bool isTextForm(xcb_atom_t atom) const
    {
        return atom == m_atoms[UTF8_STRING] || atom == XCB_ATOM_STRING || atom == m_atoms[TEXT]
            || atom == m_atoms[TEXT_PLAIN] || atom == m_atoms[TEXT_PLAIN_UTF8];
    }

    xcb_atom_t bestTextForm(const QList<xcb_atom_t> &offered) const
    {
        for (xcb_atom_t atom :
            { m_atoms[UTF8_STRING], m_atoms[TEXT_PLAIN_UTF8], xcb_atom_t(XCB_ATOM_STRING), m_atoms[TEXT_PLAIN],
                m_atoms[TEXT] }) {
            if (offered.contains(atom))
                return atom;
        }
        return m_atoms[UTF8_STRING];
    }

    // A text conversion as UTF-8 bytes; none when it failed or came in a form we cannot read.
    std::optional<QByteArray> plainText(const Fetch &fetch) const
    {
        if (!fetch.ok)
            return std::nullopt;
        if (fetch.type == XCB_ATOM_STRING)
            return QString::fromLatin1(fetch.data).toUtf8();
        if (fetch.type == m_atoms[COMPOUND_TEXT])
            return std::nullopt;
        return fetch.data;
    }

    const QByteArray m_displayName;
    const Selection m_selection;
    xcb_atom_t m_selectionAtom = XCB_NONE;
    const Limits m_limits;
    const Deliver m_deliver;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_atoms[AtomNameCount] = {};
    QList<xcb_atom_t> m_properties;
    QHash<xcb_atom_t, QString> m_atomNames;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Request> m_queue;
    bool m_stop = false;
    std::thread m_thread;
};

X11ClipboardReader::X11ClipboardReader(const QByteArray &displayName, QObject *parent)
    : X11ClipboardReader(displayName, Limits {}, parent)
{
}

X11ClipboardReader::X11ClipboardReader(const QByteArray &displayName, Limits limits, QObject *parent)
    : X11ClipboardReader(displayName, limits, Selection::clipboard, parent)
{
}

X11ClipboardReader::X11ClipboardReader(const QByteArray &displayName, Limits limits, Selection selection,
                                       QObject *parent)
    : QObject(parent)
{
    m_worker = std::make_unique<Worker>(displayName, limits, selection, [this](quint64 id, ClipboardReadResult result) {
        // Back on this object's thread; dropped with the object.
        QMetaObject::invokeMethod(
            this, [this, id, result = std::move(result)] { deliver(id, result); }, Qt::QueuedConnection);
    });
}

X11ClipboardReader::~X11ClipboardReader()
{
    m_worker.reset(); // joins the thread before the object goes
}

std::unique_ptr<ClipboardRead> X11ClipboardReader::readAll()
{
    return startRead(true);
}

std::unique_ptr<ClipboardRead> X11ClipboardReader::readText()
{
    return startRead(false);
}

std::unique_ptr<ClipboardRead> X11ClipboardReader::startRead(bool whole)
{
    auto read = std::make_unique<ClipboardRead>();
    const quint64 id = ++m_lastId;
    m_reads.insert(id, read.get());
    m_worker->request(id, whole);
    return read;
}

void X11ClipboardReader::deliver(quint64 id, const ClipboardReadResult &result)
{
    const QPointer<ClipboardRead> read = m_reads.take(id);
    if (read)
        read->finish(result);
}

} // namespace velarix
