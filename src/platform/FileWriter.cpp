#include "FileWriter.h"

#include "Files.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        QString name = QStringLiteral(".");
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
        const QString candidate = folder + QLatin1Char('/') + name + QStringLiteral(".part");
        m_fd =
            ::open(encoded(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            m_temporary = candidate;
        else if (errno != EEXIST)
            return fail(errno);
    }
    if (m_fd < 0)
        return fail(EEXIST);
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
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        return fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        return fail(errno);
    return putInPlace();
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
    int error = 0;
    if (m_existing == Existing::Keep)
        error = Files::renameWithoutReplacing(m_temporary, m_path);
    else if (std::rename(encoded(m_temporary).constData(), encoded(m_path).constData()) != 0)
        error = errno;
    if (error != 0)
        return fail(error);
    m_temporary.clear();
    return true;
}

void FileWriter::removeTemporary()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(encoded(m_temporary).constData());
        m_temporary.clear();
    }
    m_buffer.clear();
}

} // namespace platform
