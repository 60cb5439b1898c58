/*
 * Shows a prompt read-only as word-wrapped lines cut to a fixed number of lines, and paints those
 * lines itself on a rounded well instead of leaving the painting to QLabel. setPrompt stores the
 * whole prompt, and relayout turns it into m_lines through linesFor at the current contents width.
 * The joined lines become the label's text, and paintEvent draws m_lines one baseline below
 * another. heightForWidth asks linesFor at the width it is offered, so the height the layout
 * grants matches the lines that will be drawn. A resize or a font change runs relayout again.
 */
#include "Views/Settings/PromptWell.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace velarix {

namespace {

constexpr int kPadding = 10;
constexpr double kCornerRadius = 10;
constexpr int kPreferredTextWidth = 360;
constexpr int kMinimumTextWidth = 80;
const QChar kEllipsis(0x2026);

} // namespace

// A maxLines of zero or less is raised to 1, so the well never shows fewer than one line.
PromptWell::PromptWell(int maxLines, QWidget *parent)
    : QLabel(parent)
    , m_maxLines(qMax(1, maxLines))
{
    setTextFormat(Qt::PlainText);
    setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // With height-for-width on, a layout asks heightForWidth, so the well grows with the number of
    // wrapped lines up to its limit.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PromptWell::setPrompt(const QString &prompt)
{
    m_prompt = prompt;
    // Its name says what it is; a screen reader reads the whole prompt from the description.
    setAccessibleDescription(prompt);
    relayout();
    updateGeometry();
}

QStringList PromptWell::linesFor(int textWidth) const
{
    // Kept at least 1 pixel, so a widget not yet laid out still gets a usable line width.
    textWidth = qMax(1, textWidth);
    QString text = m_prompt;
    // QTextLayout lays out a single paragraph and breaks a line at U+2028, so each newline of the
    // prompt still starts a new line.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    bool more = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The limit is checked before the next line is laid out, so a valid line beyond the limit
        // only marks that more text follows. For example, with maxLines 3 and a prompt that wraps
        // to 5 lines, 3 lines are kept and more is true.
        if (lines.size() == m_maxLines) {
            more = true;
            break;
        }
        line.setLineWidth(textWidth);
        // The line's slice of the text, with the trailing spaces and the separator then chopped
        // off, so the text is drawn without them.
        QString shown = text.mid(line.textStart(), line.textLength());
        // Spaces where the line wraps, and the line break, take no room.
        while (!shown.isEmpty() && (shown.back().isSpace() || shown.back() == QChar::LineSeparator))
            shown.chop(1);
        lines << shown;
    }
    layout.endLayout();
    if (more) {
        // The last line shown says that the prompt goes on.
        const QFontMetrics metrics(font());
        QString last = lines.last().trimmed();
        // Characters are dropped from the end until the line plus "…" fits the width. With a width
        // of 100 px and a line measuring 98 px, characters come off until the line together with
        // the ellipsis is no wider than 100 px.
        while (!last.isEmpty() && metrics.horizontalAdvance(last + kEllipsis) > textWidth)
            last.chop(1);
        // Trimmed again, so a space left before the cut does not stand in front of the "…".
        lines.last() = last.trimmed() + kEllipsis;
    }
    return lines;
}

void PromptWell::relayout()
{
    // contentsRect excludes the kPadding margins, so lines wrap at the width paintEvent draws in.
    m_lines = linesFor(contentsRect().width());
    // text() then returns exactly the lines shown, joined by newlines.
    setText(m_lines.join(QLatin1Char('\n')));
    update();
}

bool PromptWell::hasHeightForWidth() const
{
    return true;
}

int PromptWell::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // At least one line is counted, so an empty prompt still takes one line's height. Example:
    // width 380 with 10 px margins gives a text width of 360; two lines at a spacing of 17 give 20
    // + 34 = 54.
    const qsizetype lines = qMax<qsizetype>(1, linesFor(width - margins.left() - margins.right()).size());
    return margins.top() + margins.bottom() + int(lines) * QFontMetrics(font()).lineSpacing();
}

QSize PromptWell::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const int width = kPreferredTextWidth + margins.left() + margins.right();
    // Preferred width 360 + 10 + 10 = 380, with the height that the lines at that width need.
    return { width, heightForWidth(width) };
}

QSize PromptWell::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    return { kMinimumTextWidth + margins.left() + margins.right(),
        margins.top() + margins.bottom() + QFontMetrics(font()).lineSpacing() };
}

void PromptWell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The fill covers the whole widget, padding included; only the text keeps inside the margins.
    shape.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(shape, palette().color(QPalette::AlternateBase));
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const QRect area = contentsRect();
    // The clip keeps a line that is too long from spilling into the padding and the rounded
    // corners.
    painter.setClipRect(area);
    // The first baseline lies one ascent below the top of the contents, and each further line is
    // one lineSpacing lower.
    int baseline = area.top() + metrics.ascent();
    for (const QString &line : std::as_const(m_lines)) {
        painter.drawText(QPoint(area.left(), baseline), line);
        baseline += metrics.lineSpacing();
    }
}

void PromptWell::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // This runs after the base handler, so contentsRect already has the new width when the lines
    // are wrapped again.
    relayout();
}

void PromptWell::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        relayout();
        // With a new font, the lines at a given width and their height change, so the layout has
        // to ask again.
        updateGeometry();
    }
}

} // namespace velarix
