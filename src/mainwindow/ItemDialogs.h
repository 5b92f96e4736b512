#pragma once

// The item dialogs sit above the main window, which opens them through this interface; the
// program registers the dialogs when it starts. With none registered the commands do nothing.
class ItemDialogs
{
public:
    virtual ~ItemDialogs() = default;

    virtual void showNewHeading() = 0;
    virtual void showNewCategory() = 0;
    virtual void showQuickEntry() = 0;
    virtual void showExpandTask() = 0;
    virtual void showExpandVault() = 0;
    virtual void showContactPicker() = 0;
    virtual void showVaultItemPicker() = 0;
    virtual void showExportVault() = 0;

    // Not owned; nullptr removes the registration.
    static void setRegistered(ItemDialogs* dialogs);
    static ItemDialogs* registered();
};
