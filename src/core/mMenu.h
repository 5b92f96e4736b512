#pragma once

#include "core/NamedMenuBar.h"

#include <QPointer>

// The main program's menu bar: seven menus whose items hold no behaviour of their own. A
// chosen item is dispatched by its Name to the handler that the main window registered;
// the editing and quit items are served by the framework.
class mMenu : public NamedMenuBar
{
    Q_OBJECT

public:
    // The one menu bar, created on first use.
    static mMenu* instance();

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

    static QPointer<mMenu> s_instance;
};
