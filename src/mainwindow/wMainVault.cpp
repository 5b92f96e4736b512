// The Vault page of the main window: the category list with its counts, the category pop-up
// of the vault editor, and the vault item list of the chosen category.

#include "wMain.h"

#include "core/Voskelpro.h"
#include "core/mCodebaseStd.h"
#include "data/mCodeBaseDBd.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace {

const QString kSpecial = QStringLiteral("SPECIAL");
const QString kHeadings = QStringLiteral("HEADINGS");
const QString kJournal = QStringLiteral("^ Journal");

} // namespace

void wMain::bindVaultEvents()
{
    connect(lst2nd, &platform::ListBox::Change, this, &wMain::lst2nd_Change);
    lst2nd->onCellBackgroundPaint = [this](QPainter& g, int row, int column) {
        return lst2nd_CellBackgroundPaint(g, row, column);
    };
    connect(popupCATEGORY, &platform::PopupMenu::Change, this, &wMain::popupCATEGORY_Change);
    bindVaultEditorEvents();
    bindVaultSaveEvents();
    bindVaultToolEvents();
}

// Rebuilds the category list and the category pop-up: the system categories (named "^ ...")
// first, then the others. The editor is emptied; the item list keeps its rows. A read that
// failed leaves both as they were and the page marked for a rebuild; it is told to the user
// when `tellFailure`, never in a refresh the user did not ask for.
bool wMain::sRefreshVWindow(bool tellFailure)
{
    const mCodeBaseDBd::Rows systemCategories = mCodeBaseDBd::fFetchCARETCategories();
    if (systemCategories.failed()) {
        if (tellFailure)
            mCodeBaseDBd::fDisplayFailed(systemCategories);
        return false;
    }
    const mCodeBaseDBd::Rows otherCategories = mCodeBaseDBd::fFetchAllCategorysNotCARET();
    if (otherCategories.failed()) {
        if (tellFailure)
            mCodeBaseDBd::fDisplayFailed(otherCategories);
        return false;
    }
    {
        // Emptying the list must not run a category pick of its own.
        const QSignalBlocker noSelectionHandling(lst2nd);
        lst2nd->deleteAllRows();
    }
    {
        const QSignalBlocker noChoice(popupCATEGORY);
        popupCATEGORY->deleteAllRows();
        lst2nd->setCellBold(lst2nd->addRow({kSpecial}), 0, true);
        const auto addCategories = [this](const mCodeBaseDBd::Rows& categories) {
            if (!categories.found())
                return;
            platform::RecordSet rows = *categories;
            for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
                const QString storedName = rows.field(2).toString();
                popupCATEGORY->addRow(mCodebaseStd::fSQLFriendlyDecode(storedName),
                                      rows.field(1).toString());
                lst2nd->addRows({fNamedRow(storedName)});
            }
        };
        addCategories(systemCategories);
        popupCATEGORY->addRow(QString(), QString());
        lst2nd->addRow({});
        pVHeadingsRow = lst2nd->addRow({kHeadings});
        lst2nd->setCellBold(pVHeadingsRow, 0, true);
        addCategories(otherCategories);
        // The pop-up keeps showing the editor's category.
        sRebuildVPopups();
    }
    // Whoever asked for the rebuild, the categories come back with their counts.
    sCountVaultItemsList();
    sClearVScreen();
    sSetupVDisplayDefaults();
    App()->SETpVDirtyWindow(false);
    return true;
}

// A pick whose reads failed puts the selection back on the category the page still shows.
void wMain::lst2nd_Change()
{
    const int row = lst2nd->listIndex();
    const QString shown = pVCatName;
    pVCatName = row < 0 ? QString() : fEntryName(lst2nd, row);
    if (sCategorySelected(pVCatName))
        return;
    pVCatName = shown;
    const QSignalBlocker noSelectionHandling(lst2nd);
    lst2nd->setListIndex(-1);
    for (int entry = 0; entry < lst2nd->rowCount(); ++entry) {
        if (!shown.isEmpty() && fEntryName(lst2nd, entry) == shown)
            lst2nd->setListIndex(entry);
    }
}

// Lists the category's vault items, or every vault item for "HEADINGS". The editor is
// emptied but keeps the category, so a new item goes into the one listed. A read that
// failed is told and leaves the page as it was (false).
bool wMain::sCategorySelected(const QString& category)
{
    QString categoryKey;
    if (!fListVItems(category, categoryKey))
        return false;
    sClearVEditorFor(category, categoryKey);
    return true;
}

// Empties the editor for a new item in the category listed.
void wMain::sClearVEditorFor(const QString& category, const QString& categoryKey)
{
    sClearVScreen();
    sSetupVDisplayDefaults();
    if (!sameText(category, kHeadings)) {
        if (!categoryKey.isEmpty())
            pCatPK = categoryKey.toInt();
        edtVCategoryPK->setText(categoryKey);
    }
    sRebuildVPopups();
}

// Fills the item list as sCategorySelected describes, the editor untouched, and gives the
// category's key. Everything is read before the list changes.
bool wMain::fListVItems(const QString& category, QString& categoryKey)
{
    const bool allItems = sameText(category, kHeadings);
    mCodeBaseDBd::Rows items;
    if (allItems) {
        items = mCodeBaseDBd::fFetchAllVItems(Columns::List);
    } else {
        auto categories = mCodeBaseDBd::fFetchCategoryByCategory(category);
        if (mCodeBaseDBd::fDisplayFailed(categories))
            return false;
        // Of several categories with this name the last one found decides.
        for (categories->moveFirst(); !categories->eof(); categories->moveNext())
            categoryKey = categories->field(1).toString();
        items = mCodeBaseDBd::fFetchVItemsByCategory(categoryKey, Columns::List);
    }
    if (mCodeBaseDBd::fDisplayFailed(items))
        return false;

    pCategoryString = category;
    pVItemsSearched = false;
    sFillItemList(lstVItems, 0, items, QStringLiteral("vau_title"), QStringLiteral("vau_pk"), true);
    const QString heading =
        allItems ? QStringLiteral("All Vault Items [%1]") : QStringLiteral("Vault Items [%1]");
    lstVItems->setHeading(0, heading.arg(lstVItems->rowCount()));
    if (sameText(pVCatName, kJournal))
        sSortJournals();
    return true;
}

// Journal titles begin with their date and time, so the newest entry comes first.
void wMain::sSortJournals()
{
    const QSignalBlocker noSelectionHandling(lstVItems);
    lstVItems->sortItems(0, Qt::DescendingOrder);
}

// The pop-up shows the category of the item in the editor; a key no category carries any
// more shows none.
void wMain::sRebuildVPopups()
{
    if (edtVCategoryPK->text().isEmpty())
        popupCATEGORY->setListIndex(-1);
    else
        sShowTagged(popupCATEGORY, edtVCategoryPK->text());
}

void wMain::popupCATEGORY_Change()
{
    const int row = popupCATEGORY->listIndex();
    if (row >= 0)
        edtVCategoryPK->setText(popupCATEGORY->rowTag(row).toString());
}

void wMain::sDisplayVListHighlights()
{
    const auto flags = mCodeBaseDBd::fFetchVItemListDataByPKs(fRowsByKey(lstVItems).uniqueKeys());
    // The rows keep the look they were filled with.
    if (mCodeBaseDBd::fDisplayFailed(flags))
        return;
    sApplyVListHighlights(*flags);
}

// Styles the rows of the items with flags, as fFetchVItemListDataByPKs reads them.
void wMain::sApplyVListHighlights(platform::RecordSet flags)
{
    const QMultiHash<qint32, int> rows = fRowsByKey(lstVItems);
    for (flags.moveFirst(); !flags.eof(); flags.moveNext()) {
        for (int row : rows.values(flags.field(4).toInt()))
            sApplyRowStyle(lstVItems, row, 0, flags);
    }
}

void wMain::sCountVaultItemsList()
{
    // One grouped query counts every category. Counts that could not be read leave those
    // shown, quietly: a warning would bring the window back and count again.
    const P2Counts counts = mCodeBaseDBd::fCountVaultItemsByP2All();
    // Counts that could not be read leave those shown; none is shown as 0.
    if (counts.failed)
        return;
    sWriteCounts(lst2nd, {kSpecial, kHeadings}, [&counts](const QString& category) {
        return fCountVaultItems(counts, category);
    });
}

qint32 wMain::fCountVaultItems(const P2Counts& counts, const QString& category)
{
    return counts.value(QStringLiteral("HEADING"), category);
}

bool wMain::lst2nd_CellBackgroundPaint(QPainter& g, int row, int)
{
    return sPaintListRow(g, row, row == 0 || row == pVHeadingsRow);
}
