#pragma once

#include "core/NamedMenuBar.h"

namespace utility {

// The tool's menu bar: File > Quit, the standard Edit commands and the Help menu, whose
// items the main window binds to its handlers.
class mMenu : public NamedMenuBar
{
    Q_OBJECT

public:
    mMenu();

    void Untitled0();
    void Untitled1();
    void Untitled2();

private:
    void Constructor();
};

} // namespace utility
