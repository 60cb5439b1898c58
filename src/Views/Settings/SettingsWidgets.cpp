/*
 * Builds the small labels and spacing values that the settings sections and sheets share, taking
 * fonts and sizes from the shared design tokens in StyleTweaker::shared(), so a change to a token
 * changes every sheet and section built with these helpers. Each factory hands its new label to
 * `parent`, which owns it under Qt's parent-child ownership.
 */
#include "Views/Settings/SettingsWidgets.h"

#include "Views/StyleTweaker.h"
#include "Views/TextTone.h"

#include <QLabel>
#include <QPalette>

namespace velarix {

QLabel *makeSheetTitle(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font(StyleTweaker::shared().typography.sheetTitle));
    return label;
}

QLabel *makeSecondaryLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    TextTone::tertiary(label);
    useCalloutFont(label);
    return label;
}

QLabel *makeMessageLabel(const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    // Plain text keeps a failure message that holds angle brackets or ampersands exactly as
    // written, instead of reading it as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    TextTone::tinted(label, colour);
    useCalloutFont(label);
    return label;
}

void useCalloutFont(QWidget *widget)
{
    widget->setFont(font(StyleFontRole::callout));
}

int sheetSpacing()
{
    // qRound turns the fractional token into whole pixels: a token of 11.5 gives 12.
    return qRound(StyleTweaker::shared().spacing.lg);
}

int sheetPadding()
{
    return qRound(StyleTweaker::shared().sheets.padding);
}

int sectionSpacing()
{
    return qRound(StyleTweaker::shared().spacing.sm);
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
