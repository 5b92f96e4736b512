#pragma once

#include "ExpandedView.h"

// The expanded view of the item in the main window's task editor.
class wExpandTask : public ExpandedView
{
    Q_OBJECT

public:
    // A new window with the snapshot taken, for the caller to show; none when the item's
    // files could not be read (told).
    static wExpandTask* create();

private:
    wExpandTask();
    QString fEditorText() const override;
    QString fOwnerKey() const override;
};
