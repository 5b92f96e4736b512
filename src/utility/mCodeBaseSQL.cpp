#include "mCodeBaseSQL.h"

#include "core/mCodebaseStd.h"
#include "platform/SqlConnection.h"
#include "utility/mCodeBaseSQLite.h"

#include <QStringList>

#include <optional>

namespace utility::mCodeBaseSQL {
namespace {

// Whether the database has the table; no value when its catalogue could not be read.
std::optional<bool> hasTable(platform::SqlConnection& db, const QString& table)
{
    const auto tables = db.select(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type "
                                                 "= 'table' AND name = ?1 COLLATE NOCASE"),
                                  {table});
    if (!tables)
        return std::nullopt;
    return tables->field(1).toInt() > 0;
}

} // namespace

void sDeleteBlanks(platform::SqlConnection& db)
{
    struct Deletion
    {
        QString table;
        QString statement;
        QString failure;
    };
    static const Deletion deletions[] = {
        {QStringLiteral("bas_tdo_main"),
         QStringLiteral("DELETE FROM bas_tdo_main WHERE tdo_title = '' "),
         QStringLiteral("Update Failure [1] ...")},
        {QStringLiteral("bas_vau_main"),
         QStringLiteral("DELETE FROM bas_vau_main WHERE vau_title = '' "),
         QStringLiteral("Update Failure [2] ...")},
        {QStringLiteral("bas_myy_main"),
         QStringLiteral("DELETE FROM bas_myy_main WHERE myy_title = '' "),
         QStringLiteral("Update Failure [3] ...")}};
    const QString notChanged = QStringLiteral("The Database Was Not Changed ...");
    if (!db.beginImmediate()) {
        mCodeBaseSQLite::sAbandonChange(db, notChanged);
        return;
    }
    QStringList missingTables;
    for (const Deletion& deletion : deletions) {
        // A catalogue that could not be read says nothing of the table: nothing is deleted.
        const std::optional<bool> present = hasTable(db, deletion.table);
        if (!present) {
            mCodeBaseSQLite::sAbandonChange(db, notChanged);
            return;
        }
        // An earlier product's database lacks some tables; the other deletions still stand.
        if (!*present) {
            missingTables << deletion.failure;
            continue;
        }
        if (!db.execute(deletion.statement)) {
            mCodeBaseSQLite::sAbandonChange(db, deletion.failure);
            return;
        }
    }
    if (!db.commit()) {
        mCodeBaseSQLite::sAbandonChange(db, notChanged);
        return;
    }
    // Told once the transaction is over, so no lock of the tool's waits on the user.
    for (const QString& failure : missingTables)
        ::mCodebaseStd::sDisplayWarningMessage(failure +
                                               QStringLiteral("\rPlease Contact Support ..."));
    ::mCodebaseStd::sDisplayInformationMessage(QStringLiteral("Procedure Complete ..."));
}

} // namespace utility::mCodeBaseSQL
