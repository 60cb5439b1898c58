#pragma once

#include "Models/KeyChord.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace velarix {

class AppSettings;
class OptionClickMenuManager;

// The Behavior category's rules: what a hot-key press does (replace, double press, the
// Alt + right-click menu) and the Translation Window's size and hot key. Every control writes
// its AppSettings field at once; there is no Save step.
class BehaviorSettings final : public QObject {
    Q_OBJECT
public:
    // What the application does when a setting changes. Left empty, nothing is done.
    struct Reactions {
        // Starts or stops the Alt + right-click listener.
        std::function<void(bool enabled)> setOptionClickMenuEnabled;
        // Recomputes the idle status line of the tray.
        std::function<void()> refreshIdleStatus;
        // Opens the Translation Window, or brings it to the front.
        std::function<void()> showManualWindow;
        // The Alt + right-click listener, whose trouble the section shows; may be null.
        const OptionClickMenuManager *optionClick = nullptr;
    };

    BehaviorSettings(AppSettings &settings, Reactions reactions, QObject *parent = nullptr);

    AppSettings &settings() const { return m_settings; }

    // The explanation under the first two switches.
    static QString behaviorHint(bool autoReplace, bool doubleHotKeyWindow);
    QString behaviorHint() const;
    // The double-press switch only means something while the selection is replaced.
    bool isDoublePressAvailable() const;
    // Why the Alt + right-click menu, switched on, does not work; empty while it does (or is off).
    QString optionClickProblem() const;

    // The Translation Window's chord as the desktop names it, or "Not set".
    QString manualHotKeyText() const;
    // The chords its binding sheet refuses: every pair's, enabled or not.
    QSet<KeyChord> manualReservedHotKeys() const;
    // The binding sheet's Save: stores the chord (none removes it).
    void saveManualHotKey(std::optional<KeyChord> chord);
    void clearManualHotKey();

    void showManualWindow();

Q_SIGNALS:
    void changed();

private:
    void optionRightClickMenuDidChange();

    AppSettings &m_settings;
    Reactions m_reactions;
};

// "Not set", or the chord in the desktop's words.
QString chordOrNotSet(const std::optional<KeyChord> &chord);

} // namespace velarix
