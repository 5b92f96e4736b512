/*
 * Supplies the expanded view with the task editor's text and key, and hands a window out only when
 * its snapshot succeeded.
 */
#include "wExpandTask.h"

#include "mainwindow/wMain.h"

#include <QLineEdit>
#include <QTextEdit>

wExpandTask* wExpandTask::create()
{
    auto* view = new wExpandTask();
    if (view->Event_Open())
        return view;
    // The view was never shown, so no close will come to free it.
    delete view;
    return nullptr;
}

wExpandTask::wExpandTask()
    : ExpandedView({QStringLiteral("Expanded Task View"), QStringLiteral("edtItem"),
                    QStringLiteral("Task Detail"), QStringLiteral("lstAttach"), 1})
{
}

QString wExpandTask::fEditorText() const
{
    return wMain::instance()->edtItem->toPlainText();
}

QString wExpandTask::fOwnerKey() const
{
    return wMain::instance()->edtPK->text();
}
