#pragma once

#include "Views/Settings/HotKeyBindSheet.h"

#include <QPointer>
#include <functional>
#include <QUuid>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace velarix {

class HotKeyManager;
class LanguagePairsModel;
class SearchableLanguagePicker;

// One pair of the list, edited in place: enabled, the two languages, the hot key with its
// binding sheet and, where the engine takes prompts, the pair's own prompt. The row names its
// pair by id and keeps no copy of it; once the pair is gone it shows nothing and changes
// nothing, and a sheet it opened saves nothing. The accessible name of each of its controls
// says the row's place in the list (the pickers' names the language chosen too), so that rows
// can be told apart by ear.
class LanguagePairRow final : public QWidget {
    Q_OBJECT
public:
    // Makes the sheet that edits a pair's prompt (`pairLabel` names the pair, `initial` is its
    // prompt); the sheet hands a saved prompt to `save`. Opened with open().
    using PromptSheetFactory = std::function<QDialog *(const QString &pairLabel, const QString &initial,
                                                       QWidget *parent, std::function<void(const QString &)> save)>;

    LanguagePairRow(LanguagePairsModel &model, QUuid pairID, HotKeyManager *hotKeys, bool showsCustomPromptUI,
                    PromptSheetFactory promptSheet, QWidget *parent = nullptr);

    QUuid pairID() const { return m_pairID; }
    void setShowsCustomPromptUI(bool shows);

    QCheckBox *enabledBox() const { return m_enabled; }
    SearchableLanguagePicker *sourcePicker() const { return m_source; }
    SearchableLanguagePicker *targetPicker() const { return m_target; }
    QLabel *directionTag() const { return m_direction; }
    QToolButton *removeButton() const { return m_remove; }
    QLabel *chordPill() const { return m_chord; }
    QPushButton *bindButton() const { return m_bind; }
    QPushButton *clearButton() const { return m_clear; }
    // Says why the pair's chord does not work (another program holds it, or Velarix copies or
    // pastes with it); shown only then.
    QLabel *hotKeyProblemLabel() const { return m_hotKeyProblem; }
    QCheckBox *customPromptBox() const { return m_useCustomPrompt; }
    QPushButton *setPromptButton() const { return m_setPrompt; }
    QLabel *promptStatusLabel() const { return m_promptStatus; }
    HotKeyBindSheet *binderSheet() const { return m_binder; }
    QDialog *promptSheet() const { return m_promptEditor; }

    void showBinder();
    void showPromptEditor();

private:
    void refresh();
    // The row's place in the list, from 1.
    qlonglong pairNumber() const;

    LanguagePairsModel &m_model;
    QUuid m_pairID;
    HotKeyManager *m_hotKeys;
    bool m_showsCustomPromptUI;
    PromptSheetFactory m_promptSheet;
    QCheckBox *m_enabled = nullptr;
    SearchableLanguagePicker *m_source = nullptr;
    SearchableLanguagePicker *m_target = nullptr;
    QLabel *m_direction = nullptr;
    QToolButton *m_remove = nullptr;
    QLabel *m_chord = nullptr;
    QPushButton *m_bind = nullptr;
    QPushButton *m_clear = nullptr;
    QLabel *m_hotKeyProblem = nullptr;
    QWidget *m_promptLine = nullptr;
    QCheckBox *m_useCustomPrompt = nullptr;
    QPushButton *m_setPrompt = nullptr;
    QLabel *m_promptStatus = nullptr;
    QPointer<HotKeyBindSheet> m_binder;
    QPointer<QDialog> m_promptEditor;
};

} // namespace velarix
