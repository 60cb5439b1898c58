#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

namespace velarix::test {

// Every text a window puts before its user or a screen reader: the texts of its labels and
// buttons, the placeholders of its fields, accessible names and descriptions, tool tips and
// window titles, of the window and all it holds (hidden parts too: they come on screen later
// without being set again).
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
        if (const auto *field = qobject_cast<const QLineEdit *>(widget))
            texts << field->placeholderText();
        if (const auto *box = qobject_cast<const QPlainTextEdit *>(widget))
            texts << box->placeholderText();
        if (const auto *box = qobject_cast<const QTextEdit *>(widget))
            texts << box->placeholderText();
        if (const auto *combo = qobject_cast<const QComboBox *>(widget))
            texts << combo->placeholderText();
        texts << widget->accessibleName() << widget->accessibleDescription() << widget->toolTip()
              << widget->windowTitle();
    }
    texts.removeAll(QString());
    return texts;
}

// Whether the window's pixels on screen are the ones it draws now: a text changed without a
// repaint leaves the old wording on screen while its property already holds the new one.
inline bool screenShowsWhatItDraws(QWidget *window)
{
    QScreen *screen = window->screen();
    if (!screen)
        return false;
    const QImage shown =
        screen->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage drawn = window->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return shown == drawn;
}

} // namespace velarix::test
