// A small window for the X11 tests to act on: a line edit, a read-only text field, a label, a
// label whose text can be selected from the keyboard and a panel (a container that takes the
// keyboard focus and holds no text, as a web browser's chrome does). It takes commands on its
// standard input, one a line, and reports what happens to it on its standard output.
//
// Commands:  focus edit|readonly|label|selectable|panel (readonly: the read-only field, its whole
//            text selected),
//            set-text <hex>, select-all, move <x> <y>, popup,
//            clipboard-set <text hex> <mime> <data hex>, clipboard-dump, state,
//            copy-delay <ms> [<from>] (the line edit answers Ctrl+C that late, as a busy program
//            does, and reports "late-copy" as it does; -1: never; 0: at once, the default; from
//            the `from`-th Ctrl+C after this command on, the earlier ones at once; 1: every one,
//            the default),
//            copy-line on|off (Ctrl+C with nothing selected copies the whole line, as some
//            editors do; off: it copies nothing, the default),
//            copy-owner own <ms>|qt (the line edit's copies are offered through an X connection
//            of its own, each request for them answered `ms` late, as a program whose clipboard
//            owner is slow does; qt: through Qt, the default),
//            primary (puts the selected text on the primary selection, as selecting with the
//            mouse does),
//            paste-reads <count> <gap ms> [<first ms>] (the line edit reads the clipboard's text
//            `count` times for one Ctrl+V, `gap ms` apart, as some programs do, the first read
//            `first ms` after the keystroke, as a busy program does, and pastes the last read;
//            1 0 0: an ordinary paste, the default),
//            paste-busy <ms> (the line edit's event loop stays blocked for `ms` as it takes the
//            paste keystroke, before it reads the clipboard, as a program busy with a save does;
//            0: not, the default),
//            paste-busy-after <ms> (the event loop stays blocked for `ms` once the paste is read
//            and taken in, as a program busy laying out what it took does; 0: not, the default),
//            paste-inserts on|off (off: the line edit reads the paste and takes nothing in, its
//            selection kept, as a web browser does for a page's paste event over text nobody
//            can edit; on: it inserts what it read, the default),
//            paste-through own|qt (the line edit reads the clipboard for a paste through an X
//            connection of its own beside Qt's, as a program with a toolkit of its own does:
//            what it offers first, then its text; qt: through Qt, the default),
//            watch-clipboard on|off (reads the clipboard's text whenever another program puts
//            something there, as programs that show what a paste would bring do),
//            ping-protocol on|off (lists the window manager's ping among the window's
//            WM_PROTOCOLS, or leaves it out, as programs that never answer pings do; Qt answers
//            a ping all the same, only the list changes),
//            sync (takes up every event the X server sent before a round trip to it: keys typed,
//            a paste's answer, news of a new clipboard owner),
//            panel-first off|held|<copy ms> <look ms> (as a web browser does with its
//            accessibility on: when the window gets the X focus back from a grab that took it, as
//            a hot key's grab does, the keyboard focus goes to the panel first, and to the line
//            edit once the copy keystroke has reached the panel, `copy ms` have passed since,
//            and `look ms` have passed since the accessibility layer then asked for the panel's
//            role, the last thing a look at the focused element asks; held: to the line edit
//            only on "focus edit"; off: the focus stays where it was, the default. The panel
//            copies the line edit's selection, as a browser's chrome copies the page's), quit
// Control+Shift+C copies too, as it does in the terminals whose class the window may be given
// (VELARIX_TARGET_CLASS names the class; RESOURCE_NAME the instance).
// Reports:   done <command>, ready <x> <y> <w> <h>, focus edit|readonly|label|selectable|panel|popup|none,
//            text <hex>,
//            key <key name> <modifiers>, panel-asked (the accessibility layer asked for the
//            panel's role after the copy keystroke reached it, under panel-first),
//            right-press <global x> <global y>, popup-hidden, clipboard <mime> <hex> ... clipboard-end,
//            state <window id> <the window's focus widget|none> <selected text hex> (of the
//            read-only field when it has the focus; else of the line edit),
//            pasted <text hex of each read, comma-separated> (the line edit took a paste),
//            copied <text hex> (the line edit answered Ctrl+C; empty: it copied nothing),
//            seen <text hex> (after watch-clipboard on)
//
// "popup" opens a pop-up with a push button that takes the focus; Escape closes it.

#include <QAbstractNativeEventFilter>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

#include <xcb/xcb.h>

namespace {

void report(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class Reporter final : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (!key->isAutoRepeat() && key->key() != Qt::Key_Control && key->key() != Qt::Key_Shift
                && key->key() != Qt::Key_Alt && key->key() != Qt::Key_Meta && key->key() != Qt::Key_Super_L
                && static_cast<QWidget *>(watched)->hasFocus()) {
                QByteArrayList modifiers;
                if (key->modifiers() & Qt::ControlModifier)
                    modifiers.append("ctrl");
                if (key->modifiers() & Qt::ShiftModifier)
                    modifiers.append("shift");
                if (key->modifiers() & Qt::AltModifier)
                    modifiers.append("alt");
                if (key->modifiers() & Qt::MetaModifier)
                    modifiers.append("meta");
                report("key " + QKeySequence(key->key()).toString().toUtf8() + ' '
                       + (modifiers.isEmpty() ? QByteArray("none") : modifiers.join('+')));
            }
        }
        // The window sees each press once; widgets may see it again as it propagates.
        if (event->type() == QEvent::MouseButtonPress && watched->isWindowType()) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::RightButton) {
                const QPoint global = mouse->globalPosition().toPoint();
                report("right-press " + QByteArray::number(global.x()) + ' ' + QByteArray::number(global.y()));
            }
        }
        return false;
    }
};

// An X connection of this program's own, beside Qt's, with a window of its own to hold or ask
// for the clipboard; its events are taken up from the event loop by `takeEvents`.
class OwnConnection {
public:
    OwnConnection() = default;
    OwnConnection(const OwnConnection &) = delete;
    OwnConnection &operator=(const OwnConnection &) = delete;
    virtual ~OwnConnection()
    {
        delete m_notifier;
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    bool open()
    {
        if (m_connection)
            return true;
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return false;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        m_clipboard = intern("CLIPBOARD");
        m_targets = intern("TARGETS");
        m_utf8 = intern("UTF8_STRING");
        internMore();
        m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
        QObject::connect(m_notifier, &QSocketNotifier::activated, m_notifier, [this] { takeEvents(); });
        return true;
    }

protected:
    xcb_atom_t intern(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_NONE);
        std::free(reply);
        return atom;
    }
    // The atoms a kind of connection needs besides the clipboard's, its targets and UTF-8.
    virtual void internMore() {}
    virtual void takeEvents() = 0;

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_clipboard = XCB_NONE;
    xcb_atom_t m_targets = XCB_NONE;
    xcb_atom_t m_utf8 = XCB_NONE;
    QSocketNotifier *m_notifier = nullptr;
};

// Offers text on the clipboard through an X connection of its own, not Qt's, and answers each
// request for it a while late (the event loop going on meanwhile): the text itself, as UTF-8 or
// Latin-1, and the list of the targets it offers.
class OwnConnectionOwner final : public OwnConnection {
public:
    void setAnswerDelay(int ms) { m_delayMs = ms; }

    void offer(const QString &text)
    {
        m_text = text.toUtf8();
        xcb_set_selection_owner(m_connection, m_window, m_clipboard, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }

private:
    void internMore() override { m_plain = intern("text/plain;charset=utf-8"); }

    void takeEvents() override
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
                const auto request = *reinterpret_cast<const xcb_selection_request_event_t *>(event);
                QTimer::singleShot(m_delayMs, m_notifier, [this, request] { answer(request); });
            }
            std::free(event);
        }
    }

    void answer(const xcb_selection_request_event_t &request)
    {
        xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
        if (request.target == m_targets) {
            const xcb_atom_t offered[] = {m_targets, m_utf8, m_plain, XCB_ATOM_STRING};
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                                uint32_t(std::size(offered)), offered);
        } else if (request.target == m_utf8 || request.target == m_plain) {
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                                uint32_t(m_text.size()), m_text.constData());
        } else if (request.target == XCB_ATOM_STRING) {
            const QByteArray latin1 = QString::fromUtf8(m_text).toLatin1();
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_STRING, 8,
                                uint32_t(latin1.size()), latin1.constData());
        } else {
            property = XCB_NONE;
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
        xcb_flush(m_connection);
    }

    xcb_atom_t m_plain = XCB_NONE;
    QByteArray m_text;
    int m_delayMs = 0;
};

// Answers the copy keystroke in the line edit: copies its selection (or, with `copy-line`, its
// whole line when nothing is selected), at once or held back, and says what it copied.
class CopyDelay final : public QObject {
public:
    explicit CopyDelay(QLineEdit *edit) : m_edit(edit) { edit->installEventFilter(this); }
    // Copies `ms` late from the `from`-th copy keystroke on, counted from now.
    void setDelay(int ms, int from)
    {
        m_delayMs = ms;
        m_from = std::max(from, 1);
        m_copies = 0;
    }
    void setCopyLine(bool on) { m_copyLine = on; }
    // Offers the copies through a connection of its own, answering `answerMs` late (false:
    // through Qt); false when it cannot open one.
    bool setOwnOwner(bool own, int answerMs)
    {
        m_ownOwner = own && m_owner.open();
        m_owner.setAnswerDelay(answerMs);
        return m_ownOwner == own;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_C && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
            copy();
            return true;
        }
        if (!key->matches(QKeySequence::Copy))
            return false;
        const int delay = ++m_copies >= m_from ? m_delayMs : 0;
        if (delay == 0) {
            copy();
        } else if (delay > 0) {
            QTimer::singleShot(delay, m_edit, [this] {
                copy();
                report("late-copy");
            });
        }
        return true;
    }

private:
    // As the line edit's own copy: nothing goes on the clipboard when there is nothing to copy.
    void copy()
    {
        QString text = m_edit->selectedText();
        if (text.isEmpty() && m_copyLine)
            text = m_edit->text();
        if (!text.isEmpty() && m_ownOwner)
            m_owner.offer(text);
        else if (!text.isEmpty())
            QGuiApplication::clipboard()->setText(text);
        report("copied " + text.toUtf8().toHex());
    }

    QLineEdit *m_edit;
    int m_delayMs = 0;
    int m_from = 1;
    int m_copies = 0;
    bool m_copyLine = false;
    bool m_ownOwner = false;
    OwnConnectionOwner m_owner;
};

// Reads the clipboard's text through an X connection of its own, not Qt's: its window, and
// so its requests, belong to another X client of this process than the line edit's window.
// It asks what the clipboard offers, then its text, each answer awaited from the event loop.
class OwnConnectionReader final : public OwnConnection {
public:
    // Reads the clipboard's text; `done` gets it (empty when the owner gave none).
    void read(std::function<void(QString)> done)
    {
        m_done = std::move(done);
        ask(m_targets);
    }

private:
    void internMore() override { m_property = intern("_TARGET_APP_PASTE"); }

    void ask(xcb_atom_t target)
    {
        m_asked = target;
        xcb_convert_selection(m_connection, m_window, m_clipboard, target, m_property, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }

    void takeEvents() override
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY)
                answered(*reinterpret_cast<const xcb_selection_notify_event_t *>(event));
            std::free(event);
        }
    }

    void answered(const xcb_selection_notify_event_t &notify)
    {
        if (notify.requestor != m_window || !m_done)
            return;
        if (m_asked == m_targets) {
            ask(m_utf8);
            return;
        }
        QString text;
        if (notify.property != XCB_NONE) {
            xcb_get_property_reply_t *reply = xcb_get_property_reply(
                m_connection,
                xcb_get_property(m_connection, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                nullptr);
            if (reply && reply->type == m_utf8)
                text = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)),
                                         xcb_get_property_value_length(reply));
            std::free(reply);
        }
        std::exchange(m_done, {})(text);
    }

    xcb_atom_t m_property = XCB_NONE;
    xcb_atom_t m_asked = XCB_NONE;
    std::function<void(QString)> m_done;
};

// Takes the line edit's pastes: reads the clipboard (more than once for one paste, late, or
// through a connection of its own, as set) and inserts the last read, or not.
class PasteReads final : public QObject {
public:
    explicit PasteReads(QLineEdit *edit) : m_edit(edit) { edit->installEventFilter(this); }
    void set(int count, int gapMs, int firstMs)
    {
        m_count = count;
        m_gapMs = gapMs;
        m_firstMs = firstMs;
    }
    void setBusy(int ms) { m_busyMs = ms; }
    void setBusyAfter(int ms) { m_busyAfterMs = ms; }
    void setInserts(bool inserts) { m_inserts = inserts; }
    // Reads through a connection of its own (false: through Qt); false when it cannot open one.
    bool setOwnConnection(bool own)
    {
        m_ownConnection = own && m_reader.open();
        return m_ownConnection == own;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit || event->type() != QEvent::KeyPress
            || !static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))
            return false;
        if (m_busyMs > 0)
            QThread::msleep(m_busyMs);
        if (m_firstMs > 0)
            QTimer::singleShot(m_firstMs, Qt::PreciseTimer, m_edit, [this] { read({}); });
        else
            read({});
        return true;
    }

private:
    void read(QByteArrayList reads)
    {
        if (m_ownConnection)
            m_reader.read([this, reads](const QString &text) { readDone(reads, text); });
        else
            readDone(std::move(reads), QGuiApplication::clipboard()->text());
    }

    void readDone(QByteArrayList reads, const QString &text)
    {
        reads.append(text.toUtf8().toHex());
        if (reads.size() < m_count) {
            QTimer::singleShot(m_gapMs, m_edit, [this, reads] { read(reads); });
            return;
        }
        if (m_inserts)
            m_edit->insert(text);
        report("pasted " + reads.join(','));
        if (m_busyAfterMs > 0)
            QThread::msleep(m_busyAfterMs);
    }

    QLineEdit *m_edit;
    OwnConnectionReader m_reader;
    int m_count = 1;
    int m_gapMs = 0;
    int m_firstMs = 0;
    int m_busyMs = 0;
    int m_busyAfterMs = 0;
    bool m_inserts = true;
    bool m_ownConnection = false;
};

// A pop-up that says when it hides.
class Popup final : public QWidget {
public:
    Popup() : QWidget(nullptr, Qt::Popup)
    {
        auto *layout = new QVBoxLayout(this);
        m_button = new QPushButton(QStringLiteral("Open"), this);
        m_button->setObjectName(QStringLiteral("popup"));
        layout->addWidget(m_button);
    }
    QPushButton *button() const { return m_button; }

protected:
    void hideEvent(QHideEvent *event) override
    {
        QWidget::hideEvent(event);
        report("popup-hidden");
    }

private:
    QPushButton *m_button;
};

// A container that takes the keyboard focus and holds no text, as a web browser's chrome
// panel. A copy keystroke that reaches it copies the line edit's selection.
class Panel final : public QFrame {
public:
    Panel(QLineEdit *edit, QWidget *parent) : QFrame(parent), m_edit(edit)
    {
        setObjectName(QStringLiteral("panel"));
        setFocusPolicy(Qt::StrongFocus);
        setFrameShape(QFrame::StyledPanel);
        setMinimumHeight(12);
    }
    std::function<void()> copied;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!event->matches(QKeySequence::Copy))
            return QFrame::keyPressEvent(event);
        m_edit->copy();
        if (copied)
            copied();
    }

private:
    QLineEdit *m_edit;
};

// What the accessibility layer sees of the panel: a plain pane (the "panel" role), with no
// text interface and no editable state; it says when it is asked for its role.
class PanelAccessible final : public QAccessibleWidget {
public:
    PanelAccessible(QWidget *panel, std::function<void()> asked)
        : QAccessibleWidget(panel, QAccessible::Pane), m_asked(std::move(asked))
    {
    }
    QAccessible::Role role() const override
    {
        if (m_asked)
            m_asked();
        return QAccessibleWidget::role();
    }

private:
    std::function<void()> m_asked;
};

// What the accessibility layer sees of the selectable label: static text that offers the text
// interface (its text can be read and selected) and not the editable-text one, as a web page's
// text does (Qt's own labels offer neither).
class SelectableLabelAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit SelectableLabelAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? label()->text() : QAccessibleWidget::text(kind);
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && label()->hasSelectedText()) {
            *startOffset = label()->selectionStart();
            *endOffset = *startOffset + int(label()->selectedText().size());
        }
    }
    int selectionCount() const override { return label()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { label()->setSelection(0, 0); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        label()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        return label()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(label()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    QLabel *label() const { return static_cast<QLabel *>(widget()); }
};

QAccessibleInterface *selectableLabelAccessible(const QString &, QObject *object)
{
    auto *label = qobject_cast<QLabel *>(object);
    if (!label || label->objectName() != QLatin1String("selectable"))
        return nullptr;
    return new SelectableLabelAccessible(label);
}

// Puts the keyboard focus on the panel when the window gets the X focus back from a grab, and
// back on the line edit later (see panel-first). The line edit's turn waits for the look that
// follows the copy keystroke, so that the look finds the panel however loaded the machine is.
class PanelFirst final : public QObject, public QAbstractNativeEventFilter {
public:
    PanelFirst(QWidget *window, Panel *panel, QLineEdit *edit) : m_window(window), m_panel(panel), m_edit(edit)
    {
        panel->copied = [this] { copied(); };
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    // `copyMs` < 0: held until "focus edit"; `on` false: off.
    void set(bool on, int copyMs, int lookMs)
    {
        m_on = on;
        m_copyMs = copyMs;
        m_lookMs = lookMs;
        m_state = State::idle;
    }
    // The accessibility layer asked for the panel's role.
    void asked()
    {
        if (m_state != State::copied)
            return;
        m_state = State::looked;
        report("panel-asked");
        m_lookDone = false;
        QTimer::singleShot(m_lookMs, Qt::PreciseTimer, this, [this] {
            m_lookDone = true;
            takeBack();
        });
    }
    // The focus went elsewhere on command: nothing is pending any more.
    void cancel() { m_state = State::idle; }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (!m_on || type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_FOCUS_IN && kind != XCB_FOCUS_OUT)
            return false;
        // FocusIn and FocusOut events have the same layout.
        const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
        if (focus->event != xcb_window_t(m_window->winId()) || focus->detail == XCB_NOTIFY_DETAIL_POINTER)
            return false;
        if (kind == XCB_FOCUS_OUT && focus->mode == XCB_NOTIFY_MODE_GRAB)
            m_grabbed = true;
        if (kind == XCB_FOCUS_IN && focus->mode == XCB_NOTIFY_MODE_UNGRAB && std::exchange(m_grabbed, false)) {
            // Once Qt has taken the event up.
            QTimer::singleShot(0, this, [this] {
                m_state = State::onPanel;
                m_panel->setFocus(Qt::ActiveWindowFocusReason);
            });
        }
        return false;
    }

private:
    enum class State { idle, onPanel, copied, looked };

    void copied()
    {
        if (m_state != State::onPanel || m_copyMs < 0)
            return;
        m_state = State::copied;
        m_copyDone = false;
        QTimer::singleShot(m_copyMs, Qt::PreciseTimer, this, [this] {
            m_copyDone = true;
            takeBack();
        });
    }

    void takeBack()
    {
        if (m_state != State::looked || !m_copyDone || !m_lookDone)
            return;
        m_state = State::idle;
        if (m_panel->hasFocus())
            m_edit->setFocus(Qt::OtherFocusReason);
    }

    QWidget *m_window;
    Panel *m_panel;
    QLineEdit *m_edit;
    bool m_on = false;
    int m_copyMs = 0;
    int m_lookMs = 0;
    bool m_grabbed = false;
    bool m_copyDone = false;
    bool m_lookDone = false;
    State m_state = State::idle;
};

// The panel's accessible interface, made by the factory below.
QWidget *g_panel = nullptr;
std::function<void()> g_panelAsked;

QAccessibleInterface *panelAccessible(const QString &, QObject *object)
{
    if (!g_panel || object != g_panel)
        return nullptr;
    return new PanelAccessible(g_panel, [] {
        if (g_panelAsked)
            g_panelAsked();
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QAccessible::installFactory(panelAccessible);
    QAccessible::installFactory(selectableLabelAccessible);
    if (qEnvironmentVariableIsSet("VELARIX_TARGET_CLASS"))
        QCoreApplication::setApplicationName(qEnvironmentVariable("VELARIX_TARGET_CLASS"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Velarix test target"));
    auto *edit = new QLineEdit(&window);
    edit->setObjectName(QStringLiteral("edit"));
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    // Offers the editable-text interface to the accessibility layer, without the editable state
    // (a read-only line edit reports the state).
    auto *readOnly = new QPlainTextEdit(QStringLiteral("Read-only words"), &window);
    readOnly->setObjectName(QStringLiteral("readonly"));
    readOnly->setReadOnly(true);
    readOnly->setContextMenuPolicy(Qt::NoContextMenu);
    auto *label = new QLabel(QStringLiteral("A static label"), &window);
    label->setObjectName(QStringLiteral("label"));
    label->setFocusPolicy(Qt::StrongFocus);
    // Named before it holds text: the accessibility layer may look at it as the text is set,
    // and it keeps the interface it found then.
    auto *selectable = new QLabel(&window);
    selectable->setObjectName(QStringLiteral("selectable"));
    selectable->setText(QStringLiteral("Words to select"));
    selectable->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    selectable->setFocusPolicy(Qt::StrongFocus);
    auto *panel = new Panel(edit, &window);
    g_panel = panel;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(readOnly);
    layout->addWidget(label);
    layout->addWidget(selectable);
    layout->addWidget(panel);
    window.setGeometry(100, 100, 400, 200);
    Popup popup;

    Reporter reporter;
    app.installEventFilter(&reporter);
    CopyDelay copyDelay(edit);
    PasteReads pasteReads(edit);
    PanelFirst panelFirst(&window, panel, edit);
    g_panelAsked = [&panelFirst] { panelFirst.asked(); };
    const auto forgetPanel = qScopeGuard([] { g_panelAsked = nullptr; });
    QObject::connect(edit, &QLineEdit::textChanged, [](const QString &text) { report("text " + text.toUtf8().toHex()); });
    // The pop-up's button is compared by address: the focus also moves while the pop-up is being
    // destroyed, when it can no longer be asked for its button.
    const QWidget *popupButton = popup.button();
    QObject::connect(&app, &QApplication::focusChanged, [&](QWidget *, QWidget *now) {
        if (now == edit)
            report("focus edit");
        else if (now == readOnly)
            report("focus readonly");
        else if (now == label)
            report("focus label");
        else if (now == selectable)
            report("focus selectable");
        else if (now == panel)
            report("focus panel");
        else if (now == popupButton)
            report("focus popup");
        else if (!now)
            report("focus none");
    });

    bool watchClipboard = false;
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, &app, [&](QClipboard::Mode mode) {
        if (!watchClipboard || mode != QClipboard::Clipboard || QGuiApplication::clipboard()->ownsClipboard())
            return;
        // Read as the event loop comes round, as a program updating its paste preview does.
        QTimer::singleShot(0, &app, [] { report("seen " + QGuiApplication::clipboard()->text().toUtf8().toHex()); });
    });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        // A command that takes up events ("sync") reads no further commands meanwhile.
        input.setEnabled(false);
        const auto listen = qScopeGuard([&] { input.setEnabled(true); });
        char buffer[4096];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, int(count));
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArrayList words = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            const QByteArray command = words.value(0);
            if (command == "focus") {
                window.activateWindow();
                const QByteArray which = words.value(1);
                QWidget *widget = edit;
                if (which == "label")
                    widget = label;
                if (which == "selectable")
                    widget = selectable;
                if (which == "panel")
                    widget = panel;
                panelFirst.cancel();
                if (which == "readonly") {
                    readOnly->selectAll();
                    widget = readOnly;
                }
                widget->setFocus(Qt::OtherFocusReason);
            } else if (command == "set-text") {
                edit->setText(QString::fromUtf8(QByteArray::fromHex(words.value(1))));
            } else if (command == "popup") {
                popup.move(window.geometry().bottomLeft());
                popup.button()->setFocus(Qt::PopupFocusReason);
                popup.show();
            } else if (command == "select-all") {
                edit->selectAll();
            } else if (command == "primary") {
                QGuiApplication::clipboard()->setText(edit->selectedText(), QClipboard::Selection);
            } else if (command == "clipboard-set") {
                auto *data = new QMimeData;
                data->setText(QString::fromUtf8(QByteArray::fromHex(words.value(1))));
                data->setData(QString::fromUtf8(words.value(2)), QByteArray::fromHex(words.value(3)));
                QGuiApplication::clipboard()->setMimeData(data);
            } else if (command == "clipboard-dump") {
                if (const QMimeData *data = QGuiApplication::clipboard()->mimeData()) {
                    for (const QString &format : data->formats())
                        report("clipboard " + format.toUtf8() + ' ' + data->data(format).toHex());
                }
                report("clipboard-end");
            } else if (command == "copy-delay") {
                copyDelay.setDelay(words.value(1).toInt(), words.size() > 2 ? words.value(2).toInt() : 1);
            } else if (command == "copy-owner") {
                if (!copyDelay.setOwnOwner(words.value(1) == "own", words.value(2).toInt()))
                    report("failed copy-owner");
            } else if (command == "copy-line") {
                copyDelay.setCopyLine(words.value(1) == "on");
            } else if (command == "paste-reads") {
                pasteReads.set(words.value(1).toInt(), words.value(2).toInt(), words.value(3).toInt());
            } else if (command == "paste-busy") {
                pasteReads.setBusy(words.value(1).toInt());
            } else if (command == "paste-busy-after") {
                pasteReads.setBusyAfter(words.value(1).toInt());
            } else if (command == "paste-inserts") {
                pasteReads.setInserts(words.value(1) != "off");
            } else if (command == "paste-through") {
                if (!pasteReads.setOwnConnection(words.value(1) == "own"))
                    report("failed paste-through");
            } else if (command == "watch-clipboard") {
                watchClipboard = words.value(1) == "on";
            } else if (command == "state") {
                // The window's X id, the widget its keys go to, and the selection of the read-only
                // field when it has them, else of the line edit.
                const QWidget *focused = window.focusWidget();
                const QString selected =
                    focused == readOnly ? readOnly->textCursor().selectedText() : edit->selectedText();
                report("state " + QByteArray::number(quint64(window.winId())) + ' '
                       + (focused ? focused->objectName().toUtf8() : QByteArray("none")) + ' '
                       + selected.toUtf8().toHex());
            } else if (command == "ping-protocol") {
                xcb_connection_t *x = app.nativeInterface<QNativeInterface::QX11Application>()->connection();
                const auto atom = [x](const char *name) {
                    xcb_intern_atom_reply_t *reply =
                        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(qstrlen(name)), name), nullptr);
                    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_NONE);
                    std::free(reply);
                    return found;
                };
                const xcb_atom_t protocols = atom("WM_PROTOCOLS");
                const xcb_atom_t ping = atom("_NET_WM_PING");
                const auto top = xcb_window_t(window.winId());
                QList<xcb_atom_t> listed;
                if (xcb_get_property_reply_t *reply = xcb_get_property_reply(
                        x, xcb_get_property(x, 0, top, protocols, XCB_ATOM_ATOM, 0, 64), nullptr)) {
                    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
                    const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
                    listed = QList<xcb_atom_t>(atoms, atoms + count);
                    std::free(reply);
                }
                listed.removeAll(ping);
                if (words.value(1) == "on")
                    listed.append(ping);
                xcb_change_property(x, XCB_PROP_MODE_REPLACE, top, protocols, XCB_ATOM_ATOM, 32,
                                    uint32_t(listed.size()), listed.constData());
                // Done once the server has the new list.
                std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
            } else if (command == "panel-first") {
                const QByteArray how = words.value(1);
                panelFirst.set(how != "off", how == "held" ? -1 : how.toInt(), words.value(2).toInt());
            } else if (command == "sync") {
                QGuiApplication::sync();
            } else if (command == "quit") {
                app.quit();
            }
            // Every command is acknowledged once carried out.
            report("done " + command);
        }
    });

    window.show();
    window.activateWindow();
    edit->setFocus();
    // Ready once the window is on the screen.
    QTimer exposure;
    QObject::connect(&exposure, &QTimer::timeout, [&] {
        if (!window.windowHandle() || !window.windowHandle()->isExposed())
            return;
        exposure.stop();
        const QRect frame = window.geometry();
        report("ready " + QByteArray::number(frame.x()) + ' ' + QByteArray::number(frame.y()) + ' '
               + QByteArray::number(frame.width()) + ' ' + QByteArray::number(frame.height()));
    });
    exposure.start(10);
    return app.exec();
}
