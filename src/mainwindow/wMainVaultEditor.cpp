// The vault editor: loading the vault item picked in the item list, or linked to a task,
// emptying the editor and preparing a new item.

#include "wMain.h"

#include "ItemDialogs.h"

#include "controls/ActionBar.h"
#include "controls/AutoButton.h"
#include "controls/PillButton.h"
#include "core/mCodebaseStd.h"
#include "data/mCodeBaseDBd.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTextEdit>

void wMain::bindVaultEditorEvents()
{
    connect(lstVItems, &platform::ListBox::Change, this, &wMain::lstVItems_Change);
    connect(lstVDummy, &platform::ListBox::Change, this, &wMain::lstVDummy_Change);
    connect(avVItems, &ActionBar::AddButtonPressed, this, &wMain::avVItems_AddButtonPressed);
    connect(edtVTitle, &QLineEdit::textChanged, this, &wMain::edtVTitle_TextChange);
    connect(abC2C2, &AutoButton::Action, this, &wMain::abC2C2_Action);
    connect(pilExpand, &PillButton::ButtonAction, this, &wMain::pilExpand_ButtonAction);
    for (QWidget* field : std::initializer_list<QWidget*>{edtVTitle, edtVItem}) {
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this,
                [this, field](const QPoint& position) { sShowEditMenu(field, position); });
    }
}

void wMain::lstVItems_Change()
{
    sVaultRowSelected(lstVItems, false);
}

// The hidden one-row list that the task editor's "View Vault" fills with the linked item.
void wMain::lstVDummy_Change()
{
    sVaultRowSelected(lstVDummy, true);
}

// Unsaved edits are replaced without asking. A pick whose reads failed puts the selection
// back on the item the editor still shows, which the guards go on speaking for.
void wMain::sVaultRowSelected(platform::ListBox* list, bool linked)
{
    const int row = list->listIndex();
    if (row < 0 || row >= list->rowCount() || list->rowTag(row).toString().isEmpty())
        return;
    if (list->cell(row, 0).isEmpty()) {
        pVItemSelected.clear();
        return;
    }
    const QString shownItem = pVItemSelected;
    const bool shownLinked = pVaultItemLinked;
    pVItemSelected = list->rowTag(row).toString();
    pVaultItemLinked = linked;
    if (sVItemSelected(pVItemSelected))
        return;
    pVItemSelected = shownItem;
    pVaultItemLinked = shownLinked;
    const QSignalBlocker noSelectionHandling(list);
    list->setListIndex(fRowTagged(list, edtVPK->text()));
}

// An item that is gone leaves the editor as it was; its category, lock state and files are
// shown afresh all the same. The item and its files are read before the editor changes: a
// read that failed is told and leaves the editor and its files as they were (false).
bool wMain::sVItemSelected(const QString& key)
{
    // A load that fails part-way stops there, quietly.
    try {
        auto item = mCodeBaseDBd::fFetchVItemByPK(key);
        if (mCodeBaseDBd::fDisplayFailed(item))
            return false;
        const QString owner = item.found() ? key : edtVPK->text();
        const auto files = mCodeBaseDBd::fFetchAllAttachmentsByHeader(owner.toInt(), 0);
        if (mCodeBaseDBd::fDisplayFailed(files))
            return false;
        if (item.found()) {
            for (item->moveFirst(); !item->eof(); item->moveNext()) {
                const auto text = [&](int position) { return item->field(position).toString(); };
                edtVPK->setText(text(1));
                pVUpdGuid = text(2);
                edtVDateInserted->setText(text(5));
                edtVDateUpdated->setText(text(6));
                edtVMetaData->setText(text(7));
                edtVItem->setPlainText(mCodebaseStd::fSQLFriendlyDecode(text(8)));
                edtVCategoryPK->setText(text(9));
                edtVTitle->setText(mCodebaseStd::fSQLFriendlyDecode(text(10)));
                pVContactPK = item->field(11).toInt();
                sttVaultContact->setText(text(12));
                chk_vausticky->setChecked(item->field(13).toInt() == 1);
                chk_BoldV->setChecked(item->field(14).toInt() == 1);
                chk_ItalicV->setChecked(item->field(15).toInt() == 1);
                chk_UnderlineV->setChecked(item->field(16).toInt() == 1);
            }
            sttInfo->setText(QStringLiteral("IN: ") + edtVDateInserted->text() +
                             QStringLiteral(" - UP: ") + edtVDateUpdated->text());
            sApplyStyleText(vaultStyle(), edtVMetaData->text());
        }
        sRebuildVPopups();
        sShowLockState(edtVItem, canLockV);
        sShowAttachmentList(lstVAttach, files);
    } catch (...) {
        return false;
    }
    return true;
}

// Empties the editor and its record fields for a new item in the category last chosen. The
// sticky box, the style and the lock picture stay as they were.
void wMain::sClearVScreen()
{
    lstVAttach->deleteAllRows();
    for (QLineEdit* field : {edtVPK, edtVTitle, edtVDateInserted, edtVDateUpdated, edtVMetaData})
        field->clear();
    pVUpdGuid.clear();
    edtVItem->clear();
    sttVaultContact->setText(pContactNameDefault);
    pVContactPK = 0;
    txtPath->clear();
    sttInfo->clear();
    if (!chkKeepVHeaders->isChecked()) {
        edtVCategoryPK->clear();
        popupCATEGORY->setListIndex(-1);
    }
    for (QCheckBox* highlight : {chk_BoldV, chk_ItalicV, chk_UnderlineV})
        highlight->setChecked(false);
    {
        const QSignalBlocker noSelectionHandling(lstVItems);
        lstVItems->clearSelection();
    }
    edtVItem->setEnabled(true);
}

// A new item is no longer the one a task links to, so its save refreshes the lists again.
void wMain::sNewVault()
{
    sClearVScreen();
    sSetupVDisplayDefaults();
    pVaultItemLinked = false;
    if (sameText(pVCatName, QStringLiteral("^ Journal"))) {
        edtVTitle->setText(QStringLiteral("JNL: ") + mCodebaseStd::fGetLongDateDisplay());
        edtVItem->setFocus();
    } else {
        edtVTitle->setFocus();
    }
}

void wMain::avVItems_AddButtonPressed()
{
    sNewVault();
}

void wMain::edtVTitle_TextChange()
{
    pilVaultSave->setEnabled(!edtVTitle->text().isEmpty());
}

void wMain::abC2C2_Action()
{
    sCopyToClipboard(edtVTitle, edtVItem);
}

void wMain::pilExpand_ButtonAction()
{
    // A new expanded vault view opens on every click.
    if (ItemDialogs* dialogs = ItemDialogs::registered())
        dialogs->showExpandVault();
}
