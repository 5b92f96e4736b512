#include "Files.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace platform::Files {
namespace {

std::function<bool(const QString&)>& systemOpener()
{
    static std::function<bool(const QString&)> opener;
    return opener;
}

// The path with links and ".." resolved; a missing file keeps its resolved folder.
QString resolved(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(info.fileName());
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

bool isInsideFolder(const QString& localPath, const QString& folder)
{
    const QString file = resolved(localPath);
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (file.isEmpty() || root.isEmpty())
        return false;
    return file.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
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
