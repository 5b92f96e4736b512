// The My Life page: the fixed pages of the My Life table, each shown with its picture, edited
// and saved with the Save button's two-click confirmation, in the order the user drags them.

#include "wMain.h"

#include "controls/AutoButton.h"
#include "controls/PillButton.h"
#include "core/Pictures.h"
#include "core/mCodebaseStd.h"
#include "crypto/mEncryptionINT.h"
#include "data/mCodeBaseDBd.h"
#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/Timer.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QTextEdit>

#include <utility>

namespace {

// The picture of each page, found by its title. The seeded page is "My Inspiration"; the
// picture answers to both spellings.
const QImage* pictureOfPage(const QString& title)
{
    static const std::pair<const char*, const QImage* (*)()> pages[] = {
        {"My Mission", &Pictures::mission},
        {"My Values", &Pictures::values},
        {"My Thoughts", &Pictures::thoughts},
        {"My Focus", &Pictures::focuspic},
        {"My Goals", &Pictures::goals},
        {"My Inspiration", &Pictures::inspiration},
        {"My Inspirations", &Pictures::inspiration},
    };
    for (const auto& [name, picture] : pages) {
        if (wMain::sameText(title, QString::fromLatin1(name)))
            return picture();
    }
    return nullptr;
}

} // namespace

void wMain::bindMyLifeEvents()
{
    connect(lstMy, &platform::ListBox::Change, this, &wMain::lstMy_Change);
    lstMy->onDragReorderRows = [this](int newPosition, int parentRow) {
        return lstMy_DragReorderRows(newPosition, parentRow);
    };
    connect(lstMy, &platform::ListBox::MouseExit, this, &wMain::lstMy_MouseExit);
    lstMy->onCellBackgroundPaint = [this](QPainter& g, int row, int column) {
        return lstMy_CellBackgroundPaint(g, row, column);
    };
    connect(edtMyTitle, &QLineEdit::textChanged, this, &wMain::edtMyTitle_TextChange);
    connect(pilWriteMy, &PillButton::ButtonAction, this, &wMain::pilWriteMy_ButtonAction);
    connect(timWriteMy, &platform::Timer::Action, this, &wMain::timWriteMy_Action);
    connect(abC2C3, &AutoButton::Action, this, &wMain::abC2C3_Action);
    for (QWidget* field : std::initializer_list<QWidget*>{edtMyTitle, edtMyDescription}) {
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field](const QPoint& position) { sShowEditMenu(field, position); });
    }
}

// The editor keeps showing the last page, without its key. Pages that could not be read
// leave the list and the editor as they were.
void wMain::sRefreshMyWindow()
{
    const Rows pages = mCodeBaseDBd::fFetchAllMyRecords();
    if (mCodeBaseDBd::fDisplayFailed(pages))
        return;
    sClearMyScreen();
    sFillItemList(lstMy, 0, pages, QStringLiteral("myy_title"), QStringLiteral("myy_pk"));
}

void wMain::sClearMyScreen()
{
    {
        const QSignalBlocker noSelectionHandling(lstMy);
        lstMy->deleteAllRows();
    }
    edtMyPK->clear();
    pMyUpdGUID.clear();
    sttInfo->clear();
}

void wMain::lstMy_Change()
{
    const int row = lstMy->listIndex();
    if (row < 0 || row >= lstMy->rowCount() || lstMy->rowTag(row).toString().isEmpty())
        return;
    const QString title = lstMy->cell(row, 0);
    // A page that could not be read keeps the one loaded, picked in the list.
    if (!sMyItemSelected(title)) {
        const QSignalBlocker noSelectionHandling(lstMy);
        lstMy->setListIndex(fRowTagged(lstMy, edtMyPK->text()));
        return;
    }
    if (title.isEmpty())
        canMyImages->setBackdrop(QImage());
    else if (const QImage* picture = pictureOfPage(title))
        canMyImages->setBackdrop(*picture);
    pMyItemSelected = title;
}

// Loads the page by its title; a title that finds no page leaves the editor as it was.
bool wMain::sMyItemSelected(const QString& title)
{
    auto page =
        mCodeBaseDBd::fFetchMyByTitle(QString::fromUtf8(mCodebaseStd::fSQLFriendlyEncode(title)));
    if (mCodeBaseDBd::fDisplayFailed(page))
        return false;
    if (page.found()) {
        for (page->moveFirst(); !page->eof(); page->moveNext()) {
            edtMyPK->setText(page->field(1).toString());
            pMyUpdGUID = page->field(2).toString();
            edtMyTitle->setText(mCodebaseStd::fSQLFriendlyDecode(page->field(3).toString()));
            edtMyDescription->setPlainText(
                mCodebaseStd::fSQLFriendlyDecode(page->field(4).toString()));
            edtMyDateUpdated->setText(page->field(6).toString());
        }
        sttInfo->setText(QStringLiteral("Last Updated: ") + edtMyDateUpdated->text());
    }
    sShowLockState(edtMyDescription, canLockMy);
    if (edtMyDescription->toPlainText().isEmpty())
        edtMyDescription->setPlainText(QStringLiteral("..."));
    return true;
}

void wMain::sGetMyWriteStatus()
{
    pMyWrite = fWriteMode(edtMyPK);
}

void wMain::pilWriteMy_ButtonAction()
{
    sWrite_1My();
}

void wMain::sWrite_1My()
{
    sConfirmSave(pilWriteMy, timWriteMy, &wMain::sWrite_2My);
}

void wMain::timWriteMy_Action()
{
    sCancelSave(pilWriteMy, timWriteMy);
}

// Pages are only ever updated: with no page loaded nothing is written.
void wMain::sWrite_2My()
{
    fSaveMyPage();
}

bool wMain::fSaveMyPage()
{
    if (edtMyTitle->text().isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(
            QStringLiteral("Please Populate the Title Field ..."));
        return false;
    }
    sGetMyWriteStatus();
    const QString title = QString::fromUtf8(mCodebaseStd::fSQLFriendlyEncode(edtMyTitle->text()));
    if (pMyWrite == 0) {
        const Rows sameTitle = mCodeBaseDBd::fFetchMyByTitle(title);
        if (mCodeBaseDBd::fFetchFailed(sameTitle, 3)) {
            sttInfo->setText(QStringLiteral("Record Insert Aborted with Error ..."));
            return false;
        }
        if (sameTitle.found()) {
            mCodebaseStd::sDisplayWarningMessage(
                QStringLiteral("An Item With this Title Already Exists ..."));
            return false;
        }
    }
    sGetMyWriteStatus();
    bool stored = false;
    if (pMyWrite == 1) {
        const qint32 key = edtMyPK->text().toInt();
        const qint32 result = mCodeBaseDBd::fUpdateMy(
            pMyUpdGUID, title,
            QString::fromUtf8(mCodebaseStd::fSQLFriendlyEncode(
                mEncryptionINT::fStoredForm(edtMyDescription->toPlainText()))),
            std::nullopt, mCodebaseStd::fGetLongDateDisplay(), key);
        const QString accepted = QStringLiteral("Record [%1] Updated Successfully: ").arg(key) +
                                 edtMyDateUpdated->text();
        stored = fReportUpdate(result, key, accepted);
        if (!stored && result != -1 && result != -2)
            mCodebaseStd::sDisplayWarningMessage(QStringLiteral(
                "Your Update Was Not Accepted ... This Record No Longer Exists ..."));
    }
    sShowLockState(edtMyDescription, canLockMy);
    return stored;
}

// The list moves the dropped row itself; its order is stored when the pointer leaves it.
// The order before the first drop is kept, to go back to when the new one cannot be stored.
bool wMain::lstMy_DragReorderRows(int, int)
{
    if (!pMyReordered)
        m_myBeforeDrag = fRowOrder(lstMy);
    pMyReordered = true;
    return false;
}

void wMain::lstMy_MouseExit()
{
    if (pMyReordered)
        sWriteMyRowReorder();
}

void wMain::sWriteMyRowReorder()
{
    pMyReordered = false;
    sStoreRowOrder(lstMy, std::exchange(m_myBeforeDrag, {}), &mCodeBaseDBd::fUpdateMySorts);
}

bool wMain::lstMy_CellBackgroundPaint(QPainter& g, int row, int)
{
    return sPaintListRow(g, row, false);
}

void wMain::edtMyTitle_TextChange()
{
    pilWriteMy->setEnabled(!edtMyTitle->text().isEmpty());
}

void wMain::abC2C3_Action()
{
    sCopyToClipboard(edtMyTitle, edtMyDescription);
}
