#include "ListBox.h"

#include "Keys.h"
#include "ListBoxCellDelegate.h"
#include "OpenEvent.h"

#include <QApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <optional>

namespace platform {
namespace {

constexpr int rowTagRole = Qt::UserRole + 1;
constexpr int cellTagRole = Qt::UserRole + 2;
constexpr int lastCheckRole = Qt::UserRole + 3;

QStringList localFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths << url.toLocalFile();
    }
    return paths;
}

// A column's own width, or nothing when it shares what the fixed columns leave: "*", an
// empty entry, and a column past the last entry (all of them when no widths are given).
std::optional<int> fixedWidth(const QStringList& widths, int column)
{
    bool ok = false;
    const int width = widths.value(column).trimmed().toInt(&ok);
    return ok ? std::optional<int>(width) : std::nullopt;
}

} // namespace

ListBox::ListBox(int columnCount, QWidget* parent) : QTableWidget(0, columnCount, parent)
{
    setItemDelegate(new ListBoxCellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    // Headings line up with the cells' text, as the framework draws them.
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QTableWidget::itemSelectionChanged, this, &ListBox::Change);
    connect(this, &QTableWidget::itemChanged, this, &ListBox::checkChanged);
}

int ListBox::addRow(const QStringList& cells)
{
    const int row = rowCount();
    insertRow(row);
    for (int column = 0; column < columnCount(); ++column)
        cellItem(row, column)->setText(cells.value(column));
    return row;
}

QString ListBox::cell(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    return it ? it->text() : QString();
}

void ListBox::setCell(int row, int column, const QString& text)
{
    if (auto* it = cellItem(row, column))
        it->setText(text);
}

QVariant ListBox::rowTag(int row) const
{
    const QTableWidgetItem* it = item(row, 0);
    return it ? it->data(rowTagRole) : QVariant();
}

void ListBox::setRowTag(int row, const QVariant& tag)
{
    if (auto* it = cellItem(row, 0))
        it->setData(rowTagRole, tag);
}

QVariant ListBox::cellTag(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    return it ? it->data(cellTagRole) : QVariant();
}

void ListBox::setCellTag(int row, int column, const QVariant& tag)
{
    if (auto* it = cellItem(row, column))
        it->setData(cellTagRole, tag);
}

QFont ListBox::cellFont(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    return it ? it->font() : font();
}

void ListBox::setCellFont(int row, int column, const std::function<void(QFont&)>& change)
{
    auto* it = cellItem(row, column);
    if (!it)
        return;
    QFont style = it->font();
    change(style);
    it->setFont(style);
}

bool ListBox::cellBold(int row, int column) const
{
    return cellFont(row, column).bold();
}

void ListBox::setCellBold(int row, int column, bool on)
{
    setCellFont(row, column, [on](QFont& style) { style.setBold(on); });
}

bool ListBox::cellItalic(int row, int column) const
{
    return cellFont(row, column).italic();
}

void ListBox::setCellItalic(int row, int column, bool on)
{
    setCellFont(row, column, [on](QFont& style) { style.setItalic(on); });
}

bool ListBox::cellUnderline(int row, int column) const
{
    return cellFont(row, column).underline();
}

void ListBox::setCellUnderline(int row, int column, bool on)
{
    setCellFont(row, column, [on](QFont& style) { style.setUnderline(on); });
}

bool ListBox::isCellCheckBox(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    return it && (it->flags() & Qt::ItemIsUserCheckable);
}

void ListBox::setCellCheckBox(int row, int column)
{
    auto* it = cellItem(row, column);
    if (!it)
        return;
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    setCellCheck(row, column, cellCheck(row, column));
}

void ListBox::setCellPlain(int row, int column)
{
    auto* it = cellItem(row, column);
    if (!it)
        return;
    m_settingCheck = true;
    it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
    it->setData(Qt::CheckStateRole, QVariant());
    m_settingCheck = false;
}

bool ListBox::cellCheck(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    return it && it->checkState() == Qt::Checked;
}

void ListBox::setCellCheck(int row, int column, bool checked)
{
    auto* it = cellItem(row, column);
    if (!it)
        return;
    m_settingCheck = true;
    it->setData(lastCheckRole, checked);
    it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    m_settingCheck = false;
}

int ListBox::listIndex() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    int first = -1;
    for (const QModelIndex& index : rows) {
        if (first < 0 || index.row() < first)
            first = index.row();
    }
    return first;
}

void ListBox::setListIndex(int row)
{
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        return;
    }
    const QModelIndex index = model()->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
}

bool ListBox::isRowSelected(int row) const
{
    return selectionModel()->isRowSelected(row, QModelIndex());
}

void ListBox::setRowSelected(int row, bool selected)
{
    if (row < 0 || row >= rowCount())
        return;
    selectionModel()->select(model()->index(row, 0), (selected ? QItemSelectionModel::Select
                                                               : QItemSelectionModel::Deselect) |
                                                         QItemSelectionModel::Rows);
}

void ListBox::setMultipleSelection(bool multiple)
{
    setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                              : QAbstractItemView::SingleSelection);
}

void ListBox::setHasHeading(bool shown)
{
    horizontalHeader()->setVisible(shown);
}

void ListBox::setHeading(int column, const QString& text)
{
    setHorizontalHeaderItem(column, new QTableWidgetItem(text));
}

void ListBox::setColumnWidths(const QString& widths)
{
    m_columnWidths = widths;
    applyColumnWidths();
}

int ListBox::columnWidthFor(const QString& text) const
{
    // The style's text margin on each side, and the 2 pixels more the cell painter keeps.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1 + 2;
    return fontMetrics().horizontalAdvance(text) + 2 * margin;
}

void ListBox::setColumnsResizable(bool resizable)
{
    horizontalHeader()->setSectionResizeMode(resizable ? QHeaderView::Interactive
                                                       : QHeaderView::Fixed);
}

void ListBox::setDefaultRowHeight(int pixels)
{
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(pixels);
}

void ListBox::setHorizontalGridLines(bool shown)
{
    m_horizontalGrid = shown;
    viewport()->update();
}

void ListBox::setVerticalGridLines(bool shown)
{
    m_verticalGrid = shown;
    viewport()->update();
}

bool ListBox::event(QEvent* event)
{
    if (event->type() == OpenEvent::eventType()) {
        Q_EMIT Open();
        return true;
    }
    return QTableWidget::event(event);
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    if (!(onKeyDown && onKeyDown(Keys::keyText(*event))))
        QTableWidget::keyPressEvent(event);
}

void ListBox::focusOutEvent(QFocusEvent* event)
{
    QTableWidget::focusOutEvent(event);
    Q_EMIT LostFocus();
}

void ListBox::leaveEvent(QEvent* event)
{
    QTableWidget::leaveEvent(event);
    Q_EMIT MouseExit();
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    m_dragRow = -1;
    m_dragging = false;
    const int row = rowAt(event->position().toPoint().y());
    if (m_dragReorder && event->button() == Qt::LeftButton && row >= 0) {
        m_dragRow = row;
        m_pressPos = event->position().toPoint();
    }
    QTableWidget::mousePressEvent(event);
}

void ListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragRow < 0) {
        QTableWidget::mouseMoveEvent(event);
        return;
    }
    // While a row is dragged the selection stays on it.
    if ((event->position().toPoint() - m_pressPos).manhattanLength() >=
        QApplication::startDragDistance())
        m_dragging = true;
}

void ListBox::mouseReleaseEvent(QMouseEvent* event)
{
    const int from = m_dragRow;
    const bool dragged = m_dragging;
    m_dragRow = -1;
    m_dragging = false;
    if (!dragged) {
        QTableWidget::mouseReleaseEvent(event);
        return;
    }
    const int y = event->position().toPoint().y();
    int to = rowAt(y);
    if (to < 0)
        to = y < 0 ? 0 : rowCount() - 1;
    if (to == from)
        return;
    if (onDragReorderRows && onDragReorderRows(to, -1))
        return;
    moveRow(from, to);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableWidget::mouseDoubleClickEvent(event);
    Q_EMIT DoubleClick();
}

void ListBox::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    if (hasSharedColumn())
        applyColumnWidths();
}

void ListBox::setAcceptFileDrops(bool accept)
{
    m_acceptFileDrops = accept;
    setAcceptDrops(accept);
    viewport()->setAcceptDrops(accept);
}

void ListBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_acceptFileDrops && !localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ListBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_acceptFileDrops && !localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ListBox::dropEvent(QDropEvent* event)
{
    const QStringList paths = m_acceptFileDrops ? localFiles(event->mimeData()) : QStringList();
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT DropObject(paths);
}

QTableWidgetItem* ListBox::cellItem(int row, int column)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    QTableWidgetItem* it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row, column, it);
    }
    return it;
}

void ListBox::applyColumnWidths()
{
    const QStringList widths = m_columnWidths.split(QLatin1Char(','));
    int fixed = 0;
    int shared = 0;
    for (int column = 0; column < columnCount(); ++column) {
        if (const auto width = fixedWidth(widths, column))
            fixed += *width;
        else
            ++shared;
    }
    const int rest = shared ? std::max(0, viewport()->width() - fixed) / shared : 0;
    for (int column = 0; column < columnCount(); ++column)
        setColumnWidth(column, fixedWidth(widths, column).value_or(rest));
}

bool ListBox::hasSharedColumn() const
{
    const QStringList widths = m_columnWidths.split(QLatin1Char(','));
    for (int column = 0; column < columnCount(); ++column) {
        if (!fixedWidth(widths, column))
            return true;
    }
    return false;
}

// The rows keep their selection; nothing else changed, so no Change is raised.
void ListBox::moveRow(int from, int to)
{
    const QSignalBlocker blocker(this);
    QList<QTableWidgetItem*> selected;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        if (QTableWidgetItem* first = item(index.row(), 0))
            selected.append(first);
    }
    QList<QTableWidgetItem*> items;
    for (int column = 0; column < columnCount(); ++column)
        items.append(takeItem(from, column));
    removeRow(from);
    insertRow(to);
    for (int column = 0; column < columnCount(); ++column)
        setItem(to, column, items.at(column));
    clearSelection();
    for (QTableWidgetItem* first : std::as_const(selected))
        setRowSelected(first->row(), true);
    setCurrentCell(to, 0, QItemSelectionModel::NoUpdate);
}

void ListBox::checkChanged(QTableWidgetItem* changed)
{
    if (m_settingCheck || !(changed->flags() & Qt::ItemIsUserCheckable))
        return;
    const bool checked = changed->checkState() == Qt::Checked;
    if (changed->data(lastCheckRole).toBool() == checked)
        return;
    m_settingCheck = true;
    changed->setData(lastCheckRole, checked);
    m_settingCheck = false;
    Q_EMIT CellAction(changed->row(), changed->column());
}

} // namespace platform
