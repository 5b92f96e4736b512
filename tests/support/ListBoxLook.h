#pragma once

#include "platform/ListBox.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

// Where a list box shows its rows after the user picked one: the picks as a user makes them
// and what the list then draws.
namespace ListBoxLook {

// How the user moves to another row.
enum class Pick
{
    Click,
    ArrowKeys
};

inline QString pickName(Pick how)
{
    return how == Pick::Click ? QStringLiteral("click") : QStringLiteral("arrow keys");
}

// The last column the list gives any width.
inline int lastShownColumn(const platform::ListBox* list)
{
    int column = list->columnCount() - 1;
    while (column > 0 && list->columnWidth(column) == 0)
        --column;
    return column;
}

// The user picks row 1 or row 2, leaving row 0 as it was: a click on row 1's last shown
// column, or from row 1 the right arrow to the last column and the down arrow. Then the
// event loop runs well past the delay after which a list scrolls the picked cell into view.
inline void pickRow(platform::ListBox* list, Pick how)
{
    if (how == Pick::Click) {
        const QModelIndex cell = list->model()->index(1, lastShownColumn(list));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
    } else {
        list->setFocus();
        list->setListIndex(1);
        for (int column = 1; column < list->columnCount(); ++column)
            QTest::keyClick(list, Qt::Key_Right);
        QTest::keyClick(list, Qt::Key_Down);
    }
    QTest::qWait(2000);
}

// The first row as the list shows it.
inline QImage firstRow(platform::ListBox* list)
{
    return list->viewport()
        ->grab(
            QRect(0, list->rowViewportPosition(0), list->viewport()->width(), list->rowHeight(0)))
        .toImage();
}

// Where the style draws a cell's check box when the list shows its columns from their start.
inline QRect checkBoxRect(const platform::ListBox* list, int row, int column)
{
    int left = 0;
    for (int c = 0; c < column; ++c)
        left += list->columnWidth(c);
    QStyleOptionViewItem option;
    option.rect = QRect(left, list->rowViewportPosition(row), list->columnWidth(column),
                        list->rowHeight(row));
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
}

// The smallest rectangle holding the area's ink: pixels clearly darker than the paper.
inline QRect inkBounds(const QImage& image, const QRect& area, int threshold = 160)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < threshold)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// What is wrong with where the list shows its columns, or nothing: scrolled sideways, columns
// together wider than the list, a check box of the first row not drawn whole where the style
// places it.
inline QString misplaced(platform::ListBox* list)
{
    if (list->horizontalScrollBar()->value() != 0 || list->columnViewportPosition(0) != 0)
        return QStringLiteral("scrolled sideways to %1").arg(list->columnViewportPosition(0));
    const int shown = list->viewport()->width();
    if (list->horizontalHeader()->length() > shown)
        return QStringLiteral("columns %1 wide in %2")
            .arg(list->horizontalHeader()->length())
            .arg(shown);
    const QImage look = list->viewport()->grab().toImage();
    for (int column = 0; column < list->columnCount(); ++column) {
        if (!list->isCellCheckBox(0, column))
            continue;
        const QRect box = checkBoxRect(list, 0, column);
        const QRect cell(box.left() - 1, box.top() - 1, box.width() + 2, box.height() + 2);
        // The box's frame is a light grey; the dotted grid line below it is lighter still.
        const QRect drawn = inkBounds(look, cell, 195);
        if (drawn != box)
            return QStringLiteral("check box drawn at %1,%2 %3x%4, not %5,%6 %7x%8")
                .arg(drawn.x())
                .arg(drawn.y())
                .arg(drawn.width())
                .arg(drawn.height())
                .arg(box.x())
                .arg(box.y())
                .arg(box.width())
                .arg(box.height());
    }
    return {};
}

} // namespace ListBoxLook

Q_DECLARE_METATYPE(ListBoxLook::Pick)
