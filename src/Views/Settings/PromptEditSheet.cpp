/*
 * A dialog for editing one language pair's prompt template. It opens with the given prompt, or
 * with the default template when that is blank. Save is enabled only while the draft has
 * non-whitespace text; it emits saved with the draft exactly as typed and then closes with accept,
 * while Cancel rejects without emitting. Reset replaces the draft with the default template, which
 * can then be saved or cancelled.
 */
#include "Views/Settings/PromptEditSheet.h"

#include "Models/LanguageCatalog.h"
#include "Models/Localization.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/StyleTweaker.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velarix {

namespace {
constexpr double kMinWidth = 520;
constexpr int kMinHeight = 360;
constexpr int kEditorMinWidth = 480;
constexpr int kEditorMinHeight = 220;
} // namespace

PromptEditSheet::PromptEditSheet(const QString &pairLabel, const QString &initial, QWidget *parent)
    : QDialog(parent), m_initial(initial)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(L("Custom prompt"));
    // The minimum width is the larger of the style's sheet width and 520 pixels.
    setMinimumSize(qRound(std::max(StyleTweaker::shared().sheets.minWidth, kMinWidth)), kMinHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(sheetSpacing());
    layout->setContentsMargins(sheetPadding(), sheetPadding(), sheetPadding(), sheetPadding());
    layout->addWidget(makeSheetTitle(L("Custom prompt"), this));
    layout->addWidget(makeSecondaryLabel(pairLabel, this));
    QLabel *placeholders = makeSecondaryLabel(L("Placeholders: {{source}} {{target}}"), this);
    placeholders->setFont(velarix::font(StyleTweaker::shared().typography.bodyHint));
    layout->addWidget(placeholders);

    m_editor = new QPlainTextEdit(this);
    m_editor->setFont(velarix::font(StyleFontRole::monospacedBody));
    m_editor->setMinimumSize(kEditorMinWidth, kEditorMinHeight);
    // Tab moves the focus to the buttons instead of inserting a tab character into the prompt.
    m_editor->setTabChangesFocus(true);
    m_editor->setAccessibleName(L("Custom prompt"));
    layout->addWidget(m_editor, 1);

    auto *buttons = new QHBoxLayout;
    auto *reset = new QPushButton(L("Reset to default"), this);
    // Reset and Cancel are not auto-default, so Save stays the only default button.
    reset->setAutoDefault(false);
    connect(reset, &QPushButton::clicked, this, &PromptEditSheet::resetToDefault);
    buttons->addWidget(reset);
    buttons->addStretch();
    auto *cancel = new QPushButton(L("Cancel"), this);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_saveButton = new QPushButton(L("Save"), this);
    m_saveButton->setDefault(true);
    connect(m_saveButton, &QPushButton::clicked, this, &PromptEditSheet::save);
    buttons->addWidget(m_saveButton);
    layout->addLayout(buttons);

    connect(m_editor, &QPlainTextEdit::textChanged, this, &PromptEditSheet::updateSaveButton);
    // A blank initial prompt, such as one made only of spaces, opens on the default template
    // instead.
    setDraft(m_initial.trimmed().isEmpty() ? defaultPromptTemplate() : m_initial);
}

QString PromptEditSheet::draft() const
{
    return m_editor->toPlainText();
}

void PromptEditSheet::setDraft(const QString &text)
{
    m_editor->setPlainText(text);
    // The button state is also set directly here, so it matches the new draft at once.
    updateSaveButton();
}

void PromptEditSheet::resetToDefault()
{
    setDraft(defaultPromptTemplate());
}

bool PromptEditSheet::canSave() const
{
    return !draft().trimmed().isEmpty();
}

void PromptEditSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_editor->setFocus(Qt::OtherFocusReason);
}

void PromptEditSheet::save()
{
    // The check is repeated here rather than relying only on the disabled button, so a blank draft
    // is never emitted.
    if (!canSave())
        return;
    Q_EMIT saved(draft());
    accept();
}

void PromptEditSheet::updateSaveButton()
{
    m_saveButton->setEnabled(canSave());
}

} // namespace velarix
