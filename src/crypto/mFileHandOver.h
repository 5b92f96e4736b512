#pragma once

#include <QStringList>

class QWidget;

// Hands files to the file encryption windows. Each file gets a window of its own, one after
// the other: the next file's window opens when the one before has closed.
namespace mFileHandOver {

// Dropped files: an encrypted file (".q73Enc", letter case ignored) opens the file
// decrypt window, any other file the file encrypt window. What cannot be read (a folder,
// a named pipe) is refused at once, with the warning the engine would give.
void sHandOverDropped(const QStringList& files, QWidget* parent);
// An encrypted attachment the user opened: the attachment decrypt window.
void sHandOverAttachment(const QString& file, QWidget* parent);

} // namespace mFileHandOver
