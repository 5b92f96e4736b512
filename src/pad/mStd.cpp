#include "mStd.h"

#include "core/MenuItems.h"
#include "platform/StandardCommands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace pad {

mStd* mStd::instance()
{
    static mStd* const s_instance = new mStd();
    return s_instance;
}

mStd::mStd()
{
    Untitled0();
    Untitled1();
}

QMenuBar* mStd::menuBarFor(QWidget* window)
{
    auto* bar = new QMenuBar(window);
    bar->addMenu(m_fileMenu);
    bar->addMenu(m_editMenu);
    return bar;
}

QAction* mStd::item(const QString& name) const
{
    for (const QMenu* menu : {m_fileMenu, m_editMenu}) {
        if (auto* found = menu->findChild<QAction*>(name))
            return found;
    }
    return nullptr;
}

void mStd::addItem(QMenu* menu, const QString& name, const QString& text,
                   const QString& macShortcut)
{
    const auto kind =
        name == QLatin1String("FileQuit") ? MenuItems::Kind::Quit : MenuItems::Kind::Plain;
    QAction* entry = MenuItems::add(menu, name, text, macShortcut, kind);
    connect(entry, &QAction::triggered, this,
            [name] { platform::StandardCommands::perform(name); });
}

void mStd::Untitled0()
{
    m_fileMenu = MenuItems::newMenu("FileMenu", "&File", nullptr);
    addItem(m_fileMenu, "FileQuit", "Quit");
}

void mStd::Untitled1()
{
    m_editMenu = MenuItems::newMenu("EditMenu", "&Edit", nullptr);
    addItem(m_editMenu, "EditUndo", "&Undo", "Cmd+Z");
    addItem(m_editMenu, "UntitledMenu1", "-");
    addItem(m_editMenu, "EditCut", "Cu&t", "Cmd+X");
    addItem(m_editMenu, "EditCopy", "&Copy", "Cmd+C");
    addItem(m_editMenu, "EditPaste", "&Paste", "Cmd+V");
    addItem(m_editMenu, "UntitledMenu0", "-");
    addItem(m_editMenu, "EditSelectAll", "Select &All", "Cmd+A");
}

} // namespace pad
