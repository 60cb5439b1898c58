#pragma once

#include "Views/Settings/LanguagePairRow.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace velarix {

class HotKeyManager;
class LanguagePairsModel;

// The "Language pairs & hotkeys" section: one row per stored pair, the add row with its
// counter, and the footer hint.
class LanguagePairsSection final : public QWidget {
    Q_OBJECT
public:
    LanguagePairsSection(LanguagePairsModel &model, HotKeyManager *hotKeys,
                         LanguagePairRow::PromptSheetFactory promptSheet = {}, QWidget *parent = nullptr);

    // Whether the rows offer a prompt of their own (an own-key engine that takes prompts,
    // with a verified key).
    void setShowsCustomPromptUI(bool shows);

    QList<LanguagePairRow *> rows() const { return m_rows; }
    QPushButton *addButton() const { return m_add; }
    QLabel *counterLabel() const { return m_counter; }
    QLabel *unreadPairsNote() const { return m_unreadNote; }

private:
    void syncRows();
    void refresh();

    LanguagePairsModel &m_model;
    HotKeyManager *m_hotKeys;
    LanguagePairRow::PromptSheetFactory m_promptSheet;
    bool m_showsCustomPromptUI = false;
    QVBoxLayout *m_rowLayout = nullptr;
    QList<LanguagePairRow *> m_rows;
    QPushButton *m_add = nullptr;
    QLabel *m_counter = nullptr;
    QLabel *m_unreadNote = nullptr;
};

} // namespace velarix
