/*
 * Builds and drives the Translation Window's widgets around a ManualTranslationModel it owns. The
 * constructor lays out the header, the language pickers, the two text boxes, an error line and a
 * footer, and wires widget signals into the model's setters and actions. The model's changed
 * signal drives render, which copies the whole state back into the widgets; textsChanged drives
 * retranslate, which relabels everything and then calls render. Palette changes redraw the tinted
 * symbols. An event filter on both text boxes decides who takes Ctrl+C, and a hide that is not
 * spontaneous cancels the running translation.
 */
#include "Views/ManualTranslationView.h"

#include "Models/AppSettings.h"
#include "Models/LanguageCatalog.h"
#include "Models/Localization.h"
#include "Views/BusyIndicator.h"
#include "Views/LongTextArea.h"
#include "Views/SearchableLanguagePicker.h"
#include "Views/StyleTweaker.h"
#include "Views/Symbols.h"
#include "Views/TextTone.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace velarix {

namespace {

constexpr int kArrowTopPadding = 18;
constexpr int kEditorPadding = 6;
constexpr int kIconButtonSize = 24;
constexpr int kFooterButtonHeight = 34;
// Used as a count of font line spacings to cap the error label's height, so a long message cannot
// push the footer off the window.
constexpr int kErrorLines = 3;
// Orange of the error line; its text and symbol take it as a tint that reads on light and
// dark surfaces alike.
const QColor kErrorHue(0xE0, 0x6C, 0x00);

QPushButton *iconButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFixedSize(kIconButtonSize, kIconButtonSize);
    button->setIconSize(QSize(12, 12));
    // TabFocus only: a click on the pin or close button does not pull focus away from the text
    // box.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// A footer button: its title and, after it, the shortcut in a small fixed-width font.
QPushButton *footerButton(const QString &hint, QLabel *&title, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(6);
    title = new QLabel(button);
    // Both labels let mouse events through, so a click anywhere on the button, over its text
    // included, still presses it.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *shortcut = new QLabel(hint, button);
    shortcut->setFont(velarix::font(StyleFontRole::monospacedCaption));
    shortcut->setForegroundRole(QPalette::PlaceholderText);
    shortcut->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(title);
    row->addWidget(shortcut);
    // The width is set later in render from the inner layout's size hint, because the labels'
    // texts change with the language and state.
    button->setMinimumHeight(kFooterButtonHeight);
    return button;
}

// The source box is editable; the translation's is a long text's area (an answer may bring
// megabytes).
QPlainTextEdit *textArea(bool editable, QWidget *parent)
{
    QPlainTextEdit *editor = editable ? new QPlainTextEdit(parent) : new LongTextArea(parent);
    editor->setReadOnly(!editable);
    // Read-only but selectable by mouse and keyboard, so part of the translation can be selected
    // and copied.
    if (!editable)
        editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    editor->setFrameShape(QFrame::NoFrame);
    editor->viewport()->setAutoFillBackground(false);
    editor->setAutoFillBackground(false);
    // Tab moves focus to the next control instead of typing a tab character into the box.
    editor->setTabChangesFocus(true);
    return editor;
}

} // namespace

ManualWindowMetrics ManualWindowMetrics::forSize(TranslationWindowSize size)
{
    switch (size) {
    // Width, height and picker width, in that order, for each size setting.
    case TranslationWindowSize::extraSmall: return {430, 390, 125};
    case TranslationWindowSize::small: return {520, 470, 150};
    case TranslationWindowSize::medium: return {640, 560, 170};
    case TranslationWindowSize::large: return {780, 680, 190};
    case TranslationWindowSize::extraLarge: return {940, 800, 190};
    }
    // Reached only for a value outside the enumerators; it gives the medium sizes.
    return {640, 560, 170};
}

ManualTranslationView::ManualTranslationView(AppSettings &settings, const QString &defaultTarget, QWidget *parent,
                                             const StyleTweaker *tweaker)
    : VelarixFloatingSurface(parent, std::nullopt, tweaker),
      m_tweaker(tweaker ? *tweaker : StyleTweaker::shared()),
      m_settings(settings),
      m_model(settings, defaultTarget)
{
    setObjectName(QStringLiteral("VelarixTranslationWindow"));
    const SpacingTokens &spacing = m_tweaker.spacing;
    const TypographyTokens &type = m_tweaker.typography;
    const int padding = int(m_tweaker.sheets.resultPadding);
    auto *content = new QVBoxLayout(this);
    content->setContentsMargins(padding, padding, padding, padding);
    content->setSpacing(int(spacing.md) + 2);

    // Header.
    auto *header = new QHBoxLayout;
    m_title = passThroughLabel(QString(), type.resultTitle, QPalette::WindowText, this);
    header->addWidget(m_title, 1);
    m_pin = iconButton(this);
    m_pin->setObjectName(QStringLiteral("pin"));
    // The model flips its pin state and emits pinnedChanged, which is forwarded as this view's
    // pinChanged.
    connect(m_pin, &QPushButton::clicked, &m_model, &ManualTranslationModel::togglePin);
    m_close = iconButton(this);
    m_close->setObjectName(QStringLiteral("close"));
    // Closing is only requested; the hide that follows, not a spontaneous one, is what cancels a
    // running translation.
    connect(m_close, &QPushButton::clicked, this, &ManualTranslationView::closeRequested);
    header->addWidget(m_pin);
    header->addWidget(m_close);
    content->addLayout(header);

    // Languages.
    // Each picker is named by its caption and the language it shows ("Source: German").
    const auto column = [&](QLabel *&caption, const QString &nameFormat, SearchableLanguagePicker *picker) {
        auto *stack = new QVBoxLayout;
        stack->setSpacing(4);
        caption = passThroughLabel(QString(), type.sectionLabel, QPalette::PlaceholderText, this);
        stack->addWidget(caption);
        picker->setAccessibleNamer(
            [nameFormat](const QString &language) { return localizedFormat(nameFormat, {language}); });
        stack->addWidget(picker);
        return stack;
    };
    // The source picker offers the whole language catalog, and the target picker the separate list
    // from targetLanguageOptions.
    m_sourcePicker = new SearchableLanguagePicker(m_model.sourceLanguage(), 170, true, true, languageCatalog(), this,
                                                  &m_tweaker);
    m_sourcePicker->setObjectName(QStringLiteral("source"));
    m_targetPicker = new SearchableLanguagePicker(m_model.targetLanguage(), 170, true, true, targetLanguageOptions(),
                                                  this, &m_tweaker);
    m_targetPicker->setObjectName(QStringLiteral("target"));
    // A picker choice goes straight into the model, and render later sets the same selection back
    // on the picker.
    connect(m_sourcePicker, &SearchableLanguagePicker::selectionChanged, &m_model,
            &ManualTranslationModel::setSourceLanguage);
    connect(m_targetPicker, &SearchableLanguagePicker::selectionChanged, &m_model,
            &ManualTranslationModel::setTargetLanguage);
    auto *languages = new QHBoxLayout;
    languages->setSpacing(int(spacing.sm));
    languages->addLayout(column(m_sourceCaption, QStringLiteral("Source: %@"), m_sourcePicker));
    m_arrow = new QLabel(this);
    m_arrow->setContentsMargins(0, kArrowTopPadding, 0, 0);
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    languages->addWidget(m_arrow);
    languages->addLayout(column(m_targetCaption, QStringLiteral("Target: %@"), m_targetPicker));
    languages->addStretch(1);
    content->addLayout(languages);

    // The two texts.
    const auto section = [&](QLabel *&caption, QPlainTextEdit *editor) {
        auto *stack = new QVBoxLayout;
        stack->setSpacing(int(spacing.sm) - 2);
        caption = passThroughLabel(QString(), type.sectionLabel, QPalette::PlaceholderText, this);
        stack->addWidget(caption);
        auto *well = new VelarixContentWell(this, std::nullopt, &m_tweaker);
        auto *inner = new QVBoxLayout(well);
        inner->setContentsMargins(kEditorPadding, kEditorPadding, kEditorPadding, kEditorPadding);
        // Reparented into the well, which supplies the padding around it and the background behind
        // it.
        editor->setParent(well);
        // Ctrl+C goes to the window's Copy unless the box holds a selection.
        editor->installEventFilter(this);
        inner->addWidget(editor);
        stack->addWidget(well, 1);
        content->addLayout(stack, 1);
    };
    m_sourceEditor = textArea(true, this);
    m_sourceEditor->setObjectName(QStringLiteral("sourceText"));
    // The cast holds because textArea creates a LongTextArea whenever editable is false.
    m_translationArea = static_cast<LongTextArea *>(textArea(false, this));
    m_translationArea->setObjectName(QStringLiteral("translation"));
    section(m_textCaption, m_sourceEditor);
    section(m_translationCaption, m_translationArea);
    // Each edit copies the whole plain text into the model, whose changed signal re-enables or
    // disables Translate.
    connect(m_sourceEditor, &QPlainTextEdit::textChanged, this,
            [this] { m_model.setSourceText(m_sourceEditor->toPlainText()); });

    // The error line.
    m_errorRow = new QWidget(this);
    auto *errorLayout = new QHBoxLayout(m_errorRow);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    errorLayout->setSpacing(6);
    m_errorIcon = new QLabel(m_errorRow);
    m_errorLabel = new QLabel(m_errorRow);
    m_errorLabel->setObjectName(QStringLiteral("error"));
    m_errorLabel->setFont(velarix::font(type.bodyHint));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With a 14-pixel line spacing, for example, the label is capped at 42 pixels; the text stays
    // selectable so it can be copied.
    m_errorLabel->setMaximumHeight(kErrorLines * QFontMetrics(m_errorLabel->font()).lineSpacing());
    // The label's text takes the orange as a tint; updateSymbols gives the warning symbol the same
    // tint.
    TextTone::tinted(m_errorLabel, kErrorHue);
    errorLayout->addWidget(m_errorIcon, 0, Qt::AlignTop);
    errorLayout->addWidget(m_errorLabel, 1);
    content->addWidget(m_errorRow);

    // Footer.
    auto *footer = new QHBoxLayout;
    footer->setSpacing(6);
    m_busy = new BusyIndicator(this);
    m_statusIcon = new QLabel(this);
    m_status = new QLabel(this);
    m_status->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_status->setForegroundRole(QPalette::PlaceholderText);
    footer->addWidget(m_busy);
    footer->addWidget(m_statusIcon);
    footer->addWidget(m_status);
    footer->addStretch(1);
    m_copy = footerButton(QStringLiteral("Ctrl+C"), m_copyTitle, this);
    m_copy->setObjectName(QStringLiteral("copy"));
    m_translate = footerButton(QStringLiteral("Ctrl+↵"), m_translateTitle, this);
    m_translate->setObjectName(QStringLiteral("translate"));
    // The default button, so Return alone, outside the source box, presses Translate.
    m_translate->setDefault(true);
    connect(m_copy, &QPushButton::clicked, &m_model, &ManualTranslationModel::copyManualTranslation);
    connect(m_translate, &QPushButton::clicked, &m_model, &ManualTranslationModel::startManualTranslation);
    footer->addWidget(m_copy);
    footer->addWidget(m_translate);
    content->addLayout(footer);

    // Keys: Escape closes, Ctrl+Return translates, Ctrl+C copies the translation (a text box
    // with a selection copies its selection, see eventFilter).
    const auto shortcut = [this](const QKeySequence &keys, auto action) {
        auto *key = new QShortcut(keys, this);
        // A window shortcut works wherever focus is inside this window, the text boxes included.
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::Key_Escape), [this] { Q_EMIT closeRequested(); });
    // Both main Return and keypad Enter translate. A shortcut, unlike the button, is not disabled
    // with it, so each one checks canTranslate itself.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        shortcut(keys, [this] {
            if (m_model.canTranslate())
                m_model.startManualTranslation();
        });
    // Reached when the filter let the key through to the window, or when focus is outside the text
    // boxes; with nothing to copy it does nothing.
    shortcut(QKeySequence::Copy, [this] {
        if (m_model.canCopy())
            m_model.copyManualTranslation();
    });

    connect(&m_model, &ManualTranslationModel::changed, this, &ManualTranslationView::render);
    connect(&m_model, &ManualTranslationModel::textsChanged, this, &ManualTranslationView::retranslate);
    connect(&m_model, &ManualTranslationModel::pinnedChanged, this, &ManualTranslationView::pinChanged);
    // The symbols and size are set before retranslate, whose closing render sets the pin icon and
    // the button widths.
    updateSymbols();
    setWindowSize(m_settings.manualWindowSize());
    retranslate();
    // Giving this window focus puts it in the source box.
    setFocusProxy(m_sourceEditor);
}

void ManualTranslationView::setWindowSize(TranslationWindowSize size, QSize fitted)
{
    const ManualWindowMetrics metrics = ManualWindowMetrics::forSize(size);
    // A valid fitted size wins over the setting's own size; the pickers still take the setting's
    // width.
    setFixedSize(fitted.isValid() ? fitted : QSize(metrics.width, metrics.height));
    m_sourcePicker->setPickerWidth(metrics.pickerWidth);
    m_targetPicker->setPickerWidth(metrics.pickerWidth);
}

QString ManualTranslationView::statusText() const
{
    return m_status->text();
}

void ManualTranslationView::render()
{
    // Every widget is rewritten from the model, whichever field changed; this includes the whole
    // translation text on each changed signal.
    m_sourcePicker->setSelection(m_model.sourceLanguage());
    m_targetPicker->setSelection(m_model.targetLanguage());
    m_translationArea->setText(m_model.translatedText());
    m_errorRow->setVisible(m_model.hasError());
    m_errorLabel->setText(m_model.errorText());

    const bool pinned = m_model.isPinned();
    m_pin->setIcon(symbolIcon(pinned ? Symbol::pinFill : Symbol::pin, palette().color(QPalette::ButtonText)));
    m_pin->setToolTip(pinned ? L("Stop keeping window on top") : L("Keep window on top"));
    m_pin->setAccessibleName(m_pin->toolTip());
    // Set each time, so the button reports its pinned state as checked.
    m_pin->setCheckable(true);
    m_pin->setChecked(pinned);

    m_copyTitle->setText(m_model.copied() ? L("Copied") : L("Copy"));
    m_copy->setAccessibleName(m_copyTitle->text());
    m_copy->setEnabled(m_model.canCopy());
    m_translate->setEnabled(m_model.canTranslate());
    // The buttons hold their title and shortcut in a layout of their own: make room for it.
    for (QPushButton *button : {m_copy, m_translate})
        button->setMinimumWidth(button->layout()->sizeHint().width());

    m_busy->setVisible(m_model.isTranslating());
    // The check symbol shows only with Copied and never while a translation runs.
    m_statusIcon->setVisible(!m_model.isTranslating() && m_model.copied());
    // Translating comes first, then Copied, then the close hint, which takes the smaller caption
    // font.
    if (m_model.isTranslating()) {
        m_status->setText(L("Translating…"));
        m_status->setFont(velarix::font(m_tweaker.typography.bodyHint));
    } else if (m_model.copied()) {
        m_status->setText(L("Copied"));
        m_status->setFont(velarix::font(m_tweaker.typography.bodyHint));
    } else {
        m_status->setText(L("Esc to close"));
        m_status->setFont(velarix::font(StyleFontRole::caption));
    }
}

void ManualTranslationView::retranslate()
{
    const QString title = L("Translation Window");
    m_title->setText(title);
    setAccessibleName(title);
    // When this surface sits inside another top-level window, that window takes the title as well.
    if (window() != this)
        window()->setWindowTitle(title);
    m_close->setAccessibleName(L("Close"));
    m_close->setToolTip(L("Close") + QStringLiteral(" (Esc)"));
    m_sourceCaption->setText(L("Source"));
    m_targetCaption->setText(L("Target"));
    // Language names, their order and the pickers' own texts (this also renames the pickers).
    const QLocale names = velarix::locale(currentInterfaceLanguage());
    m_sourcePicker->setLocale(names);
    m_targetPicker->setLocale(names);
    m_textCaption->setText(L("Text to translate"));
    m_sourceEditor->setAccessibleName(m_textCaption->text());
    m_sourceEditor->setPlaceholderText(L("Enter or paste text…"));
    m_translationCaption->setText(L("Translation"));
    m_translationArea->setAccessibleName(m_translationCaption->text());
    m_translationArea->setPlaceholderText(L("The translation will appear here."));
    // An empty box repaints for a new placeholder only when the placeholder comes or goes.
    for (QPlainTextEdit *editor : {m_sourceEditor, static_cast<QPlainTextEdit *>(m_translationArea)})
        editor->viewport()->update();
    m_copy->setToolTip(L("Copy") + QStringLiteral(" (Ctrl+C)"));
    m_translateTitle->setText(L("Translate"));
    m_translate->setAccessibleName(m_translateTitle->text());
    m_translate->setToolTip(L("Translate") + QStringLiteral(" (Ctrl+↵)"));
    // The pin's, Copy's and the status's texts depend on the state as well.
    render();
}

void ManualTranslationView::updateSymbols()
{
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    m_close->setIcon(symbolIcon(Symbol::xmark, palette().color(QPalette::ButtonText)));
    // Symbols are one hint-font line high, less 2 pixels, and rendered at the device pixel ratio
    // so they stay sharp.
    const int glyph = QFontMetrics(velarix::font(m_tweaker.typography.bodyHint)).height() - 2;
    m_arrow->setPixmap(symbolIcon(Symbol::arrowRight, secondary).pixmap(QSize(glyph, glyph), devicePixelRatioF()));
    m_statusIcon->setPixmap(
        symbolIcon(Symbol::checkmarkCircleFill, secondary).pixmap(QSize(glyph, glyph), devicePixelRatioF()));
    m_errorIcon->setPixmap(
        symbolIcon(Symbol::exclamationTriangleFill, TextTone::tintColour(kErrorHue, palette())).pixmap(QSize(glyph, glyph), devicePixelRatioF()));
}

void ManualTranslationView::changeEvent(QEvent *event)
{
    VelarixFloatingSurface::changeEvent(event);
    // Symbol colours are baked into pixmaps from the palette, so a palette change needs them
    // redrawn; render also redraws the pin icon.
    if (event->type() == QEvent::PaletteChange) {
        updateSymbols();
        render();
    }
}

bool ManualTranslationView::eventFilter(QObject *watched, QEvent *event)
{
    // A text box claims Ctrl+C for itself even with nothing selected. The key copies the whole
    // translation unless the focused box holds a selection, which it copies as text boxes do.
    if (event->type() == QEvent::ShortcutOverride && (watched == m_sourceEditor || watched == m_translationArea)
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        // With a selection in either box, the box's own copy runs and puts only the selected text
        // on the clipboard.
        if (static_cast<QPlainTextEdit *>(watched)->textCursor().hasSelection()) {
            event->accept(); // the box copies its selection (a read-only one would not claim it)
            return true;
        }
        if (m_model.canCopy()) {
            // Ignoring the override leaves the key to the window's Copy shortcut, while returning
            // true keeps the box from claiming it.
            event->ignore(); // the window's Copy takes it
            return true;
        }
    }
    // With no selection and nothing to copy, the box gets the base class's handling.
    return VelarixFloatingSurface::eventFilter(watched, event);
}

void ManualTranslationView::hideEvent(QHideEvent *event)
{
    // The window went away (closed): a running translation is dropped when it arrives. A hide
    // by the window system (minimised, another desktop shown) leaves it running.
    if (!event->spontaneous())
        m_model.cancel();
    // The base class still handles every hide, spontaneous or not.
    VelarixFloatingSurface::hideEvent(event);
}

} // namespace velarix
