#include "TestEnvironment.h"

#include "platform/ProgramFolder.h"

#include <QDir>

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
