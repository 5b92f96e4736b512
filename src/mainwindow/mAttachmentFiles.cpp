/*
 * Decides whether an attached file may be touched, and opens it when it may. sOpen turns the
 * stored URL into a local path, checks that the file exists, and passes it through fMayUse before
 * handing it on. fMayUse lets files in the attachments folder through at once and asks about
 * others. fStoredUrl reads the record afresh, and its callers must tell a failed read from a
 * missing record.
 */
#include "mAttachmentFiles.h"

#include "core/Voskelpro.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "crypto/mFileHandOver.h"
#include "data/mCodeBaseDBd.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/UrlPath.h"

#include <QDir>
#include <QFileInfo>

namespace mAttachmentFiles {
namespace {

// Where the file really lies, links resolved, so the question names what will be touched.
QString fullPath(const QString& localPath)
{
    const QFileInfo info(localPath);
    const QString real = info.canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist, such as a broken link; the
    // cleaned absolute path is then shown instead.
    return real.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : real;
}

bool confirmedOutside(const QString& localPath, Use use, QWidget* parent)
{
    QString question;
    QString button;
    switch (use) {
    case Use::Open:
        question = QStringLiteral("Do You Want to Open it?");
        button = QStringLiteral("Open");
        break;
    case Use::CopyOut:
        question = QStringLiteral("Do You Want to Copy it to Your Desktop?");
        button = QStringLiteral("Copy");
        break;
    case Use::MoveOut:
        question = QStringLiteral("Do You Want to Move it to Your Desktop?");
        button = QStringLiteral("Move");
        break;
    case Use::Delete:
        question = QStringLiteral("Do You Want to Delete it?");
        button = QStringLiteral("Delete");
        break;
    }
    platform::MessageRequest request;
    request.icon = platform::MessageIcon::Caution;
    request.heading = QStringLiteral("WARNING:");
    request.text = QStringLiteral("This File is Not in the Attachments Folder ...") + QChar(13) +
                   fullPath(localPath) + QChar(13) + question;
    request.buttons = {button, QStringLiteral("Cancel")};
    // A file outside the folder may be anyone's: Return must not delete or move it.
    request.defaultButton = 1;
    request.parent = parent;
    // Buttons count from 0, so 0 is the action and 1 is Cancel; any result but 0 means no.
    return platform::Messages::show(request) == 0;
}

} // namespace

QString fFolder()
{
    return platform::UrlPath::toLocalFile(mGeneralSettings::GETpDocsPath()).value_or(QString());
}

Stored fStoredUrl(qint32 key, QString& url)
{
    const auto record = mCodeBaseDBd::fFetchAttachmentByPK(key);
    // The failure is checked before found(), so that an unreadable database is not taken for a
    // deleted record. The caller's url is changed only when the result is Found.
    if (mCodeBaseDBd::fFetchFailed(record, 3))
        return Stored::Unread;
    if (!record.found())
        return Stored::Gone;
    url = record->field(1).toString();
    return Stored::Found;
}

void sTellGone(const QStringList& viewNames)
{
    mCodebaseStd::sDisplayWarningMessage(
        (viewNames.size() == 1 ? QStringLiteral("This Record No Longer Exists ...")
                               : QStringLiteral("These Records No Longer Exist ...")) +
        QChar(13) + viewNames.join(QChar(13)));
}

bool fIsRegularFile(const QString& localPath)
{
    if (platform::Files::isRegularFile(localPath))
        return true;
    mCodebaseStd::sDisplayWarningMessage(QStringLiteral("This is Not a Regular File ...") +
                                         QChar(13) +
                                         QStringLiteral("It Has Been Left Where It Is: ") +
                                         QDir::cleanPath(QFileInfo(localPath).absoluteFilePath()));
    return false;
}

bool fMayUse(const QString& localPath, Use use, QWidget* parent)
{
    // This comes before the folder test, so a link or folder inside the attachments folder is
    // refused too, and no question is asked about it. Opening skips the check.
    if (use != Use::Open && !fIsRegularFile(localPath))
        return false;
    const QString folder = fFolder();
    // With no attachments folder set up, no file counts as inside, and each use has to be
    // confirmed.
    if (!folder.isEmpty() && platform::Files::isInsideFolder(localPath, folder))
        return true;
    return confirmedOutside(localPath, use, parent);
}

void sOpen(const QString& url, QWidget* parent)
{
    const auto path = platform::UrlPath::toLocalFile(url);
    // A URL that gives no local path is reported just like a missing file.
    if (!path || !QFileInfo::exists(*path)) {
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("ERROR:  Cannot Find this File ...") + QChar(13) +
            QStringLiteral("Is the Media Mounted and Available ?"));
        return;
    }
    if (!fMayUse(*path, Use::Open, parent))
        return;
    // Set only once the use is allowed, so a refused file leaves the earlier value in place.
    App()->pfolFile = *path;
    // The ending is 7 characters long and its case does not matter: "notes.Q73ENC" goes to
    // decryption too.
    if (url.right(7).compare(QLatin1String(".q73Enc"), Qt::CaseInsensitive) == 0)
        mFileHandOver::sHandOverAttachment(*path, parent);
    else
        platform::Files::openWithSystem(*path);
}

} // namespace mAttachmentFiles
