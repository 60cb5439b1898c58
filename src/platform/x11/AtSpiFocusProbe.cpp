/*
 * Finds the element that holds the keyboard focus through AT-SPI, on a named connection to the
 * accessibility bus that belongs to this instance alone. Every D-Bus call is sent without waiting,
 * and each reply carries the work on from the event loop. start() and the bus watchers keep that
 * connection through connectBus, attach and dropBus, while onStateChanged remembers the element
 * that focus events last named. query() checks the remembered element first, otherwise searches
 * the focus owner's active windows depth first, one reply per step. describe() gathers the
 * details, and answer() stores them and finishes every waiting operation.
 */
#include "platform/x11/AtSpiFocusProbe.h"

#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>

namespace velarix {

namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kEditableText = QStringLiteral("org.a11y.atspi.EditableText");
const QString kText = QStringLiteral("org.a11y.atspi.Text");
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kNullPath = QStringLiteral("/org/a11y/atspi/null");
const QString kBusService = QStringLiteral("org.a11y.Bus");
const QString kBusDaemon = QStringLiteral("org.freedesktop.DBus");

// Bus names whose process is remembered; applications come and go, so the memory is cleared
// when it grows past this.
constexpr int kMaxRememberedProcesses = 256;

// AT-SPI state bits.
constexpr int kStateActive = 1;
constexpr int kStateDefunct = 6;
constexpr int kStateEditable = 7;
constexpr int kStateFocused = 12;

// The state set arrives as 32-bit words, with bit n in word n / 32: bit 12 is mask 1 << 12 of word
// 0, and bit 33 would be mask 1 << 1 of word 1. A set too short to hold the needed word reads as
// not having the state.
bool hasState(const QList<uint> &words, int bit)
{
    const int word = bit / 32;
    return word < words.size() && (words[word] & (1u << (bit % 32)));
}

bool answered(const QDBusMessage &reply)
{
    // A reply counts only when it is a normal reply with at least one argument, so callers may
    // read arguments().at(0); errors and time-outs fail here.
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
}

// Sends `request` without waiting; `onReply` runs from the event loop with the reply or the
// error (a time-out included), unless `context` is gone by then.
void sendAsync(const QDBusConnection &connection, const QDBusMessage &request, int timeoutMs, QObject *context,
               std::function<void(const QDBusMessage &)> onReply)
{
    // The watcher is a child of `context`, so it is deleted with it, and connecting with `context`
    // as receiver keeps `onReply` from running once `context` is gone.
    auto *watcher = new QDBusPendingCallWatcher(connection.asyncCall(request, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, onReply = std::move(onReply)] {
                         // deleteLater rather than delete, because the watcher is still emitting;
                         // its reply stays readable for the call below.
                         watcher->deleteLater();
                         onReply(watcher->reply());
                     });
}

} // namespace

// One search of the active windows of the program with the keyboard focus for the focused
// element, a step per reply.
struct AtSpiFocusProbe::Search {
    // Started when the search begins; searchStep gives up once it reaches searchBudgetMs.
    QElapsedTimer clock;
    Program program;              // the program with the keyboard focus
    bool onBus = false;           // an application of that program was found
    // Windows and elements whose state was asked for, counted against maxNodes; applications are
    // not counted.
    int visited = 0;
    QList<Element> applications;  // still to look at
    QList<Element> windows;       // of the application being looked at
    // Taken from the back; children are pushed in reverse so the first child is looked at first.
    QList<Element> stack;         // below an active window, depth first
    // Called once to end the search, with the focused element or with none when nothing was found
    // or a limit was reached.
    std::function<void(std::optional<Element>)> done;
};

AtSpiFocusProbe::AtSpiFocusProbe(FocusOwner focusOwner, QObject *parent)
    : AtSpiFocusProbe(std::move(focusOwner), Limits{}, SandboxLookup(), parent)
{
}

AtSpiFocusProbe::AtSpiFocusProbe(FocusOwner focusOwner, Limits limits, SandboxLookup sandboxes, QObject *parent)
    : FocusProbe(parent),
      m_focusOwner(std::move(focusOwner)),
      m_limits(limits),
      m_sandboxes(std::move(sandboxes)),
      m_connectionName(QStringLiteral("velarix-a11y-%1").arg(quintptr(this), 0, 16))
{
}

AtSpiFocusProbe::~AtSpiFocusProbe()
{
    dropBus();
}

void AtSpiFocusProbe::start()
{
    QDBusConnection session = QDBusConnection::sessionBus();
    // The watcher is made once; a later start() only tries to connect again.
    if (session.isConnected() && !m_busWatcher) {
        // The accessibility bus may start after Velarix, or restart at another address.
        m_busWatcher = new QDBusServiceWatcher(kBusService, session,
                                               QDBusServiceWatcher::WatchForRegistration
                                                   | QDBusServiceWatcher::WatchForUnregistration,
                                               this);
        connect(m_busWatcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
            // A new registration may come with a new address, so the old connection is dropped
            // before the address is asked for again.
            dropBus();
            connectBus([](bool) {});
        });
        connect(m_busWatcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { dropBus(); });
    }
    connectBus([](bool) {});
}

bool AtSpiFocusProbe::isConnected() const
{
    // m_connected alone is not enough: the named connection may have closed when the bus went
    // away, before dropBus ran.
    return m_connected && QDBusConnection(m_connectionName).isConnected();
}

void AtSpiFocusProbe::dropBus()
{
    delete m_registryWatcher;
    m_registryWatcher = nullptr;
    if (m_connected)
        QDBusConnection::disconnectFromBus(m_connectionName);
    m_connected = false;
    // The remembered focus and process ids belong to the old bus; its bus names mean nothing on a
    // new one.
    m_focused.reset();
    m_processes.clear();
}

void AtSpiFocusProbe::connectBus(std::function<void(bool)> done)
{
    // Already connected: done answers at once, with no call.
    if (isConnected())
        return done(true);
    if (m_connected)
        dropBus();  // the accessibility bus went away
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return done(false);
    const QDBusMessage request =
        QDBusMessage::createMethodCall(kBusService, QStringLiteral("/org/a11y/bus"), kBusService, QStringLiteral("GetAddress"));
    sendAsync(session, request, m_limits.callTimeoutMs, this, [this, done = std::move(done)](const QDBusMessage &reply) {
        // Another connectBus may have attached while this call was pending, so the probe does not
        // attach a second time.
        if (!isConnected()) {
            const QString address = answered(reply) ? reply.arguments().at(0).toString() : QString();
            if (address.isEmpty())
                qCDebug(lcPlatform) << "no accessibility bus:" << reply.errorMessage();
            else
                attach(address);
        }
        // done gets whether a connection exists now, also when no address came.
        done(isConnected());
    });
}

void AtSpiFocusProbe::attach(const QString &address)
{
    QDBusConnection bus = QDBusConnection::connectToBus(address, m_connectionName);
    if (!bus.isConnected()) {
        qCInfo(lcPlatform) << "cannot connect to the accessibility bus:" << bus.lastError().message();
        // The failed connection stays registered under the name until it is removed, so a later
        // attempt starts afresh.
        QDBusConnection::disconnectFromBus(m_connectionName);
        return;
    }
    m_connected = true;
    // Empty service and path match StateChanged from every application on the bus; onStateChanged
    // keeps only focus changes.
    bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"), this,
                SLOT(onStateChanged(QDBusMessage)));
    // The registry forgets who listens when it restarts: ask again then.
    m_registryWatcher = new QDBusServiceWatcher(kRegistry, bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(m_registryWatcher, &QDBusServiceWatcher::serviceRegistered, this, &AtSpiFocusProbe::registerForFocusEvents);
    registerForFocusEvents();
    Q_EMIT connected();
}

void AtSpiFocusProbe::registerForFocusEvents()
{
    // Applications send focus events only while someone listens for them.
    QDBusMessage registration = QDBusMessage::createMethodCall(kRegistry, QStringLiteral("/org/a11y/atspi/registry"),
                                                               kRegistry, QStringLiteral("RegisterEvent"));
    registration << QStringLiteral("object:state-changed:focused");
    // The reply is neither awaited nor read; without focus events m_focused stays empty and
    // query() searches instead.
    QDBusConnection(m_connectionName).asyncCall(registration, m_limits.callTimeoutMs);
}

void AtSpiFocusProbe::onStateChanged(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    // The first argument names the state that changed; the second is nonzero when it was gained.
    if (arguments.size() < 2 || arguments.at(0).toString() != QLatin1String("focused"))
        return;
    const Element element{message.service(), message.path()};
    // A loss clears the remembered element only when it is the one remembered, so a late loss
    // event of an older element does not forget a newer focus.
    if (arguments.at(1).toInt() != 0)
        m_focused = element;
    else if (m_focused == element)
        m_focused.reset();
}

void AtSpiFocusProbe::call(const Element &element, const QString &method,
                           std::function<void(const QDBusMessage &)> onReply)
{
    // Every element call goes to its Accessible interface, on this probe's own connection.
    const QDBusMessage request = QDBusMessage::createMethodCall(element.service, element.path, kAccessible, method);
    sendAsync(QDBusConnection(m_connectionName), request, m_limits.callTimeoutMs, this, std::move(onReply));
}

void AtSpiFocusProbe::processOf(const QString &service, std::function<void(std::optional<qint64>)> done)
{
    // A bus name is never given to another connection while the bus runs.
    if (const auto known = m_processes.constFind(service); known != m_processes.cend())
        return done(*known);
    QDBusMessage request = QDBusMessage::createMethodCall(kBusDaemon, QStringLiteral("/org/freedesktop/DBus"), kBusDaemon,
                                                          QStringLiteral("GetConnectionUnixProcessID"));
    request << service;
    sendAsync(QDBusConnection(m_connectionName), request, m_limits.callTimeoutMs, this,
              [this, service, done = std::move(done)](const QDBusMessage &reply) {
                  // A failed lookup is not remembered, so the next query asks again.
                  if (!answered(reply))
                      return done(std::nullopt);
                  const qint64 process = reply.arguments().at(0).toLongLong();
                  // The whole memory is dropped when full, not one entry: with 256 names
                  // remembered, the next new name empties it and it starts again with that one
                  // entry.
                  if (m_processes.size() >= kMaxRememberedProcesses)
                      m_processes.clear();
                  m_processes.insert(service, process);
                  done(process);
              });
}

void AtSpiFocusProbe::states(const Element &element, std::function<void(std::optional<States>)> done)
{
    call(element, QStringLiteral("GetState"), [done = std::move(done)](const QDBusMessage &reply) {
        if (!answered(reply))
            return done(std::nullopt);
        const QList<uint> words = qdbus_cast<QList<uint>>(reply.arguments().at(0));
        States result;
        result.active = hasState(words, kStateActive);
        result.defunct = hasState(words, kStateDefunct);
        result.editable = hasState(words, kStateEditable);
        result.focused = hasState(words, kStateFocused);
        done(result);
    });
}

void AtSpiFocusProbe::children(const Element &element, std::function<void(QList<Element>)> done)
{
    call(element, QStringLiteral("GetChildren"), [done = std::move(done)](const QDBusMessage &reply) {
        QList<Element> result;
        // A failed or malformed reply gives an empty list, which the search treats like an element
        // without children.
        if (!answered(reply))
            return done(result);
        // Children come as an array of structures, each a bus name and an object path.
        const QDBusArgument argument = reply.arguments().at(0).value<QDBusArgument>();
        if (argument.currentType() != QDBusArgument::ArrayType)
            return done(result);
        argument.beginArray();
        while (!argument.atEnd()) {
            QString service;
            QDBusObjectPath path;
            argument.beginStructure();
            argument >> service >> path;
            argument.endStructure();
            // Entries with no bus name or with the null path stand for no element and are skipped.
            if (!service.isEmpty() && path.path() != kNullPath)
                result.append({service, path.path()});
        }
        argument.endArray();
        done(result);
    });
}

void AtSpiFocusProbe::describe(const Element &element, std::function<void(FocusedElement)> done)
{
    // The state, the interfaces and the role are asked for at once; the answer is complete
    // when the last of the three replies came.
    struct Pending {
        FocusedElement result;
        int replies = 0;
        std::function<void(FocusedElement)> done;
    };
    auto pending = std::make_shared<Pending>();
    // The answer counts as known even when all three calls fail; present and editable are set only
    // from a state reply that came and is not defunct.
    pending->result.known = true;
    pending->done = std::move(done);
    // Each of the three callbacks calls this once, whether its call failed or not, so done runs
    // once, after the third reply.
    const auto arrived = [pending] {
        if (++pending->replies == 3)
            pending->done(pending->result);
    };
    states(element, [pending, arrived](std::optional<States> states) {
        if (states && !states->defunct) {
            pending->result.present = true;
            pending->result.editable = states->editable;
        }
        arrived();
    });
    call(element, QStringLiteral("GetInterfaces"), [pending, arrived](const QDBusMessage &reply) {
        if (answered(reply)) {
            const QStringList interfaces = reply.arguments().at(0).toStringList();
            pending->result.editableText = interfaces.contains(kEditableText);
            pending->result.text = interfaces.contains(kText);
        }
        arrived();
    });
    call(element, QStringLiteral("GetRoleName"), [pending, arrived](const QDBusMessage &reply) {
        if (answered(reply))
            pending->result.role = reply.arguments().at(0).toString();
        arrived();
    });
}

std::unique_ptr<PendingOperation> AtSpiFocusProbe::query()
{
    auto operation = std::make_unique<PendingOperation>();
    // Kept as QPointer: an operation its caller deleted before the answer is skipped by answer().
    m_waiting.append(operation.get());
    if (m_querying)
        return operation;  // joins the query under way
    m_querying = true;

    connectBus([this](bool connected) {
        if (!connected)
            return answer({});
        // Only the program that has the keyboard now can tell what takes a paste, and never
        // Velarix itself (its own pop-ups may still claim the focus after they hid).
        const std::optional<qint64> owner = m_focusOwner ? m_focusOwner() : std::nullopt;
        if (!owner || *owner == QCoreApplication::applicationPid())
            return answer({});
        const Program program{*owner, m_sandboxes.instanceOf(*owner)};
        // No focus event remembered: the search decides.
        if (!m_focused)
            return search(program);
        // The element the last focus event named, when its program has the keyboard and the
        // element still says it has the focus.
        const Element focused = *m_focused;
        processOf(focused.service, [this, focused, program](std::optional<qint64> elementProcess) {
            // The element's process is unknown or not the focus owner's, so its claim is not taken
            // and the search decides.
            if (!belongsTo(elementProcess, program))
                return search(program);
            states(focused, [this, focused, program](std::optional<States> current) {
                if (current && current->focused && !current->defunct)
                    return describe(focused, [this](FocusedElement element) { answer(element); });
                // The element no longer holds the focus; it is forgotten unless a newer focus
                // event replaced it while the state call was pending.
                if (m_focused == focused)
                    m_focused.reset();
                search(program);
            });
        });
    });
    return operation;
}

bool AtSpiFocusProbe::belongsTo(std::optional<qint64> process, const Program &program) const
{
    // An unknown process, or this process itself, belongs to no program.
    if (!process || *process == QCoreApplication::applicationPid())
        return false;
    if (*process == program.process)
        return true;
    // A sandboxed program's connection may come through a proxy of its sandbox.
    return !program.sandbox.isEmpty() && m_sandboxes.instanceOf(*process) == program.sandbox;
}

void AtSpiFocusProbe::search(const Program &program)
{
    auto state = std::make_shared<Search>();
    state->clock.start();
    state->program = program;
    // The search holds its own end; it is alive whenever that is called.
    const Search *current = state.get();
    // The end holds a plain pointer rather than the shared state: state owning a function that
    // owns state would never be freed.
    state->done = [this, current](std::optional<Element> found) {
        if (!found) {
            // A program that is not on the bus tells nothing.
            FocusedElement none;
            none.known = current->onBus;
            return answer(none);
        }
        describe(*found, [this](FocusedElement element) { answer(element); });
    };
    // The registry's root lists the applications on the bus; the search steps begin once they are
    // known.
    children({kRegistry, kRootPath}, [this, state](QList<Element> applications) {
        state->applications = applications;
        searchStep(state);
    });
}

void AtSpiFocusProbe::searchStep(const std::shared_ptr<Search> &search)
{
    // Checked before every step: with the default maxNodes of 600, the step after the 600th
    // element ends the search with nothing found.
    if (search->clock.elapsed() >= m_limits.searchBudgetMs || search->visited >= m_limits.maxNodes)
        return search->done(std::nullopt);
    // The stack is emptied before the next window, and the windows before the next application, so
    // one active window is searched depth first at a time.
    if (!search->stack.isEmpty()) {
        const Element element = search->stack.takeLast();
        ++search->visited;
        states(element, [this, search, element](std::optional<States> current) {
            // An element that does not answer or is defunct is skipped together with everything
            // below it.
            if (!current || current->defunct)
                return searchStep(search);
            if (current->focused)
                return search->done(element);
            children(element, [this, search](QList<Element> below) {
                // Pushed in reverse so that takeLast gives them back in their listed order.
                for (auto it = below.crbegin(); it != below.crend(); ++it)
                    search->stack.append(*it);
                searchStep(search);
            });
        });
        return;
    }
    if (!search->windows.isEmpty()) {
        // Only the active window of an application can hold the keyboard focus.
        const Element window = search->windows.takeFirst();
        ++search->visited;
        states(window, [this, search, window](std::optional<States> current) {
            // Inactive windows are passed over without their children being asked for.
            if (current && current->active)
                search->stack.append(window);
            searchStep(search);
        });
        return;
    }
    if (!search->applications.isEmpty()) {
        // Only the applications of the program with the keyboard focus are looked into.
        const Element application = search->applications.takeFirst();
        processOf(application.service, [this, search, application](std::optional<qint64> process) {
            if (!belongsTo(process, search->program))
                return searchStep(search);
            // Set as soon as one application of the program is found, so a search that finds
            // nothing still answers known.
            search->onBus = true;
            children(application, [this, search](QList<Element> windows) {
                search->windows = windows;
                searchStep(search);
            });
        });
        return;
    }
    // Every application has been looked at and nothing holds the focus.
    search->done(std::nullopt);
}

void AtSpiFocusProbe::answer(const FocusedElement &element)
{
    // Stored for focusedElement() before any operation is told.
    m_answer = element;
    m_querying = false;
    // m_querying is cleared and the list taken before any operation is told, so a query() made
    // after this starts afresh instead of joining this one.
    const QList<QPointer<PendingOperation>> waiting = std::exchange(m_waiting, {});
    for (const QPointer<PendingOperation> &operation : waiting) {
        if (operation)
            operation->finishLater(true);
    }
}

} // namespace velarix
