/*
 * Supplies the expanded view with the vault editor's text and key; a window whose attachments
 * could not be read is discarded.
 */
#include "wExpandVault.h"

#include "mainwindow/wMain.h"

#include <QLineEdit>
#include <QTextEdit>

wExpandVault* wExpandVault::create()
{
    auto* view = new wExpandVault();
    if (view->Event_Open())
        return view;
    // Deletion on close does not help a window that is never opened, so it is freed here.
    delete view;
    return nullptr;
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
