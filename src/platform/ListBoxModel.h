#pragma once

#include "ListBoxRow.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>

namespace platform {

// The rows of one list box as plain values. Rows appended together are announced to the
// view once, so a list of many thousand rows costs no signal per cell. Changes made through
// the list's own calls raise no check signal; a check box the user clicks raises
// CheckClicked.
class ListBoxModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ListBoxModel(int columnCount, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Only the view's check-box clicks come here.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;
    // By the cells' text, case-sensitive; rows of equal text keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Row i becomes the row that stood at positions[i]; every row is named once. Views keep
    // their selection on the same rows.
    void arrange(const QList<int>& positions);

    void appendRows(QList<ListBoxRow> rows);
    QVariant rowTag(int row) const;
    // Tags are not drawn: setting one announces nothing to the view.
    void setRowTag(int row, const QVariant& tag);
    void setCellTag(int row, int column, const QVariant& tag);
    // Null for a cell outside the list.
    const ListBoxCell* cell(int row, int column) const;
    void changeCell(int row, int column, const std::function<void(ListBoxCell&)>& change);
    QString heading(int column) const;
    void setHeading(int column, const QString& text);

Q_SIGNALS:
    void CheckClicked(int row, int column);

private:
    bool contains(int row, int column) const;

    int m_columnCount;
    QList<ListBoxRow> m_rows;
    QStringList m_headings;
};

} // namespace platform
