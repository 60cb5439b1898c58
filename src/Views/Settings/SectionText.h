#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace velarix {

// A wrapping explanatory line in the secondary text colour and the callout size, as the
// settings sections put under their controls.
QLabel *makeSecondaryText(const QString &text, QWidget *parent);

// Gives a label the secondary text colour, or the warning (orange) tint; either follows a
// change of the palette.
void setSecondaryColor(QLabel *label);
void setWarningColor(QLabel *label);

} // namespace velarix
