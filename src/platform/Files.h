#pragma once

#include <QString>

#include <functional>

namespace platform::Files {

// Moves a file without ever replacing one at the destination.
bool moveWithoutReplacing(const QString& from, const QString& to);
// Copies a file without ever replacing one at the destination.
bool copyWithoutReplacing(const QString& from, const QString& to);

// True when the file lies inside the folder (or below it), links and ".." resolved, so a
// stored path cannot lead out of the folder.
bool isInsideFolder(const QString& localPath, const QString& folder);

// Opens the file in the application the system gives its kind; false when none took it.
bool openWithSystem(const QString& localPath);
// Test seam: replaces the system's opener; an empty function brings it back.
void setSystemOpener(std::function<bool(const QString& localPath)> opener);

} // namespace platform::Files
