/*
 * Builds menus and items whose object names serve as the keys for finding them, and sets each
 * item's role and shortcut.
 */
#include "MenuItems.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace MenuItems {
namespace {

QAction::MenuRole role(Kind kind)
{
    switch (kind) {
    case Kind::ApplicationMenu:
        return QAction::ApplicationSpecificRole;
    case Kind::Preferences:
        return QAction::PreferencesRole;
    case Kind::Quit:
        return QAction::QuitRole;
    case Kind::Plain:
        break;
    }
    return QAction::NoRole;
}

} // namespace

QMenu* newMenu(const QString& name, const QString& text, QWidget* parent)
{
    auto* menu = new QMenu(text, parent);
    menu->setObjectName(name);
    // The menu and its action share the name, so a search by either type finds it.
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction* add(QMenu* menu, const QString& name, const QString& text, const QString& macShortcut,
             Kind kind)
{
    QAction* item = text == QLatin1String("-") ? menu->addSeparator() : menu->addAction(text);
    item->setObjectName(name);
    // Set for plain items too: NoRole replaces Qt's default, which on macOS may move an item
    // because of its text.
    item->setMenuRole(role(kind));
    if (!item->isSeparator() && !macShortcut.isEmpty()) {
        // "Cmd+S" becomes "Ctrl+S", which Qt maps to the Command key on macOS.
        QString portable = macShortcut;
        portable.replace(QLatin1String("Cmd+"), QLatin1String("Ctrl+"));
        item->setShortcut(QKeySequence(portable, QKeySequence::PortableText));
    }
    return item;
}

} // namespace MenuItems
