/*
 * Queues files and opens an encrypt or decrypt window for one of them at a time. Both entry points
 * append to the same queue and call sShowNext(), which does nothing while a window is open. The
 * destruction of that window schedules the next call through the event loop.
 */
#include "mFileHandOver.h"

#include "mEncryptedFile.h"
#include "wDecryptSheet.h"
#include "wEncryptSheet.h"

#include "core/Voskelpro.h"
#include "core/mCodebaseStd.h"

#include <QFileInfo>
#include <QPointer>
#include <QQueue>
#include <QTimer>

namespace mFileHandOver {
namespace {

struct HandOver
{
    QString file;
    bool attachment = false;
    // The parent may be destroyed while the file waits; the pointer is then null and the entry is
    // dropped.
    QPointer<QWidget> parent;
};

QQueue<HandOver> s_waiting;
QPointer<QDialog> s_open;

void sShowNext()
{
    // For a folder, a.txt and b.txt, the folder is refused, a.txt opens its window and ends the
    // loop, and b.txt waits.
    while (!s_open && !s_waiting.isEmpty()) {
        const HandOver next = s_waiting.dequeue();
        if (!next.parent)
            continue;
        // What cannot be read is refused before a secret is asked for it.
        if (!next.attachment && !mEncryptedFile::fIsReadableFile(next.file)) {
            mCodebaseStd::sDisplayWarningMessage(mEncryptedFile::kReadProblem);
            continue;
        }
        App()->pfolFile = next.file;
        QDialog* window = nullptr;
        if (next.attachment)
            window =
                wDecryptSheet::forFile(wDecryptSheet::Member::Attachment, next.file, next.parent);
        else if (mEncryptedFile::fIsEncryptedName(QFileInfo(next.file).fileName()))
            window = wDecryptSheet::forFile(wDecryptSheet::Member::File, next.file, next.parent);
        else
            window = wEncryptSheet::forFile(next.file, next.parent);
        s_open = window;
        // The next window opens once this one is gone, so that it is a new one.
        QObject::connect(window, &QObject::destroyed, [] { QTimer::singleShot(0, sShowNext); });
        window->show();
    }
}

} // namespace

void sHandOverDropped(const QStringList& files, QWidget* parent)
{
    for (const QString& file : files)
        s_waiting.enqueue({file, false, parent});
    sShowNext();
}

// An attachment skips the readability check and goes to a decrypt window whatever its name.
void sHandOverAttachment(const QString& file, QWidget* parent)
{
    s_waiting.enqueue({file, true, parent});
    sShowNext();
}

} // namespace mFileHandOver
