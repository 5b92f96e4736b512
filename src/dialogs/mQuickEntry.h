#pragma once

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The Quick Entry window's menu bar: the standard bar's menus with File > Save added, so an
// entry can be saved with the keyboard. One set of menus for the whole run; the Edit menu is
// the standard bar's own.
class mQuickEntry : public QObject
{
    Q_OBJECT

public:
    // The one instance, created on first use.
    static mQuickEntry* instance();

    QMenuBar* menuBarFor(QWidget* window);
    // The menu or item with that Name, or nullptr.
    QAction* item(const QString& name) const;

    void Untitled0();
    void Untitled1();

private:
    mQuickEntry();
    void Constructor();

    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
};
