/*
 * Gives a test a disk with a chosen amount of space left. One kind only sets a limit in the file
 * writer; the other mounts a tmpfs over the folder and uses up its space with a single filler
 * file. The constructor prepares the disk, fill() takes the space, and free() undoes that and also
 * runs on destruction.
 */
#include "FullDisk.h"

#include "platform/FileWriter.h"

#include <QFile>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr qint64 kPage = 4096;
const char kFiller[] = ".filler";

} // namespace

FullDisk::FullDisk(Kind kind, const QString& folder, qint64 size)
    : m_kind(kind), m_path(folder.isEmpty() ? m_own.path() : folder)
{
    if (kind != SmallTmpfs)
        return;
    if (::geteuid() != 0) {
        m_skipReason = QStringLiteral("a real small disk is a tmpfs, and mounting one needs root");
        return;
    }
    const QByteArray where = QFile::encodeName(m_path);
    if (::mount("voskel-full-disk", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                QByteArray("size=" + QByteArray::number(size) + ",mode=0755").constData()) != 0) {
        m_skipReason = QStringLiteral("cannot mount a tmpfs here: ") +
                       QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

FullDisk::~FullDisk()
{
    // The writer's limit is set through a static call, so it would outlast this object if not
    // reset here.
    free();
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

void FullDisk::fill(qint64 bytes)
{
    if (m_kind == WriteSeam) {
        platform::FileWriter::setSpaceLeftForTests(bytes);
        return;
    }
    // Page by page until the disk refuses, then a few pages given back.
    const int fd = ::open(QFile::encodeName(filePath(kFiller)).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(fd >= 0);
    const QByteArray page(kPage, 'f');
    qint64 size = 0;
    while (::write(fd, page.constData(), kPage) == kPage)
        size += kPage;
    QCOMPARE(errno, ENOSPC);
    // size is a whole number of pages, so reaching bytes also covers the rounded-up amount cut off
    // below.
    QVERIFY(size >= bytes);
    // Rounds up to whole pages: for 5000 bytes, 9095 / 4096 is 2, so 8192 bytes are given back.
    QCOMPARE(::ftruncate(fd, size - (bytes + kPage - 1) / kPage * kPage), 0);
    ::close(fd);
}

void FullDisk::free()
{
    if (m_kind == WriteSeam)
        platform::FileWriter::setSpaceLeftForTests(-1);
    else if (m_mounted)
        QFile::remove(filePath(kFiller));
}

void FullDisk::addRows(const char* name)
{
    QTest::addColumn<int>("disk");
    QTest::addRow("%s, write seam", name) << int(WriteSeam);
    QTest::addRow("%s, small tmpfs", name) << int(SmallTmpfs);
}
