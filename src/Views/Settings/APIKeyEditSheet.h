#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

namespace velarix {

// Edits the API key of the selected own-key provider in a hidden field. A window-modal sheet:
// open it with open(); Save (Return) hands the draft trimmed at both ends to `saved` (an
// empty string when blank: the caller deletes the stored key), Cancel and Escape reject.
class APIKeyEditSheet final : public QDialog {
    Q_OBJECT
public:
    APIKeyEditSheet(const QString &providerName, const QString &initial, QWidget *parent = nullptr);

    QString draft() const;
    void setDraft(const QString &text);

Q_SIGNALS:
    void saved(const QString &apiKey);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_initial;
    QLineEdit *m_field = nullptr;
};

} // namespace velarix
