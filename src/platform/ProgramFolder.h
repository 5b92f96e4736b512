#pragma once

#include <QString>

// The folder "beside the program": where the settings file, the cache and the starter
// databases live. It is the folder of the running executable when that folder is
// writable, else the per-user folder ~/.local/share/Voskelpro/ shared by all three programs.
namespace platform::ProgramFolder {

QString path();
// The file of that name in the program folder. When that is not the executable's folder,
// a regular file the executable's folder holds under the name and the program folder lacks
// is first copied over, whole: the files kept beside a program whose folder has been made
// read-only since are carried over.
QString filePath(const QString& fileName);

// The folder of the running executable, writable or not: what ships with the programs
// (the starter databases) is read from there.
QString installPath();
// Tests point the shipped files at a folder of their own; empty brings back the executable's.
void setInstallPath(const QString& folder);

// The folder the programs' pictures are read from: Resources/ beside the executable.
QString resourcesPath();
// Tests point the pictures at a folder of their own; empty brings back Resources/.
void setResourcesPath(const QString& folder);

// Tests point the programs at a folder of their own.
void setPath(const QString& folder);

} // namespace platform::ProgramFolder
