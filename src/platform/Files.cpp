#include "Files.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace platform::Files {
namespace {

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
    // Joined by hand: QDir::filePath takes a name starting with ":" for a Qt resource path.
    const QString to = QDir::cleanPath(folder + QLatin1Char('/') + name);
    if (exists(to))
        return AlreadyExists;
    if (!QFileInfo(folder).isWritable() ||
        (!copy && !QFileInfo(source.absolutePath()).isWritable()))
        return AccessDenied;
    QFile file(from);
    // Neither copy nor rename replaces a file that appeared meanwhile.
    const bool done = copy ? file.copy(to) : file.rename(to);
    if (done)
        return Success;
    return exists(to) ? AlreadyExists : codeOf(file);
}

std::function<bool(const QString&)>& systemOpener()
{
    static std::function<bool(const QString&)> opener;
    return opener;
}

// The path with its folder resolved, the name itself left as it is.
QString inResolvedFolder(const QFileInfo& info)
{
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + info.fileName();
}

bool isBelow(const QString& path, const QString& root)
{
    return !path.isEmpty() &&
           path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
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
    if (!isRegularFile(path))
        return NotFound;
    if (!QFileInfo(file.absolutePath()).isWritable())
        return AccessDenied;
    QFile target(path);
    return target.remove() ? Success : codeOf(target);
}

bool exists(const QString& path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

bool isRegularFile(const QString& path)
{
    const QFileInfo info(path);
    return !info.isSymLink() && info.isFile();
}

bool isInsideFolder(const QString& localPath, const QString& folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return false;
    const QFileInfo info(localPath);
    if (!isBelow(inResolvedFolder(info), root))
        return false;
    // A dangling link leads nowhere, so not into the folder either.
    return !info.isSymLink() || isBelow(info.canonicalFilePath(), root);
}

bool openWithSystem(const QString& localPath)
{
    if (systemOpener())
        return systemOpener()(localPath);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(localPath));
}

void setSystemOpener(std::function<bool(const QString& localPath)> opener)
{
    systemOpener() = std::move(opener);
}

} // namespace platform::Files
