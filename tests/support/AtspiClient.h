#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace velarix::test {

// One accessible object on the accessibility bus: the bus name of its application and its
// object path.
struct AtspiNode {
    QString service;
    QString path;

    bool isNull() const { return service.isEmpty() || path.isEmpty() || path == QLatin1String("/org/a11y/atspi/null"); }
    bool operator==(const AtspiNode &) const = default;
};

// A small AT-SPI client for end-to-end tests: it finds the controls of another process's
// windows by their accessible names, as a screen reader does, and acts on them (their action,
// their text, or their place on the screen for a real click). Calls are synchronous, each
// bounded by a time-out; the process under test answers them from its own event loop.
class AtspiClient final : public QObject {
    Q_OBJECT
public:
    // The AT-SPI states the tests read (bit numbers of GetState).
    enum class State : int {
        checked = 4,
        enabled = 8,
        focused = 12,
        sensitive = 24,
        showing = 25,
        visible = 30,
    };

    AtspiClient() = default;
    ~AtspiClient() override;
    AtspiClient(const AtspiClient &) = delete;
    AtspiClient &operator=(const AtspiClient &) = delete;

    // Asks the session bus for the accessibility bus and connects to it; false while it is not up.
    bool connect();
    bool isConnected() const;

    // The root of the application whose accessibility connection belongs to `pid`; null when
    // it has not registered (yet).
    AtspiNode application(qint64 pid);

    QList<AtspiNode> children(const AtspiNode &node);
    AtspiNode parent(const AtspiNode &node);
    // The top-level window that holds `node` (the ancestor just below the application root).
    AtspiNode windowOf(const AtspiNode &node);

    // Asks applications to report focus changes, as a screen reader does; from then on
    // focused() follows them (while the test's event loop runs). This is how a pop-up is
    // found: Qt leaves pop-ups out of the application's children.
    bool watchFocus();
    // The object that last took the keyboard focus; null before any.
    AtspiNode focused() const { return m_focused; }
    QString name(const AtspiNode &node);
    // The role's name as AT-SPI spells it: "push button", "check box", "text", "dialog", ...
    QString roleName(const AtspiNode &node);
    bool hasState(const AtspiNode &node, State state);
    // The text of a text control.
    QString text(const AtspiNode &node);
    // Where the object is on the screen; none when it has no extents.
    std::optional<QRect> extents(const AtspiNode &node);
    QStringList actionNames(const AtspiNode &node);
    // Runs the named action ("Press", "Toggle", ...); false when the object has none of that name.
    // A Qt button's "Press" clicks 100 ms later, and a second "Press" before then postpones
    // the click: wait for its effect before pressing again.
    bool doAction(const AtspiNode &node, const QString &actionName);
    bool setText(const AtspiNode &node, const QString &text);

    // The first showing object below `root` (breadth first) with this accessible name and,
    // when `role` is given, this role name; hidden subtrees are not searched.
    AtspiNode find(const AtspiNode &root, const QString &accessibleName, const QString &role = QString(),
                   int maxDepth = 40);
    // The first showing object below `root` that `matches`.
    AtspiNode findIf(const AtspiNode &root, const std::function<bool(const AtspiNode &)> &matches, int maxDepth = 40);
    // The showing control that the label named `labelName` below `root` labels (on Linux a
    // combo box's own name is its current text; its label names it through this relation).
    AtspiNode findLabelled(const AtspiNode &root, const QString &labelName, const QString &role = QString());
    // The objects that `node` stands in this relation to (AT-SPI relation numbers: 1 "label
    // for", 2 "labelled by").
    QList<AtspiNode> relationTargets(const AtspiNode &node, uint relation);
    // The same, searching the showing top-level windows of the application.
    AtspiNode findInApplication(qint64 pid, const QString &accessibleName, const QString &role = QString());
    // Every showing object below `root` with this name and, when given, this role (the same
    // control in each row of a list), in breadth-first order.
    QList<AtspiNode> findAll(const AtspiNode &root, const QString &accessibleName, const QString &role = QString(),
                             int maxDepth = 40);

    // The showing tree below `root`, one "role \"name\" [actions]" line per object, indented
    // by depth (for failure messages).
    QString describe(const AtspiNode &root, int maxDepth = 40);

    // The last D-Bus error (for failure messages).
    QString lastError() const { return m_lastError; }

private Q_SLOTS:
    void focusEvent(const QDBusMessage &event);

private:
    QDBusMessage call(const AtspiNode &node, const QString &interface, const QString &method,
                      const QList<QVariant> &arguments = {});
    QVariant property(const AtspiNode &node, const QString &interface, const QString &name);
    std::function<bool(const AtspiNode &)> named(const QString &accessibleName, const QString &role);
    // The showing objects below `root` that match, breadth first.
    QList<AtspiNode> walk(const AtspiNode &root, const std::function<bool(const AtspiNode &)> &matches, bool firstOnly,
                          int maxDepth);

    QString m_connectionName;
    QString m_lastError;
    AtspiNode m_focused;
};

} // namespace velarix::test
