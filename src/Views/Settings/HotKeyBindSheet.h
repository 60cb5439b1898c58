#pragma once

#include "Models/KeyChord.h"

#include <QDialog>
#include <QSet>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

namespace velarix {

class HotKeyBinder;
class HotKeyManager;
class HotKeySuspension;

// The sheet in which the user binds a global hot key by pressing it. Keys pressed while it is
// open are caught by an event filter on its own window and never reach a control (Escape
// excepted, which cancels); Return alone saves a chord captured since it opened, so the sheet
// can be finished from the keyboard. The global hot keys are released while it is open, so that a
// chord bound elsewhere reaches the sheet (and is shown as taken) instead of translating,
// and registered again when it closes. While it listens and is the active window it holds the
// whole keyboard, so that a chord another program grabbed reaches it as well and is said not
// to work; the moment the user turns to another window it lets go, captures nothing, and takes
// the keyboard again only when the user comes back to it. Open it with open(); it stores
// nothing itself.
class HotKeyBindSheet final : public QDialog {
    Q_OBJECT
public:
    // `hotKeys` may be null (nothing to suspend).
    HotKeyBindSheet(const QString &pairLabel, std::optional<KeyChord> initial, QSet<KeyChord> reserved,
                    HotKeyManager *hotKeys, QWidget *parent = nullptr);
    ~HotKeyBindSheet() override;

    HotKeyBinder &binder() const { return *m_binder; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *chordLabel() const { return m_chord; }
    QLabel *hintLabel() const { return m_hint; }

    void reject() override;
    void done(int result) override;

Q_SIGNALS:
    // Save: the chord to bind, none to remove the binding.
    void saved(std::optional<KeyChord> chord);
    void cancelled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();
    void save();
    void startCapture();
    void stopCapture();
    void holdKeyboard();
    // The sheet's window gained or lost the keyboard focus.
    void setActive(bool active);
    // True when the key event was consumed.
    bool handleKey(QEvent *event);

    HotKeyBinder *m_binder = nullptr;
    HotKeyManager *m_hotKeys = nullptr;
    std::unique_ptr<HotKeySuspension> m_suspension;
    bool m_capturing = false;
    bool m_holding = false;  // the keyboard is held for the sheet
    bool m_active = false;   // the sheet's window has the keyboard focus
    int m_holdAttempts = 0;
    QTimer *m_holdRetry = nullptr;
    QLabel *m_chord = nullptr;
    QLabel *m_hint = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace velarix
