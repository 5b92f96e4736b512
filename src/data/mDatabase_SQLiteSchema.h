#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The main database's tables and the rows a new database starts with. Column order is
// part of the format: rows are read by position.
namespace mDatabase_SQLiteSchema {

// Makes an empty main database at the file URL path; an existing file is left as it is.
// True when the file exists afterwards.
bool fCreateDBIfNotExists(const QString& urlPath);

// True when the file at the URL path is an SQLite database holding every table of the main
// database. Reads only. Nothing when another program holds the file, which is then told as
// the connection warning (3) with SQLite's code: a file that could not be read is not judged.
std::optional<bool> fIsMainDatabase(const QString& urlPath);

// Seed the tables of the database setting's file that are still empty. True when the
// rows are there (added now or not needed).
bool fCreateDefaultRecords();
bool fCreateHeadingRecords();
bool fCreateCategoryRecords();
bool fCreateMyRecords();

// The statement that makes the table in a new database; empty for a table it does not make.
QString fTableStatement(const QString& table);
// The table's column declarations in stored order ("tdo_rtffilename VARCHAR(100)", ...).
QStringList fColumnDeclarations(const QString& table);

} // namespace mDatabase_SQLiteSchema
