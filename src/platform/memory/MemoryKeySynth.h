#pragma once

#include "platform/KeyStroke.h"
#include "platform/KeySynth.h"

#include <QList>
#include <functional>

namespace velarix {

// Keystrokes without a display: every posted keystroke is recorded. A test plays the
// focused application by naming its window class and by reacting to each keystroke.
class MemoryKeySynth final : public KeySynth {
    Q_OBJECT
public:
    struct Posted {
        Command command;
        KeyStroke stroke;
        QString windowClass;
    };

    using KeySynth::KeySynth;

    std::unique_ptr<PendingOperation> post(Command command, std::optional<quint64> into = std::nullopt) override;
    bool hasKeysFor(Command) override { return !m_keysMissing; }

    void setFocusedWindowClass(const QString &windowClass) { m_windowClass = windowClass; }
    // Where a keystroke meant for one window finds the focus window at the moment it goes
    // out; without it, such a keystroke always finds its window.
    void setFocusWindow(std::function<std::optional<quint64>()> focusWindow) { m_focusWindow = std::move(focusWindow); }
    // While set, posting fails and nothing is recorded.
    void setFailing(bool failing) { m_failing = failing; }
    // While set, the keyboard plays one whose layouts have no Latin letters: no keystroke has
    // keys, and posting one fails with `noKeys`, nothing recorded.
    void setKeysMissing(bool missing) { m_keysMissing = missing; }
    // Called with each posted keystroke before its operation finishes (the focused
    // application reacting to it, e.g. copying its selection).
    void setReaction(std::function<void(const Posted &)> reaction) { m_reaction = std::move(reaction); }

    const QList<Posted> &posted() const { return m_posted; }
    void clearPosted() { m_posted.clear(); }

private:
    QString m_windowClass;
    std::function<std::optional<quint64>()> m_focusWindow;
    bool m_failing = false;
    bool m_keysMissing = false;
    std::function<void(const Posted &)> m_reaction;
    QList<Posted> m_posted;
};

} // namespace velarix
