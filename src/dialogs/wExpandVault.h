#pragma once

#include "ExpandedView.h"

// The expanded view of the item in the main window's vault editor.
class wExpandVault : public ExpandedView
{
    Q_OBJECT

public:
    // A new window with the snapshot taken; the caller shows it.
    static wExpandVault* create();

private:
    wExpandVault();
    QString fEditorText() const override;
    QString fOwnerKey() const override;
};
