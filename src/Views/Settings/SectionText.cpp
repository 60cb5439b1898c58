/*
 * Helpers that style explanatory labels: makeSecondaryText builds a wrapping callout-size label
 * and colours it through setSecondaryColor, which hands the label to TextTone, while
 * setWarningColor tints a label with warningColour().
 */
#include "Views/Settings/SectionText.h"

#include "Views/Settings/SettingsWidgets.h"
#include "Views/StyleTweaker.h"
#include "Views/TextTone.h"

#include <QLabel>

namespace velarix {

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
    TextTone::tertiary(label);
}

void setWarningColor(QLabel *label)
{
    TextTone::tinted(label, warningColour());
}

} // namespace velarix
