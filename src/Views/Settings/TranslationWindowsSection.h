#pragma once

#include "Views/Settings/HotKeyBindSheet.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace velarix {

class BehaviorSettings;
class HotKeyManager;

// The "Translation Windows" section of the Behavior category: the Translation Window's hot
// key, the two window sizes and the button that opens the Translation Window.
class TranslationWindowsSection final : public QWidget {
    Q_OBJECT
public:
    // `hotKeys` is suspended while the binding sheet is open (may be null).
    TranslationWindowsSection(BehaviorSettings &behavior, HotKeyManager *hotKeys, QWidget *parent = nullptr);

    QLabel *chordPill() const { return m_chord; }
    QPushButton *bindButton() const { return m_bind; }
    QPushButton *clearButton() const { return m_clear; }
    QComboBox *manualSizeBox() const { return m_manualSize; }
    QComboBox *resultSizeBox() const { return m_resultSize; }
    // The binding sheet while it is open.
    HotKeyBindSheet *binderSheet() const { return m_sheet; }

    void showBinder();

private:
    void refresh();

    BehaviorSettings &m_behavior;
    HotKeyManager *m_hotKeys;
    QLabel *m_chord = nullptr;
    QPushButton *m_bind = nullptr;
    QPushButton *m_clear = nullptr;
    QComboBox *m_manualSize = nullptr;
    QComboBox *m_resultSize = nullptr;
    QPointer<HotKeyBindSheet> m_sheet;
};

} // namespace velarix
