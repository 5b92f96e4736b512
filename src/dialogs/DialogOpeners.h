#pragma once

#include "mainwindow/ItemDialogs.h"

// Opens the item dialogs for the main window's commands and buttons.
class DialogOpeners : public ItemDialogs
{
public:
    // Registers the one set of openers with the main window.
    static void install();

    void showNewHeading() override;
    void showNewCategory() override;
    void showQuickEntry() override;
    void showExpandTask() override;
    void showExpandVault() override;
    void showContactPicker() override;
    void showVaultItemPicker() override;
    void showExportVault() override;
};
