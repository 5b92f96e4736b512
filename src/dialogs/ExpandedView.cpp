/*
 * Shows a copy of the main window's editor text beside the attachments stored for the same item.
 * The constructor only lays out and wires the controls; the concrete view must call Event_Open
 * afterwards, because that reads fEditorText and fOwnerKey, pure virtuals that cannot be reached
 * while the base is being constructed. Each list row carries its file's URL as the row tag and the
 * record's key in column 3, and a double click uses that key to look the file up again.
 */
#include "ExpandedView.h"

#include "DialogForm.h"
#include "controls/Splitter.h"
#include "core/Voskelpro.h"
#include "core/mStd.h"
#include "core/mWindowGeometry.h"
#include "data/mCodeBaseDBd.h"
#include "mainwindow/mAttachmentFiles.h"
#include "mainwindow/wMain.h"
#include "platform/Fonts.h"
#include "platform/Form.h"
#include "platform/ListBox.h"
#include "platform/SpellingHighlighter.h"
#include "platform/UrlPath.h"
#include "platform/WindowFrame.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QTextEdit>

using platform::Form;
using platform::WindowFrame;

ExpandedView::ExpandedView(const Member& member) : QMainWindow(wMain::instance()), m_member(member)
{
    // Every request makes a new window that no one keeps a pointer to, so closing it has to free
    // it.
    setAttribute(Qt::WA_DeleteOnClose);
    WindowFrame::set(this, WindowFrame::Document,
                     WindowFrame::CloseButton | WindowFrame::MinimizeButton |
                         WindowFrame::ZoomButton);
    setWindowTitle(member.title);
    setMenuBar(mStd::instance()->menuBarFor(this));
    auto* content = new QWidget(this);
    content->setMinimumSize(900, 334);
    content->resize(900, 334);
    setCentralWidget(content);
    auto* form = new Form(content, QSize(900, 334));
    const auto LTB = Form::LockLeft | Form::LockTop | Form::LockBottom;

    edtItem = form->add(member.textName, new QTextEdit(content), {20, 14, 384, 300}, LTB, 0);
    edtItem->setReadOnly(true);
    edtItem->setAcceptRichText(false);
    edtItem->setFont(platform::Fonts::font(QStringLiteral("Monaco"), 12));
    QPalette colours = edtItem->palette();
    colours.setColor(QPalette::Text, QColor(0x33, 0x33, 0x33));
    colours.setColor(QPalette::Base, Qt::white);
    edtItem->setPalette(colours);
    edtItem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edtItem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edtItem->setTabChangesFocus(true);
    edtItem->setToolTip(member.textHelp);
    platform::SpellingHighlighter::checkAsYouType(edtItem);
    sp1 = form->add(QStringLiteral("sp1"), new Splitter(content), {410, 14, 8, 300}, LTB);
    sp1->Minimum = 200;
    sp1->Maximum = 200;
    lstAttach = form->add(member.listName, DialogForm::newList(content, 4), {423, 14, 457, 300},
                          Form::LockLeft | Form::LockTop | Form::LockRight | Form::LockBottom, 1);
    lstAttach->setColumnWidths(wMainForm::fAttachmentColumnWidths(lstAttach));
    lstAttach->setMultipleSelection(true);
    lstAttach->setDragReorderRows(true);
    lstAttach->setHorizontalGridLines(false);
    lstAttach->setToolTip(QStringLiteral("Attached Files"));
    form->open();
    setMinimumSize(sizeHint());
    resize(minimumSize());

    edtItem->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edtItem, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        DialogForm::popUpEditMenu(mStd::instance()->item(QStringLiteral("EditMenu")), edtItem, at);
    });
    connect(lstAttach, &platform::ListBox::DoubleClick, this, &ExpandedView::lstAttach_DoubleClick);
    lstAttach->onCellBackgroundPaint = [this](QPainter& g, int row, int column) {
        return lstAttach_CellBackgroundPaint(g, row, column);
    };
}

void ExpandedView::closeEvent(QCloseEvent* event)
{
    // The geometry is stored before the event is accepted, while the window still has its final
    // place; once accepted, the close leads to deletion.
    Event_Close();
    event->accept();
}

bool ExpandedView::Event_Open()
{
    sGetWindowPosition();
    const QStringList headings{QStringLiteral("Name"), QStringLiteral("Creation Date"),
                               QStringLiteral("Status"), QStringLiteral("ID")};
    for (int column = 0; column < headings.size(); ++column)
        lstAttach->setHeading(column, headings.at(column));
    edtItem->setPlainText(fEditorText());
    // The list comes last and its result decides for the whole window: on false the concrete view
    // deletes it instead of handing it out.
    return sSortTheList();
}

void ExpandedView::Event_Close()
{
    // The title is the key, so all task views share one stored geometry and the vault views
    // another.
    mWindowGeometry::sStore(this, m_member.title);
}

void ExpandedView::sGetWindowPosition()
{
    mWindowGeometry::sRestore(this, m_member.title);
}

bool ExpandedView::sSortTheList()
{
    // Rows go before the query runs, so a failed read leaves an empty list and not the files of an
    // earlier fill.
    lstAttach->deleteAllRows();
    // An item not stored yet has an empty key field, which toInt turns into 0.
    auto files =
        mCodeBaseDBd::fFetchAllAttachmentsByHeader(fOwnerKey().toInt(), m_member.attachmentKind);
    if (mCodeBaseDBd::fDisplayFailed(files))
        return false;
    for (files->moveFirst(); !files->eof(); files->moveNext()) {
        // Fields 1 and 2 fill Name and Creation Date, field 4 the ID. Status stays blank here; the
        // second loop sets it from the URL that field 3 puts in the row tag.
        const int row = lstAttach->addRow({files->field(1).toString(), files->field(2).toString(),
                                           QString(), files->field(4).toString()});
        lstAttach->setRowTag(row, files->field(3).toString());
    }
    for (int row = 0; row < lstAttach->rowCount(); ++row) {
        const auto local = platform::UrlPath::toLocalFile(lstAttach->rowTag(row).toString());
        // A URL that gives no local path counts as unavailable, just like a path where no file
        // exists. The test of local comes first, so an empty result is never dereferenced.
        lstAttach->setCell(row, 2,
                           local && QFileInfo::exists(*local) ? QStringLiteral("Available")
                                                              : QStringLiteral("*Unavailable*"));
    }
    return true;
}

bool ExpandedView::lstAttach_CellBackgroundPaint(QPainter& g, int row, int)
{
    return DialogForm::paintStripes(g, row, App()->pAltRowColour);
}

// The file is the one the row's record holds now: another program may have deleted the
// record since the snapshot, and put another file under its name. The row of a record that
// is gone goes too.
void ExpandedView::lstAttach_DoubleClick()
{
    // The list allows several selected rows, but only the topmost is opened: with rows 2 and 5
    // selected, the scan stops at 2. With none selected it runs up to rowCount and nothing
    // happens.
    int row = 0;
    while (row < lstAttach->rowCount() && !lstAttach->isRowSelected(row))
        ++row;
    if (row >= lstAttach->rowCount())
        return;
    QString url;
    switch (mAttachmentFiles::fStoredUrl(lstAttach->cell(row, 3).toInt(), url)) {
    case mAttachmentFiles::Stored::Found:
        lstAttach->setRowTag(row, url);
        mAttachmentFiles::sOpen(url, this);
        break;
    case mAttachmentFiles::Stored::Gone:
        // The name in column 0 has to be read before the row is removed, since afterwards the
        // index points at the next row or past the end.
        mAttachmentFiles::sTellGone({lstAttach->cell(row, 0)});
        lstAttach->removeRow(row);
        break;
    // A failed look-up does not show that the record is gone, so the row stays and can be tried
    // again.
    case mAttachmentFiles::Stored::Unread:
        break;
    }
}
