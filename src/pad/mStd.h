#pragma once

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace pad {

// The pad's menu bar: File > Quit and the standard Edit commands (no Clear). One instance
// for the run; it handles no command itself: the editing items act on the focused text
// area and Quit ends the program, by their Names.
class mStd : public QObject
{
    Q_OBJECT

public:
    static mStd* instance();

    // A menu bar showing the menus, for the window that installs it.
    QMenuBar* menuBarFor(QWidget* window);
    // The menu or item with that Name, or nullptr.
    QAction* item(const QString& name) const;
    QMenu* editMenu() const { return m_editMenu; }

private:
    mStd();
    void Untitled0();
    void Untitled1();
    void addItem(QMenu* menu, const QString& name, const QString& text,
                 const QString& macShortcut = QString());

    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
};

} // namespace pad
