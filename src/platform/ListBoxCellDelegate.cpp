/*
 * Paints a cell in layers, asking the list's background and text handlers first and drawing the
 * default when a handler is absent or returns false. Handlers draw through a CellPainter, which
 * lends them cell coordinates for one block and then restores the painter. The check box and grid
 * lines do not depend on what the handlers return.
 */
#include "ListBoxCellDelegate.h"

#include "ListBox.h"

#include <QApplication>
#include <QPainter>

namespace platform {
namespace {

// The painter as a handler sees it: the cell's top-left corner at (0, 0), clipped to it.
class CellPainter
{
public:
    CellPainter(QPainter* painter, const QRect& cell) : m_painter(painter)
    {
        m_painter->save();
        // Set before the mapping below, since a clip is in logical coordinates: for a cell at (40,
        // 60) it would otherwise land at (80, 120).
        m_painter->setClipRect(cell);
        m_painter->setViewport(cell);
        // Window and viewport have the same size, so drawing is shifted but not scaled.
        m_painter->setWindow(0, 0, cell.width(), cell.height());
    }
    ~CellPainter() { m_painter->restore(); }
    QPainter& g() { return *m_painter; }

private:
    QPainter* m_painter;
};

} // namespace

ListBoxCellDelegate::ListBoxCellDelegate(ListBox* list) : QStyledItemDelegate(list), m_list(list) {}

void ListBoxCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect cell = opt.rect;
    const int row = index.row();
    const int column = index.column();

    bool handled = false;
    if (m_list->onCellBackgroundPaint) {
        // The block ends before the default drawing, so the handler's pen, font and clip are
        // undone by then.
        CellPainter scope(painter, cell);
        handled = m_list->onCellBackgroundPaint(scope.g(), row, column);
    }
    if (!handled)
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    if (opt.features & QStyleOptionViewItem::HasCheckIndicator) {
        QStyleOptionViewItem check(opt);
        check.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
        check.state = check.state & ~QStyle::State_HasFocus;
        check.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
    }

    const QRect textRect =
        style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(2, 0, -2, 0);
    const QFontMetrics metrics(opt.font);
    const int x = textRect.left() - cell.left();
    // The baseline that centres the text: height 20, ascent 12 and descent 4 give 14, so the text
    // spans 2 to 18.
    const int y = (cell.height() + metrics.ascent() - metrics.descent()) / 2;
    // Cleared so that a handled background does not also suppress the text.
    handled = false;
    if (m_list->onCellTextPaint) {
        CellPainter scope(painter, cell);
        handled = m_list->onCellTextPaint(scope.g(), row, column, x, y);
    }
    if (!handled && !opt.text.isEmpty()) {
        painter->save();
        const bool selected = opt.state & QStyle::State_Selected;
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // A selected cell keeps the highlight's text colour even if it has a colour of its own.
        if (!selected && index.data(Qt::ForegroundRole).isValid())
            painter->setPen(index.data(Qt::ForegroundRole).value<QBrush>().color());
        painter->setFont(opt.font);
        painter->setClipRect(textRect);
        painter->drawText(textRect.left(), cell.top() + y,
                          metrics.elidedText(opt.text, Qt::ElideRight, textRect.width()));
        painter->restore();
    }

    if (m_list->horizontalGridLines()) {
        painter->save();
        painter->setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 1, Qt::DotLine));
        // QRect's bottom is the last pixel row inside it: a cell of height 20 at 0 gets its line
        // at 19.
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        painter->restore();
    }
    if (m_list->verticalGridLines()) {
        painter->save();
        painter->setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 1, Qt::SolidLine));
        painter->drawLine(cell.topRight(), cell.bottomRight());
        painter->restore();
    }
}

void ListBoxCellDelegate::paintEmptyCell(QPainter* painter, const QRect& cell, int row,
                                         int column) const
{
    // The handler's result is ignored below, as there is no default drawing to skip.
    if (!m_list->onCellBackgroundPaint)
        return;
    CellPainter scope(painter, cell);
    m_list->onCellBackgroundPaint(scope.g(), row, column);
}

} // namespace platform
