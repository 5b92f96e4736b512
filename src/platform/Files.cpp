#include "Files.h"

#include <QFile>
#include <QFileInfo>

namespace platform::Files {

bool moveWithoutReplacing(const QString& from, const QString& to)
{
    if (!QFileInfo::exists(from) || QFileInfo::exists(to))
        return false;
    return QFile::rename(from, to);
}

bool copyWithoutReplacing(const QString& from, const QString& to)
{
    if (!QFileInfo::exists(from) || QFileInfo::exists(to))
        return false;
    return QFile::copy(from, to);
}

} // namespace platform::Files
