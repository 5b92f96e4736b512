/*
 * Ties menu items to code by name: a triggered item calls dispatch, which tries the standard
 * commands first and then the handler stored under that name.
 */
#include "NamedMenuBar.h"

#include "platform/StandardCommands.h"

#include <QMenu>

QAction* NamedMenuBar::item(const QString& name) const
{
    return findChild<QAction*>(name);
}

void NamedMenuBar::setHandler(const QString& name, Handler handler)
{
    // A second handler for the same name replaces the first.
    m_handlers.insert(name, std::move(handler));
}

bool NamedMenuBar::dispatch(const QString& name)
{
    const QAction* chosen = item(name);
    // Separators and menu titles carry names too but have nothing to perform.
    if (!chosen || chosen->isSeparator() || chosen->menu())
        return false;
    if (platform::StandardCommands::perform(name))
        return true;
    // Looked up at each dispatch, so a handler may be set after its item was added.
    const Handler handler = m_handlers.value(name);
    return handler && handler();
}

void NamedMenuBar::addMenu(const QString& name, const QString& text)
{
    QMenuBar::addMenu(MenuItems::newMenu(name, text, this));
}

void NamedMenuBar::addItem(const QString& menuName, const QString& name, const QString& text,
                           const QString& macShortcut, MenuItems::Kind kind)
{
    // The menu must already have been added under menuName.
    QAction* entry = MenuItems::add(findChild<QMenu*>(menuName), name, text, macShortcut, kind);
    connect(entry, &QAction::triggered, this, [this, name] { dispatch(name); });
}
