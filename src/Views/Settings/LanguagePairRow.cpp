/*
 * Builds one editable row for a pair named by id and keeps its controls in step with
 * LanguagePairsModel. Each control's edit goes straight to the model by id. The model's changed()
 * and, when there is a HotKeyManager, its two signals call refresh(), which rereads the pair and
 * sets every control. Each row opens at most one binding sheet and one prompt sheet at a time.
 * Guarded pointers track the open sheets, and the sheets delete themselves when finished.
 */
#include "Views/Settings/LanguagePairRow.h"

#include "Models/LanguageCatalog.h"
#include "Models/Localization.h"
#include "Shell/HotKeyManager.h"
#include "Views/SearchableLanguagePicker.h"
#include "Views/VelarixStyles.h"
#include "Views/Settings/ChordPill.h"
#include "Views/Settings/HotKeyBindSheet.h"
#include "Views/Settings/LanguagePairsModel.h"
#include "Views/Settings/SectionText.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace velarix {

namespace {

constexpr int kRowSpacing = 8;
constexpr int kLanguageSpacing = 12;
constexpr int kLineSpacing = 10;
constexpr int kPickerWidth = 150;
constexpr int kTagWidth = 56;
constexpr int kHotKeyTitleWidth = 52;
constexpr int kMinimumGap = 8;

} // namespace

LanguagePairRow::LanguagePairRow(LanguagePairsModel &model, QUuid pairID, HotKeyManager *hotKeys,
                                 bool showsCustomPromptUI, PromptSheetFactory promptSheet, QWidget *parent)
    : QWidget(parent),
      m_model(model),
      m_pairID(pairID),
      m_hotKeys(hotKeys),
      m_showsCustomPromptUI(showsCustomPromptUI),
      m_promptSheet(std::move(promptSheet))
{
    // Each row gets an object name derived from its id, so no two rows share one.
    setObjectName(QStringLiteral("pair-") + pairID.toString(QUuid::WithoutBraces));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(kRowSpacing);

    // Line 1: the languages.
    auto *languages = new QHBoxLayout;
    languages->setSpacing(kLanguageSpacing);
    m_enabled = new QCheckBox(this);
    m_enabled->setToolTip(L("Enable this pair"));
    // pairOrFallback gives the pickers values even if the id is already gone; refresh() then hides
    // the row.
    const LanguagePair initial = m_model.pairOrFallback(m_pairID);
    m_source = new SearchableLanguagePicker(initial.source, kPickerWidth, true, true, languageCatalog(), this);
    m_target = new SearchableLanguagePicker(initial.target, kPickerWidth, true, true, targetLanguageOptions(), this);
    // On a narrow page the pickers give up width (their names elide) before the row overflows.
    for (SearchableLanguagePicker *picker : {m_source, m_target})
        picker->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The namers call pairNumber() when they are run, so the place they say is current whenever
    // refresh() calls updateAccessibleName().
    m_source->setAccessibleNamer([this](const QString &language) {
        return localizedFormat(QStringLiteral("Source language of pair %d: %@"), {pairNumber(), language});
    });
    m_target->setAccessibleNamer([this](const QString &language) {
        return localizedFormat(QStringLiteral("Target language of pair %d: %@"), {pairNumber(), language});
    });
    auto *arrow = new QLabel(QStringLiteral("\u2192"), this);
    setSecondaryColor(arrow);
    m_direction = new QLabel(this);
    m_direction->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Wide enough for the longest tag ("ANY-EN-US") in the desktop's fixed-width font.
    m_direction->setFixedWidth(std::max(kTagWidth, m_direction->fontMetrics().horizontalAdvance(QStringLiteral("ANY-EN-US"))));
    m_direction->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSecondaryColor(m_direction);
    m_remove = new QToolButton(this);
    // If the icon theme has no list-remove icon, the style's trash icon is used.
    m_remove->setIcon(QIcon::fromTheme(QStringLiteral("list-remove"), style()->standardIcon(QStyle::SP_TrashIcon)));
    m_remove->setAutoRaise(true);
    m_remove->setToolTip(L("Remove this pair"));
    languages->addWidget(m_enabled);
    languages->addWidget(m_source);
    languages->addWidget(arrow);
    languages->addWidget(m_target);
    languages->addWidget(m_direction);
    // The fixed gap keeps at least kMinimumGap between the tag and the remove button; the stretch
    // then pushes the button to the right edge.
    languages->addSpacing(kMinimumGap);
    languages->addStretch(1);
    languages->addWidget(m_remove);
    layout->addLayout(languages);

    // Line 2: the hot key.
    auto *hotKey = new QHBoxLayout;
    hotKey->setSpacing(kLineSpacing);
    auto *hotKeyTitle = new QLabel(L("Hotkey"), this);
    setSecondaryColor(hotKeyTitle);
    hotKeyTitle->setMinimumWidth(kHotKeyTitleWidth);
    m_chord = new ChordPill(this);
    m_bind = new QPushButton(L("Bind Keys"), this);
    m_clear = new QPushButton(L("Clear"), this);
    hotKey->addWidget(hotKeyTitle);
    hotKey->addWidget(m_chord);
    hotKey->addWidget(m_bind);
    hotKey->addWidget(m_clear);
    hotKey->addStretch(1);
    layout->addLayout(hotKey);
    // Starts empty; refresh() fills and shows it only when the chord has a problem.
    m_hotKeyProblem = makeSecondaryText(QString(), this);
    setWarningColor(m_hotKeyProblem);
    layout->addWidget(m_hotKeyProblem);

    // Line 3: the pair's own prompt.
    m_promptLine = new QWidget(this);
    auto *prompt = new QHBoxLayout(m_promptLine);
    prompt->setContentsMargins(0, 0, 0, 0);
    prompt->setSpacing(kLineSpacing);
    m_useCustomPrompt = new QCheckBox(L("Use Custom prompt"), m_promptLine);
    m_setPrompt = new QPushButton(L("Set Prompt"), m_promptLine);
    m_promptStatus = makeSecondaryText(QString(), m_promptLine);
    prompt->addWidget(m_useCustomPrompt);
    prompt->addWidget(m_setPrompt);
    m_promptStatus->setWordWrap(false);
    // With a stretch of 1 and no word wrap, the status takes the line's leftover width.
    prompt->addWidget(m_promptStatus, 1);
    layout->addWidget(m_promptLine);

    // The lambdas capture the id and the model pointer rather than this. Using the model as
    // context object drops each connection when the model is destroyed.
    const QUuid id = m_pairID;
    LanguagePairsModel *pairs = &m_model;
    connect(m_enabled, &QCheckBox::toggled, pairs, [pairs, id](bool on) { pairs->setEnabled(id, on); });
    connect(m_source, &SearchableLanguagePicker::selectionChanged, pairs, [pairs, id](const QString &name) { pairs->setSource(id, name); });
    connect(m_target, &SearchableLanguagePicker::selectionChanged, pairs, [pairs, id](const QString &name) { pairs->setTarget(id, name); });
    connect(m_remove, &QToolButton::clicked, pairs, [pairs, id] { pairs->removePair(id); });
    connect(m_bind, &QPushButton::clicked, this, &LanguagePairRow::showBinder);
    connect(m_clear, &QPushButton::clicked, pairs, [pairs, id] { pairs->clearHotKey(id); });
    connect(m_useCustomPrompt, &QCheckBox::toggled, pairs, [pairs, id](bool on) { pairs->setUseCustomPrompt(id, on); });
    connect(m_setPrompt, &QPushButton::clicked, this, &LanguagePairRow::showPromptEditor);
    connect(&m_model, &LanguagePairsModel::changed, this, &LanguagePairRow::refresh);
    // Without a manager, neither problem is ever detected and the problem line stays hidden.
    if (m_hotKeys) {
        connect(m_hotKeys, &HotKeyManager::takenByOthersChanged, this, &LanguagePairRow::refresh);
        connect(m_hotKeys, &HotKeyManager::keyStrokePairsChanged, this, &LanguagePairRow::refresh);
    }
    // Sets every control from the pair before the row is first shown.
    refresh();
}

void LanguagePairRow::setShowsCustomPromptUI(bool shows)
{
    m_showsCustomPromptUI = shows;
    refresh();
}

void LanguagePairRow::refresh()
{
    const std::optional<LanguagePair> pair = m_model.pair(m_pairID);
    // A removed pair hides the row; LanguagePairsSection deletes it later.
    setVisible(pair.has_value());
    if (!pair)
        return;
    // Blocking the checkboxes keeps refresh() from echoing their state back to the model as an
    // edit, which would emit changed() and re-enter refresh().
    const QSignalBlocker a(m_enabled), b(m_useCustomPrompt);
    m_enabled->setChecked(pair->enabled);
    m_source->setSelection(pair->source);
    m_target->setSelection(pair->target);
    m_direction->setText(LanguagePairsModel::directionTag(*pair));
    m_chord->setText(pair->hotKey ? pair->hotKey->desktopString() : L("Not set"));
    // Every control says the row's place, which changes when pairs are moved or removed, so
    // that rows can be told apart by ear; what they show stays as it is.
    const qlonglong number = pairNumber();
    m_source->updateAccessibleName();
    m_target->updateAccessibleName();
    m_enabled->setAccessibleName(localizedFormat(QStringLiteral("Enable pair %d"), {number}));
    m_remove->setAccessibleName(localizedFormat(QStringLiteral("Remove pair %d"), {number}));
    // Reads the pill's text, so it must come after the pill is set above.
    m_chord->setAccessibleName(localizedFormat(QStringLiteral("Hotkey of pair %d: %@"), {number, m_chord->text()}));
    m_bind->setAccessibleName(localizedFormat(QStringLiteral("Bind Keys for pair %d"), {number}));
    m_clear->setAccessibleName(localizedFormat(QStringLiteral("Clear the hotkey of pair %d"), {number}));
    m_useCustomPrompt->setAccessibleName(localizedFormat(QStringLiteral("Use Custom prompt for pair %d"), {number}));
    m_setPrompt->setAccessibleName(localizedFormat(QStringLiteral("Set Prompt for pair %d"), {number}));
    // Clear is offered only while a hot key is bound.
    m_clear->setVisible(pair->hotKey.has_value());
    // Why the chord does not work, in the binding sheet's words.
    QString problem;
    // When a chord is both a keystroke chord and held by another program, the keystroke message
    // wins.
    if (m_hotKeys && m_hotKeys->isKeyStrokeChord(m_pairID))
        problem = L("This shortcut is already used.");
    else if (m_hotKeys && m_hotKeys->isTakenByOther(m_pairID))
        problem = L("Another program already uses this shortcut, so it does not work here. Choose other keys with Bind Keys.");
    m_hotKeyProblem->setText(problem);
    m_hotKeyProblem->setVisible(!problem.isEmpty());
    m_promptLine->setVisible(m_showsCustomPromptUI);
    m_useCustomPrompt->setChecked(pair->useCustomPrompt);
    // Set Prompt is usable only while the pair uses its own prompt.
    m_setPrompt->setEnabled(pair->useCustomPrompt);
    m_promptStatus->setText(LanguagePairsModel::promptStatus(*pair));
}

qlonglong LanguagePairRow::pairNumber() const
{
    // indexOf gives -1 for an id no longer listed, so that case yields 0; the third id gives 3.
    return m_model.pairIds().indexOf(m_pairID) + 1;
}

void LanguagePairRow::showBinder()
{
    const std::optional<LanguagePair> pair = m_model.pair(m_pairID);
    // A second Bind Keys click while a sheet is open does nothing; m_binder turns null once the
    // sheet is deleted.
    if (!pair || m_binder)
        return;
    // The sheet gets this pair's reserved chords, the other pairs' and the manual one, and the
    // window as parent.
    auto *sheet = new HotKeyBindSheet(LanguagePairsModel::sheetLabel(*pair), pair->hotKey,
                                      m_model.reservedHotKeys(m_pairID), m_hotKeys, window());
    const QUuid id = m_pairID;
    LanguagePairsModel *pairs = &m_model;
    // The pair is named by id: should it be gone by then, Save changes nothing.
    connect(sheet, &HotKeyBindSheet::saved, pairs, [pairs, id](std::optional<KeyChord> chord) { pairs->saveHotKey(id, chord); });
    // The sheet deletes itself when it closes, which clears m_binder and lets Bind Keys open a new
    // one.
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    m_binder = sheet;
    sheet->open();
}

void LanguagePairRow::showPromptEditor()
{
    const std::optional<LanguagePair> pair = m_model.pair(m_pairID);
    if (!pair || m_promptEditor || !m_promptSheet)
        return;
    const QUuid id = m_pairID;
    // The save callback may outlive the model, so a guarded pointer is checked before the save.
    QPointer<LanguagePairsModel> pairs = &m_model;
    QDialog *sheet = m_promptSheet(LanguagePairsModel::sheetLabel(*pair), pair->customPrompt, window(),
                                   [pairs, id](const QString &text) {
                                       if (pairs)
                                           pairs->saveCustomPrompt(id, text);
                                   });
    // The factory may return no sheet; then nothing opens and m_promptEditor keeps its old value.
    if (!sheet)
        return;
    // As with the binding sheet, the finished sheet's deletion clears m_promptEditor.
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    m_promptEditor = sheet;
    sheet->open();
}

} // namespace velarix
