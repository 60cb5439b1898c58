/*
 * Drives the accessibility tree of another process over a private connection to the AT-SPI bus.
 * connect() gets that bus's address from the session bus, and every other call needs it done
 * first. Every query goes through call(), which sends one blocking method call to an object named
 * by a service and path pair and records errors in m_lastError; property() wraps the standard
 * Properties Get in it. Searches run through walk(), breadth first from a root, pruning objects
 * that lack the showing state, with find, findAll and findIf feeding it predicates built by
 * named(). Focus tracking is separate: watchFocus() subscribes to focus signals, and focusEvent()
 * keeps the last focused object in m_focused.
 */
#include "support/AtspiClient.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QUuid>

namespace velarix::test {

namespace {

// Upper bound on each blocking D-Bus call, so an application that does not answer fails a step
// after five seconds instead of hanging the test.
constexpr int kCallTimeoutMs = 5000;
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

// A usable answer is a reply with at least one argument, so callers may read constFirst() without
// a further check; error messages and empty replies count as failures.
bool isReply(const QDBusMessage &message)
{
    return message.type() == QDBusMessage::ReplyMessage && !message.arguments().isEmpty();
}

// The first reply argument as a raw D-Bus argument, for replies whose structures or arrays are
// unpacked by hand.
QDBusArgument argumentOf(const QDBusMessage &reply)
{
    return reply.arguments().constFirst().value<QDBusArgument>();
}

} // namespace

// Each client owns a uniquely named connection, so dropping it here leaves other clients'
// connections alone.
AtspiClient::~AtspiClient()
{
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
}

// A repeat call on a live connection does nothing. Otherwise the session bus is asked for the
// accessibility bus address, and a fresh connection is opened under a new name.
bool AtspiClient::connect()
{
    if (isConnected())
        return true;
    const QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(request, QDBus::Block, kCallTimeoutMs);
    if (!isReply(reply)) {
        m_lastError = reply.errorMessage();
        return false;
    }
    // The address is the first reply argument; a named connection left from an earlier attempt is
    // released before the name is replaced.
    const QString address = reply.arguments().constFirst().toString();
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
    // A random suffix gives each client and each attempt a name of its own, since Qt hands back an
    // existing connection when a name is reused.
    m_connectionName = QStringLiteral("velarix-test-atspi-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QDBusConnection bus = QDBusConnection::connectToBus(address, m_connectionName);
    // On failure the name stays set, so isConnected() reports false through the connection's state
    // rather than through an empty name.
    if (!bus.isConnected())
        m_lastError = bus.lastError().message();
    return bus.isConnected();
}

bool AtspiClient::isConnected() const
{
    // The connection is looked up by its name on each call instead of being held in a member.
    return !m_connectionName.isEmpty() && QDBusConnection(m_connectionName).isConnected();
}

// A null node or a missing connection yields a default QDBusMessage, which isReply() rejects, so
// callers need no separate check. Errors are stored prefixed with the method, e.g. "GetText: ...";
// other replies leave m_lastError as it was.
QDBusMessage AtspiClient::call(const AtspiNode &node, const QString &interface, const QString &method,
                               const QList<QVariant> &arguments)
{
    if (node.isNull() || !isConnected())
        return {};
    QDBusMessage request = QDBusMessage::createMethodCall(node.service, node.path, interface, method);
    request.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection(m_connectionName).call(request, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        m_lastError = method + QStringLiteral(": ") + reply.errorMessage();
    return reply;
}

// Properties Get answers with a variant; unwrapping it gives the value, or an invalid QVariant
// when the call did not answer.
QVariant AtspiClient::property(const AtspiNode &node, const QString &interface, const QString &name)
{
    const QDBusMessage reply = call(node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                    {interface, name});
    if (!isReply(reply))
        return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

// Scans only unique bus names (those starting with ':') whose owning process is pid, and probes
// each one's accessible root with GetRoleName. The first name that answers the probe is the
// application; none gives a null node.
AtspiNode AtspiClient::application(qint64 pid)
{
    if (!isConnected())
        return {};
    QDBusConnectionInterface *bus = QDBusConnection(m_connectionName).interface();
    const QStringList names = bus->registeredServiceNames().value();
    for (const QString &name : names) {
        if (!name.startsWith(QLatin1Char(':')) || qint64(bus->servicePid(name).value()) != pid)
            continue;
        const AtspiNode root{name, kRootPath};
        if (isReply(call(root, kAccessible, QStringLiteral("GetRoleName"))))
            return root;
    }
    return {};
}

// GetChildren returns an array of (service, object path) structures; each becomes a node, in the
// order the application lists them.
QList<AtspiNode> AtspiClient::children(const AtspiNode &node)
{
    QList<AtspiNode> found;
    const QDBusMessage reply = call(node, kAccessible, QStringLiteral("GetChildren"));
    if (!isReply(reply))
        return found;
    const QDBusArgument list = argumentOf(reply);
    list.beginArray();
    while (!list.atEnd()) {
        QString service;
        QDBusObjectPath path;
        list.beginStructure();
        list >> service >> path;
        list.endStructure();
        found.append({service, path.path()});
    }
    list.endArray();
    return found;
}

// Parent is a property holding one (service, path) structure; a value that is not a D-Bus
// argument, as after a failed read, gives a null node.
AtspiNode AtspiClient::parent(const AtspiNode &node)
{
    const QVariant value = property(node, kAccessible, QStringLiteral("Parent"));
    if (!value.canConvert<QDBusArgument>())
        return {};
    const QDBusArgument reference = value.value<QDBusArgument>();
    QString service;
    QDBusObjectPath path;
    reference.beginStructure();
    reference >> service >> path;
    reference.endStructure();
    return {service, path.path()};
}

// Climbs parents until the next one is null or the application root, and returns the object just
// below it, so a top-level window returns itself. The climb is capped at 100 steps, and reaching
// the cap gives a null node.
AtspiNode AtspiClient::windowOf(const AtspiNode &node)
{
    AtspiNode current = node;
    for (int depth = 0; depth < 100 && !current.isNull(); ++depth) {
        const AtspiNode above = parent(current);
        if (above.isNull() || above.path == kRootPath)
            return current;
        current = above;
    }
    return {};
}

// Subscribes this object to StateChanged on the event object interface and to Focus signals from
// any sender. Both subscriptions must succeed before the registry is asked to have applications
// emit focus events.
bool AtspiClient::watchFocus()
{
    if (!isConnected())
        return false;
    QDBusConnection bus(m_connectionName);
    const QString object = QStringLiteral("org.a11y.atspi.Event.Object");
    const QString focus = QStringLiteral("org.a11y.atspi.Event.Focus");
    if (!bus.connect(QString(), QString(), object, QStringLiteral("StateChanged"), this, SLOT(focusEvent(QDBusMessage)))
        || !bus.connect(QString(), QString(), focus, QStringLiteral("Focus"), this, SLOT(focusEvent(QDBusMessage))))
        return false;
    QDBusMessage request = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.atspi.Registry"),
                                                          QStringLiteral("/org/a11y/atspi/registry"),
                                                          QStringLiteral("org.a11y.atspi.Registry"),
                                                          QStringLiteral("RegisterEvent"));
    request.setArguments({QStringLiteral("focus:"), QStringList(), QString()});
    const QDBusMessage reply = bus.call(request, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        m_lastError = QStringLiteral("RegisterEvent: ") + reply.errorMessage();
        return false;
    }
    return true;
}

// A Focus signal always counts; a StateChanged counts only when its first argument is "focused"
// and its second is 1, so focus loss (0) and other states leave m_focused unchanged. The sender's
// unique name and object path form the node.
void AtspiClient::focusEvent(const QDBusMessage &event)
{
    const QList<QVariant> arguments = event.arguments();
    const bool gained = event.member() == QLatin1String("Focus")
        || (arguments.size() >= 2 && arguments.at(0).toString() == QLatin1String("focused") && arguments.at(1).toInt() == 1);
    if (gained)
        m_focused = {event.service(), event.path()};
}

QString AtspiClient::name(const AtspiNode &node)
{
    return property(node, kAccessible, QStringLiteral("Name")).toString();
}

QString AtspiClient::roleName(const AtspiNode &node)
{
    const QDBusMessage reply = call(node, kAccessible, QStringLiteral("GetRoleName"));
    return isReply(reply) ? reply.arguments().constFirst().toString() : QString();
}

// GetState returns the state set as 32-bit words, bit n in word n / 32 at position n % 32. For
// showing (25) that is word 0, mask 1 << 25; a reply with too few words counts as unset.
bool AtspiClient::hasState(const AtspiNode &node, State state)
{
    const QDBusMessage reply = call(node, kAccessible, QStringLiteral("GetState"));
    if (!isReply(reply))
        return false;
    const QList<uint> words = qdbus_cast<QList<uint>>(argumentOf(reply));
    const int bit = int(state);
    return words.size() > bit / 32 && (words.at(bit / 32) & (1u << (bit % 32))) != 0;
}

QString AtspiClient::text(const AtspiNode &node)
{
    // Offsets 0 and -1 ask for the text from its start to its end.
    const QDBusMessage reply = call(node, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1});
    return isReply(reply) ? reply.arguments().constFirst().toString() : QString();
}

std::optional<QRect> AtspiClient::extents(const AtspiNode &node)
{
    // Coordinates relative to the screen.
    const QDBusMessage reply =
        call(node, QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"), {QVariant::fromValue(0u)});
    if (!isReply(reply))
        return std::nullopt;
    const QDBusArgument box = argumentOf(reply);
    int x = 0, y = 0, width = 0, height = 0;
    box.beginStructure();
    box >> x >> y >> width >> height;
    box.endStructure();
    // A zero or negative size gives nothing to click, so it counts as no extents.
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return QRect(x, y, width, height);
}

// GetActions returns (name, description, key binding) structures; only the names are kept, in
// index order, which doAction() relies on.
QStringList AtspiClient::actionNames(const AtspiNode &node)
{
    QStringList names;
    const QDBusMessage reply = call(node, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetActions"));
    if (!isReply(reply))
        return names;
    const QDBusArgument list = argumentOf(reply);
    list.beginArray();
    while (!list.atEnd()) {
        QString actionName, description, keyBinding;
        list.beginStructure();
        list >> actionName >> description >> keyBinding;
        list.endStructure();
        names.append(actionName);
    }
    list.endArray();
    return names;
}

bool AtspiClient::doAction(const AtspiNode &node, const QString &actionName)
{
    // DoAction takes an index, so the name is looked up in the current list; the error names the
    // object to make failures readable.
    const qsizetype index = actionNames(node).indexOf(actionName);
    if (index < 0) {
        m_lastError = QStringLiteral("no action \"%1\" on %2").arg(actionName, name(node));
        return false;
    }
    const QDBusMessage reply =
        call(node, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"), {int(index)});
    // True only when the call answered and the application reported success.
    return isReply(reply) && reply.arguments().constFirst().toBool();
}

bool AtspiClient::setText(const AtspiNode &node, const QString &text)
{
    const QDBusMessage reply =
        call(node, QStringLiteral("org.a11y.atspi.EditableText"), QStringLiteral("SetTextContents"), {text});
    return isReply(reply) && reply.arguments().constFirst().toBool();
}

// Level-by-level breadth-first search: depth 0 is the root itself, which is never matched or
// checked for showing. Each deeper object that is not showing is skipped with its whole subtree.
// Children of matches are still searched, and firstOnly stops at the first match. With maxDepth 0
// nothing below root is looked at.
QList<AtspiNode> AtspiClient::walk(const AtspiNode &root, const std::function<bool(const AtspiNode &)> &matches,
                                   bool firstOnly, int maxDepth)
{
    QList<AtspiNode> found;
    QList<AtspiNode> level{root};
    for (int depth = 0; depth <= maxDepth && !level.isEmpty(); ++depth) {
        QList<AtspiNode> next;
        for (const AtspiNode &node : level) {
            if (depth > 0 && !hasState(node, State::showing))
                continue;
            if (depth > 0 && matches(node)) {
                found.append(node);
                if (firstOnly)
                    return found;
            }
            next.append(children(node));
        }
        level = next;
    }
    return found;
}

std::function<bool(const AtspiNode &)> AtspiClient::named(const QString &accessibleName, const QString &role)
{
    // The predicate captures this and queries the bus, so it must not outlive the client. The role
    // is fetched only when the name already matches and a role was asked for, saving a call per
    // object.
    return [this, accessibleName, role](const AtspiNode &node) {
        return name(node) == accessibleName && (role.isEmpty() || roleName(node) == role);
    };
}

AtspiNode AtspiClient::findIf(const AtspiNode &root, const std::function<bool(const AtspiNode &)> &matches, int maxDepth)
{
    const QList<AtspiNode> found = walk(root, matches, true, maxDepth);
    return found.isEmpty() ? AtspiNode{} : found.constFirst();
}

AtspiNode AtspiClient::find(const AtspiNode &root, const QString &accessibleName, const QString &role, int maxDepth)
{
    return findIf(root, named(accessibleName, role), maxDepth);
}

QList<AtspiNode> AtspiClient::relationTargets(const AtspiNode &node, uint relation)
{
    QList<AtspiNode> targets;
    // GetRelationSet returns an array of (relation type, array of (service, path)) entries. Every
    // target is read to keep the argument stream in step, but only those of the asked type are
    // kept, and several entries of that type add up.
    const QDBusMessage reply = call(node, kAccessible, QStringLiteral("GetRelationSet"));
    if (!isReply(reply))
        return targets;
    const QDBusArgument relations = argumentOf(reply);
    relations.beginArray();
    while (!relations.atEnd()) {
        uint type = 0;
        relations.beginStructure();
        relations >> type;
        relations.beginArray();
        while (!relations.atEnd()) {
            QString service;
            QDBusObjectPath path;
            relations.beginStructure();
            relations >> service >> path;
            relations.endStructure();
            if (type == relation)
                targets.append({service, path.path()});
        }
        relations.endArray();
        relations.endStructure();
    }
    relations.endArray();
    return targets;
}

// Finds label objects with this name in breadth-first order, then follows each one's label-for
// relation; the first target that is showing and, when a role is given, has it wins.
AtspiNode AtspiClient::findLabelled(const AtspiNode &root, const QString &labelName, const QString &role)
{
    constexpr uint kLabelFor = 1;
    for (const AtspiNode &label : findAll(root, labelName, QStringLiteral("label"))) {
        for (const AtspiNode &target : relationTargets(label, kLabelFor)) {
            if (hasState(target, State::showing) && (role.isEmpty() || roleName(target) == role))
                return target;
        }
    }
    return {};
}

AtspiNode AtspiClient::findInApplication(qint64 pid, const QString &accessibleName, const QString &role)
{
    // A process that has not registered gives a null application node, and the search below it
    // then finds nothing.
    return find(application(pid), accessibleName, role);
}

QList<AtspiNode> AtspiClient::findAll(const AtspiNode &root, const QString &accessibleName, const QString &role,
                                      int maxDepth)
{
    return walk(root, named(accessibleName, role), false, maxDepth);
}

// Depth first, unlike walk(): each showing object prints as its role, quoted name and any
// bracketed actions, indented two spaces per level, e.g. "  push button "OK" [Press]". The root
// prints even when not showing. The std::function lets the lambda call itself.
QString AtspiClient::describe(const AtspiNode &root, int maxDepth)
{
    QString text;
    const std::function<void(const AtspiNode &, int)> add = [&](const AtspiNode &node, int depth) {
        if (depth > 0 && !hasState(node, State::showing))
            return;
        text += QString(depth * 2, QLatin1Char(' ')) + roleName(node) + QStringLiteral(" \"") + name(node)
            + QStringLiteral("\"");
        const QStringList actions = actionNames(node);
        if (!actions.isEmpty())
            text += QStringLiteral(" [") + actions.join(QLatin1Char(',')) + QLatin1Char(']');
        text += QLatin1Char('\n');
        if (depth < maxDepth) {
            for (const AtspiNode &child : children(node))
                add(child, depth + 1);
        }
    };
    add(root, 0);
    return text;
}

} // namespace velarix::test
