#pragma once

#include "ExpandedView.h"

// The expanded view of the item in the main window's vault editor.
class wExpandVault : public ExpandedView
{
    Q_OBJECT

public:
    // A new window with the snapshot taken, for the caller to show; none when the item's
    // files could not be read (told).
    static wExpandVault* create();

private:
    wExpandVault();
    QString fEditorText() const override;
    QString fOwnerKey() const override;
};
