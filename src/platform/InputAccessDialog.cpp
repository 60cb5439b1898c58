/*
 * Builds the input-access explanation dialog: a bold heading, the explanation, a hidden note and
 * Check Again and Close buttons, with each string passed through the lookup given at construction.
 * Check Again only emits checkRequested. The caller runs the check and, when access is still
 * missing, calls showStillUnavailable to reveal the note. The dialog deletes itself when closed.
 */
#include "platform/InputAccessDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velarix {

InputAccessDialog::InputAccessDialog(TextLookup lookup, QWidget *parent) : QDialog(parent), m_lookup(std::move(lookup))
{
    setObjectName(QStringLiteral("inputAccessDialog"));
    setWindowTitle(text("Input Access"));
    // Deleted once closed, so any pointer the caller keeps dangles after Close.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *heading = new QLabel(text("Velarix cannot use the keyboard in this session"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setWordWrap(true);

    m_explanation = new QLabel(
        text("Velarix copies the text you select and pastes translations by sending keystrokes, and it listens "
           "for its hot keys. This needs an X11 session whose display offers synthetic input (the XTEST "
           "extension). Log in to an X11 session, then relaunch Velarix."),
        this);
    m_explanation->setObjectName(QStringLiteral("explanation"));
    m_explanation->setWordWrap(true);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);
    m_note->hide();

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *check = buttons->addButton(text("Check Again"), QDialogButtonBox::ActionRole);
    check->setObjectName(QStringLiteral("checkAgain"));
    QPushButton *close = buttons->addButton(text("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    // Check Again has the action role, so clicking it leaves the dialog open; only Close rejects
    // it.
    connect(check, &QPushButton::clicked, this, &InputAccessDialog::checkRequested);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_explanation);
    layout->addWidget(m_note);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

void InputAccessDialog::showStillUnavailable()
{
    m_note->setText(text("Input access is still not available."));
    m_note->show();
}

QString InputAccessDialog::explanation() const
{
    // The translated text, as the label shows it.
    return m_explanation->text();
}

QString InputAccessDialog::text(const char *english) const
{
    const QString text = QString::fromUtf8(english);
    // Without a lookup the English source string is shown as it is.
    return m_lookup ? m_lookup(text) : text;
}

} // namespace velarix
