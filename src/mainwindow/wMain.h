#pragma once

#include "data/UpdateTokenSink.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

// The organiser's one main window.
class wMain : public QMainWindow, public UpdateTokenSink
{
    Q_OBJECT

public:
    // The program's one main window, created on first use.
    static wMain* instance();

    void Show();

    QString pUpdGUID;   // update token of the task in the task editor
    QString pVUpdGuid;  // update token of the vault item in the vault editor
    QString pMyUpdGUID; // update token of the page in the My Life editor

    void setUpdGUID(const QString& token) override { pUpdGUID = token; }
    void setVUpdGuid(const QString& token) override { pVUpdGuid = token; }
    void setMyUpdGUID(const QString& token) override { pMyUpdGUID = token; }

private:
    wMain();
    static QPointer<wMain> s_instance;
};
