#include "Views/Settings/SectionText.h"

#include "Views/StyleTweaker.h"

#include <QLabel>

namespace velarix {

namespace {
const QColor kWarningColor(0xE6, 0x7E, 0x22);
} // namespace

QLabel *makeSecondaryText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(font(StyleFontRole::callout));
    setSecondaryColor(label);
    return label;
}

void setSecondaryColor(QLabel *label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, label->palette().color(QPalette::PlaceholderText));
    label->setPalette(palette);
}

void setWarningColor(QLabel *label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kWarningColor);
    label->setPalette(palette);
}

} // namespace velarix
