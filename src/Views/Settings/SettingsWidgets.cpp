#include "Views/Settings/SettingsWidgets.h"

#include <QLabel>
#include <QPalette>

namespace velarix {

namespace {
constexpr double kCalloutScale = 0.92;
constexpr double kSheetTitleScale = 1.3;
} // namespace

QLabel *makeSheetTitle(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * kSheetTitleScale);
    label->setFont(font);
    return label;
}

QLabel *makeSecondaryLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    useCalloutFont(label);
    return label;
}

QLabel *makeMessageLabel(const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    useCalloutFont(label);
    return label;
}

void useCalloutFont(QWidget *widget)
{
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * kCalloutScale);
    widget->setFont(font);
}

QColor warningColour()
{
    return QColor(0xE0, 0x7B, 0x00);
}

QColor errorColour()
{
    return QColor(0xD7, 0x30, 0x2A);
}

QColor successColour()
{
    return QColor(0x2F, 0xA0, 0x4F);
}

} // namespace velarix
