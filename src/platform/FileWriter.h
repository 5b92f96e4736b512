#pragma once

#include "Intent.h"

#include <QByteArray>
#include <QString>

namespace platform {

// Writes one plain file whole or not at all. The data goes into a new file beside the
// target, which takes the target's name only when every write, the last flush and the sync
// have succeeded; until then, and after any failure, a file already there stays as it was.
// A full disk often shows only when buffered data reaches the disk, so the flush is checked
// like every write. The new file has no name until then where the file system allows, so
// a process that dies mid-write leaves nothing behind; elsewhere it is a hidden file of the
// writer's own name (".voskelpro-writer-" and six letters or digits, ".part"), and a writer
// that replaces a file names its new one just before the rename. Each such name is noted
// down in the program folder (a platform::Intent, locked while its writer lives) before the
// file gets it, and the note goes once the name is gone. The file a dead writer left under a
// noted name, the next start removes (or the next writer that names a new file); never a file
// of such a name that no writer noted down.
class FileWriter
{
public:
    enum class Existing
    {
        Replace, // a file of that name is replaced (keeping its permissions)
        Keep     // a file of that name, even one that appears meanwhile, makes the commit fail
    };

    explicit FileWriter(const QString& path, Existing existing = Existing::Replace);
    // Removes a file that was not committed.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    bool open();
    // False once any write has failed; later writes do nothing.
    bool write(const QByteArray& data);
    // Puts the file in its place; false leaves the target as it was and the new file gone.
    bool commit();

    QString path() const { return m_path; }
    // The system's error number of the failure (ENOSPC for a full disk), 0 without one.
    int error() const { return m_error; }
    QString errorString() const;

    // The whole file at once; errorString, when given, receives the reason of a failure.
    static bool writeFile(const QString& path, const QByteArray& contents,
                          QString* errorString = nullptr);

    // Removes the new files that dead writers left under the names they noted down, in any
    // folder; each program calls it as it starts.
    static void removeLeftoversOfDeadWriters();

    // Test seam: from now on the disk takes only `bytes` more bytes (over all writers), then
    // writes fail as on a full disk; a negative number gives the real disk back.
    static void setSpaceLeftForTests(qint64 bytes);

private:
    bool fail(int error);
    bool nameNewFile(const QString& folder);
    bool writeBuffer();
    bool putInPlace();
    void removeTemporary();

    QString m_path;
    QString m_temporary; // the new file's name while it has one
    Intent m_record;     // the note of that name
    Existing m_existing;
    QByteArray m_buffer;
    int m_fd = -1;
    int m_error = 0;
};

} // namespace platform
