// The Vault page's removals and the order the user drags the vault items into.

#include "wMain.h"

#include "ItemDialogs.h"

#include "controls/ActionBar.h"
#include "core/Voskelpro.h"
#include "core/mCodebaseStd.h"
#include "data/mCodeBaseDBd.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <utility>

void wMain::bindVaultToolEvents()
{
    connect(adCats, &ActionBar::AddButtonPressed, this, &wMain::adCats_AddButtonPressed);
    connect(adCats, &ActionBar::RemoveButtonPressed, this, &wMain::adCats_RemoveButtonPressed);
    connect(avVItems, &ActionBar::RemoveButtonPressed, this, &wMain::avVItems_RemoveButtonPressed);
    lstVItems->onDragReorderRows = [this](int newPosition, int parentRow) {
        return lstVItems_DragReorderRows(newPosition, parentRow);
    };
    connect(lstVItems, &platform::ListBox::MouseExit, this, &wMain::lstVItems_MouseExit);
}

void wMain::adCats_AddButtonPressed()
{
    sClearVScreen();
    if (ItemDialogs* dialogs = ItemDialogs::registered())
        dialogs->showNewCategory();
}

// The rebuild after a removal brings the counts.
void wMain::adCats_RemoveButtonPressed()
{
    sDeleteCategory(pCatPK);
}

// Removes the selected ordinary category while no vault item is filed under it; the items
// that stand in the way are listed. Items that could not be read stop the removal.
void wMain::sDeleteCategory(qint32 catPK)
{
    const QString notDone = QStringLiteral("An Error Occurred Deleting the Category ...");
    if (lst2nd->listIndex() <= pVHeadingsRow ||
        !fIsSelectedEntry(lst2nd, &mCodeBaseDBd::fFetchCategoryByCategory, catPK, notDone))
        return;
    sttInfo->setText(QStringLiteral("Checking ..."));
    const auto items = mCodeBaseDBd::fFetchVItemsByCategory(QString::number(catPK));
    if (mCodeBaseDBd::fFetchFailed(items, 14)) {
        sttInfo->setText(notDone);
        return;
    }
    sFillItemList(lstVItems, 0, items, QStringLiteral("vau_title"), QStringLiteral("vau_pk"));
    pVItemsSearched = false;
    if (lstVItems->rowCount() > 0) {
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Cannot Delete Categories while Associated Vault Items Exist ..."));
        return;
    }
    sttInfo->setText(QStringLiteral("Deleting Category ..."));
    if (!mCodeBaseDBd::fDeleteCategory(catPK)) {
        sttInfo->setText(notDone);
        return;
    }
    // Nothing typed next may be filed under the category just removed.
    if (edtVCategoryPK->text() == QString::number(catPK))
        edtVCategoryPK->clear();
    // A rebuild that could not read leaves the page marked for the next one, and the removed
    // category out of its lists all the same.
    App()->SETpVDirtyWindow(true);
    if (!sRefreshVWindow()) {
        const QSignalBlocker noSelectionHandling(lst2nd);
        lst2nd->removeRow(lst2nd->listIndex());
        const QSignalBlocker noChoice(popupCATEGORY);
        for (int row = popupCATEGORY->listCount() - 1; row >= 0; --row) {
            if (popupCATEGORY->rowTag(row).toString() == QString::number(catPK))
                popupCATEGORY->removeItem(row);
        }
    }
    sClearVScreen();
    // Said after the rebuild, which empties the status line.
    sttInfo->setText(QStringLiteral("Category Deleted ..."));
}

// Items that a task links to, that have files attached or that are marked sticky stay.
void wMain::avVItems_RemoveButtonPressed()
{
    // The guards read the editor, so they speak for the picked item only while it is there.
    if (pVItemSelected.isEmpty() || edtVPK->text() != pVItemSelected)
        return;
    // Links that could not be read may hold the item: it stays.
    const auto tasks = mCodeBaseDBd::fFetchItemByVauPK(edtVPK->text());
    if (mCodeBaseDBd::fFetchFailed(tasks, 14)) {
        sttInfo->setText(QStringLiteral("An Error Occurred Deleting the Item ..."));
        return;
    }
    if (tasks.found()) {
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Cannot Delete:  A Task is Connected ..."));
        return;
    }
    if (lstVAttach->rowCount() > 0) {
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Cannot Delete:  Attachments Exist ..."));
        return;
    }
    if (chk_vausticky->isChecked())
        return;
    if (sDeleteVItem())
        sCountVaultItemsList();
}

// Deletes the item in the editor and takes its row off the list; false when nothing was
// deleted.
bool wMain::sDeleteVItem()
{
    sttInfo->setText(QStringLiteral("Deleting Item ..."));
    const QString key = edtVPK->text();
    // The delete reports success also for a key that names no item: only an item still
    // there counts as deleted. A look-up that could not read is told as such.
    const auto item = mCodeBaseDBd::fFetchVItemByPK(key);
    if (mCodeBaseDBd::fFetchFailed(item, 14) || !item.found() ||
        !mCodeBaseDBd::fDeleteVItem(key.toInt())) {
        sttInfo->setText(QStringLiteral("An Error Occurred Deleting the Item ..."));
        return false;
    }
    if (const int row = fRowTagged(lstVItems, key); row >= 0) {
        const QSignalBlocker noSelectionHandling(lstVItems);
        lstVItems->removeRow(row);
    }
    lstVItems->setHeading(0, QStringLiteral("Vault Items [%1]").arg(lstVItems->rowCount()));
    sClearVScreen();
    // Said after clearing, which empties the status line.
    sttInfo->setText(QStringLiteral("Record Deleted ..."));
    return true;
}

// The list moves the dropped row itself; its order is stored when the pointer leaves it.
bool wMain::lstVItems_DragReorderRows(int, int)
{
    if (!pVaultReordered)
        m_vaultBeforeDrag = fRowOrder(lstVItems);
    pVaultReordered = true;
    return false;
}

void wMain::lstVItems_MouseExit()
{
    if (pVaultReordered)
        sWriteVRowReorder();
}

// The list of all items and each category's list have an order of their own.
void wMain::sWriteVRowReorder()
{
    pVaultReordered = false;
    const RowOrder beforeDrag = std::exchange(m_vaultBeforeDrag, {});
    if (pVItemsSearched)
        return;
    const qint32 sortColumn = sameText(pCategoryString, QStringLiteral("HEADINGS")) ? 1 : 2;
    sStoreRowOrder(lstVItems, beforeDrag, [sortColumn](const QList<qint32>& keys) {
        return mCodeBaseDBd::fUpdateVaultSorts(keys, sortColumn);
    });
}
