#pragma once

#include "core/MenuItems.h"

#include <QHash>
#include <QMenuBar>
#include <QPointer>

#include <functional>

// The main program's menu bar: seven menus whose items hold no behaviour of their own. A
// chosen item is dispatched by its Name to the handler that the main window registered;
// the editing and quit items are served by the framework.
class mMenu : public QMenuBar
{
    Q_OBJECT

public:
    // Returns true when it handled the command.
    using Handler = std::function<bool()>;

    // The one menu bar, created on first use.
    static mMenu* instance();

    // The menu or item with that Name, or nullptr.
    QAction* item(const QString& name) const;
    void setHandler(const QString& name, Handler handler);
    // Runs the command named; separators and names without a handler do nothing.
    bool dispatch(const QString& name);

    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();
    void Untitled5();
    void Untitled6();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    mMenu();
    void Constructor();
    void addMenu(const QString& name, const QString& text);
    void addItem(const QString& menuName, const QString& name, const QString& text,
                 const QString& macShortcut = QString(),
                 MenuItems::Kind kind = MenuItems::Kind::Plain);

    QHash<QString, Handler> m_handlers;
    static QPointer<mMenu> s_instance;
};
