/*
 * Supplies the task heading's part of a sheet built on NewNameSheet: its texts, the names already
 * stored, the insert and the dirty flag.
 */
#include "wNewHeading.h"

#include "core/Voskelpro.h"
#include "data/mCodeBaseDBd.h"
#include "mainwindow/wMain.h"

QPointer<wNewHeading> wNewHeading::s_instance;

wNewHeading* wNewHeading::instance()
{
    if (!s_instance)
        s_instance = new wNewHeading();
    return s_instance;
}

wNewHeading::wNewHeading()
    : NewNameSheet({QStringLiteral("New Heading"), QStringLiteral("Heading"),
                    QStringLiteral("sttHeading"), QStringLiteral("edtHeading"), 14,
                    QStringLiteral("Input the New Heading ..."), QStringLiteral("hdr_heading")})
{
}

Rows wNewHeading::fExistingNames() const
{
    return mCodeBaseDBd::fFetchAllHeadings();
}

qint32 wNewHeading::fInsert(const QString& name) const
{
    return mCodeBaseDBd::fInsertHeading(QStringLiteral("Virgin"), name);
}

void wNewHeading::sSetDirty() const
{
    App()->SETpDirtyWindow(true);
}

// The result is ignored: the main window's headings are rebuilt whatever the insert returned.
void wNewHeading::sAfterInsert(qint32) const
{
    wMain::instance()->sBuildHeadings();
}
