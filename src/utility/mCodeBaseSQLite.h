#pragma once

class QString;

namespace platform {
class SqlConnection;
}

// The tool's connection to the database chosen for this run.
namespace utility::mCodeBaseSQLite {

// Opens the file named by the application object's pSQLitePath as a fresh dbSQLite and
// records the outcome in its connected flag; shows a warning on every failure.
bool fConnectToDB();

// Ends an action that SQLite refused: rolls back all it wrote, then warns with the failure
// text, "Please Contact Support ..." and SQLite's code and message.
void sAbandonChange(platform::SqlConnection& db, const QString& failure);

} // namespace utility::mCodeBaseSQLite
