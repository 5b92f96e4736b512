#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

// A note of what is about to happen to files beside a change to a database record, put on
// disk before the first file is touched, as SQLite's own journal is before a page is: the
// action, the record's key, the database and both paths. The action that wrote it forgets
// it once the record's change and the file step both stand, or both were taken back. A
// note still there at the next start was left by a crash: the start-up reads it, asks the
// database whether the change was committed, and finishes or undoes the file step.
//
// Each note is a hidden file of its own in the folder (".voskelpro-intent-" and six letters
// or digits), locked by its writer for as long as the writer lives, so a start-up never takes
// a note whose action is still running. Where the file system has unnamed files, the note is
// written, synced and locked before it gets its name; elsewhere it is locked before anything
// is written into it. Either way only a whole note is ever taken: a file of a note's name
// that is not one is left as it is, whoever made it.
class Intent
{
public:
    Intent() = default;
    // Lets the note go without forgetting it: the next start-up finds it.
    ~Intent();
    Intent(Intent&& other) noexcept;
    Intent& operator=(Intent&& other) noexcept;
    Intent(const Intent&) = delete;
    Intent& operator=(const Intent&) = delete;

    // Puts the note into the folder, synced with the folder's entry; false, with the
    // system's error number, when it is not on disk whole (nothing is left then).
    bool write(const QString& folder, const QJsonObject& note);
    // The action is over, one way or the other: the note goes.
    void forget();

    bool isWritten() const { return m_fd >= 0; }
    const QJsonObject& note() const { return m_note; }
    int error() const { return m_error; }

    // The notes in the folder whose "action" is one of the actions and whose writer is gone,
    // each held for the caller until it is forgotten or let go. A note that cannot be read
    // whole stays where it is: its writer, if it was one, never acted on it.
    static std::vector<Intent> left(const QString& folder, const QStringList& actions);

private:
    void release();

    QString m_path;
    int m_fd = -1;
    QJsonObject m_note;
    int m_error = 0;
};

} // namespace platform
