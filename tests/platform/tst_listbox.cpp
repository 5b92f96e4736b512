/*
 * Works the list box through its calls and through mouse and key events, then checks the stored
 * cells, the signals raised and the painted pixels. Most tests start from makeList(), which puts
 * four known rows into the shared list; the others build a list with columns of their own. Mouse
 * tests aim with rowCentre(), and tests that move rows compare texts(), which shows each row's
 * text beside its tag. A list stays alive until the next one replaces it, and a signal spy is set
 * up after the preparation whose signals should not count.
 */
#include "ListBoxLook.h"
#include "TestEnvironment.h"

#include "platform/ListBox.h"

#include <QHeaderView>
#include <QPainter>
#include <QSignalSpy>

using platform::ListBox;

// The list box: tags, selection, column widths, check-box cells, drag reordering and the
// cell painting handlers.
class TestListBox : public QObject
{
    Q_OBJECT

    std::unique_ptr<ListBox> list;

    // Rows come out as "a", "a2" with tag "A" up to "d", "d2" with tag "D". The painting tests
    // count on the row height of 24: row 1 covers the pixels from 24 to 47. The list is on screen
    // on return, so its cells have their places for the mouse.
    ListBox* makeList(int columns = 2)
    {
        list = std::make_unique<ListBox>(columns);
        list->resize(300, 200);
        list->setDefaultRowHeight(24);
        for (const QString& text : QStringList{"a", "b", "c", "d"}) {
            const int row = list->addRow({text, text + "2"});
            list->setRowTag(row, text.toUpper());
        }
        list->show();
        // As a helper cannot end the test that called it, a list that does not appear ends the
        // whole run.
        if (!QTest::qWaitForWindowExposed(list.get()))
            qFatal("list not exposed");
        return list.get();
    }

    // The point lies in column 0 and is in viewport coordinates, so mouse events aimed with it go
    // to viewport() and not to the list itself.
    QPoint rowCentre(int row) const
    {
        return list->visualRect(list->model()->index(row, 0)).center();
    }

    // Writes a row as "a/A". A row whose text moved without its tag would show up as a mismatched
    // pair such as "b/A".
    QStringList texts() const
    {
        QStringList result;
        for (int row = 0; row < list->rowCount(); ++row)
            result << list->cell(row, 0) + "/" + list->rowTag(row).toString();
        return result;
    }

private Q_SLOTS:
    void rowsAndTags()
    {
        makeList();
        QCOMPARE(list->rowCount(), 4);
        QCOMPARE(list->cell(1, 1), QString("b2"));
        QCOMPARE(list->rowTag(2), QVariant("C"));
        // The tag belongs to one cell: the cell beside it in the same row still has none.
        list->setCellTag(3, 1, 42);
        QCOMPARE(list->cellTag(3, 1), QVariant(42));
        QVERIFY(!list->cellTag(3, 0).isValid());
        // Rows run from 0 to 3 here. Writing to row 9 or -1 does nothing, and reading from row 9
        // gives an empty text or an invalid tag.
        list->setCell(9, 0, "nowhere");
        list->setRowTag(-1, "nowhere");
        QCOMPARE(list->cell(9, 0), QString());
        QVERIFY(!list->rowTag(9).isValid());
        list->deleteAllRows();
        QCOMPARE(list->rowCount(), 0);
    }

    void selection()
    {
        makeList();
        QSignalSpy changes(list.get(), &ListBox::Change);
        QCOMPARE(list->listIndex(), -1);
        list->setListIndex(2);
        QCOMPARE(list->listIndex(), 2);
        QCOMPARE(changes.count(), 1);
        // With single selection a click on row 1 replaces row 2.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(1));
        QCOMPARE(list->listIndex(), 1);
        QVERIFY(!list->isRowSelected(2));

        list->setMultipleSelection(true);
        // With Ctrl the click adds row 3 to row 1. The index stays 1 while both are selected and
        // becomes 3 once row 1 is let go.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(3));
        QVERIFY(list->isRowSelected(1) && list->isRowSelected(3));
        QCOMPARE(list->listIndex(), 1);
        list->setRowSelected(1, false);
        QCOMPARE(list->listIndex(), 3);
        // An index of -1 takes the selection away, and -1 is also what the list reports when
        // nothing is selected.
        list->setListIndex(-1);
        QCOMPARE(list->listIndex(), -1);
    }

    void columnWidths_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("widths");
        QTest::addColumn<QList<int>>("expected"); // -1: a share of what the fixed ones leave
        QTest::newRow("first fixed, second the rest") << 2 << "118,*" << QList<int>{118, -1};
        QTest::newRow("fixed with a narrow and a hidden column")
            << 4 << "120,12,100,0" << QList<int>{120, 12, 100, 0};
        // The fixed widths add up to 520. With a viewport 760 wide the fourth column gets 240;
        // with one 300 wide the second is cut to 160 and the last two get nothing.
        QTest::newRow("a column past the widths takes the rest")
            << 4 << "140,200,180" << QList<int>{140, 200, 180, -1};
        QTest::newRow("no widths: equal shares") << 3 << "" << QList<int>{-1, -1, -1};
    }

    // The shares follow the list's width as it changes.
    void columnWidths()
    {
        QFETCH(int, columns);
        QFETCH(QString, widths);
        QFETCH(QList<int>, expected);
        list = std::make_unique<ListBox>(columns);
        list->resize(300, 200);
        // With no widths given the call is left out, so that row tests how a new list shares its
        // columns.
        if (!widths.isEmpty())
            list->setColumnWidths(widths);
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        int fixed = 0;
        // max() turns the -1 of a sharing column into 0, leaving the sum of the fixed widths.
        for (int w : expected)
            fixed += std::max(w, 0);
        const int shared = int(expected.count(-1));
        // The list starts out 300 wide, so the second pass is the one that shows the columns
        // following a change of size.
        for (int width : {300, 760}) {
            list->resize(width, 200);
            // Without sharing columns there is nothing to divide by, and fixed widths beyond the
            // viewport would make the rest negative; both cases give a share of 0. The division
            // drops fractions: three shares of 760 are 253 each, with one pixel left over.
            const int share = shared ? std::max(0, list->viewport()->width() - fixed) / shared : 0;
            // Where the widths add up to more than the list shows, the last columns give way.
            int left = list->viewport()->width();
            for (int column = 0; column < columns; ++column) {
                // Columns are served from left to right, each getting at most what the earlier
                // ones left.
                const int w = std::min(expected.at(column) < 0 ? share : expected.at(column), left);
                QCOMPARE(list->columnWidth(column), w);
                left -= w;
            }
        }
    }

    void columnsStayWithinTheList_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("widths");
        QTest::addColumn<ListBoxLook::Pick>("how");
        const QList<std::pair<const char*, QString>> lists{
            {"check-box column", "20,*"},
            {"hidden last column", "*,*,60,0"},
            {"fixed wider than the list", "140,200,180"}};
        // Each list is tried with both ways of picking a row. The column count comes from the
        // commas, so "*,*,60,0" makes four columns.
        for (const auto& [name, widths] : lists) {
            for (ListBoxLook::Pick how : {ListBoxLook::Pick::Click, ListBoxLook::Pick::ArrowKeys})
                QTest::addRow("%s, %s", name, qPrintable(ListBoxLook::pickName(how)))
                    << int(widths.count(',') + 1) << widths << how;
        }
    }

    // However narrow or wide the columns asked for, they keep within the list, which never
    // scrolls sideways to show a picked cell: the check boxes stay whole at the left edge.
    void columnsStayWithinTheList()
    {
        QFETCH(int, columns);
        QFETCH(QString, widths);
        QFETCH(ListBoxLook::Pick, how);
        list = std::make_unique<ListBox>(columns);
        list->setColumnWidths(widths);
        list->setDefaultRowHeight(15);
        list->resize(256, 200);
        // The texts are far wider than their columns, which is what would tempt a view to scroll
        // sideways to a picked cell. Column 0 has a check box in each row, so a shift to the side
        // would show there.
        for (int row = 0; row < 4; ++row) {
            QStringList cells;
            for (int column = 0; column < columns; ++column)
                cells << QString("Cell %1 %2 with more text than fits").arg(row).arg(column);
            list->addRow(cells);
            list->setCellCheckBox(row, 0);
        }
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        // The picture of the first row is taken before the pick and compared afterwards.
        const QImage before = ListBoxLook::firstRow(list.get());
        ListBoxLook::pickRow(list.get(), how);
        // The pick has to land on a later row: selecting the first one would change its look by
        // the highlight alone and spoil the comparison.
        QVERIFY(list->listIndex() > 0);
        const QString wrong = ListBoxLook::misplaced(list.get());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(ListBoxLook::firstRow(list.get()), before);
    }

    void heading()
    {
        makeList(1);
        // The heading is hidden until it is asked for.
        QVERIFY(list->horizontalHeader()->isHidden());
        list->setHasHeading(true);
        list->setHeading(0, "My Life");
        QVERIFY(!list->horizontalHeader()->isHidden());
        QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), QString("My Life"));
        // Over a wide column the heading stands where the cells' text starts.
        QCOMPARE(list->horizontalHeader()->defaultAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
    }

    // The user's click on a check box raises CellAction; code's changes raise nothing.
    void checkBoxCells()
    {
        makeList();
        list->setCellCheckBox(1, 0);
        QSignalSpy actions(list.get(), &ListBox::CellAction);
        // The tick is set by code, so no CellAction may come; the click further down then has to
        // take it off again.
        list->setCellCheck(1, 0, true);
        QVERIFY(list->cellCheck(1, 0));
        QCOMPARE(actions.count(), 0);

        // The style is asked where it draws the box inside the cell, as the click must hit the box
        // and its place depends on the style. The option carries just what that question needs:
        // the cell's rectangle and the fact that it has a check box.
        QStyleOptionViewItem option;
        option.rect = list->visualRect(list->model()->index(1, 0));
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                        &option, list.get());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
        QVERIFY(!list->cellCheck(1, 0));
        QCOMPARE(actions.count(), 1);
        // The signal carries the row first and then the column.
        QCOMPARE(actions.at(0), QVariantList({1, 0}));
    }

    // Bold, italic and underline belong to one cell; each turns on and off on its own.
    void cellStyles()
    {
        makeList();
        // The cell beside it and the one above it are checked below to see that a style spreads
        // neither along the row nor down the column.
        list->setCellBold(1, 1, true);
        list->setCellUnderline(1, 1, true);
        QVERIFY(list->cellBold(1, 1) && list->cellUnderline(1, 1) && !list->cellItalic(1, 1));
        QVERIFY(!list->cellBold(1, 0) && !list->cellBold(0, 1));
        list->setCellItalic(1, 1, true);
        list->setCellBold(1, 1, false);
        QVERIFY(!list->cellBold(1, 1) && list->cellItalic(1, 1) && list->cellUnderline(1, 1));
        // The font is also read through the model, since the painting takes it from there and not
        // from the list's own calls.
        QCOMPARE(list->model()->index(1, 1).data(Qt::FontRole).value<QFont>().italic(), true);
    }

    // A tick set before the cell became a check box stays; a plain cell shows no box.
    void checkBoxTypeKeepsTheTick()
    {
        makeList();
        // The tick is stored on a cell that has no box yet; making it a check box must show that
        // tick and not reset it.
        list->setCellCheck(0, 0, true);
        list->setCellCheckBox(0, 0);
        QVERIFY(list->isCellCheckBox(0, 0) && list->cellCheck(0, 0));
        list->setCellPlain(0, 0);
        QVERIFY(!list->isCellCheckBox(0, 0));
        // An invalid check state is what tells the view to draw no box at all; an unticked state
        // would still draw an empty one.
        QVERIFY(!list->model()->index(0, 0).data(Qt::CheckStateRole).isValid());
    }

    void dragReorder_data()
    {
        QTest::addColumn<bool>("veto");
        QTest::addColumn<QStringList>("rows");
        // Row 0 is dropped on row 2, so "b" and "c" each move up by one and "a" lands at index 2.
        QTest::newRow("moved") << false << QStringList{"b/B", "c/C", "a/A", "d/D"};
        QTest::newRow("vetoed") << true << QStringList{"a/A", "b/B", "c/C", "d/D"};
    }

    void dragReorder()
    {
        QFETCH(bool, veto);
        QFETCH(QStringList, rows);
        makeList();
        list->setDragReorderRows(true);
        QList<int> asked;
        // Returning true vetoes the move. The arguments are collected in a list, so a second call
        // would show as extra numbers.
        list->onDragReorderRows = [&](int newPosition, int parentRow) {
            asked << newPosition << parentRow;
            return veto;
        };
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowCentre(0));
        // The spy starts after the press, because the press itself selects row 0. From here on the
        // move must raise no Change, even though the selected row gets a new index.
        QSignalSpy changes(list.get(), &ListBox::Change);
        // The pointer passes over row 1 on its way, yet the handler is asked once, with the final
        // position 2. The second argument is -1 in this list.
        QTest::mouseMove(list->viewport(), rowCentre(1));
        QTest::mouseMove(list->viewport(), rowCentre(2));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rowCentre(2));
        QCOMPARE(asked, QList<int>({2, -1}));
        QCOMPARE(texts(), rows);
        // The selection goes with the dragged row to index 2, or stays at 0 when the move is
        // vetoed.
        QCOMPARE(list->listIndex(), veto ? 0 : 2);
        QCOMPARE(changes.count(), 0);
    }

    void withoutDragReorderADragSelects()
    {
        makeList();
        bool asked = false;
        // The handler would veto if it were called. As dragging was not switched on, it must not
        // be asked at all and the first row stays in place.
        list->onDragReorderRows = [&](int, int) { return asked = true; };
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowCentre(0));
        QTest::mouseMove(list->viewport(), rowCentre(2));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rowCentre(2));
        QVERIFY(!asked);
        QCOMPARE(texts().first(), QString("a/A"));
    }

    void cellPaintHandlers()
    {
        makeList();
        list->setColumnWidths("100,*");
        QSize cellSize;
        QPoint textAt;
        // Returning true means the handler has painted the cell; false leaves it to the list. Row
        // 1 is painted in both columns, as the column is not looked at.
        list->onCellBackgroundPaint = [&](QPainter& g, int row, int) {
            if (row != 1)
                return false;
            g.fillRect(g.window(), Qt::red);
            return true;
        };
        // The painter's origin is the cell's top left corner and its window is the cell's size, so
        // both handlers can fill a cell without knowing where it stands in the list.
        list->onCellTextPaint = [&](QPainter& g, int row, int column, int x, int y) {
            if (row != 0 || column != 0)
                return false;
            cellSize = g.window().size();
            textAt = QPoint(x, y);
            g.fillRect(0, 0, 10, 10, Qt::blue);
            return true;
        };
        const QImage look = list->viewport()->grab().toImage();
        // The first two samples lie in row 1, one in each column, and the third in the blue square
        // of cell 0,0. The given cell size must be the column width of 100 by the row height of
        // 24.
        QCOMPARE(look.pixel(50, 24 + 12), qRgb(255, 0, 0));
        QCOMPARE(look.pixel(150, 24 + 2), qRgb(255, 0, 0));
        QCOMPARE(look.pixel(2, 2), qRgb(0, 0, 255));
        QCOMPARE(cellSize, QSize(100, 24));
        // The text's starting point lies close to the left edge and in the lower half of the row,
        // where a baseline belongs.
        QVERIFY(textAt.x() >= 0 && textAt.x() < 10);
        QVERIFY(textAt.y() > 12 && textAt.y() < 24);
    }

    // One step fills the list from plain rows; each row reads back through the list's calls
    // and shows on the screen as given.
    void filledFromRows()
    {
        struct Given
        {
            QString name, note, tag;
            int checked; // -1: no check box
            bool bold;
            QColor colour;
        };
        // The rows are chosen for the comparisons of pixels below. "Alpha" appears plain and bold
        // with no box or colour, rows with and without a tick are both present, and two rows have
        // a text colour.
        const QList<Given> table{
            {"Alpha", "first", "K1", 1, false, QColor()},
            {"Bravo", "second", "K2", 0, true, QColor(0x00, 0x00, 0xC0)},
            {"Alpha", "third", "K3", -1, true, QColor()},
            {"Delta", "fourth", "K4", 1, false, QColor(0xC0, 0x00, 0x00)},
            {"Alpha", "fifth", "K5", -1, false, QColor()},
            {"Echo", "sixth", "K6", 1, false, QColor()},
        };
        list = std::make_unique<ListBox>(2);
        list->resize(300, 200);
        list->setDefaultRowHeight(24);
        list->setColumnWidths("120,*");
        // This row is there beforehand, so addRows() must append. Entry i of the table is
        // therefore row i + 1 of the list.
        list->addRow({"kept", "before"});
        QList<platform::ListBoxRow> rows;
        for (const Given& given : table) {
            platform::ListBoxRow row =
                platform::ListBoxRow::fromTexts({given.name, given.note}, given.tag);
            // A value of -1 gives neither a box nor a tick, 0 a box without a tick and 1 a ticked
            // box.
            row.cells[0].checkBox = given.checked >= 0;
            row.cells[0].checked = given.checked == 1;
            row.cells[0].bold = given.bold;
            row.cells[0].colour = given.colour;
            row.cells[1].tag = given.tag.toLower();
            rows.append(row);
        }
        QSignalSpy changes(list.get(), &ListBox::Change);
        list->addRows(rows);
        QCOMPARE(changes.count(), 0);
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));

        QCOMPARE(list->rowCount(), int(table.size()) + 1);
        QCOMPARE(list->cell(0, 1), QString("before"));
        for (int i = 0; i < table.size(); ++i) {
            const Given& given = table.at(i);
            const int row = i + 1;
            QCOMPARE(list->cell(row, 0), given.name);
            QCOMPARE(list->cell(row, 1), given.note);
            QCOMPARE(list->rowTag(row), QVariant(given.tag));
            QCOMPARE(list->cellTag(row, 1), QVariant(given.tag.toLower()));
            // The cell tag was given to column 1; column 0 must not pick up it or the row's tag.
            QVERIFY(!list->cellTag(row, 0).isValid());
            QCOMPARE(list->isCellCheckBox(row, 0), given.checked >= 0);
            QCOMPARE(list->cellCheck(row, 0), given.checked == 1);
            QCOMPARE(list->cellBold(row, 0), given.bold);
            QVERIFY(!list->cellBold(row, 1) && !list->isCellCheckBox(row, 1));
            QCOMPARE(list->cellColour(row, 0), given.colour);
        }

        // All the checks of looks below read this one picture, so they compare cells painted at
        // the same moment.
        const QImage look = list->viewport()->grab().toImage();
        const auto cellArea = [&](int row, int column) {
            return look.copy(list->visualRect(list->model()->index(row, column)));
        };
        const auto pixelsOf = [](const QImage& image, const std::function<bool(QRgb)>& match) {
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += match(image.pixel(x, y)) ? 1 : 0;
            return count;
        };
        // Smooth text blends into the background at its edges, so a pixel counts when each channel
        // is less than 40 away from the colour. For 0xC0, which is 192, that means 153 to 231.
        const auto near = [](const QColor& colour) {
            return [colour](QRgb pixel) {
                return std::abs(qRed(pixel) - colour.red()) < 40 &&
                       std::abs(qGreen(pixel) - colour.green()) < 40 &&
                       std::abs(qBlue(pixel) - colour.blue()) < 40;
            };
        };
        const auto ink = [](QRgb pixel) { return qGray(pixel) < 128; };
        // Coloured text in its own row only.
        for (int i = 0; i < table.size(); ++i) {
            // Both colours are looked for in each row. A row must show its own colour and not the
            // other one, and a row without a colour must show neither.
            for (const QColor& colour : {QColor(0x00, 0x00, 0xC0), QColor(0xC0, 0x00, 0x00)}) {
                const int shown = pixelsOf(cellArea(i + 1, 0), near(colour));
                QCOMPARE(shown > 0, table.at(i).colour == colour);
            }
        }
        // The same text in bold takes more ink than plain.
        QVERIFY(pixelsOf(cellArea(3, 0), ink) > pixelsOf(cellArea(5, 0), ink));
        // The check boxes: ticked ones alike, an unticked one different; the tick takes the
        // cell's colour.
        QStyleOptionViewItem option;
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        // Cuts the check box out of the picture at the place the style gives for that row. The
        // shared option keeps its check-box feature and just gets a new rectangle.
        const auto box = [&](int row) {
            option.rect = list->visualRect(list->model()->index(row, 0));
            return look.copy(list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                           &option, list.get()));
        };
        // Rows 1 and 6 are both ticked and without a colour but have different texts, so equal
        // pictures show that the cut holds the box alone.
        QCOMPARE(box(1), box(6));
        QVERIFY(box(1) != box(2));
        // An unticked box must still be visible: at least one of its pixels has to be darker than
        // the near-white limit of 230.
        QVERIFY(pixelsOf(box(2), [](QRgb p) { return qGray(p) < 230; }) > 0);
        QVERIFY(pixelsOf(box(4), near(QColor(0xC0, 0x00, 0x00))) > 0);
    }

    // Sorting moves whole rows by the column's text, keeps equal texts in their order and
    // keeps the selection on its row.
    void sortByText()
    {
        makeList();
        // Three rows now read "b", but their tags A, B and C and their second column still tell
        // them apart.
        list->setCell(0, 0, "b");
        list->setCell(2, 0, "b");
        list->setListIndex(3);
        QSignalSpy changes(list.get(), &ListBox::Change);
        // Descending order must keep A, B, C among the equal texts; turning an ascending result
        // round would give C, B, A. The selected row "d" moves from index 3 to 0.
        list->sortItems(0, Qt::DescendingOrder);
        QCOMPARE(texts(), QStringList({"d/D", "b/A", "b/B", "b/C"}));
        QCOMPARE(list->listIndex(), 0);
        // Column 1 still holds "a2" to "d2", so sorting by it brings back the first order and
        // takes the selection to index 3 again.
        list->sortItems(1, Qt::AscendingOrder);
        QCOMPARE(texts(), QStringList({"b/A", "b/B", "b/C", "d/D"}));
        QCOMPARE(list->cell(3, 1), QString("d2"));
        QCOMPARE(list->listIndex(), 3);
        QCOMPARE(changes.count(), 0);
    }

    // Rows put in a given order move whole, the selection stays on its row and no Change is
    // raised; an order that does not name every row once changes nothing.
    void arrangeRows()
    {
        makeList();
        list->setListIndex(1);
        QSignalSpy changes(list.get(), &ListBox::Change);
        // Entry i names the present row that goes to place i: 3, 1, 0, 2 gives d, b, a, c. The
        // selected "b" keeps index 1 here and goes to 3 with the next order, which counts from the
        // rows as they then stand.
        list->arrangeRows({3, 1, 0, 2});
        QCOMPARE(texts(), QStringList({"d/D", "b/B", "a/A", "c/C"}));
        QCOMPARE(list->cell(0, 1), QString("d2"));
        QCOMPARE(list->listIndex(), 1);
        list->arrangeRows({2, 3, 0, 1});
        QCOMPARE(texts(), QStringList({"a/A", "c/C", "d/D", "b/B"}));
        QCOMPARE(list->listIndex(), 3);
        // Two entries for four rows do not make a full order, so the rows stay as they are.
        list->arrangeRows({0, 1});
        QCOMPARE(texts(), QStringList({"a/A", "c/C", "d/D", "b/B"}));
        QCOMPARE(changes.count(), 0);
    }

    // Rows of more cells than a row holds inline keep their cells whole as rows are
    // removed, sorted and moved (the sanitized suite also sees that none is leaked).
    void wideRowsRemovedSortedAndMoved()
    {
        ListBox wide(4);
        for (const QString& name : QStringList{"d", "b", "c", "a", "e"})
            wide.addRow({name, name + "1", name + "2", name + "3"});
        // Joins the first and the last cell of a row, such as "d" and "d3". A row that lost or
        // mixed up its cells would not give a matching pair.
        const auto rows = [&wide] {
            QStringList all;
            for (int row = 0; row < wide.rowCount(); ++row)
                all << wide.cell(row, 0) + wide.cell(row, 3);
            return all;
        };
        // Removing "b" from the middle makes the later rows close up before the sort, and the last
        // removal then takes a row that the sort has moved.
        wide.removeRow(1);
        QCOMPARE(rows(), QStringList({"dd3", "cc3", "aa3", "ee3"}));
        wide.sortItems(0, Qt::AscendingOrder);
        QCOMPARE(rows(), QStringList({"aa3", "cc3", "dd3", "ee3"}));
        wide.removeRow(0);
        QCOMPARE(rows(), QStringList({"cc3", "dd3", "ee3"}));
    }

    // The background handler is asked for the empty row positions below the last row too,
    // so stripes reach the bottom of the list.
    void backgroundBelowTheLastRow()
    {
        makeList();
        list->setColumnWidths("100,*");
        // The last row goes first, so the second call still finds its row at index 2. Two rows are
        // left, covering 48 pixels.
        list->removeRow(3);
        list->removeRow(2);
        QSet<int> asked;
        list->onCellBackgroundPaint = [&](QPainter& g, int row, int) {
            asked << row;
            g.fillRect(g.window(), row % 2 == 0 ? Qt::red : Qt::green);
            // The answer false lets the list go on with its own painting, and the stripes must
            // still show at the sampled points.
            return false;
        };
        const QImage look = list->viewport()->grab().toImage();
        // The extra one is for the row cut off at the bottom. A viewport 200 high has 8 whole rows
        // and a part of a ninth, so rows 0 to 8 are expected.
        const int rows = look.height() / 24 + 1;
        for (int row = 0; row < rows; ++row) {
            // The middle of a cut-off row may lie below the picture: for row 8 it is 204, which is
            // brought back to 199 when the height is 200.
            const int y = std::min(row * 24 + 12, look.height() - 1);
            const QRgb stripe = row % 2 == 0 ? qRgb(255, 0, 0) : qRgb(0, 255, 0);
            QCOMPARE(look.pixel(150, y), stripe);
            // In column 0 the stripe is checked below the two real rows only, so the cell texts
            // there play no part.
            if (row >= 2)
                QCOMPARE(look.pixel(50, y), stripe);
            QVERIFY(asked.contains(row));
        }
        // The handler is not asked for a row that lies wholly below the visible part.
        QVERIFY(!asked.contains(rows));
    }

    void keyDownHandler_data()
    {
        QTest::addColumn<bool>("consume");
        QTest::addColumn<int>("row");
        QTest::newRow("consumed") << true << 0;
        QTest::newRow("passed on") << false << 1;
    }

    void keyDownHandler()
    {
        QFETCH(bool, consume);
        QFETCH(int, row);
        makeList();
        // Starting at row 0 makes the result plain: a consumed Down key leaves the index at 0, one
        // passed on moves it to 1.
        list->setListIndex(0);
        QString key;
        list->onKeyDown = [&](const QString& k) {
            key = k;
            return consume;
        };
        QTest::keyClick(list.get(), Qt::Key_Down);
        // The Down arrow has no text of its own, so the handler gets it as the character with code
        // 31.
        QCOMPARE(key, QString(QChar(31)));
        QCOMPARE(list->listIndex(), row);
    }
};

// The moc output for the class above is included last, because it needs the whole class
// declaration before it.
VOSKEL_TEST_MAIN(TestListBox)
#include "tst_listbox.moc"
