#pragma once

#include <QStyledItemDelegate>

namespace platform {

class ListBox;

// Draws a list box's cells in the framework's order (background, check box, text, grid
// line), letting the list's paint handlers take over the background and the text.
class ListBoxCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ListBoxCellDelegate(ListBox* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // A row position below the last row: only the list's background handler paints there.
    void paintEmptyCell(QPainter* painter, const QRect& cell, int row, int column) const;

private:
    ListBox* m_list;
};

} // namespace platform
