/*
 * A push button that paints the chosen language with a chevron, and a popup that searches the
 * offered names, both working on one LanguagePickerModel that the picker owns. The picker creates
 * the popup on its first open and reuses it after that. The popup reads the model to build its
 * rows and writes the query and the choices back to it. The model's selectionChanged refreshes the
 * button's label, tool tip and accessible name and is passed on. Its chosen signal hides the popup
 * and drops keyboard focus. Calls that change the model while the popup is visible rebuild the
 * rows so they stay in step with it.
 */
#include "Views/SearchableLanguagePicker.h"

#include "Models/Localization.h"
#include "Views/StyleTweaker.h"
#include "Views/Symbols.h"
#include "Views/VelarixStyles.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace velarix {

namespace {

// Pixel sizes for the popup's padding and spacing, the gap between label and chevron, the
// chevron's width, and the margins round the custom-row divider, the "No matches" label and the
// button's text.
constexpr int kPopupPadding = 10;
constexpr int kPopupSpacing = 8;
constexpr int kLabelSpacing = 6;
constexpr int kChevronWidth = 10;
constexpr int kDividerMargin = 4;
constexpr int kNoMatchesMargin = 8;
constexpr int kButtonPadding = 8;
// The narrowest label a picker that may shrink gives up its width to: a short name and the
// chevron still show.
constexpr int kMinimumLabelWidth = 90;
// Keyboard focus is dropped at once and again a moment later, after the popup has gone.
constexpr int kFocusDropAgainMs = 80;

} // namespace

// A Qt::Popup window, so a click outside it closes it. Its fixed size comes from the tweaker's
// sheet metrics. The rows live in a host widget that the scroll area resizes to its viewport.
LanguagePickerPopup::LanguagePickerPopup(LanguagePickerModel &model, const StyleTweaker &tweaker, QWidget *parent)
    : QFrame(parent, Qt::Popup), m_model(model), m_tweaker(tweaker)
{
    setObjectName(QStringLiteral("VelarixLanguagePickerPopup"));
    // Closing only hides the popup: the picker keeps this object and shows it again on its next
    // open.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(int(m_tweaker.sheets.pickerWidth), int(m_tweaker.sheets.pickerHeight));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPopupPadding, kPopupPadding, kPopupPadding, kPopupPadding);
    layout->setSpacing(kPopupSpacing);

    m_search = new QLineEdit(this);
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the row host paint no background of their own, so the rounded surface drawn
    // in paintEvent shows through behind the rows.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_rowsHost = new QWidget;
    m_rowsHost->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(m_rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_scroll->setWidget(m_rowsHost);
    layout->addWidget(m_scroll, 1);

    // Shown in place of the list when neither an option nor a custom entry is offered; rebuild
    // switches between the two.
    m_noMatches = new QLabel(this);
    m_noMatches->setFont(velarix::font(StyleFontRole::callout));
    m_noMatches->setForegroundRole(QPalette::PlaceholderText);
    m_noMatches->setContentsMargins(0, kNoMatchesMargin, 0, kNoMatchesMargin);
    layout->addWidget(m_noMatches);
    layout->addStretch(0);

    // textEdited fires only for edits by the user, so the programmatic clear in open() neither
    // sets the query nor rebuilds a second time. When the field is emptied again, the full list
    // returns and is scrolled back to the selection.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_model.setQuery(text);
        rebuild();
        if (text.trimmed().isEmpty())
            scrollToSelection();
    });
    // Return hands the typed query to the model to act on.
    connect(m_search, &QLineEdit::returnPressed, this, [this] { m_model.submitQuery(); });
    retranslate();
}

// A hidden popup only updates its fixed texts here, because open() rebuilds the rows anyway.
void LanguagePickerPopup::retranslate()
{
    m_search->setPlaceholderText(L("Search or type custom…"));
    m_search->setAccessibleName(L("Search or type custom…"));
    m_noMatches->setText(L("No matches"));
    if (isVisible())
        rebuild();
}

// Only the row buttons that are direct children of the host are returned; the divider, a plain
// QFrame, is not among them.
QList<VelarixListRowButton *> LanguagePickerPopup::rows() const
{
    return m_rowsHost->findChildren<VelarixListRowButton *>(Qt::FindDirectChildrenOnly);
}

VelarixListRowButton *LanguagePickerPopup::customRow() const
{
    return m_customRow;
}

// Uses isHidden rather than isVisible, so the answer holds even while the popup itself is hidden.
bool LanguagePickerPopup::showsNoMatches() const
{
    return !m_noMatches->isHidden();
}

// Deletes every row and builds them again from the model's filtered options, then adds the custom
// row if the model allows one. Updates are switched off during the swap so a half-built list is
// never painted.
void LanguagePickerPopup::rebuild()
{
    m_rowsHost->setUpdatesEnabled(false);
    // Taking item 0 until the layout is empty also removes the trailing stretch; its widget() is
    // null, and deleting null does nothing.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QStringList listed = m_model.filteredOptions();
    for (const QString &option : listed) {
        auto *row = new VelarixListRowButton(m_model.displayName(option), m_rowsHost, &m_tweaker);
        // The raw option is stored on the row as a property, while the row shows the model's
        // display name for it.
        row->setSelected(m_model.isSelected(option));
        row->setProperty("option", option);
        // Each row captures its own option by value, so a click chooses that option even if the
        // query has changed since the row was built.
        connect(row, &QAbstractButton::clicked, this, [this, option] { m_model.choose(option); });
        m_rows->addWidget(row);
    }
    const bool custom = m_model.canAddCustom();
    if (custom) {
        auto *divider = new QFrame(m_rowsHost);
        divider->setFrameShape(QFrame::HLine);
        divider->setForegroundRole(QPalette::Mid);
        divider->setContentsMargins(0, kDividerMargin, 0, kDividerMargin);
        divider->setFixedHeight(1 + 2 * kDividerMargin);
        m_rows->addWidget(divider);
        const QString typed = m_model.trimmedQuery();
        // The custom row captures the trimmed query of this rebuild; the next keystroke rebuilds
        // the list and replaces the row.
        m_customRow = new VelarixListRowButton(localizedFormat(QStringLiteral("Use “%@”"), {typed}), m_rowsHost,
                                               &m_tweaker);
        m_customRow->setLeadingIcon(symbolIcon(Symbol::plusCircle, palette().color(QPalette::WindowText)));
        connect(m_customRow, &QAbstractButton::clicked, this, [this, typed] { m_model.choose(typed); });
        m_rows->addWidget(m_customRow);
    } else {
        // Clears m_customRow when no custom row is offered; a custom row deleted above has already
        // turned the QPointer null.
        m_customRow.clear();
    }
    // The stretch keeps a short list at the top of the scroll area instead of spreading its rows
    // out.
    m_rows->addStretch(1);
    // Example: a query that matches no option, with custom names not allowed, hides the scroll
    // area and shows "No matches". With custom names allowed, the list shows only the divider and
    // the custom row.
    const bool anything = !listed.isEmpty() || custom;
    m_scroll->setVisible(anything);
    m_noMatches->setVisible(!anything);
    m_rowsHost->setUpdatesEnabled(true);
}

// Deferred to the next turn of the event loop because rows just added have no geometry yet; a
// QPointer guards against the popup being deleted in the meantime. The model's selectedIndex is
// read now and used as an index into rows(); an index past the end does nothing.
void LanguagePickerPopup::scrollToSelection()
{
    const int index = m_model.selectedIndex();
    if (index < 0)
        return;
    QPointer<LanguagePickerPopup> self(this);
    QTimer::singleShot(0, this, [self, index] {
        if (!self)
            return;
        const QList<VelarixListRowButton *> all = self->rows();
        if (index >= all.size())
            return;
        // adjustSize lays the host out, so the row's y() is final before it is read.
        self->m_rowsHost->adjustSize();
        VelarixListRowButton *row = all.at(index);
        QScrollBar *bar = self->m_scroll->verticalScrollBar();
        // Example: a row at y 300 and 24 tall in a viewport 200 tall gives 300 + 12 - 100 = 212. A
        // row near the top gives a negative value, which clamps to 0.
        const int centre = row->y() + row->height() / 2 - self->m_scroll->viewport()->height() / 2;
        bar->setValue(std::clamp(centre, bar->minimum(), bar->maximum()));
    });
}

// hidden is emitted on every hide: a click outside, a choice, or toggle.
void LanguagePickerPopup::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    Q_EMIT hidden();
}

void LanguagePickerPopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFloatingSurface(painter, QRectF(rect()), popupRadius(), FloatingSurfaceLook::opaque, palette());
}

// A negative radius from the tweaker gives square corners.
double LanguagePickerPopup::popupRadius() const
{
    return std::max(0.0, m_tweaker.controlRadius);
}

void LanguagePickerPopup::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // An opaque popup: its corners are cut to the rounded shape.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), popupRadius(), popupRadius());
    // The mask depends on the current rect, so it is built again on every resize. The rounded path
    // is flattened to a polygon to make the region.
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

// Uses the given tweaker, or the shared one when none is passed. The model starts with the given
// selection and options, and a click on the button toggles the popup.
SearchableLanguagePicker::SearchableLanguagePicker(const QString &selection, double width, bool localizesLanguageNames,
                                                   bool allowsCustom, const QStringList &options, QWidget *parent,
                                                   const StyleTweaker *tweaker)
    : QPushButton(parent),
      m_tweaker(tweaker ? *tweaker : StyleTweaker::shared()),
      m_model(selection, localizesLanguageNames, allowsCustom, options),
      m_width(width)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, this, &SearchableLanguagePicker::toggle);
    connect(&m_model, &LanguagePickerModel::selectionChanged, this, [this](const QString &value) {
        updateLabel();
        Q_EMIT selectionChanged(value);
    });
    // After a choice, the popup closes and keyboard focus is dropped from whichever widget holds
    // it.
    connect(&m_model, &LanguagePickerModel::chosen, this, [this] {
        if (m_popup)
            m_popup->hide();
        dropFocus();
    });
    updateLabel();
}

// Sets the stored name from outside; an open list is rebuilt so its highlighted row follows.
void SearchableLanguagePicker::setSelection(const QString &selection)
{
    m_model.setSelection(selection);
    updateLabel();
    if (m_popup && m_popup->isVisible())
        m_popup->rebuild();
}

// New options show in an open list at once; a closed popup is rebuilt on its next open anyway.
void SearchableLanguagePicker::setOptions(const QStringList &options)
{
    m_model.setOptions(options);
    if (m_popup && m_popup->isVisible())
        m_popup->rebuild();
}

// updateGeometry makes the layout ask for sizeHint again, and sizeHint is derived from m_width.
void SearchableLanguagePicker::setPickerWidth(double width)
{
    m_width = width;
    updateGeometry();
    update();
}

// The popup's texts are translated again even while it is hidden, because open() does not refresh
// them.
void SearchableLanguagePicker::setLocale(const QLocale &locale)
{
    m_model.setLocale(locale);
    if (m_popup)
        m_popup->retranslate();
    updateLabel();
}

bool SearchableLanguagePicker::isOpen() const
{
    return m_popup && m_popup->isVisible();
}

// The query is reset before either branch, so the next open starts from the full list.
void SearchableLanguagePicker::toggle()
{
    m_model.setQuery(QString());
    if (isOpen()) {
        m_popup->hide();
        return;
    }
    open();
}

// Creates the popup on first use as a child of the picker. It then refreshes the popup's
// accessible name, empties the field and rebuilds the rows before placing it, so the rows match an
// empty query.
void SearchableLanguagePicker::open()
{
    if (!m_popup)
        m_popup = new LanguagePickerPopup(m_model, m_tweaker, this);
    nameThePopup();
    m_popup->searchField()->clear();
    m_popup->rebuild();
    // Below the button; above it when the screen has no room below.
    const QPoint below = mapToGlobal(QPoint(0, height()));
    QPoint at = below;
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        if (at.y() + m_popup->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - m_popup->width())));
    }
    m_popup->move(at);
    m_popup->show();
    // Focus goes to the search field so typing filters at once; the scroll to the selection is
    // queued after the show.
    m_popup->searchField()->setFocus(Qt::PopupFocusReason);
    m_popup->scrollToSelection();
}

// An empty selection shows the placeholder word in place of a name.
QString SearchableLanguagePicker::shownName() const
{
    return m_model.selection().isEmpty() ? L("Language") : m_model.displayName(m_model.selection());
}

void SearchableLanguagePicker::setAccessibleNamer(AccessibleNamer namer)
{
    m_namer = std::move(namer);
    updateAccessibleName();
}

// The namer, when set, wraps the shown name; without one the name alone is used. The open popup is
// renamed as well.
void SearchableLanguagePicker::updateAccessibleName()
{
    setAccessibleName(m_namer ? m_namer(shownName()) : shownName());
    nameThePopup();
}

void SearchableLanguagePicker::nameThePopup()
{
    // The popup is called by the picker's name, which changes with the choice and the
    // interface language, also while the popup is open.
    if (!m_popup)
        return;
    m_popup->setAccessibleName(accessibleName());
    m_popup->searchField()->setAccessibleDescription(accessibleName());
}

// Runs on every change of selection or locale. The tool tip carries the full name, which
// paintEvent may cut short.
void SearchableLanguagePicker::updateLabel()
{
    setToolTip(shownName());
    updateAccessibleName();
    // The name says the language already (an empty description would repeat the tool tip).
    setAccessibleDescription(L("Opens a searchable list of languages"));
    update();
}

void SearchableLanguagePicker::dropFocus()
{
    const auto drop = [] {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
    };
    QTimer::singleShot(0, this, drop);
    QTimer::singleShot(kFocusDropAgainMs, this, drop);
}

// Both size hints go through the style, so the frame and margins are added around the label width
// plus its padding.
QSize SearchableLanguagePicker::sizeHint() const
{
    return sizeForLabelWidth(int(m_width));
}

QSize SearchableLanguagePicker::minimumSizeHint() const
{
    // Example: a picker 150 wide may shrink to a 90-wide label; one made narrower than 90 keeps
    // its own width.
    return sizeForLabelWidth(std::min(int(m_width), kMinimumLabelWidth));
}

// The content size asked for is the label width plus padding on both sides, one line of text high.
// For example, a width of 150 asks for 166 before the style adds its margins.
QSize SearchableLanguagePicker::sizeForLabelWidth(int width) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QSize content(width + 2 * kButtonPadding, fontMetrics().height());
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this);
}

// Only the bevel comes from the style; its text is cleared so the style draws none. The label and
// the chevron are then drawn by hand.
void SearchableLanguagePicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    // The style's content rect loses half the padding on each side.
    const QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this)
                              .adjusted(kButtonPadding / 2, 0, -kButtonPadding / 2, 0);
    const bool empty = m_model.selection().isEmpty();
    const QString shown = empty ? L("Language") : m_model.displayName(m_model.selection());
    // The chevron box is 10 wide and 12 tall, aligned right and centred vertically; the text box
    // ends 6 pixels before it. Example: content from x 0 to 149 puts the chevron at 140 and leaves
    // a text width of 134, past which the name is elided.
    const QRect chevron(content.right() - kChevronWidth + 1, content.center().y() - 6, kChevronWidth, 12);
    const QRect text(content.left(), content.top(), chevron.left() - kLabelSpacing - content.left(), content.height());
    // The placeholder word is drawn in the placeholder colour so that an empty choice reads as
    // unset.
    painter.setPen(palette().color(empty ? QPalette::PlaceholderText : QPalette::ButtonText));
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeading,
                     fontMetrics().elidedText(shown, Qt::ElideRight, text.width()));

    // The up-and-down chevron.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::PlaceholderText), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Two open carets, one pointing up at the top of the box and one pointing down at its bottom,
    // both in the placeholder colour.
    QPainterPath up;
    up.moveTo(chevron.left() + 1, chevron.top() + 4);
    up.lineTo(chevron.center().x() + 0.5, chevron.top() + 1);
    up.lineTo(chevron.right(), chevron.top() + 4);
    QPainterPath down;
    down.moveTo(chevron.left() + 1, chevron.bottom() - 3);
    down.lineTo(chevron.center().x() + 0.5, chevron.bottom());
    down.lineTo(chevron.right(), chevron.bottom() - 3);
    painter.drawPath(up);
    painter.drawPath(down);
}

} // namespace velarix
