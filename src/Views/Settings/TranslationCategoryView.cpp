/*
 * Builds the Translation category's widgets and keeps them in step with a TranslationSettingsModel
 * and its AppSettings. The constructor makes four sections inside a hidden holder. It hands widget
 * actions to the model or the settings, and routes the model's changed signal and the settings'
 * signals to update, which reads every value back and sets texts, visibility and selections.
 * showProviderContent picks which of three provider pages shows, making or deleting the offline
 * engine block as the provider moves. The event filter reloads the key and the model list each
 * time the provider section is shown, and deletes the holder once a form has taken every section.
 */
#include "Views/Settings/TranslationCategoryView.h"

#include "Models/AppSettings.h"
#include "Models/Localization.h"
#include "Services/Offline/SmartOfflineEngineManager.h"
#include "Views/Settings/APIKeyEditSheet.h"
#include "Views/Settings/LinkLabel.h"
#include "Views/Settings/OfflineEngineBlock.h"
#include "Views/Settings/PromptEditSheet.h"
#include "Views/Settings/PromptWell.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/Settings/TranslationSettingsModel.h"
#include "Views/StyleTweaker.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace velarix {

namespace {

// Caps the platform picker, which otherwise widens to its longest entry.
constexpr int kPlatformPickerMaxWidth = 320;
constexpr int kPromptWellLines = 5;
// Delay of the second focus drop in dropFocus; the first runs as soon as the event loop is free.
constexpr int kFocusDropDelayMs = 80;
constexpr int kBusyIndicatorWidth = 48;
// The key well keeps room for a few words when a sentence in it wraps.
constexpr int kKeyWellMinimumWidth = 160;

// These values only choose which of the three content widgets is visible.
enum ProviderPage { onlinePage = 0, offlinePage = 1, ownKeyPage = 2 };

// The velarix check comes first, so it gets the online page whatever requiresAPIKey says of it.
// Any other provider that needs no key, such as smartOffline, gets the offline page, and the rest
// get the own-key page.
ProviderPage pageOf(AIProvider provider)
{
    if (provider == AIProvider::velarix)
        return onlinePage;
    if (!requiresAPIKey(provider))
        return offlinePage;
    return ownKeyPage;
}

// A text in a rounded, slightly tinted well (the masked key), painted from the palette.
class TextWell final : public QLabel {
public:
    // Plain text makes a key that contains markup characters show literally.
    explicit TextWell(QWidget *parent) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setFont(velarix::font(StyleFontRole::monospacedBody));
        setContentsMargins(10, 6, 10, 6);
    }

    // A key in the monospaced font on one line; a sentence about the key in the body font,
    // wrapped where the row is narrow.
    void showSentence(bool sentence)
    {
        // Used for the reading, locked and no-service key states, whose texts are whole sentences
        // rather than a masked key.
        setFont(velarix::font(sentence ? StyleFontRole::body : StyleFontRole::monospacedBody));
        setWordWrap(sentence);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            // The painter sits in its own scope so it is destroyed before QLabel::paintEvent opens
            // its own painter on the same widget.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()), 8, 8);
            // Fills from the palette, so the well follows the current light or dark colours.
            painter.fillPath(shape, palette().color(QPalette::AlternateBase));
        }
        QLabel::paintEvent(event);
    }
};


// The content of one section: its rows, top to bottom.
QWidget *makeSection(QWidget *holder)
{
    // Parented to the holder so it never appears as a top-level window before a form takes it.
    auto *section = new QWidget(holder);
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(sectionSpacing() + 2);
    return section;
}

// The prompt's font: the callout size, monospaced.
QFont promptFont()
{
    // Keeps the monospaced family and takes only the callout size. Qt fonts carry either a point
    // size or a pixel size, with the unused one not positive, so whichever the callout font has is
    // copied across.
    QFont font = velarix::font(StyleFontRole::monospacedBody);
    const QFont callout = velarix::font(StyleFontRole::callout);
    if (callout.pointSizeF() > 0)
        font.setPointSizeF(callout.pointSizeF());
    else if (callout.pixelSize() > 0)
        font.setPixelSize(callout.pixelSize());
    return font;
}

// Lays out the widgets left to right and inserts one stretch after the widget at index
// stretchAfter. For example, {label, picker} with 0 gives label, stretch, picker, which pushes the
// picker to the right edge. The default of -1 never matches, so that row gets no stretch.
QWidget *row(QWidget *parent, std::initializer_list<QWidget *> widgets, int stretchAfter = -1)
{
    auto *container = new QWidget(parent);
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    int index = 0;
    for (QWidget *w : widgets) {
        layout->addWidget(w);
        // The index is compared before it is incremented, so stretchAfter counts from the first
        // widget as 0.
        if (index++ == stretchAfter)
            layout->addStretch();
    }
    return container;
}

} // namespace

// m_shownProvider starts at the current provider; showProviderContent below still runs once to
// build the matching page.
TranslationCategoryView::TranslationCategoryView(TranslationSettingsModel &model)
    : m_model(model), m_shownProvider(model.settings().provider())
{
    AppSettings &settings = m_model.settings();

    // The sections wait in a holder that is never shown until the form takes them: shown
    // without a parent (the prompt section with a checked key, the DeepL note for DeepL),
    // each would be mapped as a window of its own. The holder goes once the form took all.
    m_holder = new QWidget;
    // Watched for ChildRemoved, which fires as a form reparents each section away.
    m_holder->installEventFilter(this);

    // --- AI Provider ---
    m_providerSection = makeSection(m_holder);
    // This object goes with the section's content, which the form owns.
    setParent(m_providerSection);
    // Watched for Show, which triggers the key reread and model load in eventFilter.
    m_providerSection->installEventFilter(this);
    // buildPlatformRow parents its widgets to m_providerSection, so the section must exist first.
    m_providerSection->layout()->addWidget(buildPlatformRow());
    // One of three kinds of content, the others hidden.
    m_providerContent = new QWidget(m_providerSection);
    auto *content = new QVBoxLayout(m_providerContent);
    content->setContentsMargins(0, 0, 0, 0);
    m_onlineSummary = makeSecondaryLabel(QString(), m_providerContent);
    content->addWidget(m_onlineSummary);
    m_offlineHolder = new QWidget(m_providerContent);
    m_offlineLayout = new QVBoxLayout(m_offlineHolder);
    m_offlineLayout->setContentsMargins(0, 0, 0, 0);
    content->addWidget(m_offlineHolder);
    // buildOwnKeyRows parents to m_providerContent, so it must come after that widget is made.
    m_ownKeyRows = buildOwnKeyRows();
    content->addWidget(m_ownKeyRows);
    m_providerSection->layout()->addWidget(m_providerContent);

    // --- Translation Prompt ---
    m_promptSection = makeSection(m_holder);
    m_promptWell = new PromptWell(kPromptWellLines, m_promptSection);
    m_promptWell->setFont(promptFont());
    // The placeholder colour dims the prompt; it is a read-only view and is edited only through
    // the sheet.
    m_promptWell->setForegroundRole(QPalette::PlaceholderText);
    m_promptWell->setAccessibleName(L("Current translation prompt"));
    m_promptSection->layout()->addWidget(m_promptWell);
    auto *editPrompt = new QPushButton(L("Edit prompt…"), m_promptSection);
    connect(editPrompt, &QPushButton::clicked, this, &TranslationCategoryView::openGlobalPromptEditor);
    auto *resetPrompt = new QPushButton(L("Reset to default"), m_promptSection);
    // The reset goes straight to the model. The new template comes back through
    // promptTemplateChanged, which runs update and refills the well.
    connect(resetPrompt, &QPushButton::clicked, &m_model, &TranslationSettingsModel::resetPromptToDefault);
    // Stretch after the first button: Edit sits at the left and Reset at the right.
    m_promptSection->layout()->addWidget(row(m_promptSection, {editPrompt, resetPrompt}, 0));
    m_promptSection->layout()->addWidget(
        makeSecondaryLabel(L("Placeholders: {{source}} {{target}}"), m_promptSection));

    // --- DeepL ---
    m_deepLSection = makeSection(m_holder);
    m_deepLSection->layout()->addWidget(
        makeSecondaryLabel(L("DeepL uses its own translation engine. The custom prompt is not sent."), m_deepLSection));

    // --- Pro Mode ---
    m_proModeSection = makeSection(m_holder);
    m_proMode = new QCheckBox(L("I want to use my own AI models"), m_proModeSection);
    // Toggling writes the setting, whose useOwnAIChanged refills the platform picker. update sets
    // the box's check with its signals blocked, so reading the setting back never writes it again.
    connect(m_proMode, &QCheckBox::toggled, &settings, &AppSettings::setUseOwnAI);
    m_proModeSection->layout()->addWidget(m_proMode);
    m_proModeSection->layout()->addWidget(makeSecondaryLabel(
        L("When this is on, more platforms appear in the Platform menu and you can enter your personal API key."),
        m_proModeSection));

    connect(&m_model, &TranslationSettingsModel::changed, this, &TranslationCategoryView::update);
    // After showProviderContent has run, m_shownProvider matches, so the update that follows does
    // not rebuild the page a second time. The focus drop takes the focus off the picker the user
    // just used.
    connect(&settings, &AppSettings::providerChanged, this, [this] {
        showProviderContent();
        update();
        dropFocus();
    });
    // Turning Pro Mode on or off adds or removes the own-key providers, so the picker's items must
    // be rebuilt.
    connect(&settings, &AppSettings::useOwnAIChanged, this, [this] {
        fillPlatformPicker();
        update();
    });
    // Each of these settings changes only what update reads, so all three share the same slot.
    for (auto signal : {&AppSettings::apiKeyChanged, &AppSettings::modelChanged, &AppSettings::promptTemplateChanged})
        connect(&settings, signal, this, &TranslationCategoryView::update);

    // The initial order is fill, then page, then values, so update finds the picker items and the
    // page it selects and shows already in place.
    fillPlatformPicker();
    showProviderContent();
    update();
}

bool TranslationCategoryView::eventFilter(QObject *watched, QEvent *event)
{
    // A key the keychain could not give earlier is asked for again each time the section is shown.
    if (watched == m_providerSection && event->type() == QEvent::Show) {
        // Back on the page: a key the keychain could not give before is asked for again.
        m_model.readKeyAgain();
        // Not forced, so a check already running for the same provider and key is left alone
        // rather than restarted.
        m_model.startLoadingModels(false);
    }
    // The holder is deleted only once its last direct widget child has left. m_holder is a
    // QPointer, so it reads null afterwards.
    if (watched == m_holder && event->type() == QEvent::ChildRemoved
        && m_holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty())
        m_holder->deleteLater();
    // Never consumes an event; the watched widgets still handle Show and ChildRemoved normally.
    return false;
}

// Titles are localized except DeepL's, which is a name. The other fields are left empty for each
// section.
SettingsSections TranslationCategoryView::sections() const
{
    return {
        {L("AI Provider"), m_providerSection, QString(), {}},
        {L("Translation Prompt"), m_promptSection, QString(), {}},
        {QStringLiteral("DeepL"), m_deepLSection, QString(), {}},
        {L("Pro Mode"), m_proModeSection, QString(), {}},
    };
}

QWidget *TranslationCategoryView::buildPlatformRow()
{
    auto *label = new QLabel(L("Platform"), m_providerSection);
    m_platform = new QComboBox(m_providerSection);
    m_platform->setMaximumWidth(kPlatformPickerMaxWidth);
    m_platform->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_platform->setAccessibleName(L("Platform"));
    label->setBuddy(m_platform);
    // activated fires only on a user choice, not on the setCurrentIndex calls made while filling.
    // Item data that does not parse to a provider, such as a separator's, leaves the setting
    // unchanged.
    connect(m_platform, &QComboBox::activated, this, [this](int index) {
        const std::optional<AIProvider> provider = aiProviderFromRawValue(m_platform->itemData(index).toString());
        if (provider)
            m_model.settings().setProvider(*provider);
    });
    QWidget *platformRow = row(m_providerSection, {label, m_platform}, 0);
    // row always lays out with a QHBoxLayout, so this cast matches the layout it finds.
    static_cast<QHBoxLayout *>(platformRow->layout())->setSpacing(12);
    return platformRow;
}

QWidget *TranslationCategoryView::buildOwnKeyRows()
{
    AppSettings &settings = m_model.settings();
    auto *rows = new QWidget(m_providerContent);
    auto *layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(sectionSpacing() + 2);

    // Shown only on the own-key page when the provider has a valid link; see showProviderContent.
    m_keyLink = new LinkLabel(rows);
    useCalloutFont(m_keyLink);
    layout->addWidget(m_keyLink);

    m_maskedKey = new TextWell(rows);
    // The width floor keeps a few words per line when a key sentence wraps in a narrow row.
    m_maskedKey->setMinimumWidth(kKeyWellMinimumWidth);
    m_maskedKey->setAccessibleName(L("API Key status"));
    m_maskedKey->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_editKey = new QPushButton(rows);
    connect(m_editKey, &QPushButton::clicked, this, &TranslationCategoryView::openAPIKeyEditor);
    // Reading the key again opens the keychain's unlock prompt.
    m_unlockKey = new QPushButton(L("Unlock…"), rows);
    // Only visible while the key row is in the locked state; see update.
    connect(m_unlockKey, &QPushButton::clicked, this, [this] { m_model.readKeyAgain(); });
    layout->addWidget(row(rows, {m_maskedKey, m_unlockKey, m_editKey}));
    // The text and visibility both come from the model's keyStorageError in update, so the label
    // shows only while an error is set.
    m_keyStorageError = makeMessageLabel(warningColour(), rows);
    layout->addWidget(m_keyStorageError);

    // The whole model block is hidden for DeepL, which has no model list.
    m_modelRow = new QWidget(rows);
    auto *modelLayout = new QVBoxLayout(m_modelRow);
    modelLayout->setContentsMargins(0, 0, 0, 0);
    modelLayout->setSpacing(sectionSpacing());

    auto *customLabel = new QLabel(L("Model"), m_modelRow);
    m_customModel = new QLineEdit(m_modelRow);
    m_customModel->setAccessibleName(L("Model"));
    customLabel->setBuddy(m_customModel);
    // textEdited fires only on typing, not on the setText in update. Mirroring the setting into
    // the field therefore never writes it back.
    connect(m_customModel, &QLineEdit::textEdited, &settings, &AppSettings::setModel);
    m_customModelRow = row(m_modelRow, {customLabel, m_customModel});
    modelLayout->addWidget(m_customModelRow);

    m_modelStatus = new QLabel(m_modelRow);
    m_modelStatus->setTextFormat(Qt::PlainText);
    m_modelStatus->setAccessibleName(L("Model"));
    m_modelBusy = new QProgressBar(m_modelRow);
    // A range of 0 to 0 turns the bar into an indeterminate busy indicator.
    m_modelBusy->setRange(0, 0);
    m_modelBusy->setTextVisible(false);
    m_modelBusy->setFixedWidth(kBusyIndicatorWidth);
    m_modelBusy->setAccessibleName(L("Loading models…"));
    // Status text, then stretch, then the busy indicator at the right edge.
    m_modelStatusRow = row(m_modelRow, {m_modelStatus, m_modelBusy}, 0);
    modelLayout->addWidget(m_modelStatusRow);

    auto *pickerLabel = new QLabel(L("Model"), m_modelRow);
    m_modelPicker = new QComboBox(m_modelRow);
    m_modelPicker->setAccessibleName(L("Model"));
    m_modelPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    pickerLabel->setBuddy(m_modelPicker);
    // Stores the chosen item's apiID, not its label, and then drops the focus from the picker.
    connect(m_modelPicker, &QComboBox::activated, this, [this](int index) {
        m_model.settings().setModel(m_modelPicker->itemData(index).toString());
        dropFocus();
    });
    m_modelPickerRow = row(m_modelRow, {pickerLabel, m_modelPicker}, 0);
    modelLayout->addWidget(m_modelPickerRow);

    m_refreshModels = new QPushButton(m_modelRow);
    // The refresh is forced, so it starts a new check even when one for the same key is running.
    connect(m_refreshModels, &QPushButton::clicked, &m_model, &TranslationSettingsModel::refreshModels);
    m_allowCustomModel = new QCheckBox(L("Custom model ID"), m_modelRow);
    connect(m_allowCustomModel, &QCheckBox::toggled, &m_model, &TranslationSettingsModel::setAllowCustomModel);
    // Stretch after index 1, so the button and checkbox sit together at the left.
    modelLayout->addWidget(row(m_modelRow, {m_refreshModels, m_allowCustomModel}, 1));
    m_modelsError = makeMessageLabel(errorColour(), m_modelRow);
    modelLayout->addWidget(m_modelsError);
    layout->addWidget(m_modelRow);

    m_ownKeySummary = makeSecondaryLabel(QString(), rows);
    layout->addWidget(m_ownKeySummary);
    return rows;
}

void TranslationCategoryView::fillPlatformPicker()
{
    // The picker's signals are blocked while it is cleared and refilled, so the rebuild reports no
    // index changes.
    const QSignalBlocker blocker(m_platform);
    m_platform->clear();
    for (const TranslationSettingsModel::PlatformItem &item : m_model.platformPickerItems()) {
        // A nullopt entry marks the gap between the built-in providers and the own-key ones.
        if (!item)
            m_platform->insertSeparator(m_platform->count());
        else
            m_platform->addItem(localizedFormat(displayName(*item)), rawValue(*item));
    }
    // findData returns -1 when the provider is not among the items, for example an own-key
    // provider after Pro Mode is turned off; the picker then shows no selection.
    m_platform->setCurrentIndex(m_platform->findData(rawValue(m_model.settings().provider())));
}

// Records the provider it builds for, so update can tell when the page is out of date.
void TranslationCategoryView::showProviderContent()
{
    const AIProvider provider = m_model.settings().provider();
    m_shownProvider = provider;
    const ProviderPage page = pageOf(provider);
    // The block is dropped when leaving the offline page, and also when the engine differs. Going
    // from smartOffline to fastOffline, for example, keeps the offline page but replaces the block
    // with one for the other engine. m_offlineBlock is a QPointer, so it reads null after the
    // delete.
    if (m_offlineBlock && (page != offlinePage || &m_offlineBlock->engine() != m_model.engineFor(provider)))
        delete m_offlineBlock;
    if (page == offlinePage && !m_offlineBlock) {
        // With no engine for the provider, the offline holder stays empty.
        if (SmartOfflineEngineManager *engine = m_model.engineFor(provider)) {
            m_offlineBlock = new OfflineEngineBlock(*engine, provider, m_offlineHolder);
            m_offlineLayout->addWidget(m_offlineBlock);
        }
    }
    // Both summaries get the same text; only the one on the visible page is seen.
    m_onlineSummary->setText(summary(provider));
    m_ownKeySummary->setText(summary(provider));
    const QUrl link = linkURL(provider);
    m_keyLink->setVisible(link.isValid() && page == ownKeyPage);
    m_keyLink->setLink(link, linkTitle(provider));
    m_onlineSummary->setVisible(page == onlinePage);
    m_offlineHolder->setVisible(page == offlinePage);
    m_ownKeyRows->setVisible(page == ownKeyPage);
}

// Signals are blocked as in fillPlatformPicker. The model's items include a saved model that is
// missing from the list, so findData finds any non-empty model; an empty model selects nothing.
void TranslationCategoryView::fillModelPicker()
{
    const QSignalBlocker blocker(m_modelPicker);
    m_modelPicker->clear();
    for (const auto &item : m_model.modelPickerItems())
        m_modelPicker->addItem(item.label, item.apiID);
    m_modelPicker->setCurrentIndex(m_modelPicker->findData(m_model.settings().model()));
}

void TranslationCategoryView::update()
{
    AppSettings &settings = m_model.settings();
    // Catches a provider change that arrives first through the model's changed signal, before this
    // object's providerChanged slot has run.
    if (settings.provider() != m_shownProvider)
        showProviderContent();
    {
        const QSignalBlocker blocker(m_platform);
        // Resets the picker to the stored provider, which also covers an item the user picked that
        // failed to parse.
        m_platform->setCurrentIndex(m_platform->findData(rawValue(settings.provider())));
    }
    {
        const QSignalBlocker blocker(m_proMode);
        m_proMode->setChecked(settings.useOwnAI());
    }

    // Own-key rows.
    using KeyRowState = TranslationSettingsModel::KeyRowState;
    const KeyRowState keyRow = m_model.keyRowState();
    const bool hasKey = keyRow == KeyRowState::set;
    const QString keyText = m_model.keyRowText();
    // m_maskedKey is always built as a TextWell in buildOwnKeyRows, so this cast matches. The
    // three states named here show sentences; set and none show the masked key or its empty-key
    // text.
    static_cast<TextWell *>(m_maskedKey)->showSentence(keyRow == KeyRowState::reading || keyRow == KeyRowState::locked
                              || keyRow == KeyRowState::noService);
    m_maskedKey->setText(keyText);
    // Dimmed when there is no key or it is still being read; otherwise in the normal text colour.
    m_maskedKey->setForegroundRole(keyRow == KeyRowState::none || keyRow == KeyRowState::reading
                                       ? QPalette::PlaceholderText
                                       : QPalette::WindowText);
    // The wells' names say what they are; a screen reader reads what they show from the
    // description: whether a key is set and its masked form (never the key itself).
    m_maskedKey->setAccessibleDescription(hasKey ? localizedFormat(QStringLiteral("API key set: %@"), {keyText}) : keyText);
    // Offered only when a stored key could not be read because the keychain is locked.
    m_unlockKey->setVisible(keyRow == KeyRowState::locked);
    m_editKey->setText(m_model.keyButtonText());
    m_keyStorageError->setText(m_model.keyStorageError().value_or(QString()));
    m_keyStorageError->setVisible(m_model.keyStorageError().has_value());

    // Hidden for DeepL, whose key is stored without a model check.
    m_modelRow->setVisible(settings.provider() != AIProvider::deepL);
    const bool custom = m_model.allowCustomModel();
    const bool listed = !m_model.remoteModels().isEmpty();
    m_customModelRow->setVisible(custom);
    // Exactly one of the three rows shows. Custom shows the line edit; otherwise an empty list
    // shows the status and a non-empty list shows the picker.
    m_modelStatusRow->setVisible(!custom && !listed);
    m_modelPickerRow->setVisible(!custom && listed);
    // Rewritten only when the text differs, so typing, which already matches the setting, never
    // has its text replaced.
    if (custom && m_customModel->text() != settings.model())
        m_customModel->setText(settings.model());
    // Shows the stored model ID, or a placeholder sentence when none is stored.
    m_modelStatus->setText(settings.model().isEmpty() ? L("No model loaded") : settings.model());
    m_modelStatus->setAccessibleDescription(m_modelStatus->text());
    m_modelStatus->setForegroundRole(settings.model().isEmpty() ? QPalette::PlaceholderText : QPalette::WindowText);
    m_modelBusy->setVisible(m_model.isLoadingModels());
    // Refilled on every update while a list exists, so a newly stored model appears at once.
    if (listed)
        fillModelPicker();
    m_refreshModels->setText(m_model.isLoadingModels() ? L("Loading models…") : L("Refresh models"));
    // Disabled while a load is running or when no key is set; see canRefreshModels.
    m_refreshModels->setEnabled(m_model.canRefreshModels());
    {
        const QSignalBlocker blocker(m_allowCustomModel);
        m_allowCustomModel->setChecked(custom);
    }
    m_modelsError->setText(m_model.modelsError().value_or(QString()));
    m_modelsError->setVisible(m_model.modelsError().has_value());

    // Sections below the provider.
    const bool promptApplies = m_model.canUseCustomPrompt();
    m_promptSection->setVisible(promptApplies);
    // The DeepL note replaces the prompt section only for DeepL; other providers where the prompt
    // does not apply show neither.
    m_deepLSection->setVisible(!promptApplies && settings.provider() == AIProvider::deepL);
    m_promptWell->setPrompt(settings.promptTemplate());
}

void TranslationCategoryView::openAPIKeyEditor()
{
    AppSettings &settings = m_model.settings();
    // The sheet is parented to the settings window and starts from the provider's raw value and
    // the current key.
    auto *sheet = new APIKeyEditSheet(rawValue(settings.provider()), settings.apiKey(), m_providerSection->window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // A saved key goes to the model, which stores it and, except for DeepL or an empty key, checks
    // it by loading the model list.
    connect(sheet, &APIKeyEditSheet::saved, &m_model, &TranslationSettingsModel::saveAPIKey);
    sheet->open();
}

void TranslationCategoryView::openGlobalPromptEditor()
{
    // Starts from the stored template; a save replaces it through the model.
    auto *sheet = new PromptEditSheet(L("Global translation prompt"), m_model.settings().promptTemplate(),
                                     m_providerSection->window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &PromptEditSheet::saved, &m_model, &TranslationSettingsModel::saveGlobalPrompt);
    sheet->open();
}

void TranslationCategoryView::dropFocus()
{
    // The window is held in a QPointer, so a window closed before a timer fires is skipped. Both
    // timers use this object as context, so they do not fire once it is deleted.
    auto clear = [window = QPointer<QWidget>(m_providerSection->window())] {
        if (window && window->focusWidget())
            window->focusWidget()->clearFocus();
    };
    // Runs once the current event has been handled, then again after the delay.
    QTimer::singleShot(0, this, clear);
    QTimer::singleShot(kFocusDropDelayMs, this, clear);
}

} // namespace velarix
