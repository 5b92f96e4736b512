/*
 * Builds the tool's menu bar on construction, in the order File, Edit, Help. Each routine adds its
 * menu first and then the items, which refer to that menu by name.
 */
#include "mMenu.h"

namespace utility {

mMenu::mMenu()
{
    Constructor();
}

void mMenu::Constructor()
{
    Untitled0();
    Untitled1();
    Untitled2();
}

void mMenu::Untitled0()
{
    addMenu("FileMenu", "&File");
    addItem("FileMenu", "FileQuit", "&Quit", "Cmd+Q", MenuItems::Kind::Quit);
}

void mMenu::Untitled1()
{
    addMenu("EditMenu", "&Edit");
    addItem("EditMenu", "EditUndo", "&Undo", "Cmd+Z");
    // The caption "-" marks a separator, which still gets an item name of its own.
    addItem("EditMenu", "UntitledMenu1", "-");
    addItem("EditMenu", "EditCut", "Cu&t", "Cmd+X");
    addItem("EditMenu", "EditCopy", "&Copy", "Cmd+C");
    addItem("EditMenu", "EditPaste", "&Paste", "Cmd+V");
    addItem("EditMenu", "EditClear", "&Delete");
    addItem("EditMenu", "UntitledMenu0", "-");
    addItem("EditMenu", "EditSelectAll", "Select &All", "Cmd+A");
}

void mMenu::Untitled2()
{
    addMenu("HelpMenu", "Help");
    // The empty braces fill the shortcut's place so that the kind can follow.
    addItem("HelpMenu", "HelpAbout", "About", {}, MenuItems::Kind::ApplicationMenu);
    addItem("HelpMenu", "HelpSendFeedback", "Feedback and Support");
    addItem("HelpMenu", "UntitledSeparator", "-");
    addItem("HelpMenu", "HelpVisitOurWebsite", "Visit Our Website");
}

} // namespace utility
