#pragma once

#include "core/MenuItems.h"

#include <QHash>
#include <QMenuBar>

#include <functional>

// A menu bar whose items hold no behaviour of their own: a chosen item is dispatched by its
// Name to the handler a window registered; the editing and quit items are served by the
// framework.
class NamedMenuBar : public QMenuBar
{
    Q_OBJECT

public:
    // Returns true when it handled the command.
    using Handler = std::function<bool()>;

    // The menu or item with that Name, or nullptr.
    QAction* item(const QString& name) const;
    void setHandler(const QString& name, Handler handler);
    // Runs the command named; separators and names without a handler do nothing.
    bool dispatch(const QString& name);

protected:
    NamedMenuBar() = default;
    void addMenu(const QString& name, const QString& text);
    void addItem(const QString& menuName, const QString& name, const QString& text,
                 const QString& macShortcut = QString(),
                 MenuItems::Kind kind = MenuItems::Kind::Plain);

private:
    QHash<QString, Handler> m_handlers;
};
