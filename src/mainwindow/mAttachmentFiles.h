#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The one rule for what may be done with an attached file, shared by the main window's
// attachment lists and the expanded views. A file inside the current attachments folder is
// used at once. A file elsewhere (in an earlier attachments folder, or named by a record
// edited by hand) is used only after the user confirmed a question naming its full path.
namespace mAttachmentFiles {

enum class Use
{
    Open,
    CopyOut,
    MoveOut,
    Delete
};

// The attachments folder as a local path; empty when none is set up.
QString fFolder();

enum class Stored
{
    Found,
    Gone,
    Unread
};

// The file URL the attachment record with the key holds now. A list's row may be stale:
// another program may have deleted the record, and put another file under its name, since
// the list was filled. Unread when the read failed (told), Gone when no record has the key.
Stored fStoredUrl(qint32 key, QString& url);

// Tells that the records of the files named (as the list shows them) no longer exist, so
// nothing was done with them.
void sTellGone(const QStringList& viewNames);

// True when the path names a regular file itself; a link, a folder or a special file is
// refused with a warning, and left where it is. Only regular files are attached or taken out.
bool fIsRegularFile(const QString& localPath);

// Whether the user lets the existing file be used so. Copying, moving and deleting take the
// named regular file itself: a link, a folder or a special file is refused with a warning.
bool fMayUse(const QString& localPath, Use use, QWidget* parent);

// The double-click on an attachment row: an encrypted file goes to the file-decryption sheet,
// any other to the application the system gives its kind; a missing one is reported.
void sOpen(const QString& url, QWidget* parent);

} // namespace mAttachmentFiles
