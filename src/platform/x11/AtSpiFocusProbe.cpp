#include "platform/x11/AtSpiFocusProbe.h"

#include "platform/PlatformLog.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>

namespace velarix {

namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kEditableText = QStringLiteral("org.a11y.atspi.EditableText");
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kNullPath = QStringLiteral("/org/a11y/atspi/null");

// AT-SPI state bits.
constexpr int kStateActive = 1;
constexpr int kStateDefunct = 6;
constexpr int kStateEditable = 7;
constexpr int kStateFocused = 12;

bool hasState(const QList<uint> &words, int bit)
{
    const int word = bit / 32;
    return word < words.size() && (words[word] & (1u << (bit % 32)));
}

} // namespace

AtSpiFocusProbe::AtSpiFocusProbe(QObject *parent) : AtSpiFocusProbe(Limits{}, parent) {}

AtSpiFocusProbe::AtSpiFocusProbe(Limits limits, QObject *parent)
    : FocusProbe(parent),
      m_limits(limits),
      m_connectionName(QStringLiteral("velarix-a11y-%1").arg(quintptr(this), 0, 16))
{
}

AtSpiFocusProbe::~AtSpiFocusProbe()
{
    if (m_connected)
        QDBusConnection::disconnectFromBus(m_connectionName);
}

bool AtSpiFocusProbe::connectBus()
{
    if (m_connected) {
        if (QDBusConnection(m_connectionName).isConnected())
            return true;
        // The accessibility bus went away (it may come back at another address).
        QDBusConnection::disconnectFromBus(m_connectionName);
        m_connected = false;
        m_focused.reset();
    }
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return false;
    const QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"),
        QStringLiteral("GetAddress"));
    const QDBusReply<QString> address = session.call(request, QDBus::Block, m_limits.callTimeoutMs);
    if (!address.isValid() || address.value().isEmpty()) {
        qCDebug(lcPlatform) << "no accessibility bus:" << address.error().message();
        return false;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(address.value(), m_connectionName);
    if (!bus.isConnected()) {
        qCInfo(lcPlatform) << "cannot connect to the accessibility bus:" << bus.lastError().message();
        QDBusConnection::disconnectFromBus(m_connectionName);
        return false;
    }
    m_connected = true;
    bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"), this,
                SLOT(onStateChanged(QDBusMessage)));
    // Applications send focus events only while someone listens for them.
    QDBusMessage registration = QDBusMessage::createMethodCall(
        kRegistry, QStringLiteral("/org/a11y/atspi/registry"), kRegistry, QStringLiteral("RegisterEvent"));
    registration << QStringLiteral("object:state-changed:focused");
    bus.asyncCall(registration, m_limits.callTimeoutMs);
    return true;
}

void AtSpiFocusProbe::onStateChanged(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || arguments.at(0).toString() != QLatin1String("focused"))
        return;
    const Element element{message.service(), message.path()};
    if (arguments.at(1).toInt() != 0)
        m_focused = element;
    else if (m_focused && m_focused->service == element.service && m_focused->path == element.path)
        m_focused.reset();
}

QDBusMessage AtSpiFocusProbe::call(const Element &element, const QString &method) const
{
    const QDBusMessage request = QDBusMessage::createMethodCall(element.service, element.path, kAccessible, method);
    return QDBusConnection(m_connectionName).call(request, QDBus::Block, m_limits.callTimeoutMs);
}

std::optional<AtSpiFocusProbe::States> AtSpiFocusProbe::states(const Element &element) const
{
    const QDBusMessage reply = call(element, QStringLiteral("GetState"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QList<uint> words = qdbus_cast<QList<uint>>(reply.arguments().at(0));
    States result;
    result.active = hasState(words, kStateActive);
    result.defunct = hasState(words, kStateDefunct);
    result.editable = hasState(words, kStateEditable);
    result.focused = hasState(words, kStateFocused);
    return result;
}

QList<AtSpiFocusProbe::Element> AtSpiFocusProbe::children(const Element &element) const
{
    QList<Element> result;
    const QDBusMessage reply = call(element, QStringLiteral("GetChildren"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return result;
    const QDBusArgument argument = reply.arguments().at(0).value<QDBusArgument>();
    if (argument.currentType() != QDBusArgument::ArrayType)
        return result;
    argument.beginArray();
    while (!argument.atEnd()) {
        QString service;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> service >> path;
        argument.endStructure();
        if (!service.isEmpty() && path.path() != kNullPath)
            result.append({service, path.path()});
    }
    argument.endArray();
    return result;
}

std::optional<AtSpiFocusProbe::Element> AtSpiFocusProbe::searchFocused() const
{
    QElapsedTimer clock;
    clock.start();
    int visited = 0;
    const auto inBudget = [&] { return clock.elapsed() < m_limits.searchBudgetMs && visited < m_limits.maxNodes; };

    for (const Element &application : children({kRegistry, kRootPath})) {
        // Only the active window of an application can hold the keyboard focus.
        for (const Element &window : children(application)) {
            if (!inBudget())
                return std::nullopt;
            ++visited;
            const auto windowStates = states(window);
            if (!windowStates || !windowStates->active)
                continue;
            QList<Element> stack{window};
            while (!stack.isEmpty() && inBudget()) {
                const Element element = stack.takeLast();
                ++visited;
                const auto elementStates = states(element);
                if (!elementStates || elementStates->defunct)
                    continue;
                if (elementStates->focused)
                    return element;
                const QList<Element> below = children(element);
                for (auto it = below.crbegin(); it != below.crend(); ++it)
                    stack.append(*it);
            }
        }
    }
    return std::nullopt;
}

FocusedElement AtSpiFocusProbe::describe(const Element &element) const
{
    FocusedElement result;
    result.known = true;
    const auto elementStates = states(element);
    if (!elementStates || elementStates->defunct)
        return result;
    result.present = true;
    result.editable = elementStates->editable;
    const QDBusMessage interfaces = call(element, QStringLiteral("GetInterfaces"));
    if (interfaces.type() == QDBusMessage::ReplyMessage && !interfaces.arguments().isEmpty())
        result.editableText = interfaces.arguments().at(0).toStringList().contains(kEditableText);
    const QDBusMessage role = call(element, QStringLiteral("GetRoleName"));
    if (role.type() == QDBusMessage::ReplyMessage && !role.arguments().isEmpty())
        result.role = role.arguments().at(0).toString();
    return result;
}

FocusedElement AtSpiFocusProbe::focusedElement()
{
    if (!connectBus())
        return {};
    // The element the last focus event named, while it still says it has the focus.
    if (m_focused) {
        const auto current = states(*m_focused);
        if (current && current->focused && !current->defunct)
            return describe(*m_focused);
        m_focused.reset();
    }
    if (const auto found = searchFocused())
        return describe(*found);
    FocusedElement none;
    none.known = true;
    return none;
}

} // namespace velarix
