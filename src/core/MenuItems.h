#pragma once

#include <QString>

class QAction;
class QMenu;
class QWidget;

// Building menus the framework's way: every menu and item carries a Name by which the program
// finds it and dispatches it; a caption of "-" makes a separator; "Cmd+" shortcuts use Ctrl.
namespace MenuItems {

enum class Kind
{
    Plain,
    ApplicationMenu, // shown in the application menu where the system has one
    Preferences,
    Quit,
};

// A menu whose own item carries the Name.
QMenu* newMenu(const QString& name, const QString& text, QWidget* parent);

// Appends an item to the menu; separators take no shortcut.
QAction* add(QMenu* menu, const QString& name, const QString& text,
             const QString& macShortcut = QString(), Kind kind = Kind::Plain);

} // namespace MenuItems
