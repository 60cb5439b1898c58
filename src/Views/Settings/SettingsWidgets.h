#pragma once

#include <QColor>

class QLabel;
class QString;
class QWidget;

namespace velarix {

// Small pieces that the Translation category's sections and the edit sheets share.

// A sheet's bold title.
QLabel *makeSheetTitle(const QString &text, QWidget *parent);
// Dimmed, wrapping text in the callout size (hints, descriptions, figures).
QLabel *makeSecondaryLabel(const QString &text, QWidget *parent);
// Wrapping text in a tint (a failure shown inline), selectable so it can be copied.
QLabel *makeMessageLabel(const QColor &colour, QWidget *parent);
// The callout size: a little smaller than the body text.
void useCalloutFont(QWidget *widget);

// The hues of warnings, errors and successes; text in them takes TextTone::tinted, which makes
// them readable on light and dark palettes alike.
QColor warningColour();
QColor errorColour();
QColor successColour();

// Spacing between a sheet's rows, its padding, and the spacing inside a settings section,
// from the shared design tokens.
int sheetSpacing();
int sheetPadding();
int sectionSpacing();

} // namespace velarix
