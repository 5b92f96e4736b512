#pragma once

#include <QString>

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
