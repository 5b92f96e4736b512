#pragma once

#include <QString>

// The companion programs' window-geometry routines over a cache database beside the
// program (the file named by the local cache file name). They run whatever the general
// settings say and never create the cache: its owner does. A cache whose window rows cannot
// be read or written is kept under another name and made anew before they use it.
namespace pad::mCodeBaseCsh {

// Whether the last routine could open the cache.
bool GETpDBCacheConnectStatus();
void SETpDBCacheConnectStatus(bool value);

// Fills the shared geometry values from the window's row; without a row the caller's
// presets stand (a left, top or transparency of 0 takes its default).
void SQL_s_Cache_FetchWindowPosition(const QString& windowName);
// Writes the window's row, inserting it when there is none.
void SQL_s_Cache_UpdateWindowPosition(const QString& windowName, qint32 height, qint32 width,
                                      qint32 left, qint32 top, qint32 transparency);

} // namespace pad::mCodeBaseCsh
