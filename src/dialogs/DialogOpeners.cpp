/*
 * Lets the main window open the item dialogs: install registers one object whose overrides fetch
 * the wanted window and bring it to the front. The two expanded views can come back as null when
 * their files could not be read, and then nothing is shown.
 */
#include "DialogOpeners.h"

#include "wExpandTask.h"
#include "wExpandVault.h"
#include "wExportVault.h"
#include "wFennar.h"
#include "wNewCategory.h"
#include "wNewHeading.h"
#include "wQuickEntry.h"
#include "wSelectVaultItem.h"

namespace {

void showInFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void DialogOpeners::install()
{
    // The main window keeps a plain pointer, so the object is static: it is built on the first
    // call and outlives this function.
    static DialogOpeners s_openers;
    ItemDialogs::setRegistered(&s_openers);
}

void DialogOpeners::showNewHeading()
{
    showInFront(wNewHeading::instance());
}

void DialogOpeners::showNewCategory()
{
    showInFront(wNewCategory::instance());
}

void DialogOpeners::showQuickEntry()
{
    showInFront(wQuickEntry::instance());
}

void DialogOpeners::showExpandTask()
{
    if (auto* view = wExpandTask::create())
        showInFront(view);
}

void DialogOpeners::showExpandVault()
{
    if (auto* view = wExpandVault::create())
        showInFront(view);
}

void DialogOpeners::showContactPicker()
{
    showInFront(wFennar::instance());
}

void DialogOpeners::showVaultItemPicker()
{
    showInFront(wSelectVaultItem::instance());
}

void DialogOpeners::showExportVault()
{
    showInFront(wExportVault::instance());
}
