#include "Intent.h"

#include "Files.h"
#include "KillPoint.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr QLatin1String kPrefix(".voskelpro-intent-");

bool writeAll(int fd, const QByteArray& data)
{
    const char* at = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
}

// The folder's entry for a new or removed name reaches the disk only with the folder's sync.
bool syncFolder(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

// A free name of the notes' in the folder, taken by the unnamed file open as fd with a link,
// or, with fd -1, by a new file opened into fd; empty, with errno, when none could be had.
QString takeName(const QString& folder, int& fd)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = Files::randomName(folder, kPrefix);
        int error = 0;
        if (fd >= 0) {
            error = Files::linkUnnamed(fd, path);
        } else {
            fd = ::open(QFile::encodeName(path).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            error = fd < 0 ? errno : 0;
        }
        if (error == 0)
            return path;
        if (error != EEXIST) {
            errno = error;
            return {};
        }
    }
    errno = EEXIST;
    return {};
}

// The whole note, or nothing when it is not a whole note.
std::optional<QJsonObject> readNote(int fd)
{
    QFile file;
    if (::lseek(fd, 0, SEEK_SET) != 0 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

Intent::~Intent()
{
    release();
}

Intent::Intent(Intent&& other) noexcept
    : m_path(std::move(other.m_path)), m_fd(other.m_fd), m_note(std::move(other.m_note)),
      m_error(other.m_error)
{
    other.m_fd = -1;
}

Intent& Intent::operator=(Intent&& other) noexcept
{
    if (this != &other) {
        release();
        m_path = std::move(other.m_path);
        m_fd = other.m_fd;
        m_note = std::move(other.m_note);
        m_error = other.m_error;
        other.m_fd = -1;
    }
    return *this;
}

bool Intent::write(const QString& folder, const QJsonObject& note)
{
    release();
    m_path.clear();
    m_note = note;
    m_error = 0;
    const QByteArray contents = QJsonDocument(note).toJson(QJsonDocument::Compact);
    // Where the file system allows, the note gets its name only once it is whole and locked.
    // Elsewhere it has its name from the start, before its lock: a start-up that meets it
    // still unfinished leaves it alone.
    m_fd = Files::openUnnamed(folder, 0600);
    const bool unnamed = m_fd >= 0;
    if (!unnamed && errno == EOPNOTSUPP)
        m_path = takeName(folder, m_fd);
    if (m_fd < 0) {
        m_error = errno;
        return false;
    }
    KillPoint::reached();
    ::flock(m_fd, LOCK_EX);
    bool written =
        writeAll(m_fd, contents) && (::fsync(m_fd) == 0 || errno == EINVAL || errno == EROFS);
    if (written && unnamed) {
        m_path = takeName(folder, m_fd);
        written = !m_path.isEmpty();
    }
    if (written) {
        KillPoint::reached();
        written = syncFolder(folder);
    }
    if (!written) {
        m_error = errno;
        forget();
        return false;
    }
    return true;
}

void Intent::forget()
{
    if (m_fd < 0)
        return;
    KillPoint::reached();
    // The name goes before the lock is let go: nobody takes a forgotten note for a live one.
    if (!m_path.isEmpty())
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}

void Intent::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

std::vector<Intent> Intent::left(const QString& folder, const QStringList& actions)
{
    static const QRegularExpression ownName(
        QStringLiteral("^%1[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(QString(kPrefix))));
    std::vector<Intent> notes;
    const QStringList names =
        QDir(folder).entryList({kPrefix + QStringLiteral("??????")},
                               QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : names) {
        if (!ownName.match(name).hasMatch())
            continue;
        Intent intent;
        intent.m_path = folder + QLatin1Char('/') + name;
        const QByteArray path = QFile::encodeName(intent.m_path);
        intent.m_fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (intent.m_fd < 0)
            continue;
        // Another program's notes are not even locked: its own start-up may be taking them.
        // A file that is not a whole note is no note of a writer that is gone.
        const std::optional<QJsonObject> note = readNote(intent.m_fd);
        if (!note || !actions.contains(note->value(QStringLiteral("action")).toString()))
            continue;
        struct stat opened = {};
        struct stat named = {};
        // Only this user's notes are taken, and only while the name is still the locked file.
        if (::fstat(intent.m_fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
            opened.st_uid != ::geteuid() || ::flock(intent.m_fd, LOCK_EX | LOCK_NB) != 0 ||
            ::lstat(path.constData(), &named) != 0 || named.st_dev != opened.st_dev ||
            named.st_ino != opened.st_ino)
            continue;
        intent.m_note = *note;
        notes.push_back(std::move(intent));
    }
    return notes;
}

} // namespace platform
