#pragma once

#include <QString>

// The main program's identity.
namespace mProgramInfo {

QString GETpProgramName();
QString GETpProgramSubName();
QString GETpProgramBuild();
// "major.minor.patch" of the running build.
QString GETpProgramVersion();

// The platform letter as the About windows name it: "Macintosh", "Windows", "Linux" or "...".
QString fPlatformWord(const QString& letter);

// Where users are sent for help: the second line of the cache failure warning and
// the last line of the first-run message.
QString GETpSupportContact();
QString GETpSupportForumAddress();
// The contact-manager product's online manual, which windows about its data open.
QString GETpFennarManualAddress();
// The folder of the maker's update pages; a page is this, the update key and ".html".
QString GETpUpdateBaseAddress();

} // namespace mProgramInfo
