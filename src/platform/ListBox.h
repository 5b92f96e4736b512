#pragma once

#include "ListBoxRow.h"

#include <QTableView>
#include <QVariant>
#include <functional>

namespace platform {

class ListBoxModel;

// The framework's list box: rows of text cells with a tag per row and per cell, an optional
// heading row, column widths given as text ("140,*"), check-box cells, single or multiple
// selection, and rows the user can drag to a new place. The window paints cells through
// handlers that return whether they painted (then the list's own drawing of that part is
// skipped); their painter is set to the cell, (0, 0) at its top-left corner and
// g.window() its size. The rows live in the list's own model as plain values.
class ListBox : public QTableView
{
    Q_OBJECT

public:
    explicit ListBox(int columnCount = 1, QWidget* parent = nullptr);

    int rowCount() const;
    int columnCount() const;
    // Appends a row and returns its index; cells beyond the given texts stay empty.
    int addRow(const QStringList& cells);
    // Appends many rows in one step, with one change announced to the view.
    void addRows(QList<ListBoxRow> rows);
    void deleteAllRows();
    void removeRow(int row);
    // By the column's text; rows of equal text keep their order, the selection its rows.
    void sortItems(int column, Qt::SortOrder order = Qt::AscendingOrder);
    // Row i becomes the row that stood at positions[i]; every row is named once. The
    // selection stays on its rows and raises no Change.
    void arrangeRows(const QList<int>& positions);
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    QVariant rowTag(int row) const;
    void setRowTag(int row, const QVariant& tag);
    QVariant cellTag(int row, int column) const;
    void setCellTag(int row, int column, const QVariant& tag);

    // A cell's own text style; cells start plain.
    bool cellBold(int row, int column) const;
    void setCellBold(int row, int column, bool on);
    bool cellItalic(int row, int column) const;
    void setCellItalic(int row, int column, bool on);
    bool cellUnderline(int row, int column) const;
    void setCellUnderline(int row, int column, bool on);
    // A cell's own text colour; invalid for the list's own.
    QColor cellColour(int row, int column) const;
    void setCellColour(int row, int column, const QColor& colour);

    // Check-box cells: the user's clicks raise CellAction, code's changes raise nothing.
    // Turning a cell into a check box keeps its tick; turning it back hides the box.
    bool isCellCheckBox(int row, int column) const;
    void setCellCheckBox(int row, int column);
    void setCellPlain(int row, int column);
    bool cellCheck(int row, int column) const;
    void setCellCheck(int row, int column, bool checked);

    // The first selected row, -1 for none; setting it selects that row alone.
    int listIndex() const;
    void setListIndex(int row);
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    void setMultipleSelection(bool multiple);

    void setHasHeading(bool shown);
    QString heading(int column) const;
    void setHeading(int column, const QString& text);
    // Comma-separated widths in pixels; "*", an empty entry or a column past the last entry
    // shares what is left, so with no widths at all the columns share the list's width.
    void setColumnWidths(const QString& widths);
    // The width a column needs to show the text whole in the list's font, after the box
    // when its cells are check boxes.
    int columnWidthFor(const QString& text, bool checkBox = false) const;
    void setColumnsResizable(bool resizable);
    void setDefaultRowHeight(int pixels);
    bool horizontalGridLines() const { return m_horizontalGrid; }
    void setHorizontalGridLines(bool shown);
    bool verticalGridLines() const { return m_verticalGrid; }
    void setVerticalGridLines(bool shown);
    void setDragReorderRows(bool enabled) { m_dragReorder = enabled; }
    // Lets files be dropped on the list from outside; DropObject hands them on.
    void setAcceptFileDrops(bool accept);

    std::function<bool(const QString& key)> onKeyDown;
    // Also asked for the empty row positions below the last row, as far down as the list
    // shows, so two-colour rows carry on to the bottom.
    std::function<bool(QPainter& g, int row, int column)> onCellBackgroundPaint;
    // x and y: where the list would draw the text (its left end and baseline).
    std::function<bool(QPainter& g, int row, int column, int x, int y)> onCellTextPaint;
    // Raised when the user dropped a dragged row so that it would become row newPosition;
    // true keeps the rows as they are. parentRow is -1: the list has no hierarchy.
    std::function<bool(int newPosition, int parentRow)> onDragReorderRows;

Q_SIGNALS:
    void Open();
    void Change();
    void LostFocus();
    void MouseExit();
    void DoubleClick();
    void CellAction(int row, int column);
    // The local paths of the dropped files, in the drag's order.
    void DropObject(const QStringList& localPaths);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void applyColumnWidths();
    void fitHeadingHeight();
    void moveRow(int from, int to);

    ListBoxModel* m_rows;
    QString m_columnWidths;
    bool m_horizontalGrid = false;
    bool m_verticalGrid = false;
    bool m_dragReorder = false;
    int m_dragRow = -1;
    bool m_dragging = false;
    QPoint m_pressPos;
    bool m_acceptFileDrops = false;
};

} // namespace platform
