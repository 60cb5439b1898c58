/*
 * buildSettingsForm stacks an optional banner and then one block per section in a vertical layout.
 * Each block holds the header label, a SettingsGroupBox around the content and the footer label.
 * SectionVisibility ties a block to its content: showing or hiding the content shows or hides the
 * whole block, and a content already hidden before the build starts its block hidden. The label
 * helpers give the callout size and the secondary colour used by headers, footers and hints.
 */
#include "Views/Settings/SettingsForm.h"

#include "Views/TextTone.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velarix {

namespace {

constexpr double kBoxRadius = 10;
// Between a section's header, box and footer; below a section, before the next one.
constexpr int kSectionSpacing = 6;
constexpr int kSectionGap = 14;

// Keeps a section (its header, box and footer) hidden while its content is hidden, so that a
// category can show and hide whole sections by showing and hiding their content.
class SectionVisibility final : public QObject {
public:
    // Parented to the section block, so the filter is deleted together with the block.
    SectionVisibility(QWidget *content, QWidget *section) : QObject(section), m_section(section)
    {
        content->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // ShowToParent and HideToParent come only when the content itself is shown or hidden, not
        // when an ancestor such as the window hides, so closing the window leaves the blocks as
        // they are.
        if (event->type() == QEvent::ShowToParent)
            m_section->show();
        else if (event->type() == QEvent::HideToParent)
            m_section->hide();
        // Returns false, so the content still handles the event itself.
        return false;
    }

private:
    QWidget *m_section;
};

bool explicitlyHidden(const QWidget *widget)
{
    // Needs both flags: only a widget on which hide() or setVisible(false) was called counts, not
    // one that has merely never been shown.
    return widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->testAttribute(Qt::WA_WState_Hidden);
}

} // namespace

SettingsGroupBox::SettingsGroupBox(QWidget *content, QWidget *parent) : QFrame(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(content);
}

void SettingsGroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kBoxRadius, kBoxRadius);
    const QPalette &colors = palette();
    QColor fill = colors.color(QPalette::Base);
    // A translucent Base fill lets the window colour show through a little; the border is
    // WindowText at 12% opacity.
    fill.setAlphaF(0.7);
    painter.fillPath(shape, fill);
    QColor border = colors.color(QPalette::WindowText);
    border.setAlphaF(0.12);
    painter.setPen(QPen(border, 1));
    painter.drawPath(shape);
}

QLabel *secondaryLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(calloutFont(label->font()));
    TextTone::secondary(label);
    return label;
}

QFont calloutFont(const QFont &base)
{
    QFont font = base;
    // pointSizeF is not positive for a font sized in pixels, and then the size stays as it is.
    // Example: 13 pt becomes 11.96 pt.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 0.92);
    return font;
}

QLabel *calloutLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(calloutFont(label->font()));
    return label;
}

QWidget *buildSettingsForm(const SettingsSections &sections, QWidget *banner, QWidget *parent)
{
    auto *form = new QWidget(parent);
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(24, 16, 24, 24);
    layout->setSpacing(kSectionSpacing);
    if (banner) {
        layout->addWidget(banner);
        layout->addSpacing(kSectionGap);
    }
    for (const SettingsSection &section : sections) {
        // Header, box and footer, with the gap to the next section below them.
        auto *block = new QWidget(form);
        auto *blockLayout = new QVBoxLayout(block);
        // The gap is the block's bottom margin, so a hidden section takes its gap away with it.
        blockLayout->setContentsMargins(0, 0, 0, kSectionGap);
        blockLayout->setSpacing(kSectionSpacing);
        if (!section.header.isEmpty()) {
            auto *header = new QLabel(section.header, block);
            QFont font = header->font();
            font.setWeight(QFont::DemiBold);
            header->setFont(font);
            header->setContentsMargins(4, 0, 4, 2);
            blockLayout->addWidget(header);
        }
        if (section.content) {
            // Read before setParent, because reparenting changes the widget's show/hide flags and
            // would lose whether it was hidden on purpose.
            const bool hidden = explicitlyHidden(section.content);
            section.content->setParent(block);
            blockLayout->addWidget(new SettingsGroupBox(section.content, block));
            // The filter only sees later show/hide events, so the starting state is carried over
            // by hand just below.
            new SectionVisibility(section.content, block);
            if (hidden)
                block->hide();
        }
        if (!section.footer.isEmpty()) {
            QLabel *footer = secondaryLabel(section.footer, block);
            footer->setContentsMargins(4, 2, 4, 0);
            blockLayout->addWidget(footer);
        }
        layout->addWidget(block);
    }
    // The stretch keeps the sections at the top when the page is taller than the form.
    layout->addStretch(1);
    return form;
}

} // namespace velarix
