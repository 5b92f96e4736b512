/*
 * Builds one File menu and one Edit menu and lends them to each window that asks. The constructor
 * stores the caption, shortcut and Clear choice first, since Untitled0 and Untitled1 read them
 * while building. menuBarFor then puts the same two menus into a new bar, and a chosen item goes
 * by its Name to platform::StandardCommands.
 */
#include "mStd.h"

#include "core/MenuItems.h"
#include "platform/StandardCommands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

mStd* mStd::instance()
{
    // Lives until the program ends, like the windows that show its menus.
    static mStd* const s_instance = new mStd();
    return s_instance;
}

mStd::mStd() : mStd(QStringLiteral("E&xit"), QStringLiteral("Cmd+Q"), true) {}

mStd::mStd(const QString& quitText, const QString& quitShortcut, bool withClear)
    : m_quitText(quitText), m_quitShortcut(quitShortcut), m_withClear(withClear)
{
    Constructor();
}

void mStd::Constructor()
{
    Untitled0();
    Untitled1();
}

QMenuBar* mStd::menuBarFor(QWidget* window)
{
    // The window owns the bar, but addMenu does not take over the menus, so closing one window
    // leaves them intact for the others.
    auto* bar = new QMenuBar(window);
    bar->addMenu(m_fileMenu);
    bar->addMenu(m_editMenu);
    return bar;
}

QAction* mStd::item(const QString& name) const
{
    // A menu's own item is a child of the menu.
    for (const QMenu* menu : {m_fileMenu, m_editMenu}) {
        if (auto* found = menu->findChild<QAction*>(name))
            return found;
    }
    return nullptr;
}

void mStd::addItem(QMenu* menu, const QString& name, const QString& text,
                   const QString& macShortcut)
{
    // The Name alone makes an item the quit item; its caption and shortcut may vary through the
    // protected constructor.
    const auto kind =
        name == QLatin1String("FileQuit") ? MenuItems::Kind::Quit : MenuItems::Kind::Plain;
    QAction* entry = MenuItems::add(menu, name, text, macShortcut, kind);
    // The name is captured by value because the lambda outlives this call.
    connect(entry, &QAction::triggered, this,
            [name] { platform::StandardCommands::perform(name); });
}

void mStd::Untitled0()
{
    m_fileMenu = MenuItems::newMenu("FileMenu", "&File", nullptr);
    addItem(m_fileMenu, "FileQuit", m_quitText, m_quitShortcut);
}

void mStd::Untitled1()
{
    m_editMenu = MenuItems::newMenu("EditMenu", "&Edit", nullptr);
    addItem(m_editMenu, "EditUndo", "&Undo", "Cmd+Z");
    addItem(m_editMenu, "UntitledMenu1", "-");
    addItem(m_editMenu, "EditCut", "Cu&t", "Cmd+X");
    addItem(m_editMenu, "EditCopy", "&Copy", "Cmd+C");
    addItem(m_editMenu, "EditPaste", "&Paste", "Cmd+V");
    if (m_withClear)
        addItem(m_editMenu, "EditClear", "Clear");
    addItem(m_editMenu, "UntitledMenu0", "-");
    addItem(m_editMenu, "EditSelectAll", "Select &All", "Cmd+A");
}
