#pragma once

#include <QString>

// The actions that change an attached file and its record together: In (the attach button
// and a drop on either list), Out in Move mode, and Delete Document and Attachment Record.
// Each ends with both changed or neither, whatever happens on the way: the record's change
// is written first, inside its transaction; then what is about to happen to the file is
// noted down on disk (platform::Intent); then the file step runs; then the commit. A refused
// commit takes the file step back before anything is shown; a crash leaves the note, and
// the next start asks the database whether the record's change was committed and finishes
// or undoes the file step to match.
namespace mAttachmentSteps {

// The record an attached file gets.
struct AttachRecord
{
    QString header;
    qint32 ownerKey = 0;
    QString date;
    QString viewName;
    qint32 source = 0;
};

// The record's directory for a file placed in the folder under the name.
QString fPlacedUrl(const QString& folder, const QString& name);

// Puts the file into the folder under the name, moved or copied, and stores its record. The
// record's key; 0 without a database (nothing done, nothing told), -1 when nothing was done:
// `fileCode` then holds the file's result code when it was the file that failed, and stays
// platform::Files::Success when the record's write failed (and told why). `failedFolder`,
// when given, gets the folder the failed file step wrote in (the folder, or the program
// folder where the step is noted down).
qint32 fAttach(const QString& from, const QString& folder, const QString& name, bool copy,
               const AttachRecord& record, int& fileCode, QString* failedFolder = nullptr);

// Moves the record's file (at `path`, stored as `url`) into the folder under its own name,
// and deletes the record. The key once both were done; 0 when the record no longer holds
// that url (deleted or changed elsewhere): then no file was touched and nothing told; -1
// when neither was done, `fileCode` as for fAttach.
qint32 fMoveOut(qint32 key, const QString& url, const QString& path, const QString& folder,
                int& fileCode);

// Deletes the record's file (at `path`, stored as `url`) and the record; the result as for
// fMoveOut.
qint32 fDelete(qint32 key, const QString& url, const QString& path, int& fileCode);

// Puts right what a crash left half done, at the start: each file goes where its record's
// committed state says. A note is acted on only as far as it is what these actions write,
// for the database in use; one that is not, or whose database is gone, is set aside beside
// the program's settings, visibly, and never acted on. False when notes wait because the
// database in use could not be read now (another program holds it): asked once, without
// waiting; the window asks again when it is next activated.
bool sFinishInterrupted();

} // namespace mAttachmentSteps
