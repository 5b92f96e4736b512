#pragma once

#include <QComboBox>
#include <QVariant>
#include <functional>

namespace platform {

// The framework's pop-up menu: a list of rows, each with a tag, one of them selected.
// Change follows every change of the selection, by the user or by code.
class PopupMenu : public QComboBox
{
    Q_OBJECT

public:
    explicit PopupMenu(QWidget* parent = nullptr);

    void addRow(const QString& text, const QVariant& tag = QVariant());
    void deleteAllRows();
    int listCount() const { return count(); }
    QString list(int row) const { return itemText(row); }
    QVariant rowTag(int row) const { return itemData(row); }
    void setRowTag(int row, const QVariant& tag) { setItemData(row, tag); }
    // The selected row, -1 for none.
    int listIndex() const { return currentIndex(); }
    void setListIndex(int row) { setCurrentIndex(row); }
    QString text() const { return currentText(); }

Q_SIGNALS:
    void Open();
    void Change();

protected:
    bool event(QEvent* event) override;
};

} // namespace platform
