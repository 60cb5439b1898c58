#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace velarix::test {

// Every text a window puts before its user or a screen reader: the texts of its labels and
// buttons, accessible names, tool tips and window titles, of the window and all it holds
// (hidden parts too: they come on screen later without being set again).
inline QStringList shownTexts(const QWidget *window)
{
    QList<const QWidget *> widgets{window};
    for (const QWidget *child : window->findChildren<QWidget *>())
        widgets << child;
    QStringList texts;
    for (const QWidget *widget : std::as_const(widgets)) {
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts << label->text();
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << button->text();
        texts << widget->accessibleName() << widget->toolTip() << widget->windowTitle();
    }
    texts.removeAll(QString());
    return texts;
}

} // namespace velarix::test
