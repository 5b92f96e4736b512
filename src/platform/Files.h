#pragma once

#include <QString>

namespace platform::Files {

// Moves a file without ever replacing one at the destination.
bool moveWithoutReplacing(const QString& from, const QString& to);
// Copies a file without ever replacing one at the destination.
bool copyWithoutReplacing(const QString& from, const QString& to);

// The framework's result codes of a file copy, move or delete; a failure of another kind
// gives a code below 100 of its own.
enum Result : int
{
    Success = 0,
    DestinationMissing = 100,
    NotFound = 101,
    AccessDenied = 102,
    OutOfMemory = 103,
    InUse = 104,
    InvalidName = 105,
    AlreadyExists = -1407
};

// Copies or moves the file into the folder under the name; a file already there is never
// replaced. The name must be a plain file name, without a folder.
int copyInto(const QString& from, const QString& folder, const QString& name);
int moveInto(const QString& from, const QString& folder, const QString& name);
int deleteFile(const QString& path);

} // namespace platform::Files
