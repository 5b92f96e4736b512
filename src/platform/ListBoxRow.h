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

// One row of a list box: its tag and its cells from column 0 on; cells past the last one
// given are empty.
struct ListBoxRow
{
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
