/*
 * A window-modal dialog for one API key: a masked line edit prefilled with the initial key, and
 * Cancel and Save buttons. Save emits saved with the field's text trimmed, then accepts; Cancel
 * rejects without emitting anything.
 */
#include "Views/Settings/APIKeyEditSheet.h"

#include "Models/Localization.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/StyleTweaker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velarix {

APIKeyEditSheet::APIKeyEditSheet(const QString &providerName, const QString &initial, QWidget *parent)
    : QDialog(parent), m_initial(initial)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(L("API Key"));
    setMinimumWidth(qRound(StyleTweaker::shared().sheets.minWidth));

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(sheetSpacing());
    layout->setContentsMargins(sheetPadding(), sheetPadding(), sheetPadding(), sheetPadding());
    layout->addWidget(makeSheetTitle(L("API Key"), this));
    layout->addWidget(makeSecondaryLabel(providerName, this));

    m_field = new QLineEdit(this);
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setPlaceholderText(L("Paste API key"));
    m_field->setAccessibleName(L("API Key"));
    m_field->setText(m_initial);
    layout->addWidget(m_field);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(L("Cancel"), this);
    // Cancel is not auto-default, so Return triggers Save, the one default button.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    auto *save = new QPushButton(L("Save"), this);
    save->setDefault(true);
    // saved is emitted before accept(), so listeners receive the key while the dialog is still
    // open.
    connect(save, &QPushButton::clicked, this, [this] {
        Q_EMIT saved(draft().trimmed());
        accept();
    });
    buttons->addWidget(save);
    layout->addLayout(buttons);
}

QString APIKeyEditSheet::draft() const
{
    return m_field->text();
}

void APIKeyEditSheet::setDraft(const QString &text)
{
    m_field->setText(text);
}

// Focus goes to the field each time the sheet is shown, so a key can be pasted straight away.
void APIKeyEditSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_field->setFocus(Qt::OtherFocusReason);
}

} // namespace velarix
