#pragma once

#include "platform/RecordSet.h"

#include <QString>

#include <optional>

// The local cache database beside the program: window geometry by window name and the
// editors' display defaults. Every routine opens a connection of its own.
namespace mCodeBaseCsh {

QString cacheFilePath();

// Makes the cache when it is missing. One that cannot be read, or lacks a table or column
// of those made here, is kept under another name and made anew, the user told. The utility
// tool's cache holds window rows only: it makes no display-defaults table.
void sZQDB_CreateCacheDatabaseIfNotExist(bool withDisplayDefaults = true);
// The same for the companion programs, which never make a missing cache: one whose window
// rows cannot be read or written is kept and made anew, whole.
void sZQDB_RenewUnsoundCache();
bool fZQDB_ConnectToLocalCache();

// Every window row, perhaps none; nothing when the cache could not be read (told).
std::optional<platform::RecordSet> SQL_f_Cache_FetchAllWindowSettings();
// The display-defaults record; nothing when there is none or it could not be read.
std::optional<platform::RecordSet> SQL_f_Cache_FetchMetaDataRecord();
void SQL_s_Cache_DeleteWindowRecord(const QString& windowName);
void SQL_s_Cache_FetchWindowPosition(const QString& windowName);
// True when the row was stored.
bool SQL_s_Cache_UpdateDisplayDefaults(const QString& fontName, const QString& fontSize,
                                       const QString& textColour, const QString& backColour);
// Whether a place that could not be stored is told. Windows store theirs as they close, and a
// full disk has been told by what the user was saving; the settings viewer's Reset is a store
// the user asked for.
enum class StoreFailure
{
    Untold,
    Told
};
void SQL_s_Cache_UpdateWindowPosition(const QString& windowName, qint32 height, qint32 width,
                                      qint32 left, qint32 top, qint32 transparency,
                                      StoreFailure failure = StoreFailure::Untold);

// The two geometry routines without the "Save Window Settings" preference and without
// keeping reset rows, as the companion programs use them. False when the cache did not
// open (its warning has been shown).
bool fFetchWindowPositionAlways(const QString& windowName);
bool fUpdateWindowPositionAlways(const QString& windowName, qint32 height, qint32 width,
                                 qint32 left, qint32 top, qint32 transparency);

} // namespace mCodeBaseCsh
