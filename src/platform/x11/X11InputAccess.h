#pragma once

#include "platform/InputAccess.h"
#include "platform/TextLookup.h"
#include "platform/InputAccessDialog.h"
#include "platform/x11/X11Connection.h"

#include <QPointer>
#include <memory>
#include <optional>

namespace velarix {


// Trusted: an X display offering XTEST. Probe: a passive key grab on the root window is
// accepted (the grab is of a key no one uses and is dropped at once).
class X11InputAccess final : public InputAccess {
    Q_OBJECT
public:
    X11InputAccess(std::shared_ptr<X11Connection> connection, TextLookup lookup, QObject *parent = nullptr);
    ~X11InputAccess() override;

    bool isTrusted() override;
    bool probe() override;
    void requestPrompt() override;

    // The key the probe grabs: one without keysyms, else the highest keycode.
    static int probeKeycode(Display *display);
    // The dialog while it is open (for tests).
    InputAccessDialog *dialog() const { return m_dialog; }

private:
    std::shared_ptr<X11Connection> m_connection;
    std::optional<bool> m_hasXTest;
    // The probe's key, chosen once: a key given a meaning later still takes the probe's
    // momentary grab of all four modifiers harmlessly.
    std::optional<int> m_probeKeycode;
    TextLookup m_lookup;
    QPointer<InputAccessDialog> m_dialog;
};

} // namespace velarix
