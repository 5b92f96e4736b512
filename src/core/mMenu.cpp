/*
 * Builds the main menu bar and keeps its shortcuts working while a text field has the focus.
 * instance() creates the bar; the constructor adds the seven menus in order and then installs the
 * bar as an event filter on the whole application. From then on eventFilter sees a key before the
 * focused widget does and reserves it if it matches an enabled item's shortcut. Items and menus
 * are addressed by Name, not by caption, so addMenu comes before the addItem calls that use its
 * Name.
 */
#include "mMenu.h"

#include "platform/StandardCommands.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

QPointer<mMenu> mMenu::s_instance;

// The pointer turns null by itself when the bar is deleted, say along with a window that owns it,
// and the next call then builds a new bar.
mMenu* mMenu::instance()
{
    if (!s_instance)
        s_instance = new mMenu();
    return s_instance;
}

mMenu::mMenu()
{
    Constructor();
    // Text fields claim some of the menu's keys for themselves (on X11 a single-line field
    // takes Ctrl+E, Ctrl+K and others): the menu's own keys go to the menu.
    qApp->installEventFilter(this);
}

// Qt offers a key to the focused widget as a ShortcutOverride before it tries shortcuts; a widget
// that accepts the offer gets the key as ordinary typing. Returning true hides the offer from the
// widget, and ignoring the event leaves it unaccepted, so Qt goes on to the shortcut.
bool mMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return QMenuBar::eventFilter(watched, event);
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    // The search goes down into the menus and is made afresh for each key, so a changed shortcut
    // or enabled state counts at once.
    for (const QAction* entry : findChildren<QAction*>()) {
        // A disabled item leaves its key to the text field. Items without a shortcut are passed
        // over.
        if (entry->isEnabled() && !entry->shortcut().isEmpty() && entry->shortcut() == pressed) {
            event->ignore();
            return true;
        }
    }
    return QMenuBar::eventFilter(watched, event);
}

void mMenu::Constructor()
{
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
    Untitled5();
    Untitled6();
}

void mMenu::Untitled0()
{
    addMenu("FileMenu", "&File");
    addItem("FileMenu", "FileNewProperties", "New Item", "Cmd+N");
    addItem("FileMenu", "FileSave", "Save", "Cmd+S");
    addItem("FileMenu", "UntitledSeparator1", "-");
    addItem("FileMenu", "OptionsSpeaktheCurrentItem", "Speak the Current Item");
    // The caption says Print, but the item is dispatched as OptionsEmailtheCurrentItem, so its
    // handler has to be registered under that Name.
    addItem("FileMenu", "OptionsEmailtheCurrentItem", "Print the Current Item", "Cmd+P");
    addItem("FileMenu", "UntitledSeparator0", "-");
    addItem("FileMenu", "FileCheckForUpdates", "Check For Updates ...", {},
            MenuItems::Kind::ApplicationMenu);
    addItem("FileMenu", "FileQuit", "E&xit", "Cmd+Q", MenuItems::Kind::Quit);
}

void mMenu::Untitled1()
{
    addMenu("EditMenu", "&Edit");
    addItem("EditMenu", "EditUndo", "&Undo", "Cmd+Z");
    addItem("EditMenu", "UntitledMenu1", "-");
    addItem("EditMenu", "EditCut", "Cu&t", "Cmd+X");
    addItem("EditMenu", "EditCopy", "&Copy", "Cmd+C");
    addItem("EditMenu", "EditPaste", "&Paste", "Cmd+V");
    addItem("EditMenu", "UntitledMenu0", "-");
    addItem("EditMenu", "EditDeleteAttachmentRecord", "Delete Attachment Record");
    addItem("EditMenu", "EditDeleteDocumentandAttachmentRecord",
            "Delete Document and Attachment Record");
    addItem("EditMenu", "UntitledSeparator7", "-");
    addItem("EditMenu", "EditCopyFilePathtoClipboard", "Copy File Path to Clipboard");
    addItem("EditMenu", "UntitledSeparator6", "-");
    addItem("EditMenu", "EditSelectAll", "Select &All", "Cmd+A");
}

void mMenu::Untitled2()
{
    addMenu("DatabaseMenu", "Database");
    addItem("DatabaseMenu", "DatabaseOpenCreateLocalDB", "Open or Select Local Database", "Cmd+O");
}

void mMenu::Untitled3()
{
    // The caption reads Actions, but items are attached through the Name OptionsMenu.
    addMenu("OptionsMenu", "Actions");
    addItem("OptionsMenu", "OptionsFullScreenToggle", "Full Screen Toggle", "Cmd+\\");
    addItem("OptionsMenu", "UntitledSeparator9", "-");
    addItem("OptionsMenu", "OptionsTodoManagement", "Tasks", "Cmd+1");
    addItem("OptionsMenu", "OptionsDigitalVault", "Vault", "Cmd+2");
    addItem("OptionsMenu", "OptionsMy", "My Life", "Cmd+3");
    addItem("OptionsMenu", "OptionsCharts", "Charts", "Cmd+4");
    addItem("OptionsMenu", "UntitledSeparator5", "-");
    addItem("OptionsMenu", "ActionsExpandedTasksWindow", "Expanded Tasks Window", "Cmd+5");
    addItem("OptionsMenu", "ActionsExpandedVaultWindow", "Expanded Vault Window", "Cmd+6");
    addItem("OptionsMenu", "UntitledSeparator2", "-");
    addItem("OptionsMenu", "OptionsLinkItemtoContact", "Link Item to Contact", "Cmd+L");
    addItem("OptionsMenu", "OptionsLinkTasktoVaultItem", "Link Task to Vault Item", "Cmd+T");
    addItem("OptionsMenu", "UntitledSeparator10", "-");
    addItem("OptionsMenu", "OptionsQuickItemEntry", "Quick Item Entry", "Cmd+K");
}

void mMenu::Untitled4()
{
    addMenu("SecurityMenu", "Security");
    addItem("SecurityMenu", "SecurityEncrypt", "Encrypt", "Cmd+E");
    addItem("SecurityMenu", "SecurityDecrypt", "Decrypt", "Cmd+D");
}

void mMenu::Untitled5()
{
    addMenu("UtilitiesMenu", "Utilities");
    addItem("UtilitiesMenu", "UtilitiesViewWindowSettings", "View Window Settings");
    addItem("UtilitiesMenu", "UntitledSeparator11", "-");
    addItem("UtilitiesMenu", "OptionsUpdateDisplayDefaultswithCurrentValues",
            "Update Display Defaults with Current Values");
    addItem("UtilitiesMenu", "OptionsResetDisplayValuestoDefault",
            "Reset Display Values to Default");
    addItem("UtilitiesMenu", "UntitledSeparator3", "-");
    addItem("UtilitiesMenu", "UtilitiesExportVaultItemsforKessowin",
            "Export Vault Items for Kessowin");
}

void mMenu::Untitled6()
{
    addMenu("HelpMenu", "Help");
    addItem("HelpMenu", "HelpAbout", "About", {}, MenuItems::Kind::ApplicationMenu);
    // The kind, not the Name or caption, is what sets this item and About apart from the plain
    // ones.
    addItem("HelpMenu", "QMBPreferences", "Preferences", {}, MenuItems::Kind::Preferences);
    addItem("HelpMenu", "HelpOnlineManual", "Online Manual");
    addItem("HelpMenu", "UntitledSeparator", "-");
    addItem("HelpMenu", "HelpVisitOurWebsite", "Visit Our Website");
    addItem("HelpMenu", "UntitledSeparator4", "-");
    addItem("HelpMenu", "HelpSupport", "Support");
    addItem("HelpMenu", "UntitledSeparator8", "-");
    addItem("HelpMenu", "HelpTwittercorvanelabs", "Twitter @corvanelabs");
}
