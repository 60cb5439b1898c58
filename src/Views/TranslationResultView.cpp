/*
 * Builds the result window: a header with title, Esc hint and close button, two content wells that
 * each hold a caption above a read-only LongTextArea, and a footer with a "Copied" mark and the
 * Copy button. The width comes from the size setting and the result-width token, capped by
 * `setSizeLimit`. `fitAreas` measures each text on a scratch document at the section's text width
 * and fixes each area's height between the minimum and the size's maximum; `fittingHeight` then
 * lays the view out and shrinks the areas proportionally when the result would exceed the limit.
 * Activation events toggle the hint, palette changes redraw the symbols, and `retranslate` resets
 * every string.
 */
#include "Views/TranslationResultView.h"

#include "Models/Localization.h"
#include "Views/ButtonShortcut.h"
#include "Views/StyleTweaker.h"
#include "Views/Symbols.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>

namespace velarix {

namespace {

// The close button is a fixed square.
constexpr int kCloseButtonSize = 22;
// The Copy button is never smaller than this; a longer translated label can widen it.
constexpr int kCopyButtonMinWidth = 110;
constexpr int kCopyButtonHeight = 32;
// Characters of a text measured for its area's height: far more than fill the tallest area at
// its narrowest, so a longer text is measured by its beginning (laying out megabytes of it
// would hold the window up for seconds) and scrolls.
constexpr qsizetype kMeasuredCharacters = 20'000;

// The height `text` takes in `area` at `textWidth`: its blocks laid out line by line as the
// area lays out its own.
int neededHeight(const LongTextArea *area, const QString &text, int textWidth)
{
    // The shown document supplies margin, font and text option, so the scratch layout wraps
    // exactly as the area does.
    const QTextDocument *shown = area->document();
    QTextDocument blocks;
    LongTextArea::fill(blocks, text.size() <= kMeasuredCharacters ? text : text.left(kMeasuredCharacters));
    const qreal margin = shown->documentMargin();
    const qreal lineWidth = std::max<qreal>(1, textWidth - 2 * area->frameWidth() - 2 * margin);
    const QTextOption option = shown->defaultTextOption();
    // The document margin counts once at the top and once at the bottom.
    qreal height = 2 * margin;
    for (QTextBlock block = blocks.begin(); block.isValid(); block = block.next()) {
        QTextLayout layout(block.text(), shown->defaultFont());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(lineWidth);
            height += line.height();
            // A negative leading lowers the total by its value rounded toward zero: a leading of
            // -1.4 takes off 1.
            if (line.leading() < 0)
                height += std::ceil(line.leading());
        }
        layout.endLayout();
    }
    // The frame is added back on both sides, and the sum is rounded up so the last line is never
    // clipped.
    return int(std::ceil(height)) + 2 * area->frameWidth();
}

LongTextArea *readOnlyArea(const QString &text, QWidget *parent)
{
    auto *area = new LongTextArea(parent);
    // No document margin, so `fitAreas` only has to subtract the view's padding and the well's
    // inset.
    area->document()->setDocumentMargin(0);
    area->setText(text);
    area->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Neither the area nor its viewport paints a background, so the well shows through.
    area->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    // Fixed vertically, so the height set by `fitAreas` is the one the layout uses.
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return area;
}

} // namespace

ResultWindowMetrics ResultWindowMetrics::forSize(TranslationWindowSize size)
{
    switch (size) {
    // Each entry gives the base width, then the Original area's maximum height, then the
    // Translation area's maximum height.
    case TranslationWindowSize::extraSmall: return {400, 90, 110};
    case TranslationWindowSize::small: return {460, 115, 145};
    case TranslationWindowSize::medium: return {520, 140, 180};
    case TranslationWindowSize::large: return {660, 190, 240};
    case TranslationWindowSize::extraLarge: return {800, 250, 320};
    }
    // A value outside the enumeration gets the medium metrics.
    return {520, 140, 180};
}

int resultWindowWidth(TranslationWindowSize size, const StyleTweaker &tweaker)
{
    // For example, large with a result-width token of 540 gives 660 + 540 - 500 = 700.
    return ResultWindowMetrics::forSize(size).baseWidth + int(tweaker.sheets.resultWidth) - 500;
}

TranslationResultView::TranslationResultView(const QString &original, const QString &translated,
                                             TranslationWindowSize size, QWidget *parent, const StyleTweaker *tweaker)
    : VelarixFloatingSurface(parent, std::nullopt, tweaker),
      m_tweaker(tweaker ? *tweaker : StyleTweaker::shared()),
      m_original(original),
      m_translated(translated),
      m_size(size)
{
    setObjectName(QStringLiteral("VelarixResultWindow"));
    const SpacingTokens &spacing = m_tweaker.spacing;
    const int padding = int(m_tweaker.sheets.resultPadding);
    auto *content = new QVBoxLayout(this);
    content->setContentsMargins(padding, padding, padding, padding);
    // With the default tokens this is 12 + 2 = 14 between the header, the wells and the footer.
    content->setSpacing(int(spacing.md) + 2);

    // Header: title, hint, close button. The stretch before the hint takes its room while it
    // is hidden: nothing else in the header moves as the keyboard comes and goes.
    auto *header = new QHBoxLayout;
    m_title = passThroughLabel(QString(), m_tweaker.typography.resultTitle, QPalette::WindowText, this);
    header->addWidget(m_title);
    header->addSpacing(int(spacing.sm));
    header->addStretch(1);
    m_hint = passThroughLabel(QString(), m_tweaker.typography.bodyHint, QPalette::PlaceholderText, this);
    header->addWidget(m_hint);
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setFixedSize(kCloseButtonSize, kCloseButtonSize);
    m_close->setIconSize(QSize(10, 10));
    // Tab focus only: clicking the button does not take the keyboard focus away from Copy.
    m_close->setFocusPolicy(Qt::TabFocus);
    // The view only emits the request; whatever holds the window decides how to close it.
    connect(m_close, &QPushButton::clicked, this, &TranslationResultView::closeRequested);
    header->addWidget(m_close);
    content->addLayout(header);

    // The two sections.
    const auto section = [&](LongTextArea *area, const QString &name) {
        auto *well = new VelarixContentWell(this, std::nullopt, &m_tweaker);
        auto *stack = new QVBoxLayout(well);
        const int inset = int(spacing.md);
        stack->setContentsMargins(inset, inset, inset, inset);
        stack->setSpacing(int(spacing.sm) - 2);
        QLabel *caption = passThroughLabel(QString(), m_tweaker.typography.sectionLabel, QPalette::PlaceholderText, well);
        stack->addWidget(caption);
        area->setParent(well);
        area->setObjectName(name);
        stack->addWidget(area);
        content->addWidget(well);
        return caption;
    };
    m_originalArea = readOnlyArea(original, this);
    m_translationArea = readOnlyArea(translated, this);
    m_originalCaption = section(m_originalArea, QStringLiteral("original"));
    m_translationCaption = section(m_translationArea, QStringLiteral("translation"));

    // Footer: "Copied" while copied, the Copy button.
    auto *footer = new QHBoxLayout;
    footer->setSpacing(6);
    m_copiedIcon = new QLabel(this);
    m_copiedIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_copiedLabel = passThroughLabel(QString(), m_tweaker.typography.bodyHint, QPalette::PlaceholderText, this);
    footer->addWidget(m_copiedIcon);
    footer->addWidget(m_copiedLabel);
    footer->addStretch(1);
    m_copy = new QPushButton(this);
    m_copy->setObjectName(QStringLiteral("copy"));
    // Default and auto-default: Return activates Copy while it or a widget without a default
    // button of its own has focus.
    m_copy->setDefault(true);
    m_copy->setAutoDefault(true);
    ButtonShortcut::bind(m_copy, QKeySequence::Copy);
    m_copy->setMinimumSize(kCopyButtonMinWidth, kCopyButtonHeight);
    connect(m_copy, &QPushButton::clicked, this, &TranslationResultView::copyResultTranslation);
    footer->addWidget(m_copy);
    content->addLayout(footer);

    // All strings are set before the sizes are computed, and `setWindowSize` fixes the width
    // before `fitAreas` reads it.
    retranslate();
    updateSymbols();
    setWindowSize(size);
    // Focus given to the view goes to Copy.
    setFocusProxy(m_copy);
    updateCloseHint();
}

void TranslationResultView::setWindowSize(TranslationWindowSize size)
{
    m_size = size;
    const int width = resultWindowWidth(size, m_tweaker);
    // The limit's width caps the size's width: a width of 660 against a limit of 600 gives 600.
    setFixedWidth(m_limit.isEmpty() ? width : std::min(width, m_limit.width()));
    fitAreas();
}

void TranslationResultView::setSizeLimit(QSize limit)
{
    m_limit = limit;
}

void TranslationResultView::fitAreas()
{
    const ResultWindowMetrics metrics = ResultWindowMetrics::forSize(m_size);
    // The text width inside a section: the window's width less the paddings of the view and
    // of the section. Measured on a copy, so the area lays its own text out for its width.
    const int padding = int(m_tweaker.sheets.resultPadding);
    const int inset = int(m_tweaker.spacing.md);
    // With the defaults, a width of 520 gives 520 - 40 - 24 = 456, and never less than 40.
    const int textWidth = std::max(40, width() - 2 * padding - 2 * inset);
    for (auto [area, text, maximum] : {std::tuple{m_originalArea, &m_original, metrics.originalMaxHeight},
                                       std::tuple{m_translationArea, &m_translated, metrics.translationMaxHeight}}) {
        const int needed = neededHeight(area, *text, textWidth);
        // For example, a needed height of 30 is raised to 64, and a medium translation needing 500
        // stops at 180 and scrolls.
        area->setFixedHeight(std::clamp(needed, ResultWindowMetrics::kMinAreaHeight, maximum));
    }
}

int TranslationResultView::measuredHeight()
{
    // A section's layout tells the view's layout of its new height only on its next turn of
    // the event loop: until then the view would be measured with the areas' old heights.
    for (LongTextArea *area : {m_originalArea, m_translationArea}) {
        if (QWidget *well = area->parentWidget(); well && well->layout()) {
            // Activated in place so that each well's size hint already reflects its area's new
            // fixed height.
            well->layout()->activate();
            well->updateGeometry();
        }
    }
    layout()->invalidate();
    layout()->activate();
    // Heights for the actual width when the layout supports height-for-width; otherwise its size
    // hint is used.
    const int forWidth = layout()->totalHeightForWidth(width());
    return forWidth > 0 ? forWidth : layout()->totalSizeHint().height();
}

int TranslationResultView::fittingHeight()
{
    fitAreas();
    const int limit = m_limit.isEmpty() ? ResultWindowMetrics::kMaxContentHeight
                                        : std::min(m_limit.height(), ResultWindowMetrics::kMaxContentHeight);
    int height = measuredHeight();
    if (height > limit) {
        // Taller than the screen allows: each area gives up its share of the excess, in
        // proportion to its room above the minimum, and scrolls.
        const int excess = height - limit;
        // `maximumHeight` here is the fixed height `fitAreas` just set, so the room is counted
        // from each area's current height, not the size's maximum.
        const int originalRoom = m_originalArea->maximumHeight() - ResultWindowMetrics::kMinAreaHeight;
        const int translationRoom = m_translationArea->maximumHeight() - ResultWindowMetrics::kMinAreaHeight;
        const int room = originalRoom + translationRoom;
        // With both areas already at their minimum there is nothing to give up, and the over-tall
        // height is returned, capped below.
        if (room > 0) {
            // For example, an excess of 100 with rooms of 76 and 116 (192 together): the original
            // gives up ceil(100 × 76 / 192) = 40 and the translation the remaining 60, leaving
            // heights of 100 and 120.
            const int originalCut = std::min(originalRoom, (excess * originalRoom + room - 1) / room);
            const int translationCut = std::min(translationRoom, excess - originalCut);
            m_originalArea->setFixedHeight(m_originalArea->maximumHeight() - originalCut);
            m_translationArea->setFixedHeight(m_translationArea->maximumHeight() - translationCut);
            height = measuredHeight();
        }
    }
    // The cap holds whether or not the areas were shrunk.
    return std::min(height, ResultWindowMetrics::kMaxContentHeight);
}

void TranslationResultView::copyResultTranslation()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(m_translated);
    // Nothing here resets the flag, so the "Copied" state stays for the rest of the view's life.
    m_copied = true;
    updateCopied();
}

void TranslationResultView::retranslate()
{
    setAccessibleName(L("Translation"));
    m_title->setText(L("Translation"));
    m_hint->setText(L("Esc to close"));
    m_close->setAccessibleName(L("Close"));
    m_close->setToolTip(m_close->accessibleName());
    for (auto [caption, area, english] : {std::tuple{m_originalCaption, m_originalArea, "Original"},
                                          std::tuple{m_translationCaption, m_translationArea, "Translation"}}) {
        caption->setText(L(english));
        // Each area is announced by its caption's translated text.
        area->setAccessibleName(caption->text());
    }
    m_copiedLabel->setText(L("Copied"));
    // Rewrites the Copy button's label in the new language.
    updateCopied();
}

void TranslationResultView::updateCopied()
{
    m_copy->setText(m_copied ? L("Copied") : L("Copy"));
    m_copy->setAccessibleName(m_copy->text());
    m_copiedLabel->setVisible(m_copied);
    m_copiedIcon->setVisible(m_copied);
}

void TranslationResultView::updateSymbols()
{
    // The symbols are drawn in the current palette's colours, so `changeEvent` redraws them after
    // every palette change.
    m_close->setIcon(symbolIcon(Symbol::xmark, palette().color(QPalette::ButtonText)));
    // The check is two pixels smaller than the label's line height, so a 16-pixel line gets a 14
    // by 14 mark at the screen's pixel ratio.
    const int glyph = QFontMetrics(m_copiedLabel->font()).height();
    m_copiedIcon->setPixmap(symbolIcon(Symbol::checkmarkCircleFill, palette().color(QPalette::PlaceholderText))
                                .pixmap(QSize(glyph - 2, glyph - 2), devicePixelRatioF()));
}

void TranslationResultView::updateCloseHint()
{
    m_hint->setVisible(isActiveWindow());
}

bool TranslationResultView::event(QEvent *event)
{
    // The window passes its activation on to the widgets it shows.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        updateCloseHint();
    return VelarixFloatingSurface::event(event);
}

void TranslationResultView::changeEvent(QEvent *event)
{
    // The base class runs first, so `palette()` already returns the new colours when the symbols
    // are redrawn.
    VelarixFloatingSurface::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateSymbols();
}

} // namespace velarix
