#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform::ProgramFolder {
namespace {

QString g_override;

QString decide()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (!exeDir.isEmpty() && QFileInfo(exeDir).isWritable())
        return exeDir;
    const QString perUser = QDir::homePath() + QStringLiteral("/.local/share/Voskelpro");
    QDir().mkpath(perUser);
    return perUser;
}

} // namespace

QString path()
{
    if (!g_override.isEmpty())
        return g_override;
    static const QString decided = decide();
    return decided;
}

QString filePath(const QString& fileName)
{
    return QDir(path()).filePath(fileName);
}

QString resourcesPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Resources"));
}

void setPath(const QString& folder)
{
    g_override = folder;
}

} // namespace platform::ProgramFolder
