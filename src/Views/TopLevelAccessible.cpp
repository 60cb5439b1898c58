#include "Views/TopLevelAccessible.h"

#include <QDialog>
#include <QWidget>

namespace velarix {

namespace {

QAccessibleInterface *topLevelFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Asked once per class of the object's hierarchy, the most derived first: only our own
    // classes are answered, so Qt's dialogs and everything inside a window keep their own.
    if (!widget->isWindow() || !className.startsWith(QLatin1String("velarix::"))
        || className != QLatin1String(object->metaObject()->className()) || qobject_cast<QDialog *>(widget))
        return nullptr;
    return new TopLevelAccessible(widget);
}

} // namespace

TopLevelAccessible::TopLevelAccessible(QWidget *window) : QAccessibleWidget(window, QAccessible::Window)
{
}

void TopLevelAccessible::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(topLevelFactory);
}

} // namespace velarix
