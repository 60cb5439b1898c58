#pragma once

#include "platform/FocusProbe.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <optional>

class QDBusMessage;

namespace velarix {

// The focused element through AT-SPI2 on the accessibility bus (its address comes from
// org.a11y.Bus on the session bus). Focus changes are followed through the registry's
// events; when none was seen yet, the active window of each application is searched.
// Every call is bounded by short D-Bus time-outs.
class AtSpiFocusProbe final : public FocusProbe {
    Q_OBJECT
public:
    struct Limits {
        int callTimeoutMs = 250;   // one D-Bus call
        int searchBudgetMs = 600;  // the whole search for a focused element
        int maxNodes = 600;        // elements looked at by one search
    };

    explicit AtSpiFocusProbe(QObject *parent = nullptr);
    AtSpiFocusProbe(Limits limits, QObject *parent = nullptr);
    ~AtSpiFocusProbe() override;

    FocusedElement focusedElement() override;

    // Connects to the accessibility bus now (focusedElement() does so when needed); false
    // when no accessibility bus runs.
    bool connectBus();

private Q_SLOTS:
    void onStateChanged(const QDBusMessage &message);

private:
    struct Element {
        QString service;
        QString path;
    };
    struct States {
        bool focused = false;
        bool editable = false;
        bool active = false;
        bool defunct = false;
    };

    std::optional<States> states(const Element &element) const;
    FocusedElement describe(const Element &element) const;
    std::optional<Element> searchFocused() const;
    QList<Element> children(const Element &element) const;
    QDBusMessage call(const Element &element, const QString &method) const;

    Limits m_limits;
    QString m_connectionName;
    bool m_connected = false;
    std::optional<Element> m_focused;
};

} // namespace velarix
