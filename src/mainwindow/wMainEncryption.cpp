/*
 * Opens the encrypt or decrypt sheet for the item on the current tab of the main window. sEncrypt
 * and sDecrypt turn the value of tp1 into an ItemPage and a sheet member, check the editor's text,
 * and open a sheet only when that text suits the action. An ItemPage carries the editor, an
 * optional sticky box and two callbacks, one to save and one to show the lock state, so a sheet
 * can serve different tabs. Files dropped on the two drop canvases go to mFileHandOver.
 */
#include "wMain.h"

#include "core/mCodebaseStd.h"
#include "crypto/mEncryptionINT.h"
#include "crypto/mFileHandOver.h"
#include "crypto/wDecryptSheet.h"
#include "crypto/wEncryptSheet.h"
#include "platform/Canvas.h"
#include "platform/FileDrop.h"
#include "platform/TabPanel.h"

#include <QTextEdit>

// The callbacks capture this, so the window must outlive whatever still holds the page.
ItemPage wMain::taskItemPage()
{
    return {edtItem, chk_tdosticky, [this] { return fSaveTask(); }, [this] { sShowLockState(); }};
}

ItemPage wMain::vaultItemPage()
{
    return {edtVItem, chk_vausticky, [this] { return fSaveVaultItem(); },
            [this] { sShowLockState(edtVItem, canLockV); }};
}

ItemPage wMain::myItemPage()
{
    // This page has no sticky box, so code that receives an ItemPage must accept null there.
    return {edtMyDescription, nullptr, [this] { return fSaveMyPage(); },
            [this] { sShowLockState(edtMyDescription, canLockMy); }};
}

void wMain::bindEncryptionEvents()
{
    platform::FileDrop::install(
        canEncDrop1, [this](const QStringList& files) { canEncDrop1_DropObject(files); });
    platform::FileDrop::install(
        canEncDrop2, [this](const QStringList& files) { canEncDrop2_DropObject(files); });
}

void wMain::canEncDrop1_DropObject(const QStringList& files)
{
    mFileHandOver::sHandOverDropped(files, this);
}

void wMain::canEncDrop2_DropObject(const QStringList& files)
{
    mFileHandOver::sHandOverDropped(files, this);
}

void wMain::sEncrypt()
{
    ItemPage page;
    wEncryptSheet::Member member;
    switch (tp1->value()) {
    case 0:
        page = taskItemPage();
        member = wEncryptSheet::Member::ToDo;
        break;
    case 1:
        page = vaultItemPage();
        member = wEncryptSheet::Member::Vault;
        break;
    case 2:
        page = myItemPage();
        member = wEncryptSheet::Member::My;
        break;
    default:
        return;
    }
    const QString text = page.editor->toPlainText();
    // Text that is already encrypted ends the call without a message, which prevents a second
    // layer of encryption.
    if (mEncryptionINT::fIsEncrypted(text))
        return;
    if (text.isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(QStringLiteral("There is Nothing to Encrypt ..."));
        return;
    }
    wEncryptSheet::forItem(member, page, this)->show();
}

void wMain::sDecrypt()
{
    ItemPage page;
    wDecryptSheet::Member member;
    switch (tp1->value()) {
    case 0:
        page = taskItemPage();
        member = wDecryptSheet::Member::ToDo;
        break;
    case 1:
        page = vaultItemPage();
        member = wDecryptSheet::Member::Vault;
        break;
    case 2:
        page = myItemPage();
        member = wDecryptSheet::Member::My;
        break;
    default:
        return;
    }
    // Plain or empty text opens no sheet and gives no message.
    if (mEncryptionINT::fIsEncrypted(page.editor->toPlainText()))
        wDecryptSheet::forItem(member, page, this)->show();
}
