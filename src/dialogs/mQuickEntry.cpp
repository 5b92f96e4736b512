/*
 * Builds one File and one Edit menu and puts the same two into a new bar for each window that
 * asks. The File menu is made here; the Edit menu is borrowed from mStd, so an item named EditMenu
 * that has a menu must exist there when this object is first created.
 */
#include "mQuickEntry.h"

#include "core/MenuItems.h"
#include "core/mStd.h"
#include "platform/StandardCommands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

mQuickEntry* mQuickEntry::instance()
{
    static mQuickEntry* const s_instance = new mQuickEntry();
    return s_instance;
}

mQuickEntry::mQuickEntry()
{
    Constructor();
}

void mQuickEntry::Constructor()
{
    Untitled0();
    Untitled1();
}

QMenuBar* mQuickEntry::menuBarFor(QWidget* window)
{
    auto* bar = new QMenuBar(window);
    // QMenuBar::addMenu does not take ownership, so the shared menus survive when a window deletes
    // its bar.
    bar->addMenu(m_fileMenu);
    bar->addMenu(m_editMenu);
    return bar;
}

QAction* mQuickEntry::item(const QString& name) const
{
    // A menu's own item is a child of the menu.
    for (const QMenu* menu : {m_fileMenu, m_editMenu}) {
        // Matches by object name through all levels of the menu; the File menu is searched first.
        if (auto* found = menu->findChild<QAction*>(name))
            return found;
    }
    return nullptr;
}

// Save is answered by the window; Exit quits through the framework.
void mQuickEntry::Untitled0()
{
    m_fileMenu = MenuItems::newMenu(QStringLiteral("FileMenu"), QStringLiteral("&File"), nullptr);
    MenuItems::add(m_fileMenu, QStringLiteral("FileSave"), QStringLiteral("Save"),
                   QStringLiteral("Cmd+S"));
    MenuItems::add(m_fileMenu, QStringLiteral("UntitledSeparator"), QStringLiteral("-"));
    QAction* quit = MenuItems::add(m_fileMenu, QStringLiteral("FileQuit"), QStringLiteral("E&xit"),
                                   QStringLiteral("Cmd+Q"), MenuItems::Kind::Quit);
    connect(quit, &QAction::triggered, this,
            [] { platform::StandardCommands::perform(QStringLiteral("FileQuit")); });
}

void mQuickEntry::Untitled1()
{
    QAction* edit = mStd::instance()->item(QStringLiteral("EditMenu"));
    m_editMenu = edit->menu();
}
