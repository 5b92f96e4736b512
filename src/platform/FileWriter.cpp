#include "FileWriter.h"

#include "Files.h"
#include "KillPoint.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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

// The writer's own names for new files: the program's prefix, six letters or digits, ".part".
constexpr QLatin1String kOwnPrefix(".voskelpro-writer-");

QString temporaryName(const QString& folder)
{
    return Files::randomName(folder, kOwnPrefix, QStringLiteral(".part"));
}

// The action of the note, in the program folder, of a name a writer gives a new file.
const QString kNamedFile = QStringLiteral("named-file");

// Removes the file a writer that is gone left under the noted path: only this user's regular
// file of the writer's names, while nobody holds it. True once nothing is left to remove;
// false while the file stays, or while its folder is not there (a disk not mounted now).
bool removeLeftover(const QString& path)
{
    static const QRegularExpression ownName(
        QStringLiteral("^%1[A-Za-z0-9]{6}\\.part$")
            .arg(QRegularExpression::escape(QString(kOwnPrefix))));
    const QFileInfo noted(path);
    if (!noted.isAbsolute() || !ownName.match(noted.fileName()).hasMatch())
        return true;
    const QByteArray name = encoded(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT && QFileInfo(noted.absolutePath()).isDir();
    struct stat opened = {};
    struct stat named = {};
    // The name must still be the file that was locked: a writer may have reused the name.
    const bool removed = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                         opened.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                         ::lstat(name.constData(), &named) == 0 && named.st_dev == opened.st_dev &&
                         named.st_ino == opened.st_ino && ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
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
    m_fd = Files::openUnnamed(folder, 0666);
    if (m_fd < 0 && errno != EOPNOTSUPP)
        return fail(errno);
    if (m_fd < 0) {
        if (!nameNewFile(folder))
            return false;
        // Named and not yet locked: its note is what keeps a start-up meanwhile off it.
        KillPoint::reached();
    }
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    if (exists && S_ISREG(existing.st_mode) && m_existing == Existing::Replace)
        ::fchmod(m_fd, existing.st_mode & 07777);
    return true;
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
    for (Intent& note : Intent::left(ProgramFolder::path(), {kNamedFile}))
        if (removeLeftover(note.note().value(QStringLiteral("path")).toString()))
            note.forget();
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
        if (!nameNewFile(QFileInfo(m_path).absolutePath()))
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
    m_record.forget();
    return true;
}

// Gives the new file a name of the writer's own in the folder: a new file made under it, or
// the unnamed file linked to it for the rename that replaces the target in one step. The
// name is noted down first, so only a name a writer noted is ever taken for its leftover.
bool FileWriter::nameNewFile(const QString& folder)
{
    // What writers that died left goes first, as at the next start: a program that runs for
    // long does not keep it until then.
    removeLeftoversOfDeadWriters();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = temporaryName(folder);
        // A name that is taken is never noted: the next start would take the file for ours.
        if (Files::exists(candidate))
            continue;
        // A note that cannot be written costs only the clean-up after a crash: the write goes
        // on.
        m_record.write(ProgramFolder::path(), {{QStringLiteral("action"), kNamedFile},
                                               {QStringLiteral("path"), candidate}});
        KillPoint::reached();
        int error = 0;
        if (m_fd >= 0) {
            error = Files::linkUnnamed(m_fd, candidate);
        } else {
            m_fd = ::open(encoded(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          0666);
            error = m_fd < 0 ? errno : 0;
        }
        if (error == 0) {
            m_temporary = candidate;
            return true;
        }
        m_record.forget();
        if (error != EEXIST)
            return fail(error);
    }
    return fail(EEXIST);
}

void FileWriter::removeTemporary()
{
    // The name goes before the lock is let go; its note only once it is gone, or the next
    // start removes it.
    const bool gone = m_temporary.isEmpty() || ::unlink(encoded(m_temporary).constData()) == 0;
    m_temporary.clear();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (gone)
        m_record.forget();
    m_buffer.clear();
}

} // namespace platform
