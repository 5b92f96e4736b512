#include "mCodeBaseSQL.h"

#include "core/mCodebaseStd.h"
#include "platform/SqlConnection.h"
#include "utility/mCodeBaseSQLite.h"

namespace utility::mCodeBaseSQL {

void sDeleteBlanks(platform::SqlConnection& db)
{
    struct Deletion
    {
        QString statement;
        QString failure;
    };
    static const Deletion deletions[] = {
        {QStringLiteral("DELETE FROM bas_tdo_main WHERE tdo_title = '' "),
         QStringLiteral("Update Failure [1] ...")},
        {QStringLiteral("DELETE FROM bas_vau_main WHERE vau_title = '' "),
         QStringLiteral("Update Failure [2] ...")},
        {QStringLiteral("DELETE FROM bas_myy_main WHERE myy_title = '' "),
         QStringLiteral("Update Failure [3] ...")}};
    const QString notChanged = QStringLiteral("The Database Was Not Changed ...");
    if (!db.beginImmediate()) {
        mCodeBaseSQLite::sAbandonChange(db, notChanged);
        return;
    }
    for (const Deletion& deletion : deletions) {
        if (!db.execute(deletion.statement)) {
            mCodeBaseSQLite::sAbandonChange(db, deletion.failure);
            return;
        }
    }
    if (!db.commit()) {
        mCodeBaseSQLite::sAbandonChange(db, notChanged);
        return;
    }
    ::mCodebaseStd::sDisplayInformationMessage(QStringLiteral("Procedure Complete ..."));
}

} // namespace utility::mCodeBaseSQL
