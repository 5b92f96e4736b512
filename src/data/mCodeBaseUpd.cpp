#include "mCodeBaseUpd.h"

#include "core/mCodebaseStd.h"
#include "data/mCodeBaseDBd.h"

namespace mCodeBaseUpd {
namespace {

using mCodeBaseDBd::f_SQL_Standard_Execute_Return_Boo;

constexpr qint32 kLastStep = 160;

// How far the steps came.
enum class Outcome
{
    Unread,
    WriteFailed,
    Done
};

// Every start runs the steps, mostly on a database that has every part already: the parts
// are read first and only what is missing is written, so a database another program holds
// for writing delays nothing. A read that failed writes nothing and is told unless quiet. A
// write that failed is told by the writer and ends the steps: those after it would meet the
// same database and tell it again.
Outcome runUpdates(bool quiet)
{
    const auto failed = [quiet](const mCodeBaseDBd::Rows& rows) {
        return quiet ? rows.failed() : mCodeBaseDBd::fFetchFailed(rows, 3);
    };
    const mCodeBaseDBd::Rows parts = mCodeBaseDBd::fFetchSchemaParts();
    if (failed(parts))
        return Outcome::Unread;
    if (!parts.found())
        return Outcome::Done;
    SchemaParts found{parts->field(QStringLiteral("sys_table")).toInt() > 0,
                      parts->field(QStringLiteral("doc_source")).toInt() > 0,
                      parts->field(QStringLiteral("journal")).toInt() > 0,
                      parts->field(QStringLiteral("snippets")).toInt() > 0};
    if (found.systemTable) {
        mCodeBaseDBd::Rows records = mCodeBaseDBd::fFetchSystemRecords();
        if (failed(records))
            return Outcome::Unread;
        found.systemRecords = records->recordCount();
        // A table without the column reads as one whose records lack the number.
        for (records->moveFirst(); !records->eof(); records->moveNext()) {
            if (records->field(QStringLiteral("sys_lastupdateid")).toInt() != kLastStep)
                found.stepRecorded = false;
        }
    }
    return s120_Update(found) && s160_Update(found) ? Outcome::Done : Outcome::WriteFailed;
}

} // namespace

bool sUpdates()
{
    return s000_RunUpdates();
}

bool fUpdatesOnceReadable()
{
    return runUpdates(true) != Outcome::Unread;
}

bool s000_RunUpdates()
{
    return runUpdates(false) == Outcome::Done;
}

bool s120_Update(const SchemaParts& found)
{
    if (!found.systemTable &&
        !f_SQL_Standard_Execute_Return_Boo(QStringLiteral(
            "CREATE TABLE bas_sys_main (sys_pk INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,"
            "sys_updguid VARCHAR(50) NOT NULL,sys_sticky INTEGER DEFAULT 1,"
            "sys_id VARCHAR(10) DEFAULT NULL,sys_lastupdateid INTEGER DEFAULT NULL)")))
        return false;
    // Records made before the column existed belong to vault items. Both in one write: a
    // column added without them would be found at the next start and they would stay unset.
    return found.sourceColumn ||
           f_SQL_Standard_Execute_Return_Boo(QStringList{
               QStringLiteral("ALTER TABLE bas_doc_main ADD COLUMN doc_source INTEGER"),
               QStringLiteral("UPDATE bas_doc_main SET doc_source = 0 WHERE doc_source IS NULL")});
}

bool s160_Update(const SchemaParts& found)
{
    // The missing system categories in one write, so they always get their keys in this order.
    QStringList categories;
    if (!found.journal)
        categories << QStringLiteral(
            "INSERT INTO bas_cat_main (cat_category) VALUES ('^ Journal')");
    if (!found.snippets)
        categories << QStringLiteral(
            "INSERT INTO bas_cat_main (cat_category) VALUES ('^ Snippets')");
    if (!categories.isEmpty() && !f_SQL_Standard_Execute_Return_Boo(categories))
        return false;
    if (found.systemRecords == 0 &&
        !f_SQL_Standard_Execute_Return_Boo(
            QStringLiteral("INSERT INTO bas_sys_main (sys_updguid, sys_id, sys_sticky) "
                           "VALUES ('Virgin','1','1')")))
        return false;
    if (found.systemRecords != 0 && found.stepRecorded)
        return true;
    return s000_UpdateTheUpdateID(kLastStep);
}

// The step number has a warning of its own.
bool s000_UpdateTheUpdateID(qint32 step)
{
    if (f_SQL_Standard_Execute_Return_Boo(
            QStringLiteral("UPDATE bas_sys_main SET sys_lastupdateid = %1").arg(step), false))
        return true;
    mCodebaseStd::sDisplayWarningMessage(
        QStringLiteral("The System Record Was Not Updated ...\rPlease Contact Support ..."));
    return false;
}

} // namespace mCodeBaseUpd
