/*
 * Holds the tool's own name, build, version and web address as fixed texts.
 */
#include "mProgramInfo.h"

namespace utility::mProgramInfo {

QString GETpProgramName()
{
    return QStringLiteral("VoskelUtils");
}

QString GETpProgramSubName()
{
    return QStringLiteral("Voskel Utility Tool");
}

QString GETpProgramBuild()
{
    return QStringLiteral("210110_1940");
}

QString GETpProgramVersion()
{
    // The numbers come from build macros: 1, 2 and 3 would give "1.2.3".
    return QStringLiteral("%1.%2.%3")
        .arg(VOSKEL_VERSION_MAJOR)
        .arg(VOSKEL_VERSION_MINOR)
        .arg(VOSKEL_VERSION_PATCH);
}

QString GETpProductAddress()
{
    return QStringLiteral("https://www.corvanelabs.com");
}

} // namespace utility::mProgramInfo
