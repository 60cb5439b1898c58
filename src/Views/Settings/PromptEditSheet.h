#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace velarix {

// Edits a prompt template: a language pair's custom prompt or the global translation prompt.
// A window-modal sheet: open it with open(); Save hands the draft to `saved` exactly as
// typed (never a blank one), Cancel and Escape reject. It stores nothing itself.
class PromptEditSheet final : public QDialog {
    Q_OBJECT
public:
    // `pairLabel` names whose prompt is edited; `initial` is the prompt stored now (a blank
    // one opens with the built-in template).
    PromptEditSheet(const QString &pairLabel, const QString &initial, QWidget *parent = nullptr);

    QString draft() const;
    void setDraft(const QString &text);
    // Replaces the whole draft with the built-in template.
    void resetToDefault();
    bool canSave() const;

Q_SIGNALS:
    void saved(const QString &prompt);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void save();
    void updateSaveButton();

    QString m_initial;
    QPlainTextEdit *m_editor = nullptr;
    QPushButton *m_saveButton = nullptr;
};

} // namespace velarix
