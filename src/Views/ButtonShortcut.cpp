#include "Views/ButtonShortcut.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>

namespace velarix {

QShortcut *ButtonShortcut::bind(QAbstractButton *button, const QKeySequence &keys)
{
    // Parented to the button, the shortcut is active only while the button is visible and
    // enabled in the active window (Qt checks its parent widget), as the button's own is.
    auto *shortcut = new QShortcut(keys, button);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    return shortcut;
}

} // namespace velarix
