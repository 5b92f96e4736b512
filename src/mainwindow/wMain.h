#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

// The organiser's one main window.
class wMain : public QMainWindow
{
    Q_OBJECT

public:
    // The program's one main window, created on first use.
    static wMain* instance();

    void Show();

    QString pUpdGUID;  // update token of the task in the task editor
    QString pVUpdGuid; // update token of the vault item in the vault editor

private:
    wMain();
    static QPointer<wMain> s_instance;
};
