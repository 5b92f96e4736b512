/*
 * Supplies the program's name, build, version and web addresses as fixed texts, so that windows
 * need not spell them out; only the version and the platform word are worked out on call.
 */
#include "mProgramInfo.h"

#include <QCoreApplication>

namespace mProgramInfo {
namespace {
QString pProgramVersion;
}

QString GETpProgramName()
{
    return QStringLiteral("Voskelpro");
}

QString GETpProgramSubName()
{
    return QStringLiteral("Tasks, Vault and Life in One Place");
}

QString GETpProgramBuild()
{
    return QStringLiteral("061111_1130");
}

QString GETpProgramVersion()
{
    // The three numbers are build-time macros: 2, 5 and 1 would give "2.5.1".
    pProgramVersion = QStringLiteral("%1.%2.%3")
                          .arg(VOSKEL_VERSION_MAJOR)
                          .arg(VOSKEL_VERSION_MINOR)
                          .arg(VOSKEL_VERSION_PATCH);
    return pProgramVersion;
}

QString fPlatformWord(const QString& letter)
{
    if (letter.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Macintosh");
    if (letter.compare(QLatin1String("W"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Windows");
    if (letter.compare(QLatin1String("L"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Linux");
    // "m" and "M" both give Macintosh; an empty or unknown letter ends here.
    return QStringLiteral("...");
}

QString GETpSupportContact()
{
    return QStringLiteral("support@corvanelabs.com");
}

QString GETpSupportForumAddress()
{
    return QStringLiteral("https://www.corvanelabs.com/forum");
}

QString GETpFennarManualAddress()
{
    return QStringLiteral("https://www.corvanelabs.com/fennarcrm/manual/");
}

QString GETpUpdateBaseAddress()
{
    // Ends in a slash because the page name is appended directly.
    return QStringLiteral("https://www.corvanelabs.com/autoupdate/");
}

} // namespace mProgramInfo
