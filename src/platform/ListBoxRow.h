#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>

namespace platform {

// One cell of a list box as plain values: its text, tag, check box and text style.
struct ListBoxCell
{
    ListBoxCell() = default;
    ListBoxCell(const QString& text) : text(text) {}

    QString text;
    QVariant tag;
    bool checkBox = false;
    bool checked = false;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Invalid: the list's own text colour.
    QColor colour;
};

} // namespace platform

// Its members all move by a plain copy of their bytes, so rows of cells do too.
Q_DECLARE_TYPEINFO(platform::ListBoxCell, Q_RELOCATABLE_TYPE);

namespace platform {

// One row of a list box: its tag and its cells from column 0 on; cells past the last one
// given are empty.
struct ListBoxRow
{
    ListBoxRow(QVariant tag = QVariant(), QVarLengthArray<ListBoxCell, 2> cells = {})
        : tag(std::move(tag)), cells(std::move(cells))
    {
    }
    ListBoxRow(const ListBoxRow&) = default;
    ListBoxRow(ListBoxRow&&) noexcept = default;
    ListBoxRow& operator=(const ListBoxRow&) = default;
    ListBoxRow& operator=(ListBoxRow&& other) noexcept
    {
        tag = std::move(other.tag);
        // Qt 6.4's move assignment of a QVarLengthArray overwrites a buffer of its own on the
        // heap without freeing it (rows of more than two cells, moved as rows are removed,
        // dragged or sorted): back to the inline cells first.
        cells.clear();
        cells.squeeze();
        cells = std::move(other.cells);
        return *this;
    }

    QVariant tag;
    // Two cells live in the row itself: most lists have no more, and a list of many
    // thousand rows then costs no allocation per row.
    QVarLengthArray<ListBoxCell, 2> cells;

    // Plain cells of these texts.
    static ListBoxRow fromTexts(const QStringList& texts, const QVariant& tag = QVariant())
    {
        ListBoxRow row{tag, {}};
        row.cells.reserve(texts.size());
        for (const QString& text : texts)
            row.cells.append(ListBoxCell(text));
        return row;
    }
};

} // namespace platform
