#include "TestEnvironment.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>

TestHome::TestHome()
{
    qputenv("HOME", m_dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/.config")).toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    qunsetenv("XDG_DESKTOP_DIR");
    QDir(m_dir.path()).mkpath(QStringLiteral("Documents"));
    QDir(m_dir.path()).mkpath(QStringLiteral("Desktop"));
}

TempProgramFolder::TempProgramFolder()
{
    // A writable install: the program's own folder is the folder beside it.
    platform::ProgramFolder::setPath(m_dir.path());
    platform::ProgramFolder::setInstallPath(m_dir.path());
}

TempProgramFolder::~TempProgramFolder()
{
    // A newer folder may have taken over already.
    if (platform::ProgramFolder::path() == m_dir.path())
        platform::ProgramFolder::setPath(QString());
    if (platform::ProgramFolder::installPath() == m_dir.path())
        platform::ProgramFolder::setInstallPath(QString());
}

TwoOffscreenScreens::TwoOffscreenScreens()
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    const QString path = m_dir.filePath(QStringLiteral("screens.json"));
    QFile config(path);
    if (!config.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // The offscreen platform makes the screen whose name sorts first the main one.
    config.write(R"({"screens": [
        {"name": "main", "x": 0, "y": 0, "width": 1920, "height": 1200},
        {"name": "side", "x": -1280, "y": 0, "width": 1280, "height": 1024}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toUtf8());
}
