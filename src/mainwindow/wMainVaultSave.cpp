// Saving the vault item in the editor, with the Save button's two-click confirmation.

#include "wMain.h"

#include "controls/PillButton.h"
#include "core/mCodebaseStd.h"
#include "crypto/mEncryptionINT.h"
#include "data/mCodeBaseDBd.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/Timer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTextEdit>

namespace {

const QString kVirgin = QStringLiteral("Virgin");

qint32 flagOf(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

QString storedForm(const QString& text)
{
    return QString::fromUtf8(mCodebaseStd::fSQLFriendlyEncode(text));
}

} // namespace

void wMain::bindVaultSaveEvents()
{
    connect(pilVaultSave, &PillButton::ButtonAction, this, &wMain::pilVaultSave_ButtonAction);
    connect(timWriteV, &platform::Timer::Action, this, &wMain::timWriteV_Action);
}

void wMain::pilVaultSave_ButtonAction()
{
    sWrite_1V();
}

void wMain::sWrite_1V()
{
    sConfirmSave(pilVaultSave, timWriteV, &wMain::sWrite_2V);
}

void wMain::timWriteV_Action()
{
    sCancelSave(pilVaultSave, timWriteV);
}

void wMain::sGetVWriteStatus()
{
    pVWrite = fWriteMode(edtVPK);
}

void wMain::sWrite_2V()
{
    fSaveVaultItem();
}

bool wMain::fSaveVaultItem()
{
    // A category removed since it was chosen is no category: the user picks another. A read
    // that failed says nothing of it and stops the save.
    if (!edtVCategoryPK->text().isEmpty()) {
        const mCodeBaseDBd::Rows categories = mCodeBaseDBd::fFetchAllCategories4Export();
        if (mCodeBaseDBd::fFetchFailed(categories, edtVPK->text().isEmpty() ? 2 : 3)) {
            sReportSaveAborted(edtVPK->text());
            return false;
        }
        if (!fKeyListed(categories, edtVCategoryPK->text()))
            sForgetVCategory();
    }
    if (edtVCategoryPK->text().isEmpty() || edtVTitle->text().isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(
            QStringLiteral("Please Populate the Title and Category Fields ..."));
        return false;
    }
    sGetVWriteStatus();

    // The editor keeps what the user typed; only the values written are encoded.
    const QString title = storedForm(edtVTitle->text());
    // A title in use, or a look-up that could not read, stops the save; the editor keeps
    // everything.
    if (pVWrite == 0) {
        const mCodeBaseDBd::Rows sameTitle = mCodeBaseDBd::fFetchVItemByTitle(title);
        if (!fTitleFree(sameTitle,
                        QStringLiteral("A Vault Item With this Title Already Exists ..."))) {
            if (sameTitle.failed())
                sReportSaveAborted(edtVPK->text());
            return false;
        }
    }
    const QString date = mCodebaseStd::fGetLongDateDisplay();
    const QString style = fStyleString(vaultStyle());
    const QString information = storedForm(mEncryptionINT::fStoredForm(edtVItem->toPlainText()));
    const bool written = pVWrite == 0 ? fInsertVaultItem(date, style, information, title)
                                      : fUpdateVaultItem(date, style, information, title);
    // After a failure the editor is left as it is, so nothing typed is lost, and no further
    // read is made. An item opened through a task's link stays in the editor as saved.
    if (!written)
        return false;
    if (!pVaultItemLinked)
        sReselectSavedVItem();
    if (sameText(pVCatName, QStringLiteral("^ Journal")))
        sSortJournals();
    sShowLockState(edtVItem, canLockV);
    sCountVaultItemsList();
    return true;
}

void wMain::sForgetVCategory()
{
    edtVCategoryPK->clear();
    popupCATEGORY->setListIndex(-1);
}

// Removed by another program while the save waited: refused as a category removed before.
void wMain::sRefuseGoneVCategory()
{
    sReportSaveAborted(edtVPK->text());
    sForgetVCategory();
    mCodebaseStd::sDisplayInformationMessage(
        QStringLiteral("Please Populate the Title and Category Fields ..."));
}

void wMain::sReportSaveAborted(const QString& key)
{
    if (key.isEmpty())
        sttInfo->setText(QStringLiteral("Record Insert Aborted with Error ..."));
    else
        sttInfo->setText(QStringLiteral("Record [%1] Update Aborted with Error ...").arg(key));
}

// What the vault editor shows, as the insert and the update both store it.
VaultRecord wMain::fEditorVaultItem(const QString& style, const QString& information,
                                    const QString& title) const
{
    VaultRecord item;
    item.encrypted = 0;
    item.user = QStringLiteral("Single");
    item.metadata = style;
    item.information = information;
    item.categoryKey = edtVCategoryPK->text();
    item.title = title;
    item.contactKey = pVContactPK;
    item.contactName = sttVaultContact->text();
    item.sticky = flagOf(chk_vausticky);
    item.bold = flagOf(chk_BoldV);
    item.italic = flagOf(chk_ItalicV);
    item.underline = flagOf(chk_UnderlineV);
    item.attachMain = 0;
    return item;
}

bool wMain::fInsertVaultItem(const QString& date, const QString& style, const QString& information,
                             const QString& title)
{
    VaultRecord item = fEditorVaultItem(style, information, title);
    item.updGuid = kVirgin;
    item.dateInserted = date;
    item.dateUpdated = QStringLiteral("N/A");
    const qint32 key = mCodeBaseDBd::fInsertVItem(item);
    if (key == kVaultCategoryGone) {
        sRefuseGoneVCategory();
        return false;
    }
    // With no database set the insert gives 0: no row was written either.
    if (key <= 0) {
        sReportSaveAborted(edtVPK->text());
        return false;
    }
    edtVPK->setText(QString::number(key));
    // The token the new row holds, so that its next save is accepted wherever it is shown.
    pVUpdGuid = kVirgin;
    sttInfo->setText(QStringLiteral("Record [%1] Inserted Successfully ...").arg(key));
    return true;
}

bool wMain::fUpdateVaultItem(const QString& date, const QString& style, const QString& information,
                             const QString& title)
{
    const qint32 key = edtVPK->text().toInt();
    VaultRecord item = fEditorVaultItem(style, information, title);
    item.key = key;
    item.updGuid = pVUpdGuid;
    item.dateUpdated = date;
    const qint32 result = mCodeBaseDBd::fUpdateVItem(item);
    if (result == kVaultCategoryGone) {
        sRefuseGoneVCategory();
        return false;
    }
    if (fReportUpdate(result, key, QStringLiteral("Record [%1] Updated Successfully ...").arg(key)))
        return true;
    if (result != -1 && result != -2) {
        // Deleted elsewhere: the next save stores the editor as a new item.
        edtVPK->clear();
        pVUpdGuid.clear();
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Your Update Was Not Accepted ... This Record No Longer Exists ...\r"
                           "Save Again to Store it as a New Vault Item ..."));
    }
    return false;
}

bool wMain::fTitleFree(const Rows& sameTitle, const QString& takenWarning)
{
    // A look-up that could not read says nothing of the title.
    if (mCodeBaseDBd::fFetchFailed(sameTitle, 2))
        return false;
    if (sameTitle.found()) {
        mCodebaseStd::sDisplayWarningMessage(takenWarning);
        return false;
    }
    return true;
}

bool wMain::fReportUpdate(qint32 result, qint32 key, const QString& accepted)
{
    if (result == key && key > 0) {
        sttInfo->setText(accepted);
        return true;
    }
    if (result == -1)
        sttInfo->setText(QStringLiteral("Record [%1] Update Aborted with Error ...").arg(key));
    else if (result == -2)
        sttInfo->setText(
            QStringLiteral("Update Not Accepted - Record [%1] Changed Elsewhere ...").arg(key));
    else
        sttInfo->setText(QStringLiteral("Record [%1] No Longer Exists ...").arg(key));
    return false;
}

// Reloads the list it was saved from and picks the item again, as a click on its row would:
// the editor then shows the item as stored, with its current token. An item filed elsewhere
// leaves the editor empty for the next item of the list. A read that failed leaves the
// editor with the item as saved.
void wMain::sReselectSavedVItem()
{
    const QString key = edtVPK->text();
    QString categoryKey;
    if (!fListVItems(pCategoryString, categoryKey))
        return;
    const int row = fRowTagged(lstVItems, key);
    if (row >= 0)
        lstVItems->setListIndex(row);
    else
        sClearVEditorFor(pCategoryString, categoryKey);
}
