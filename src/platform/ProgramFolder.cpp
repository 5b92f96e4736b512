#include "ProgramFolder.h"

#include "Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform::ProgramFolder {
namespace {

QString g_override;
QString g_resourcesOverride;
QString g_installOverride;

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
    const QString local = QDir(path()).filePath(fileName);
    // The executable's folder held the programs' files until it was made read-only: what the
    // new folder lacks comes over from there, whole, so the user's settings, window places
    // and unsent note are not left behind and no first run starts again.
    const QString before = QDir(installPath()).filePath(fileName);
    if (QDir(installPath()) != QDir(path()) && !Files::exists(local) &&
        Files::isRegularFile(before))
        Files::copyWithoutReplacing(before, local);
    return local;
}

QString installPath()
{
    if (!g_installOverride.isEmpty())
        return g_installOverride;
    return QCoreApplication::applicationDirPath();
}

void setInstallPath(const QString& folder)
{
    g_installOverride = folder;
}

QString resourcesPath()
{
    if (!g_resourcesOverride.isEmpty())
        return g_resourcesOverride;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Resources"));
}

void setPath(const QString& folder)
{
    g_override = folder;
}

void setResourcesPath(const QString& folder)
{
    g_resourcesOverride = folder;
}

} // namespace platform::ProgramFolder
