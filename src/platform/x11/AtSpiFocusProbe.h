#pragma once

#include "platform/FocusProbe.h"
#include "platform/SandboxLookup.h"

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QDBusMessage;
class QDBusServiceWatcher;

namespace velarix {

// The focused element through AT-SPI2 on the accessibility bus (its address comes from
// org.a11y.Bus on the session bus). Every D-Bus call is asynchronous and bounded by a short
// time-out, so the GUI thread never waits on an application. The bus is connected and focus
// events are asked for at start() (and again when the bus or its registry comes back).
//
// An element tells something only when it belongs to the program whose window has the X
// keyboard focus now (the same process, or a process of the same sandbox instance: a sandboxed
// program may reach the bus through a proxy), and never when it is Velarix's own: an element
// of a program that has lost the keyboard since (a pop-up that hid, a window left behind) may
// still claim the focus. When that program is not known, is Velarix, or is not on the
// accessibility bus, nothing is known. Within that program the element the last focus event
// named is checked first, and only when it does not hold the focus are the program's active
// windows searched.
class AtSpiFocusProbe final : public FocusProbe {
    Q_OBJECT
public:
    struct Limits {
        int callTimeoutMs = 250;   // one D-Bus call
        int searchBudgetMs = 600;  // the whole search for a focused element
        int maxNodes = 600;        // elements looked at by one search
    };

    // The process id of the program whose window has the keyboard focus now; none when it is
    // not known.
    using FocusOwner = std::function<std::optional<qint64>()>;
    // The top-level window that has the keyboard focus now; none when it is not known.
    using FocusWindow = std::function<std::optional<quint64>()>;

    // Without a focus owner nothing is ever known.
    explicit AtSpiFocusProbe(FocusOwner focusOwner, QObject *parent = nullptr);
    AtSpiFocusProbe(FocusOwner focusOwner, Limits limits, SandboxLookup sandboxes = SandboxLookup(),
                    QObject *parent = nullptr);
    ~AtSpiFocusProbe() override;

    void start() override;
    std::unique_ptr<PendingOperation> query() override;
    FocusedElement focusedElement() const override { return m_answer; }
    std::optional<quint64> focusWindow() const override { return m_focusWindow ? m_focusWindow() : std::nullopt; }
    // Where focusWindow() asks; without it the window is never known.
    void setFocusWindow(FocusWindow focusWindow) { m_focusWindow = std::move(focusWindow); }

    // True while connected to the accessibility bus.
    bool isConnected() const;

Q_SIGNALS:
    // The bus was connected and focus events were asked for.
    void connected();

private Q_SLOTS:
    void onStateChanged(const QDBusMessage &message);

private:
    struct Element {
        QString service;
        QString path;
        bool operator==(const Element &) const = default;
    };
    struct States {
        bool focused = false;
        bool editable = false;
        bool active = false;
        bool defunct = false;
    };
    // The program with the keyboard focus.
    struct Program {
        qint64 process = 0;
        QString sandbox;  // its sandbox instance; empty when none
    };
    struct Search;

    void connectBus(std::function<void(bool)> done);
    void attach(const QString &address);
    void dropBus();
    void registerForFocusEvents();
    void call(const Element &element, const QString &method, std::function<void(const QDBusMessage &)> onReply);
    void processOf(const QString &service, std::function<void(std::optional<qint64>)> done);
    bool belongsTo(std::optional<qint64> process, const Program &program) const;
    void search(const Program &program);
    void states(const Element &element, std::function<void(std::optional<States>)> done);
    void children(const Element &element, std::function<void(QList<Element>)> done);
    void describe(const Element &element, std::function<void(FocusedElement)> done);
    void searchStep(const std::shared_ptr<Search> &search);
    void answer(const FocusedElement &element);

    FocusOwner m_focusOwner;
    FocusWindow m_focusWindow;
    Limits m_limits;
    SandboxLookup m_sandboxes;
    QString m_connectionName;
    bool m_connected = false;
    QDBusServiceWatcher *m_busWatcher = nullptr;
    QDBusServiceWatcher *m_registryWatcher = nullptr;
    std::optional<Element> m_focused;
    QHash<QString, qint64> m_processes;  // of the applications' bus names
    FocusedElement m_answer;
    bool m_querying = false;
    QList<QPointer<PendingOperation>> m_waiting;
};

} // namespace velarix
