#pragma once

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The small menu bar of the sheets and dialogs: File > Exit and the standard Edit commands.
// One set of menus for the whole run; each window that installs it shows those same menus
// in a bar of its own, since a Qt menu bar belongs to one window. The bar handles no command:
// the editing items act on the focused text control and Exit quits, by their Names.
class mStd : public QObject
{
    Q_OBJECT

public:
    // The one instance, created on first use.
    static mStd* instance();

    // A menu bar for the window showing the shared menus, for QMainWindow::setMenuBar or a
    // layout's setMenuBar.
    QMenuBar* menuBarFor(QWidget* window);
    // The menu or item with that Name, or nullptr.
    QAction* item(const QString& name) const;
    QMenu* editMenu() const { return m_editMenu; }

    void Untitled0();
    void Untitled1();

protected:
    // A bar of the same kind whose File item quits under another caption and shortcut, with
    // or without Edit > Clear (the pad's).
    mStd(const QString& quitText, const QString& quitShortcut, bool withClear);

private:
    mStd();
    void Constructor();
    void addItem(QMenu* menu, const QString& name, const QString& text,
                 const QString& macShortcut = QString());

    const QString m_quitText;
    const QString m_quitShortcut;
    const bool m_withClear;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
};
