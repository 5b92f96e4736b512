#pragma once

#include <QString>

#include <functional>

namespace platform::Files {

// Moves a regular file without ever replacing one at the destination.
bool moveWithoutReplacing(const QString& from, const QString& to);
// Copies a regular file without ever replacing one at the destination; the copy is there
// whole or not at all.
bool copyWithoutReplacing(const QString& from, const QString& to);
// Renames within one file system, failing (with EEXIST) rather than replacing a file that
// is there or appears meanwhile; 0, or the system's error number.
int renameWithoutReplacing(const QString& from, const QString& to);

// A new file without a name in the folder, open for writing, of the given permissions (less
// the umask); -1 with errno EOPNOTSUPP where the file system has no such files, or where one
// could not be given a name later (no /proc).
int openUnnamed(const QString& folder, unsigned permissions);
// Gives the unnamed file open as fd the name, never replacing a file that has it; 0, or the
// system's error number.
int linkUnnamed(int fd, const QString& path);
// Test seam: no unnamed files from now on, as on a file system without them.
void setNamedFilesForTests(bool named);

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
    AlreadyExists = -1407,
    DiskFull = -34
};

// A path in the folder named by the prefix, six random letters or digits and the suffix: a
// name of the program's own for a new file, which no other file is likely to hold.
QString randomName(const QString& folder, QLatin1String prefix, const QString& suffix = {});
// The result code of a system error number.
int codeOfError(int error);
// Copies or moves the file into the folder under the name; a file already there is never
// replaced. The name must be a plain file name, without a folder.
int copyInto(const QString& from, const QString& folder, const QString& name);
int moveInto(const QString& from, const QString& folder, const QString& name);
// True when anything holds the name, a dangling link included.
bool exists(const QString& path);
// A free hidden name in the file's folder to set it aside under, naming its owner:
// ".voskelpro-deleting-" and the owner, with "-1", "-2" ... when that is taken.
QString asideName(const QString& path, const QString& owner);
// True when `aside` is a name asideName may have given the path for the owner.
bool isAsideName(const QString& aside, const QString& path, const QString& owner);
// The first step of a delete that can still be taken back: the named regular file itself (a
// link, a folder or a special file is never touched) takes the hidden name `aside`, never
// replacing a file. 0, or the result code of the failed delete. Removing the set-aside file
// ends the delete; renaming it back (renameWithoutReplacing) takes the delete back.
int setAside(const QString& path, const QString& aside);
// The system's own words for a result code ("No space left on device"); empty for success.
QString reasonOf(int code);
// True when both name regular files of the same bytes: the one is a whole copy of the other.
bool sameContents(const QString& first, const QString& second);
// True when the path names a regular file itself, not a link, a folder or a special file.
bool isRegularFile(const QString& path);
// True when the named file lies inside the folder (or below it), ".." and linked folders
// resolved, and, when it is a link, what it leads to lies there too; so a stored path cannot
// lead out of the folder.
bool isInsideFolder(const QString& localPath, const QString& folder);

// Opens the file in the application the system gives its kind; false when none took it.
bool openWithSystem(const QString& localPath);
// Test seam: replaces the system's opener; an empty function brings it back.
void setSystemOpener(std::function<bool(const QString& localPath)> opener);

} // namespace platform::Files
