/*
 * Opens the database chosen for this run and winds up a change that failed. fConnectToDB checks
 * the path in steps, each with its own warning, and leaves the connection and its flag on the
 * application object.
 */
#include "mCodeBaseSQLite.h"

#include "core/mCodebaseStd.h"
#include "data/mDatabase_SQLite.h"
#include "platform/SqlConnection.h"
#include "platform/UrlPath.h"
#include "utility/VoskelUtils.h"

#include <QFileInfo>

namespace utility::mCodeBaseSQLite {

bool fConnectToDB()
{
    using ::mCodebaseStd::sDisplayWarningMessage;
    VoskelUtils* app = App();
    if (app->pSQLitePath.isEmpty()) {
        sDisplayWarningMessage(QStringLiteral("Path to SQLite Database is Empty ..."));
        return false;
    }
    // An empty path returns above this line, so the earlier connection and its flag stay as they
    // were. From here on the old connection is gone, and each failure therefore sets the flag to
    // false.
    app->dbSQLite = std::make_unique<platform::SqlConnection>();

    const auto file = platform::UrlPath::toLocalFile(app->pSQLitePath);
    if (!file) {
        app->SETpDBSQLiteConnected(false);
        sDisplayWarningMessage(QStringLiteral("Warning:  Could Not Connect to Database (5) ...\n"
                                              "The Database File May Not Exist ..."));
        return false;
    }
    // A folder fails this test too and gets the same warning as a file that does not exist.
    if (!QFileInfo(*file).isFile()) {
        app->SETpDBSQLiteConnected(false);
        sDisplayWarningMessage(QStringLiteral("Warning:  Could Not Connect to Database (4) ...\n"
                                              "The Database File Does Not Exist ..."));
        return false;
    }
    app->dbSQLite->setDatabaseFile(*file);
    app->SETpDBSQLiteConnected(app->dbSQLite->connect());
    if (app->GETpDBSQLiteConnected())
        return true;
    // The reason is read from the new connection, which stays in dbSQLite even though it failed to
    // connect.
    sDisplayWarningMessage(QStringLiteral("Warning:  Could Not Connect to Database (3) ...\n") +
                           mDatabase_SQLite::fFailureReason(*app->dbSQLite));
    return false;
}

void sAbandonChange(platform::SqlConnection& db, const QString& failure)
{
    // Rolled back before the warning: while the user reads it, no lock of the tool's keeps
    // other programs from the database.
    db.rollback();
    ::mCodebaseStd::sDisplayWarningMessage(failure +
                                           QStringLiteral("\rPlease Contact Support ...\r") +
                                           mDatabase_SQLite::fFailureReason(db));
}

} // namespace utility::mCodeBaseSQLite
