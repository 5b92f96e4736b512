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
// first, then the others. The editor is emptied; the item list keeps its rows.
void wMain::sRefreshVWindow()
{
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
        addCategories(mCodeBaseDBd::fFetchCARETCategories());
        popupCATEGORY->addRow(QString(), QString());
        lst2nd->addRow({});
        pVHeadingsRow = lst2nd->addRow({kHeadings});
        lst2nd->setCellBold(pVHeadingsRow, 0, true);
        addCategories(mCodeBaseDBd::fFetchAllCategorysNotCARET());
        // The pop-up keeps showing the editor's category.
        sRebuildVPopups();
    }
    // Whoever asked for the rebuild, the categories come back with their counts.
    sCountVaultItemsList();
    sClearVScreen();
    sSetupVDisplayDefaults();
    App()->SETpVDirtyWindow(false);
}

void wMain::lst2nd_Change()
{
    const int row = lst2nd->listIndex();
    pVCatName = row < 0 ? QString() : fEntryName(lst2nd, row);
    sCategorySelected(pVCatName);
}

// Lists the category's vault items, or every vault item for "HEADINGS". The editor is
// emptied but keeps the category, so a new item goes into the one listed.
void wMain::sCategorySelected(const QString& category)
{
    sClearVScreen();
    sSetupVDisplayDefaults();
    pCategoryString = category;
    pVItemsSearched = false;

    if (sameText(category, kHeadings)) {
        sFillItemList(lstVItems, 0, mCodeBaseDBd::fFetchAllVItems(Columns::List),
                      QStringLiteral("vau_title"), QStringLiteral("vau_pk"), true);
        lstVItems->setHeading(0, QStringLiteral("All Vault Items [%1]").arg(lstVItems->rowCount()));
    } else {
        // Of several categories with this name the last one found decides.
        QString categoryKey;
        if (auto categories = mCodeBaseDBd::fFetchCategoryByCategory(category);
            categories.found()) {
            for (categories->moveFirst(); !categories->eof(); categories->moveNext()) {
                categoryKey = categories->field(1).toString();
                pCatPK = categories->field(1).toInt();
            }
        }
        edtVCategoryPK->setText(categoryKey);
        sFillItemList(lstVItems, 0,
                      mCodeBaseDBd::fFetchVItemsByCategory(categoryKey, Columns::List),
                      QStringLiteral("vau_title"), QStringLiteral("vau_pk"), true);
        lstVItems->setHeading(0, QStringLiteral("Vault Items [%1]").arg(lstVItems->rowCount()));
    }
    if (sameText(pVCatName, kJournal))
        sSortJournals();
    sRebuildVPopups();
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
    const QMultiHash<qint32, int> rows = fRowsByKey(lstVItems);
    auto flags = mCodeBaseDBd::fFetchVItemListDataByPKs(rows.uniqueKeys());
    if (!flags.found())
        return;
    for (flags->moveFirst(); !flags->eof(); flags->moveNext()) {
        for (int row : rows.values(flags->field(4).toInt()))
            sApplyRowStyle(lstVItems, row, 0, *flags);
    }
}

void wMain::sCountVaultItemsList()
{
    // One grouped query counts every category.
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
