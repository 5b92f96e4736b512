#pragma once

#include "core/NamedMenuBar.h"

// The menu bar of a window that answers Help commands itself while it is in front: File > Exit
// and Help > About (where the window answers it), Online Manual, under the names and captions
// of the application's bar. On
// Linux that bar belongs to the main window, so such a window carries a bar of its own and
// registers its handlers by the items' Names.
class mHelpMenuBar : public NamedMenuBar
{
    Q_OBJECT

public:
    explicit mHelpMenuBar(bool withAbout = true);

    void Untitled0();
    void Untitled1();

private:
    void Constructor();

    const bool m_withAbout;
};
