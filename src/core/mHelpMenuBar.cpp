/*
 * Builds File and then Help from the constructor, with About only on request; m_withAbout is set
 * before Constructor() runs because Untitled1 reads it.
 */
#include "mHelpMenuBar.h"

mHelpMenuBar::mHelpMenuBar(bool withAbout) : m_withAbout(withAbout)
{
    Constructor();
}

void mHelpMenuBar::Constructor()
{
    Untitled0();
    Untitled1();
}

void mHelpMenuBar::Untitled0()
{
    addMenu("FileMenu", "&File");
    addItem("FileMenu", "FileQuit", "E&xit", "Cmd+Q", MenuItems::Kind::Quit);
}

void mHelpMenuBar::Untitled1()
{
    addMenu("HelpMenu", "Help");
    if (m_withAbout)
        addItem("HelpMenu", "HelpAbout", "About", {}, MenuItems::Kind::ApplicationMenu);
    addItem("HelpMenu", "HelpOnlineManual", "Online Manual");
}
