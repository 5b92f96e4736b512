#include "FileWriter.h"

#include "Files.h"
#include "KillPoint.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Enough to keep the number of system calls low for large files; small files reach the
// disk only in the commit's flush, as they would through any buffered stream.
constexpr qsizetype kBufferBytes = 64 * 1024;

qint64 s_spaceLeft = -1;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// Writes what the disk takes; a short write of the test seam ends in ENOSPC like a full disk.
ssize_t writeSome(int fd, const char* data, size_t size)
{
    if (s_spaceLeft >= 0) {
        if (s_spaceLeft == 0) {
            errno = ENOSPC;
            return -1;
        }
        size = size_t(qMin<qint64>(qint64(size), s_spaceLeft));
    }
    const ssize_t written = ::write(fd, data, size);
    if (written > 0 && s_spaceLeft >= 0)
        s_spaceLeft -= written;
    return written;
}

// The writer's own names for new files, which no file of the user's is taken for: the
// program's prefix, six letters or digits, ".part".
constexpr QLatin1String kOwnPrefix(".voskelpro-writer-");

QString temporaryName(const QString& folder)
{
    return Files::randomName(folder, kOwnPrefix, QStringLiteral(".part"));
}

// Every writer holds a lock on its new file until the file has taken the target's name, so
// a file of the writer's names that nobody holds was left by a writer that died. Only this
// user's regular files are taken.
void removeLeftovers(const QString& folder)
{
    static const QRegularExpression ownName(
        QStringLiteral("^%1[A-Za-z0-9]{6}\\.part$")
            .arg(QRegularExpression::escape(QString(kOwnPrefix))));
    const QStringList names = QDir(folder).entryList({kOwnPrefix + QStringLiteral("??????.part")},
                                                     QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (!ownName.match(name).hasMatch())
            continue;
        const QByteArray path = encoded(folder + QLatin1Char('/') + name);
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened = {};
        struct stat named = {};
        // The name must still be the file that was locked: a writer may have moved it on.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.constData(), &named) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlink(path.constData());
        ::close(fd);
    }
}

// The folders other than the program folder in which a writer named a new file: a writer
// killed between naming it and the rename leaves it there, and the next start looks in each.
// The list, one folder a line, lives in the program folder, which is always looked in.
constexpr QLatin1String kFoldersFile(".voskelpro-writer-folders");

QString canonicalFolder(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

QStringList listedFolders()
{
    QFile list(ProgramFolder::filePath(kFoldersFile));
    if (!list.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Lists the folder before a new file there gets a name. A list that cannot be written costs
// only the clean-up after a crash, so the write goes on.
void listFolder(const QString& folder)
{
    static QSet<QString> listed;
    const QString canonical = canonicalFolder(folder);
    if (listed.contains(canonical) || canonical == canonicalFolder(ProgramFolder::path()))
        return;
    QStringList folders = listedFolders();
    if (!folders.contains(canonical)) {
        folders.append(canonical);
        if (!FileWriter::writeFile(ProgramFolder::filePath(kFoldersFile),
                                   folders.join(QLatin1Char('\n')).toUtf8() + '\n'))
            return;
    }
    listed.insert(canonical);
}

} // namespace

FileWriter::FileWriter(const QString& path, Existing existing) : m_path(path), m_existing(existing)
{
}

FileWriter::~FileWriter()
{
    removeTemporary();
}

bool FileWriter::open()
{
    const QByteArray target = encoded(m_path);
    struct stat existing = {};
    const bool exists = ::lstat(target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return fail(EISDIR);
    if (exists && m_existing == Existing::Keep)
        return fail(EEXIST);
    // A file the user may not change is not replaced either.
    if (exists && S_ISREG(existing.st_mode) && ::access(target.constData(), W_OK) != 0)
        return fail(errno);

    const QString folder = QFileInfo(m_path).absolutePath();
    // A replacing writer names its new file just before the rename, and one killed in between
    // leaves that name behind, as writers of file systems without unnamed files can.
    removeLeftovers(folder);
    m_fd = Files::openUnnamed(folder, 0666);
    if (m_fd < 0 && errno != EOPNOTSUPP)
        return fail(errno);
    if (m_fd < 0 && !openNamed(folder))
        return false;
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    if (exists && S_ISREG(existing.st_mode) && m_existing == Existing::Replace)
        ::fchmod(m_fd, existing.st_mode & 07777);
    return true;
}

bool FileWriter::openNamed(const QString& folder)
{
    listFolder(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = temporaryName(folder);
        m_fd =
            ::open(encoded(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_temporary = candidate;
            return true;
        }
        if (errno != EEXIST)
            return fail(errno);
    }
    return fail(EEXIST);
}

bool FileWriter::write(const QByteArray& data)
{
    if (m_fd < 0)
        return false;
    m_buffer += data;
    return m_buffer.size() < kBufferBytes || writeBuffer();
}

bool FileWriter::commit()
{
    if (m_fd < 0 || !writeBuffer())
        return false;
    // Some file systems cannot sync; their data is as safe as it gets.
    KillPoint::reached();
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        return fail(errno);
    // The file stays open, and locked, until it has the target's name: no other writer
    // takes it for a leftover meanwhile.
    if (!putInPlace())
        return false;
    ::close(m_fd);
    m_fd = -1;
    return true;
}

QString FileWriter::errorString() const
{
    return QString::fromLocal8Bit(std::strerror(m_error));
}

bool FileWriter::writeFile(const QString& path, const QByteArray& contents, QString* errorString)
{
    FileWriter writer(path);
    const bool written = writer.open() && writer.write(contents) && writer.commit();
    if (!written && errorString)
        *errorString = writer.errorString();
    return written;
}

void FileWriter::removeLeftoversOfDeadWriters()
{
    removeLeftovers(ProgramFolder::path());
    for (const QString& folder : listedFolders())
        removeLeftovers(folder);
}

void FileWriter::setSpaceLeftForTests(qint64 bytes)
{
    s_spaceLeft = bytes;
}

bool FileWriter::fail(int error)
{
    m_error = error;
    removeTemporary();
    return false;
}

bool FileWriter::writeBuffer()
{
    const char* data = m_buffer.constData();
    qsizetype left = m_buffer.size();
    while (left > 0) {
        const ssize_t written = writeSome(m_fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(written < 0 ? errno : EIO);
        data += written;
        left -= written;
    }
    m_buffer.clear();
    return true;
}

bool FileWriter::putInPlace()
{
    if (m_temporary.isEmpty()) {
        // A link never replaces: an unnamed file that must not replace takes the name at once.
        if (m_existing == Existing::Keep) {
            KillPoint::reached();
            const int error = Files::linkUnnamed(m_fd, m_path);
            return error == 0 || fail(error);
        }
        if (!nameUnnamed())
            return false;
    }
    int error = 0;
    if (m_existing == Existing::Keep) {
        error = Files::renameWithoutReplacing(m_temporary, m_path);
    } else {
        KillPoint::reached();
        if (std::rename(encoded(m_temporary).constData(), encoded(m_path).constData()) != 0)
            error = errno;
    }
    if (error != 0)
        return fail(error);
    m_temporary.clear();
    return true;
}

// Gives the unnamed file a name of the writer's own beside the target, for the rename that
// replaces the target in one step.
bool FileWriter::nameUnnamed()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    listFolder(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = temporaryName(folder);
        KillPoint::reached();
        const int error = Files::linkUnnamed(m_fd, candidate);
        if (error == 0) {
            m_temporary = candidate;
            return true;
        }
        if (error != EEXIST)
            return fail(error);
    }
    return fail(EEXIST);
}

void FileWriter::removeTemporary()
{
    // The name goes before the lock is let go.
    if (!m_temporary.isEmpty()) {
        ::unlink(encoded(m_temporary).constData());
        m_temporary.clear();
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_buffer.clear();
}

} // namespace platform
