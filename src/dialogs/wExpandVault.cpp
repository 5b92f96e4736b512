#include "wExpandVault.h"

#include "mainwindow/wMain.h"

#include <QLineEdit>
#include <QTextEdit>

wExpandVault* wExpandVault::create()
{
    auto* view = new wExpandVault();
    view->Event_Open();
    return view;
}

wExpandVault::wExpandVault()
    : ExpandedView({QStringLiteral("Expanded Vault View"), QStringLiteral("edtVItem"),
                    QStringLiteral("Vault Item Detail"), QStringLiteral("lstVAttach"), 0})
{
}

QString wExpandVault::fEditorText() const
{
    return wMain::instance()->edtVItem->toPlainText();
}

QString wExpandVault::fOwnerKey() const
{
    return wMain::instance()->edtVPK->text();
}
