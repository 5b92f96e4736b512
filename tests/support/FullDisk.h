#pragma once

#include <QString>
#include <QTemporaryDir>

// A disk with only a few bytes left, of two kinds: the file writer's seam, which makes every
// plain-file write fail as a full disk does, and a real small tmpfs, which needs root (else
// skipReason() says why). Files put there before fill() are the "earlier" files.
class FullDisk
{
public:
    enum Kind
    {
        WriteSeam,
        SmallTmpfs
    };

    // folder: an existing empty folder to hold the disk; a new temporary one when empty.
    // size: the tmpfs's size, enough for what a test puts there before fill().
    explicit FullDisk(Kind kind, const QString& folder = QString(), qint64 size = 1 << 20);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    QString skipReason() const { return m_skipReason; }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + QLatin1Char('/') + name; }

    // From now on only `bytes` more fit (a multiple of 4096, the tmpfs's page).
    void fill(qint64 bytes);
    // Gives the space back.
    void free();

    // Adds the column "disk" and a row for each kind, named after the case.
    static void addRows(const char* name);

private:
    Kind m_kind;
    QTemporaryDir m_own;
    QString m_path;
    QString m_skipReason;
    bool m_mounted = false;
};
