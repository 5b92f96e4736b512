#pragma once

#include "data/FileStep.h"

#include <QString>

#include <optional>

// The pad's SQLite back end: it opens the main database and inserts task rows, nothing
// else. Each call opens a connection of its own.
namespace pad::mDatabase_SQLite {

// Records the outcome in the application object and returns it.
bool fConnectSQLite();
// One task row in one transaction: 77 when committed, -1 after a warning otherwise.
qint32 fInsertItem(const QString& updGuid, qint32 encrypted, qint32 active, const QString& user,
                   const QString& dateInserted, const QString& dateUpdated, const QString& metadata,
                   const QString& information, qint32 priority, const QString& headingKey,
                   const QString& type, const QString& urgency, const QString& title,
                   qint32 contactKey, const QString& contactName, qint32 sticky, qint32 bold,
                   qint32 italic, qint32 underline, const FileStep* step = nullptr);
// Whether the database of the setting holds the task stored under the key and title; nothing,
// after warning (3) with SQLite's reason, when it cannot be read now.
std::optional<bool> fTaskStored(qint32 key, const QString& title);

} // namespace pad::mDatabase_SQLite
