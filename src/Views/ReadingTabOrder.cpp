#include "Views/ReadingTabOrder.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QScrollArea>
#include <QSet>
#include <QWidget>
#include <algorithm>

namespace velarix {

namespace {

struct Walk {
    QWidget *window = nullptr;
    // Every widget met, in reading order; the Tab stops among them.
    QList<QWidget *> widgets;
    QSet<QWidget *> seen;
};

bool takesTab(QWidget *widget, QWidget *window)
{
    return widget != window && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy()
        && widget->isEnabled() && widget->isVisibleTo(window);
}

void visit(QWidget *widget, Walk &walk);

// The items of a layout in the order they are seen: a grid and a form row by row, a box in
// the direction it lays its items out.
QList<QLayoutItem *> itemsInReadingOrder(QLayout *layout)
{
    QList<QLayoutItem *> items;
    for (int i = 0; i < layout->count(); ++i)
        items << layout->itemAt(i);
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        QList<std::pair<std::pair<int, int>, QLayoutItem *>> cells;
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            cells.append({{row, column}, grid->itemAt(i)});
        }
        std::stable_sort(cells.begin(), cells.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        items.clear();
        for (const auto &cell : cells)
            items << cell.second;
    } else if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        QList<std::pair<std::pair<int, int>, QLayoutItem *>> cells;
        for (int i = 0; i < form->count(); ++i) {
            int row = 0;
            QFormLayout::ItemRole role = QFormLayout::LabelRole;
            form->getItemPosition(i, &row, &role);
            cells.append({{row, int(role)}, form->itemAt(i)});
        }
        std::stable_sort(cells.begin(), cells.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        items.clear();
        for (const auto &cell : cells)
            items << cell.second;
    } else if (auto *box = qobject_cast<QBoxLayout *>(layout)) {
        // A right-to-left box (also in a mirrored window, where it reads right to left) and a
        // bottom-to-top one place their first item last in reading order.
        const QBoxLayout::Direction direction = box->direction();
        if (direction == QBoxLayout::RightToLeft || direction == QBoxLayout::BottomToTop)
            std::reverse(items.begin(), items.end());
    }
    return items;
}

void visitLayout(QLayout *layout, Walk &walk)
{
    for (QLayoutItem *item : itemsInReadingOrder(layout)) {
        if (QWidget *widget = item->widget())
            visit(widget, walk);
        else if (QLayout *inner = item->layout())
            visitLayout(inner, walk);
    }
}

void visit(QWidget *widget, Walk &walk)
{
    if (walk.seen.contains(widget))
        return;
    walk.seen.insert(widget);
    // Another window (a sheet, a pop-up) keeps its own order; a hidden part holds no stop.
    if ((widget != walk.window && widget->isWindow()) || widget->isHidden())
        return;
    walk.widgets << widget;
    // What the layouts place first, then the children no layout holds (a scroll area's
    // content), in the order they were made.
    if (QLayout *layout = widget->layout())
        visitLayout(layout, walk);
    for (QObject *child : widget->children())
        if (child->isWidgetType())
            visit(static_cast<QWidget *>(child), walk);
}

Walk walkOf(QWidget *window)
{
    Walk walk;
    walk.window = window;
    visit(window, walk);
    return walk;
}

} // namespace

QList<QWidget *> ReadingTabOrder::controls(QWidget *window)
{
    const Walk walk = walkOf(window);
    QList<QWidget *> stops;
    for (QWidget *widget : walk.widgets)
        if (takesTab(widget, window))
            stops << widget;
    return stops;
}

bool ReadingTabOrder::moveFocus(QWidget *window, bool next)
{
    const Walk walk = walkOf(window);
    const qsizetype count = walk.widgets.size();
    // From the focused control's place in the walk (a part of a compound control counts at
    // the control's place); from the window's edge when the focus is elsewhere.
    qsizetype from = -1;
    for (QWidget *focused = window->focusWidget(); focused && from < 0 && focused != window;
         focused = focused->parentWidget())
        from = walk.widgets.indexOf(focused);
    if (from < 0)
        from = next ? 0 : count;
    for (qsizetype step = 1; step <= count; ++step) {
        const qsizetype index = ((next ? from + step : from - step) % count + count) % count;
        QWidget *candidate = walk.widgets.at(index);
        if (!takesTab(candidate, window))
            continue;
        candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // Scrolled into view in every scroll area that holds it.
        for (QWidget *parent = candidate->parentWidget(); parent && parent != window; parent = parent->parentWidget())
            if (auto *scroll = qobject_cast<QScrollArea *>(parent))
                scroll->ensureWidgetVisible(candidate);
        return true;
    }
    return false;
}

} // namespace velarix
