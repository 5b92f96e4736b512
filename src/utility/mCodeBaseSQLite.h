#pragma once

// The tool's connection to the database chosen for this run.
namespace utility::mCodeBaseSQLite {

// Opens the file named by the application object's pSQLitePath as a fresh dbSQLite and
// records the outcome in its connected flag; shows a warning on every failure.
bool fConnectToDB();

} // namespace utility::mCodeBaseSQLite
