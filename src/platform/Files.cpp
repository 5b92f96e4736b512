#include "Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform::Files {
namespace {

bool exists(const QString& path)
{
    // A dangling link still holds the name.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

int codeOf(const QFile& file)
{
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        return AccessDenied;
    case QFileDevice::ResourceError:
        return OutOfMemory;
    case QFileDevice::NoError:
        return QFileDevice::UnspecifiedError;
    default:
        return file.error();
    }
}

int place(const QString& from, const QString& folder, const QString& name, bool copy)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return InvalidName;
    const QFileInfo source(from);
    if (!source.exists() || source.isDir())
        return NotFound;
    if (!QFileInfo(folder).isDir())
        return DestinationMissing;
    const QString to = QDir(folder).filePath(name);
    if (exists(to))
        return AlreadyExists;
    if (!QFileInfo(folder).isWritable() || (!copy && !QFileInfo(source.absolutePath()).isWritable()))
        return AccessDenied;
    QFile file(from);
    // Neither copy nor rename replaces a file that appeared meanwhile.
    const bool done = copy ? file.copy(to) : file.rename(to);
    if (done)
        return Success;
    return exists(to) ? AlreadyExists : codeOf(file);
}

} // namespace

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

int copyInto(const QString& from, const QString& folder, const QString& name)
{
    return place(from, folder, name, true);
}

int moveInto(const QString& from, const QString& folder, const QString& name)
{
    return place(from, folder, name, false);
}

int deleteFile(const QString& path)
{
    const QFileInfo file(path);
    if (!exists(path) || file.isDir())
        return NotFound;
    if (!QFileInfo(file.absolutePath()).isWritable())
        return AccessDenied;
    QFile target(path);
    return target.remove() ? Success : codeOf(target);
}

} // namespace platform::Files
