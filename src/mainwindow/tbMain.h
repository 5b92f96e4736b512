#pragma once

#include <QToolBar>

class QAction;

// The main window's toolbar: support, preferences, and the four commands on the current
// item. Each item's object name is the name of the member that holds it; a click raises
// Action with the item.
class tbMain : public QToolBar
{
    Q_OBJECT

public:
    explicit tbMain(QWidget* parent = nullptr);

    QAction* tooSupport;
    QAction* spc1;
    QAction* tooPrefs;
    QAction* tooSpace1;
    QAction* tooPrint;
    QAction* tooSpeak;
    QAction* tooEncrypt;
    QAction* tooDecrypt;

Q_SIGNALS:
    void Action(QAction* item);

private:
    QAction* addButton(const QString& name, const QString& caption, const QString& help,
                       const QImage* icon);
    QAction* addSpace(const QString& name, int width);
};
