#pragma once

#include "core/mStd.h"

namespace pad {

// The pad's menu bar: the dialogs' bar with File > Quit (no shortcut) and no Edit > Clear.
// One instance for the run; the editing items act on the focused text area and Quit ends the
// program, by their Names.
class mStd : public ::mStd
{
    Q_OBJECT

public:
    static mStd* instance();

private:
    mStd();
};

} // namespace pad
