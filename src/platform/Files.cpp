/*
 * Copies, moves and sets aside files without replacing one that already has the target name, and
 * supplies the unnamed files and random names that FileWriter builds on. Copies go through
 * FileWriter; moves try a rename first and copy only when the target is on another file system.
 * The low-level helpers report errno values, which codeOfError turns into the codes callers get,
 * and reasonOf turns a code into text. Checks made before an operation only give an early, clearer
 * answer: the final rename or link is what refuses a taken name.
 */
#include "Files.h"

#include "FileWriter.h"
#include "KillPoint.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform::Files {
namespace {

// Copying and comparing go block by block, so memory use does not grow with the file.
constexpr qint64 kCopyBlock = 1024 * 1024;
constexpr QLatin1String kAside(".voskelpro-deleting-");

// While true, openUnnamed reports unnamed files as unsupported, which sends FileWriter down its
// named-file path.
bool s_namedFiles = false;

// The unnamed file behind a descriptor, as a path that a link can be made from.
QByteArray descriptorPath(int fd)
{
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
}

int codeOf(const QFile& file)
{
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        return AccessDenied;
    case QFileDevice::ResourceError:
        return OutOfMemory;
    // Callers come here only after a failure, so a file without an error state still yields an
    // error code.
    case QFileDevice::NoError:
        return QFileDevice::UnspecifiedError;
    default:
        return file.error();
    }
}

// A copy through the one writer: the copy is there whole or not at all.
int copyFile(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return codeOf(source);
    FileWriter copy(to, FileWriter::Existing::Keep);
    bool written = copy.open();
    while (written && !source.atEnd()) {
        const QByteArray block = source.read(kCopyBlock);
        if (source.error() != QFileDevice::NoError)
            return codeOf(source);
        written = copy.write(block);
    }
    return written && copy.commit() ? Success : codeOfError(copy.error());
}

int moveFile(const QString& from, const QString& to)
{
    const int error = renameWithoutReplacing(from, to);
    if (error == 0)
        return Success;
    // Only EXDEV, a target on another file system, is worth a copy; any other error is final.
    if (error != EXDEV)
        return codeOfError(error);
    // Onto another disk: the original goes only once its copy is complete.
    const int copied = copyFile(from, to);
    if (copied == Success)
        KillPoint::reached();
    if (copied == Success && !QFile::remove(from)) {
        // The copy was made under a name that was free, so removing it undoes the move instead of
        // leaving the file in both places.
        QFile::remove(to);
        return AccessDenied;
    }
    return copied;
}

int place(const QString& from, const QString& folder, const QString& name, bool copy)
{
    // The name must be a single path component: "a/b" or ".." would lead out of the given folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return InvalidName;
    // Only a regular file is placed: a named pipe would hold the window until it is written to.
    const QFileInfo source(from);
    if (!source.isFile())
        return NotFound;
    if (!QFileInfo(folder).isDir())
        return DestinationMissing;
    // Joined by hand: QDir::filePath takes a name starting with ":" for a Qt resource path.
    const QString to = QDir::cleanPath(folder + QLatin1Char('/') + name);
    if (exists(to))
        return AlreadyExists;
    // A move also takes the name out of the source's folder, which needs write permission there; a
    // copy does not.
    if (!QFileInfo(folder).isWritable() ||
        (!copy && !QFileInfo(source.absolutePath()).isWritable()))
        return AccessDenied;
    // Neither copy nor move replaces a file that appeared meanwhile.
    return copy ? copyFile(from, to) : moveFile(from, to);
}

std::function<bool(const QString&)>& systemOpener()
{
    static std::function<bool(const QString&)> opener;
    return opener;
}

// The path with its folder resolved, the name itself left as it is.
QString inResolvedFolder(const QFileInfo& info)
{
    // Empty when the folder does not exist, which isBelow then answers with false.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + info.fileName();
}

bool isBelow(const QString& path, const QString& root)
{
    // The slash closes the last component: "/a/bc" is not below "/a/b". The root "/" already ends
    // in one.
    return !path.isEmpty() &&
           path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

} // namespace

// Does not check that the name is free; the caller must create the file in a way that fails on a
// taken name, and try again.
QString randomName(const QString& folder, QLatin1String prefix, const QString& suffix)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = folder + QLatin1Char('/') + prefix;
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
    return name + suffix;
}

int codeOfError(int error)
{
    switch (error) {
    case EEXIST:
        return AlreadyExists;
    case EACCES:
    case EPERM:
    case EROFS:
        return AccessDenied;
    case ENOENT:
    case ENOTDIR:
        return DestinationMissing;
    case ENOMEM:
        return OutOfMemory;
    case EBUSY:
    case ETXTBSY:
        return InUse;
    case ENAMETOOLONG:
        return InvalidName;
    case ENOSPC:
    case EDQUOT:
        return DiskFull;
    default:
        // An errno without a code of its own is passed through unchanged, and reasonOf can still
        // describe it.
        return error;
    }
}

bool moveWithoutReplacing(const QString& from, const QString& to)
{
    // isFile() follows links, so a link to a file qualifies: a rename moves the link itself, while
    // a move to another disk copies the contents it leads to.
    return QFileInfo(from).isFile() && moveFile(from, to) == Success;
}

bool copyWithoutReplacing(const QString& from, const QString& to)
{
    return QFileInfo(from).isFile() && copyFile(from, to) == Success;
}

int renameWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    KillPoint::reached();
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return 0;
    // EINVAL means the file system lacks the flag, ENOSYS that the kernel lacks the call. Anything
    // else, such as EEXIST, is the real answer.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that rename: a hard link fails as well when the name is taken.
    if (::link(source.constData(), target.constData()) != 0)
        return errno;
    ::unlink(source.constData());
    return 0;
}

int openUnnamed(const QString& folder, unsigned permissions)
{
    if (s_namedFiles) {
        errno = EOPNOTSUPP;
        return -1;
    }
    // O_TMPFILE creates a file without a name; as O_EXCL is not given, linkUnnamed can name it
    // later.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                          permissions);
    if (fd < 0) {
        // Older kernels take the flag for a folder opened for writing.
        if (errno == EISDIR || errno == EINVAL)
            errno = EOPNOTSUPP;
        return -1;
    }
    // Naming the file later goes through /proc. Where that is not mounted, the file could never
    // get its name, so the caller is told now to use a named one.
    if (::access(descriptorPath(fd).constData(), F_OK) == 0)
        return fd;
    ::close(fd);
    // Set after close(), which may change errno itself.
    errno = EOPNOTSUPP;
    return -1;
}

int linkUnnamed(int fd, const QString& path)
{
    // The flag makes linkat follow the /proc entry to the open file instead of linking the entry
    // itself. A taken name gives EEXIST.
    return ::linkat(AT_FDCWD, descriptorPath(fd).constData(), AT_FDCWD,
                    QFile::encodeName(path).constData(), AT_SYMLINK_FOLLOW) == 0
               ? 0
               : errno;
}

void setNamedFilesForTests(bool named)
{
    s_namedFiles = named;
}

int copyInto(const QString& from, const QString& folder, const QString& name)
{
    return place(from, folder, name, true);
}

int moveInto(const QString& from, const QString& folder, const QString& name)
{
    return place(from, folder, name, false);
}

QString asideName(const QString& path, const QString& owner)
{
    // A short name of our own: the file's own name may leave no room for more.
    const QString name = QFileInfo(path).absolutePath() + QLatin1Char('/') + kAside + owner;
    // For owner "7" the candidates are ".voskelpro-deleting-7", then "-7-1", "-7-2" and so on. The
    // name is free only at this moment; setAside still refuses if it gets taken.
    QString candidate = name;
    for (int attempt = 1; exists(candidate); ++attempt)
        candidate = name + QLatin1Char('-') + QString::number(attempt);
    return candidate;
}

bool isAsideName(const QString& aside, const QString& path, const QString& owner)
{
    // Matches what asideName appends: nothing, or a number from 1 without leading zeros. With
    // owner "4", the name for owner "42" leaves "2" after the stem and is rejected.
    static const QRegularExpression attempt(QStringLiteral("^(-[1-9][0-9]*)?$"));
    const QFileInfo named(aside);
    const QString stem = kAside + owner;
    return !owner.isEmpty() && named.absolutePath() == QFileInfo(path).absolutePath() &&
           named.fileName().startsWith(stem) &&
           attempt.match(named.fileName().mid(stem.size())).hasMatch();
}

int setAside(const QString& path, const QString& aside)
{
    if (!isRegularFile(path))
        return NotFound;
    if (!QFileInfo(QFileInfo(path).absolutePath()).isWritable())
        return AccessDenied;
    // No copy as in moveFile: a name from asideName lies in the file's own folder, so a rename is
    // enough.
    const int error = renameWithoutReplacing(path, aside);
    return error == 0 ? Success : codeOfError(error);
}

QString reasonOf(int code)
{
    static const QHash<int, int> errors{
        {DestinationMissing, ENOENT}, {NotFound, ENOENT}, {AccessDenied, EACCES},
        {OutOfMemory, ENOMEM},        {InUse, EBUSY},     {InvalidName, ENAMETOOLONG},
        {AlreadyExists, EEXIST},      {DiskFull, ENOSPC}};
    const int error = errors.value(code, code);
    // A code outside the table is taken as an errno; zero or a negative one gives an empty text.
    return error > 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString();
}

bool sameContents(const QString& first, const QString& second)
{
    QFile one(first);
    QFile other(second);
    if (!isRegularFile(first) || !isRegularFile(second) || one.size() != other.size() ||
        !one.open(QIODevice::ReadOnly) || !other.open(QIODevice::ReadOnly))
        return false;
    while (!one.atEnd()) {
        const QByteArray block = one.read(kCopyBlock);
        // An empty block before the end means the read failed, which counts as different. Two
        // empty files skip the loop and are the same.
        if (block.isEmpty() || block != other.read(kCopyBlock))
            return false;
    }
    return other.atEnd();
}

bool exists(const QString& path)
{
    // QFileInfo::exists follows links and is false for a dangling one, yet its name is taken.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

bool isRegularFile(const QString& path)
{
    const QFileInfo info(path);
    return !info.isSymLink() && info.isFile();
}

// Compares with links resolved, so a file reached through a linked subfolder that leads elsewhere
// is outside. The folder is not inside itself; a file that does not exist yet can be.
bool isInsideFolder(const QString& localPath, const QString& folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return false;
    const QFileInfo info(localPath);
    if (!isBelow(inResolvedFolder(info), root))
        return false;
    // A dangling link leads nowhere, so not into the folder either.
    return !info.isSymLink() || isBelow(info.canonicalFilePath(), root);
}

bool openWithSystem(const QString& localPath)
{
    if (systemOpener())
        return systemOpener()(localPath);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(localPath));
}

void setSystemOpener(std::function<bool(const QString& localPath)> opener)
{
    // An empty function gives the desktop's own opener back.
    systemOpener() = std::move(opener);
}

} // namespace platform::Files
