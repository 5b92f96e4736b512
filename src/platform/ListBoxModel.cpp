/*
 * Keeps the rows in m_rows and answers the view's queries from them, with contains() as the shared
 * bounds check. Rows are padded or cut to m_columnCount cells on entry, which is what lets
 * contains() test a column against that one number. Insertions, removals and moves run between
 * Qt's begin and end calls, while sort() only works out an order and leaves the reordering to
 * arrange(). A user's click passes from setData() through changeCell() to CheckClicked.
 */
#include "ListBoxModel.h"

#include <QBrush>
#include <QFont>

#include <algorithm>
#include <numeric>

namespace platform {

ListBoxModel::ListBoxModel(int columnCount, QObject* parent)
    : QAbstractTableModel(parent), m_columnCount(std::max(0, columnCount))
{
}

int ListBoxModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ListBoxModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const
{
    const ListBoxCell* it = cell(index.row(), index.column());
    if (!it || index.parent().isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return it->text;
    case Qt::CheckStateRole:
        // An invalid value, unlike Unchecked, makes the view draw no check box at all.
        return it->checkBox ? QVariant(it->checked ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::FontRole: {
        if (!it->bold && !it->italic && !it->underline)
            return QVariant();
        // Only the style is set, so the list's own font and size stay.
        QFont style;
        if (it->bold)
            style.setBold(true);
        if (it->italic)
            style.setItalic(true);
        if (it->underline)
            style.setUnderline(true);
        return style;
    }
    case Qt::ForegroundRole:
        return it->colour.isValid() ? QVariant(QBrush(it->colour)) : QVariant();
    default:
        return QVariant();
    }
}

bool ListBoxModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const ListBoxCell* it = cell(index.row(), index.column());
    if (role != Qt::CheckStateRole || !it || !it->checkBox)
        return false;
    // A partly checked value counts as unchecked.
    const bool checked = value.toInt() == Qt::Checked;
    if (it->checked == checked)
        return true;
    // The new state is stored and announced first, so a CheckClicked handler already reads it.
    changeCell(index.row(), index.column(), [checked](ListBoxCell& c) { c.checked = checked; });
    Q_EMIT CheckClicked(index.row(), index.column());
    return true;
}

Qt::ItemFlags ListBoxModel::flags(const QModelIndex& index) const
{
    const ListBoxCell* it = cell(index.row(), index.column());
    if (!it)
        return Qt::NoItemFlags;
    const Qt::ItemFlags plain = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return it->checkBox ? plain | Qt::ItemIsUserCheckable : plain;
}

QVariant ListBoxModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return heading(section);
}

bool ListBoxModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_rows.size())
        return false;
    // Qt wants the last row itself, not the one past it: row 3 and count 2 give 3 to 4.
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_rows.remove(row, count);
    endRemoveRows();
    return true;
}

bool ListBoxModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                            const QModelIndex& destinationParent, int destinationChild)
{
    // beginMoveRows also refuses a destination of sourceRow or sourceRow + 1, which would leave
    // the row where it is.
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1 || sourceRow < 0 ||
        sourceRow >= m_rows.size() || destinationChild < 0 || destinationChild > m_rows.size() ||
        !beginMoveRows(QModelIndex(), sourceRow, sourceRow, QModelIndex(), destinationChild))
        return false;
    // The destination counts rows before the move, but QList::move wants the final index: row 1
    // moved before row 4 ends at 3, row 4 moved before row 1 ends at 1.
    m_rows.move(sourceRow, destinationChild > sourceRow ? destinationChild - 1 : destinationChild);
    endMoveRows();
    return true;
}

void ListBoxModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columnCount || m_rows.size() < 2)
        return;
    // Row numbers are sorted instead of rows: texts b, a, c give 1, 0, 2 in ascending order.
    QList<int> positions(m_rows.size());
    std::iota(positions.begin(), positions.end(), 0);
    const auto text = [&](int row) -> const QString& {
        return m_rows.at(row).cells.at(column).text;
    };
    std::stable_sort(positions.begin(), positions.end(), [&](int left, int right) {
        // Descending swaps the operands instead of reversing the result, which would turn round
        // rows of equal text.
        return order == Qt::AscendingOrder ? text(left) < text(right) : text(right) < text(left);
    });
    arrange(positions);
}

void ListBoxModel::arrange(const QList<int>& positions)
{
    // Only the size is checked: a position named twice would take a row already moved away.
    if (positions.size() != m_rows.size())
        return;
    // Must come before the rows move, as views save their selection as persistent indexes in
    // answer to it.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<ListBoxRow> sorted;
    sorted.reserve(m_rows.size());
    QList<int> newRow(m_rows.size());
    for (int position = 0; position < positions.size(); ++position) {
        sorted.append(std::move(m_rows[positions.at(position)]));
        // The inverse of positions: 2, 0, 1 gives newRow 1, 2, 0, so old row 0 now stands at 1.
        newRow[positions.at(position)] = position;
    }
    m_rows = std::move(sorted);
    // Persistent indexes still hold old row numbers here; without the remapping they would point
    // at other rows' data.
    QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : std::as_const(from))
        to.append(this->index(newRow.at(index.row()), index.column()));
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListBoxModel::appendRows(QList<ListBoxRow> rows)
{
    // An empty batch would announce a range whose last row lies before its first.
    if (rows.isEmpty())
        return;
    for (ListBoxRow& row : rows)
        row.cells.resize(m_columnCount);
    const int first = int(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    if (m_rows.isEmpty())
        m_rows = std::move(rows);
    else
        m_rows.append(std::move(rows));
    endInsertRows();
}

QVariant ListBoxModel::rowTag(int row) const
{
    // Testing column 0 means that a list without columns yields no row tags.
    return contains(row, 0) ? m_rows.at(row).tag : QVariant();
}

void ListBoxModel::setRowTag(int row, const QVariant& tag)
{
    if (contains(row, 0))
        m_rows[row].tag = tag;
}

void ListBoxModel::setCellTag(int row, int column, const QVariant& tag)
{
    if (contains(row, column))
        m_rows[row].cells[column].tag = tag;
}

const ListBoxCell* ListBoxModel::cell(int row, int column) const
{
    // The pointer leads into m_rows, so it must not be kept across a change of the rows.
    return contains(row, column) ? &m_rows.at(row).cells.at(column) : nullptr;
}

void ListBoxModel::changeCell(int row, int column, const std::function<void(ListBoxCell&)>& change)
{
    if (!contains(row, column))
        return;
    change(m_rows[row].cells[column]);
    const QModelIndex changed = index(row, column);
    // Named without roles, the signal tells the view that anything about the cell may have
    // changed.
    Q_EMIT dataChanged(changed, changed);
}

QString ListBoxModel::heading(int column) const
{
    // A column whose heading was not set gives an empty string.
    return m_headings.value(column);
}

void ListBoxModel::setHeading(int column, const QString& text)
{
    if (column < 0 || column >= m_columnCount)
        return;
    // Grows only as far as needed: setting column 2 first leaves empty headings for 0 and 1.
    if (m_headings.size() <= column)
        m_headings.resize(column + 1);
    m_headings[column] = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

bool ListBoxModel::contains(int row, int column) const
{
    return row >= 0 && row < m_rows.size() && column >= 0 && column < m_columnCount;
}

} // namespace platform
