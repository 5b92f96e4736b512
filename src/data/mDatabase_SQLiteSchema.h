#pragma once

#include <QString>

// The main database's tables and the rows a new database starts with. Column order is
// part of the format: rows are read by position.
namespace mDatabase_SQLiteSchema {

// Makes an empty main database at the file URL path; an existing file is left as it is.
// True when the file exists afterwards.
bool fCreateDBIfNotExists(const QString& urlPath);

// True when the file at the URL path is an SQLite database holding every table of the main
// database. Reads only; no message.
bool fIsMainDatabase(const QString& urlPath);

// Seed the tables of the database setting's file that are still empty. True when the
// rows are there (added now or not needed).
bool fCreateDefaultRecords();
bool fCreateHeadingRecords();
bool fCreateCategoryRecords();
bool fCreateMyRecords();

} // namespace mDatabase_SQLiteSchema
