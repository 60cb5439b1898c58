#include "Views/Settings/SettingsForm.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velarix {

namespace {

constexpr double kBoxRadius = 10;

QFont calloutFont(const QFont &base)
{
    QFont font = base;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 0.92);
    return font;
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
    QPalette colors = label->palette();
    QColor secondary = colors.color(QPalette::WindowText);
    secondary.setAlphaF(0.62);
    colors.setColor(QPalette::WindowText, secondary);
    label->setPalette(colors);
    return label;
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
    layout->setSpacing(6);
    if (banner) {
        layout->addWidget(banner);
        layout->addSpacing(14);
    }
    for (const SettingsSection &section : sections) {
        if (!section.header.isEmpty()) {
            auto *header = new QLabel(section.header, form);
            QFont font = header->font();
            font.setWeight(QFont::DemiBold);
            header->setFont(font);
            header->setContentsMargins(4, 0, 4, 2);
            layout->addWidget(header);
        }
        if (section.content) {
            section.content->setParent(form);
            layout->addWidget(new SettingsGroupBox(section.content, form));
        }
        if (!section.footer.isEmpty()) {
            QLabel *footer = secondaryLabel(section.footer, form);
            footer->setContentsMargins(4, 2, 4, 0);
            layout->addWidget(footer);
        }
        layout->addSpacing(14);
    }
    layout->addStretch(1);
    return form;
}

} // namespace velarix
