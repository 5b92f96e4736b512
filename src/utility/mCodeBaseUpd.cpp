#include "mCodeBaseUpd.h"

#include "core/mCodebaseStd.h"
#include "data/mDatabase_SQLiteSchema.h"
#include "platform/SqlConnection.h"
#include "utility/mCodeBaseSQLite.h"
#include "utility/mCodebaseStd.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace utility::mCodeBaseUpd {
namespace {

using platform::SqlConnection;

// One step adds a table (no column) or appends one column to a table.
struct Step
{
    QString table;
    QString column;
    QString statement;
    QString failure;
};

QString failureText(int step)
{
    return QStringLiteral("Update %1 Not Accepted ...").arg(step);
}

QString columnName(const QString& declaration)
{
    return declaration.section(QLatin1Char(' '), 0, 0);
}

// Appends the column as the main program's schema declares it.
Step columnStep(const QString& table, const QString& column, int step)
{
    QString declaration;
    for (const QString& candidate : mDatabase_SQLiteSchema::fColumnDeclarations(table)) {
        if (columnName(candidate) == column)
            declaration = candidate;
    }
    return {table, column,
            QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + declaration,
            failureText(step)};
}

// The table's columns in stored order, none when it does not exist; no value when they
// could not be read.
std::optional<QStringList> columnsOf(SqlConnection& db, const QString& table)
{
    auto rows = db.select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    if (!rows)
        return std::nullopt;
    QStringList columns;
    for (rows->moveFirst(); !rows->eof(); rows->moveNext())
        columns << rows->field(1).toString();
    return columns;
}

// Rows are read by position: a column may only be appended where the schema puts it.
bool appendsInPlace(const QStringList& columns, const Step& step)
{
    QStringList schema;
    for (const QString& declaration : mDatabase_SQLiteSchema::fColumnDeclarations(step.table))
        schema << columnName(declaration);
    const qsizetype position = schema.indexOf(step.column);
    if (position != columns.size())
        return false;
    for (qsizetype i = 0; i < position; ++i) {
        if (columns.at(i).compare(schema.at(i), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

void notChanged(SqlConnection& db)
{
    mCodeBaseSQLite::sAbandonChange(db, QStringLiteral("The Database Was Not Changed ..."));
}

void runUpgrade(SqlConnection& db, const QList<Step>& steps, const QString& completion)
{
    if (!db.beginImmediate()) {
        notChanged(db);
        return;
    }
    bool changed = false;
    for (const Step& step : steps) {
        // A layout that could not be read is no missing part: nothing is written.
        const std::optional<QStringList> read = columnsOf(db, step.table);
        if (!read) {
            notChanged(db);
            return;
        }
        const QStringList& columns = *read;
        const bool present = step.column.isEmpty()
                                 ? !columns.isEmpty()
                                 : columns.contains(step.column, Qt::CaseInsensitive);
        if (present)
            continue;
        if (!step.column.isEmpty() && !appendsInPlace(columns, step)) {
            // Refused before SQLite saw it, so there is no code of SQLite's to tell.
            db.rollback();
            ::mCodebaseStd::sDisplayWarningMessage(step.failure +
                                                   QStringLiteral("\rPlease Contact Support ..."));
            return;
        }
        if (!db.execute(step.statement)) {
            mCodeBaseSQLite::sAbandonChange(db, step.failure);
            return;
        }
        changed = true;
    }
    if (!changed) {
        db.rollback();
        ::mCodebaseStd::sDisplayInformationMessage(
            QStringLiteral("The Database is Already Up to Date ...\rNothing Was Changed ..."));
        return;
    }
    if (!db.commit()) {
        notChanged(db);
        return;
    }
    mCodebaseStd::sDisplayUpdateMessage(completion);
}

} // namespace

void sFree2ProUpdate(SqlConnection& db)
{
    const QString tasks = QStringLiteral("bas_tdo_main");
    const QString vault = QStringLiteral("bas_vau_main");
    const QList<Step> steps{
        {QStringLiteral("bas_jou_main"), QString(),
         QStringLiteral("CREATE TABLE bas_jou_main (jou_pk INTEGER PRIMARY KEY AUTOINCREMENT NOT "
                        "NULL , jou_updguid VARCHAR, jou_title VARCHAR, jou_description VARCHAR, "
                        "jou_sortorder INTEGER, jou_dateupdated VARCHAR, jou_date VARCHAR)"),
         failureText(1)},
        {QStringLiteral("bas_myy_main"), QString(),
         mDatabase_SQLiteSchema::fTableStatement(QStringLiteral("bas_myy_main")), failureText(2)},
        columnStep(tasks, QStringLiteral("tdo_rtffilename"), 3),
        columnStep(tasks, QStringLiteral("tdo_srt_idvhdg"), 4),
        columnStep(tasks, QStringLiteral("tdo_srt_allhdg"), 5),
        columnStep(tasks, QStringLiteral("tdo_srt_urgency"), 6),
        columnStep(tasks, QStringLiteral("tdo_srt_type"), 7),
        columnStep(tasks, QStringLiteral("tdo_srt_fennar"), 8),
        columnStep(vault, QStringLiteral("vau_srt_idvcat"), 9),
        columnStep(vault, QStringLiteral("vau_srt_allcat"), 10),
        columnStep(vault, QStringLiteral("vau_srt_fennar"), 11),
        // The notice below says the database now serves Voskelpro, whose task saves need the
        // vault link as well: without it they would all fail.
        columnStep(tasks, QStringLiteral("tdo_vau_pk"), 12)};
    runUpgrade(db, steps,
               QStringLiteral("Updates are Complete ...\r"
                              "The Database is now useable only with Voskelpro\r"
                              "Please RENAME Voskel_DB to Voskelpro_DB ..."));
}

void su112(SqlConnection& db)
{
    // The failure text is the one the 1.1.2 release gave this step.
    runUpgrade(db, {columnStep(QStringLiteral("bas_tdo_main"), QStringLiteral("tdo_vau_pk"), 11)},
               QStringLiteral("Update Complete ..."));
}

} // namespace utility::mCodeBaseUpd
