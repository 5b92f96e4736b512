/*
 * Shows the vault's categories beside the items of the selected one, and links the task in the
 * main window's editor to an item. Opening fills the categories; a change of selection there fills
 * the items. Each row carries its database key as a tag, which the next step uses: the category's
 * key fetches the items, and the item's key becomes the link. A double-click and the remove button
 * meet in sLinkAndSave, which saves the task and closes the picker unless the save is refused.
 */
#include "wSelectVaultItem.h"

#include "DialogForm.h"
#include "controls/PillButton.h"
#include "core/mCodebaseStd.h"
#include "core/mWindowGeometry.h"
#include "data/mCodeBaseDBd.h"
#include "mItemGuard.h"
#include "mainwindow/wMain.h"
#include "platform/Fonts.h"
#include "platform/Form.h"
#include "platform/ListBox.h"
#include "platform/WindowFrame.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>

using platform::Form;
using platform::WindowFrame;

QPointer<wSelectVaultItem> wSelectVaultItem::s_instance;

// Closing deletes the picker and the QPointer then turns null, so a later call builds a new one
// with the categories read afresh.
wSelectVaultItem* wSelectVaultItem::instance()
{
    if (!s_instance)
        s_instance = new wSelectVaultItem();
    return s_instance;
}

wSelectVaultItem::wSelectVaultItem() : QDialog(wMain::instance())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Vault Items"));
    WindowFrame::set(this, WindowFrame::Sheet, WindowFrame::CloseButton | WindowFrame::ZoomButton);
    QWidget* content = DialogForm::newContent(this, nullptr, 660, 284);
    auto* form = new Form(content, QSize(660, 284));
    const auto all = Form::LockLeft | Form::LockTop | Form::LockRight | Form::LockBottom;
    const auto RB = Form::LockRight | Form::LockBottom;

    grpVault = form->add(QStringLiteral("grpVault"),
                         new QGroupBox(QStringLiteral("Vault"), content), {20, 14, 620, 223}, all);
    grpVault->setFont(platform::Fonts::font(QStringLiteral("SmallSystem")));
    // Positions are measured in the content, not in the group box that is the parent. The
    // categories end at 27 + 214 = 241, five short of the items at 246, and the items end at 626,
    // inside the group's right edge at 640.
    lstItems = form->add(QStringLiteral("lstItems"), DialogForm::newList(grpVault, 1),
                         {246, 40, 380, 186}, all);
    // The category list keeps its width, so the item list beside it takes what the window
    // gains and neither covers the other.
    lstCats = form->add(QStringLiteral("lstCats"), DialogForm::newList(grpVault, 1),
                        {27, 40, 214, 186}, Form::LockLeft | Form::LockTop | Form::LockBottom);
    pilRemoveLink = form->add(QStringLiteral("pilRemoveLink"),
                              DialogForm::newPill(content, QStringLiteral("Remove Link"),
                                                  QStringLiteral("Remove the Current Link")),
                              {540, 248, 100, 18}, RB);
    pilCancel = form->add(
        QStringLiteral("pilCancel"),
        DialogForm::newPill(content, QStringLiteral("Cancel"), QStringLiteral("Cancel and Close")),
        {428, 248, 100, 18}, RB);
    form->open();
    // The opening size is also the minimum; it is set before Event_Open so that the restored
    // geometry has the last word.
    setMinimumSize(sizeHint());
    resize(minimumSize());

    connect(lstItems, &platform::ListBox::DoubleClick, this,
            &wSelectVaultItem::lstItems_DoubleClick);
    lstItems->onCellBackgroundPaint = [this](QPainter& g, int row, int column) {
        return lstItems_CellBackgroundPaint(g, row, column);
    };
    lstCats->onCellBackgroundPaint = [this](QPainter& g, int row, int column) {
        return lstCats_CellBackgroundPaint(g, row, column);
    };
    connect(lstCats, &platform::ListBox::Change, this, &wSelectVaultItem::lstCats_Change);
    connect(pilRemoveLink, &PillButton::ButtonAction, this,
            &wSelectVaultItem::pilRemoveLink_ButtonAction);
    connect(pilCancel, &PillButton::ButtonAction, this, &wSelectVaultItem::pilCancel_ButtonAction);
    Event_Open();
}

void wSelectVaultItem::closeEvent(QCloseEvent* event)
{
    Event_Close();
    event->accept();
}

// Keeps the key from QDialog's own handler, which would reject the dialog on Escape and click the
// default button on Enter.
void wSelectVaultItem::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

void wSelectVaultItem::Event_Open()
{
    sGetWindowPosition();
    lstCats->setHeading(0, QStringLiteral("Categories"));
    lstItems->setHeading(0, QStringLiteral("Vault Items"));
    sGetCategories();
}

void wSelectVaultItem::Event_Close()
{
    // Must use the same name as sGetWindowPosition, or the stored geometry would not be found
    // again.
    mWindowGeometry::sStore(this, pWindowName);
}

void wSelectVaultItem::sGetWindowPosition()
{
    mWindowGeometry::sRestoreSheet(this, pWindowName);
}

void wSelectVaultItem::sGetCategories()
{
    lstCats->deleteAllRows();
    auto categories = mCodeBaseDBd::fFetchAllCategorysNotCARET();
    // The result has to be checked before it is dereferenced below; after a failure the category
    // list stays empty.
    if (mCodeBaseDBd::fDisplayFailed(categories))
        return;
    // Fields are read by position: 1 is the key kept as the row's tag, 2 the name, which is stored
    // encoded and must be decoded for display.
    for (categories->moveFirst(); !categories->eof(); categories->moveNext()) {
        const int row =
            lstCats->addRow({mCodebaseStd::fSQLFriendlyDecode(categories->field(2).toString())});
        lstCats->setRowTag(row, categories->field(1).toString());
    }
}

void wSelectVaultItem::lstCats_Change()
{
    const int row = lstCats->listIndex();
    // Checked before the items are cleared, so a change that leaves no category selected keeps the
    // items already listed.
    if (row < 0 || row >= lstCats->rowCount())
        return;
    // Cleared before the fetch, so a failure leaves an empty list and not the items of the
    // category selected before.
    lstItems->deleteAllRows();
    auto items = mCodeBaseDBd::fFetchVItemsByCategory(lstCats->rowTag(row).toString());
    if (mCodeBaseDBd::fDisplayFailed(items))
        return;
    // The rows are gathered first and added in one call. Each shows the decoded title and carries
    // vau_pk, which lstItems_DoubleClick passes on as the link.
    QList<platform::ListBoxRow> rows;
    rows.reserve(items->recordCount());
    for (items->moveFirst(); !items->eof(); items->moveNext())
        rows.append(platform::ListBoxRow::fromTexts(
            {mCodebaseStd::fSQLFriendlyDecode(
                items->field(QStringLiteral("vau_title")).toString())},
            items->field(QStringLiteral("vau_pk")).toString()));
    lstItems->addRows(std::move(rows));
}

bool wSelectVaultItem::lstItems_CellBackgroundPaint(QPainter& g, int row, int)
{
    return DialogForm::paintStripes(g, row, QColor(0xE6, 0xED, 0xF5));
}

bool wSelectVaultItem::lstCats_CellBackgroundPaint(QPainter& g, int row, int)
{
    return DialogForm::paintStripes(g, row, QColor(0xE6, 0xED, 0xF5));
}

void wSelectVaultItem::lstItems_DoubleClick()
{
    // Without a valid row there is no key to link, and going on could save the task with its link
    // removed.
    const int row = lstItems->listIndex();
    if (row < 0 || row >= lstItems->rowCount())
        return;
    sLinkAndSave(lstItems->rowTag(row).toString());
}

void wSelectVaultItem::pilRemoveLink_ButtonAction()
{
    // An empty key clears the link field, so removing a link takes the same path as setting one.
    sLinkAndSave(QString());
}

void wSelectVaultItem::pilCancel_ButtonAction()
{
    close();
}

void wSelectVaultItem::sLinkAndSave(const QString& vaultKey)
{
    wMain* w = wMain::instance();
    // Comes before the editor is touched: a refused save leaves the old link in place and the
    // picker open.
    if (mItemGuard::fRefuseDecryptedSave(w))
        return;
    // A link that was not stored is taken back: the editor, "View Vault" and the next save
    // then go by the stored one.
    const QString formerKey = w->edt_VauPK->text();
    // fSaveTask is passed no key, so the field must hold the new one before the call. With "5"
    // linked and "9" chosen, a failed save puts "5" back.
    w->edt_VauPK->setText(vaultKey);
    if (!w->fSaveTask())
        w->edt_VauPK->setText(formerKey);
    // Closes after a failed save as well, with the former key already back in the editor.
    close();
}
