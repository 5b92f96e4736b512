#pragma once

#include <QString>

// The utility tool's identity.
namespace utility::mProgramInfo {

QString GETpProgramName();
QString GETpProgramSubName();
QString GETpProgramBuild();
// "major.minor.patch" of the running build.
QString GETpProgramVersion();
QString GETpProductAddress();

} // namespace utility::mProgramInfo
