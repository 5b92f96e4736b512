/*
 * Puts a list box together from a QTableView and a ListBoxModel: cell texts, tags and styles are
 * read from and written to the model, while the selection lives in the view's selection model and
 * reaches callers as Change. Press, move and release share the drag fields and together carry a
 * row to its new place, unless onDragReorderRows takes the drop over. Column widths are kept as
 * text and worked out again whenever the list is resized. Keys, painting and drops go through
 * handlers or signals that the window supplies.
 */
#include "ListBox.h"

#include "Keys.h"
#include "ListBoxCellDelegate.h"
#include "ListBoxModel.h"
#include "OpenEvent.h"

#include <QApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <optional>

namespace platform {
namespace {

// Null data gives an empty list, and URLs that are not local files are dropped, so a mixed drag
// keeps just its files.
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
    // value() gives an empty string past the end of the list, and toInt fails on that just as it
    // does on "*", so the one flag covers each shared case.
    const int width = widths.value(column).trimmed().toInt(&ok);
    return ok ? std::optional<int>(width) : std::nullopt;
}

} // namespace

ListBox::ListBox(int columnCount, QWidget* parent)
    : QTableView(parent), m_rows(new ListBoxModel(columnCount, this))
{
    setModel(m_rows);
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
    // The forms ask for columns narrower than a heading's own minimum (a check-box column, a
    // hidden one); widened, they would push the columns past the list's width.
    horizontalHeader()->setMinimumSectionSize(0);
    // Headings line up with the cells' text, as the framework draws them.
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // setModel above creates the selection model used here, so this has to come after it. Setting
    // another model later would bring a new selection model without this connection.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListBox::Change);
    connect(m_rows, &ListBoxModel::CheckClicked, this, &ListBox::CellAction);
}

int ListBox::rowCount() const
{
    return m_rows->rowCount();
}

int ListBox::columnCount() const
{
    return m_rows->columnCount();
}

int ListBox::addRow(const QStringList& cells)
{
    m_rows->appendRows({ListBoxRow::fromTexts(cells)});
    return rowCount() - 1;
}

void ListBox::addRows(QList<ListBoxRow> rows)
{
    m_rows->appendRows(std::move(rows));
}

void ListBox::deleteAllRows()
{
    m_rows->removeRows(0, rowCount());
}

void ListBox::removeRow(int row)
{
    m_rows->removeRows(row, 1);
}

void ListBox::sortItems(int column, Qt::SortOrder order)
{
    m_rows->sort(column, order);
}

void ListBox::arrangeRows(const QList<int>& positions)
{
    // Blocks the signals of the list alone: the model and the selection model still announce their
    // changes, so the view follows the new order while Change stays silent.
    const QSignalBlocker blocker(this);
    m_rows->arrange(positions);
}

QString ListBox::cell(int row, int column) const
{
    const ListBoxCell* it = m_rows->cell(row, column);
    // A null pointer from the model becomes an empty text; the cell getters below test for it in
    // the same way and answer false, an invalid colour or an invalid tag.
    return it ? it->text : QString();
}

void ListBox::setCell(int row, int column, const QString& text)
{
    m_rows->changeCell(row, column, [&text](ListBoxCell& c) { c.text = text; });
}

QVariant ListBox::rowTag(int row) const
{
    return m_rows->rowTag(row);
}

void ListBox::setRowTag(int row, const QVariant& tag)
{
    m_rows->setRowTag(row, tag);
}

QVariant ListBox::cellTag(int row, int column) const
{
    const ListBoxCell* it = m_rows->cell(row, column);
    return it ? it->tag : QVariant();
}

void ListBox::setCellTag(int row, int column, const QVariant& tag)
{
    m_rows->setCellTag(row, column, tag);
}

bool ListBox::cellBold(int row, int column) const
{
    const ListBoxCell* it = m_rows->cell(row, column);
    return it && it->bold;
}

void ListBox::setCellBold(int row, int column, bool on)
{
    m_rows->changeCell(row, column, [on](ListBoxCell& c) { c.bold = on; });
}

bool ListBox::cellItalic(int row, int column) const
{
    const ListBoxCell* it = m_rows->cell(row, column);
    return it && it->italic;
}

void ListBox::setCellItalic(int row, int column, bool on)
{
    m_rows->changeCell(row, column, [on](ListBoxCell& c) { c.italic = on; });
}

bool ListBox::cellUnderline(int row, int column) const
{
    const ListBoxCell* it = m_rows->cell(row, column);
    return it && it->underline;
}

void ListBox::setCellUnderline(int row, int column, bool on)
{
    m_rows->changeCell(row, column, [on](ListBoxCell& c) { c.underline = on; });
}

QColor ListBox::cellColour(int row, int column) const
{
    const ListBoxCell* it = m_rows->cell(row, column);
    return it ? it->colour : QColor();
}

void ListBox::setCellColour(int row, int column, const QColor& colour)
{
    m_rows->changeCell(row, column, [&colour](ListBoxCell& c) { c.colour = colour; });
}

bool ListBox::isCellCheckBox(int row, int column) const
{
    const ListBoxCell* it = m_rows->cell(row, column);
    return it && it->checkBox;
}

void ListBox::setCellCheckBox(int row, int column)
{
    m_rows->changeCell(row, column, [](ListBoxCell& c) { c.checkBox = true; });
}

void ListBox::setCellPlain(int row, int column)
{
    // The tick goes with the box, so a cell made a check box again later starts unticked unless
    // setCellCheck ran in between.
    m_rows->changeCell(row, column, [](ListBoxCell& c) {
        c.checkBox = false;
        c.checked = false;
    });
}

bool ListBox::cellCheck(int row, int column) const
{
    const ListBoxCell* it = m_rows->cell(row, column);
    return it && it->checked;
}

void ListBox::setCellCheck(int row, int column, bool checked)
{
    m_rows->changeCell(row, column, [checked](ListBoxCell& c) { c.checked = checked; });
}

int ListBox::listIndex() const
{
    // The selected rows come in no promised order, so the smallest is searched for: 7, 3 and 5
    // give 3.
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
    // An index outside the rows, -1 included, means no selection rather than an error.
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        return;
    }
    const QModelIndex index = model()->index(row, 0);
    // Moves the current index along with the selection, so the arrow keys go on from this row.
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
    // Adds or drops this row alone; the other selected rows and the current index stay as they
    // were.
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
    fitHeadingHeight();
}

QString ListBox::heading(int column) const
{
    return m_rows->heading(column);
}

void ListBox::setHeading(int column, const QString& text)
{
    m_rows->setHeading(column, text);
}

void ListBox::setColumnWidths(const QString& widths)
{
    // The text is kept rather than pixel numbers, because shared columns depend on the list's
    // width and resizeEvent needs the text again.
    m_columnWidths = widths;
    applyColumnWidths();
}

int ListBox::columnWidthFor(const QString& text, bool checkBox) const
{
    // The style's text margin on each side, and the 2 pixels more the cell painter keeps.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1 + 2;
    // With a style margin of 2, margin is 2 + 1 + 2 = 5, so a text 40 pixels wide needs 40 + 10 =
    // 50.
    const int width = fontMetrics().horizontalAdvance(text) + 2 * margin;
    if (!checkBox)
        return width;
    // The text of a check-box cell starts past the box, where the style lays it out.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = QRect(0, 0, width, verticalHeader()->defaultSectionSize());
    option.text = text;
    option.features = QStyleOptionViewItem::HasDisplay;
    // The style is asked for the text's left end twice, without and with a check box; the
    // difference is what the box and its spacing take. Left ends of 3 and 23 add 20 pixels to the
    // width.
    const int plain = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this).left();
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const int past = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this).left();
    return width + past - plain;
}

void ListBox::setColumnsResizable(bool resizable)
{
    horizontalHeader()->setSectionResizeMode(resizable ? QHeaderView::Interactive
                                                       : QHeaderView::Fixed);
}

void ListBox::setDefaultRowHeight(int pixels)
{
    // The header raises a default size below its minimum up to that minimum, so the minimum is
    // lowered first; otherwise small row heights would not take effect.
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
    return QTableView::event(event);
}

void ListBox::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // The heading's height is fixed from its font, so a new font means measuring it again.
    if (event->type() == QEvent::FontChange)
        fitHeadingHeight();
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    // A handler that returns true uses the key up: the view does not see it, so an arrow key then
    // moves no selection.
    if (!(onKeyDown && onKeyDown(Keys::keyText(*event))))
        QTableView::keyPressEvent(event);
}

void ListBox::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    Q_EMIT LostFocus();
}

void ListBox::leaveEvent(QEvent* event)
{
    QTableView::leaveEvent(event);
    Q_EMIT MouseExit();
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    // Each press starts from a clean state, so a drag whose release never arrived cannot carry
    // over into this one.
    m_dragRow = -1;
    m_dragging = false;
    const int row = rowAt(event->position().toPoint().y());
    // This only notes a possible drag. rowAt gives -1 below the last row, so a press on empty
    // space starts none.
    if (m_dragReorder && event->button() == Qt::LeftButton && row >= 0) {
        m_dragRow = row;
        m_pressPos = event->position().toPoint();
    }
    QTableView::mousePressEvent(event);
}

void ListBox::mouseMoveEvent(QMouseEvent* event)
{
    // Without a noted row the view gets its moves as usual. With one, m_dragging is set once the
    // pointer passes the start distance and stays set even if the pointer comes back.
    if (m_dragRow < 0) {
        QTableView::mouseMoveEvent(event);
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
    // A press that never became a drag is a plain click, and the view has to see its release too.
    if (!dragged) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    const int y = event->position().toPoint().y();
    int to = rowAt(y);
    // A drop outside the rows goes to the nearest end: above an unscrolled list it means row 0,
    // and in the empty space below five rows it means row 4.
    if (to < 0)
        to = y < 0 ? 0 : rowCount() - 1;
    if (to == from)
        return;
    // The handler is asked before anything moves; when it returns true the order is left to it.
    if (onDragReorderRows && onDragReorderRows(to, -1))
        return;
    moveRow(from, to);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    Q_EMIT DoubleClick();
}

void ListBox::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    const int step = verticalHeader()->defaultSectionSize();
    // A step of 0 would never move `top` on, and the loop below would not end.
    if (!onCellBackgroundPaint || step <= 0)
        return;
    const int last = rowCount() - 1;
    // Viewport coordinates take scrolling into account, so the empty positions begin right under
    // the last row wherever it is shown; with no rows they begin at the top.
    int top = last < 0 ? 0 : rowViewportPosition(last) + rowHeight(last);
    // The cast relies on the delegate set in the constructor; a different one put in its place
    // must derive from ListBoxCellDelegate.
    const auto* delegate = static_cast<const ListBoxCellDelegate*>(itemDelegate());
    QPainter painter(viewport());
    // Row numbers carry on past the last real row, which keeps alternating colours in step. Three
    // rows of 20 pixels in a viewport 100 high start this at row 3 with `top` at 60, and rows 3
    // and 4 are painted.
    for (int row = last + 1; top < viewport()->height(); ++row, top += step) {
        for (int column = 0; column < columnCount(); ++column) {
            const int width = columnWidth(column);
            if (width > 0 && !isColumnHidden(column))
                delegate->paintEmptyCell(
                    &painter, QRect(columnViewportPosition(column), top, width, step), row, column);
        }
    }
}

void ListBox::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    applyColumnWidths();
}

void ListBox::setAcceptFileDrops(bool accept)
{
    m_acceptFileDrops = accept;
    setAcceptDrops(accept);
    // The viewport covers the list and is what a drag meets first, so it needs the flag as well.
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
    // Checked again on each move, because the view's own handler, replaced here, would judge the
    // drop by the item under the pointer.
    if (m_acceptFileDrops && !localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ListBox::dropEvent(QDropEvent* event)
{
    const QStringList paths = m_acceptFileDrops ? localFiles(event->mimeData()) : QStringList();
    // A drop without local files is refused here, so DropObject is not raised with an empty list.
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT DropObject(paths);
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
    // For "140,*" in a list 400 wide, fixed is 140 and the one shared column gets 260. Division
    // drops the remainder: three shared columns in 400 get 133 each and leave 1 pixel over.
    const int shown = viewport()->width();
    const int rest = shared ? std::max(0, shown - fixed) / shared : 0;
    // Fixed widths wider than the list give way from the right: columns past the list's
    // width would have it scroll sideways to show the picked cell.
    int left = shown;
    for (int column = 0; column < columnCount(); ++column) {
        // `left` is the room not yet given out. With "300,200" in 400 pixels the first column
        // takes 300, the second is cut to 100, and a third would get 0.
        const int width = std::min(fixedWidth(widths, column).value_or(rest), std::max(0, left));
        setColumnWidth(column, width);
        left -= width;
    }
}

// The heading row is as tall as the framework draws it, its text's line and 3 pixels, so a
// list sized for its heading and rows shows them all.
void ListBox::fitHeadingHeight()
{
    horizontalHeader()->setFixedHeight(QFontMetrics(horizontalHeader()->font()).height() + 3);
}

// The rows keep their selection; nothing else changed, so no Change is raised.
void ListBox::moveRow(int from, int to)
{
    const QSignalBlocker blocker(this);
    // moveRows wants the row to insert before, counted while the moved row is still in its old
    // place. Moving row 1 down to 3 therefore passes 4, while moving row 3 up to 1 passes 1.
    m_rows->moveRows(QModelIndex(), from, 1, QModelIndex(), to > from ? to + 1 : to);
    // NoUpdate brings the current index to the dropped row without touching which rows are
    // selected.
    selectionModel()->setCurrentIndex(m_rows->index(to, 0), QItemSelectionModel::NoUpdate);
}

} // namespace platform
