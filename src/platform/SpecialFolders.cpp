/*
 * Asks Qt for the user's documents and desktop folders and normalises each path, which drops a
 * trailing slash.
 */
#include "SpecialFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace platform::SpecialFolders {

QString documents()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString desktop()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

} // namespace platform::SpecialFolders
