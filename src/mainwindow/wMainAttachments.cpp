// Files attached to tasks and vault items: the Files tabs of the Tasks and Vault pages, the
// attachments folder, attaching by button or drop, opening, copying or moving out to the
// Desktop and deleting. Files are placed only in the attachments folder (besides the copies
// put on the Desktop) and never replace another file; what may be opened, moved or deleted
// is decided by mAttachmentFiles.

#include "wMain.h"

#include "mAttachmentFiles.h"
#include "mAttachmentSteps.h"

#include "controls/PillButton.h"
#include "core/Voskelpro.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "data/mCodeBaseDBd.h"
#include "data/mDatabase_SQLite.h"
#include "platform/Files.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/Messages.h"
#include "platform/RadioGroup.h"
#include "platform/SpecialFolders.h"
#include "platform/TabPanel.h"
#include "platform/UrlPath.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>

namespace {

const qint32 kTaskSource = 1;
const qint32 kVaultSource = 0;
const int kKeyColumn = 3;
const QString kNoAttachmentsFolder =
    QStringLiteral("Please Setup the Attachments Folder from the Preferences Window ...");

QString codeText(int code)
{
    switch (code) {
    case platform::Files::DestinationMissing:
        return QStringLiteral("Destination Does Not Exist ...");
    case platform::Files::NotFound:
        return QStringLiteral("File Not Found ...");
    case platform::Files::AccessDenied:
        return QStringLiteral("Access Denied ...");
    case platform::Files::OutOfMemory:
        return QStringLiteral("Out of Memory ...");
    case platform::Files::InUse:
        return QStringLiteral("File in Use ...");
    case platform::Files::InvalidName:
        return QStringLiteral("Invalid Name ...");
    }
    return QString();
}

// The message of a failed copy or move. A drop on the Vault page's list names a file that
// is already there, and sets its texts apart with " : ".
QString fileErrorMessage(int code, bool vaultDrop)
{
    const QString start = QStringLiteral("An Error Occured: ") + QString::number(code);
    QString text = codeText(code);
    if (vaultDrop && code == platform::Files::AlreadyExists)
        text = QStringLiteral("File Already Exists ...");
    // What the system said goes on the next line: the code alone tells the user nothing.
    if (text.isEmpty())
        return start +
               (vaultDrop ? QStringLiteral(" : ") + QStringLiteral(" Unexpected Error ...")
                          : QStringLiteral(" - Unexpected Error ...")) +
               QChar(13) + platform::Files::reasonOf(code);
    return start + (vaultDrop ? QStringLiteral(" : ") : QStringLiteral(" - ")) + text;
}

bool exists(const std::optional<QString>& path)
{
    return path && QFileInfo::exists(*path);
}

} // namespace

wMain::AttachmentSide wMain::attachmentSide(qint32 source)
{
    if (source == kTaskSource)
        return {kTaskSource,
                lstAttach,
                edtPK,
                txtPathTask,
                &pDropActionTask,
                QStringLiteral("Please Select a Task ..."),
                QStringLiteral("The Selected File(s) have been Removed from the Task and Placed on "
                               "Your Desktop ...")};
    return {kVaultSource,
            lstVAttach,
            edtVPK,
            txtPath,
            &pDropAction,
            QStringLiteral("Please Select a Vault Item ..."),
            QStringLiteral("The Selected File(s) have been Removed from the Vault Item and Placed "
                           "on Your Desktop ...")};
}

std::optional<wMain::AttachmentSide> wMain::currentAttachmentSide()
{
    switch (tp1->value()) {
    case 0:
        return attachmentSide(kTaskSource);
    case 1:
        return attachmentSide(kVaultSource);
    }
    return std::nullopt;
}

void wMain::bindAttachmentEvents()
{
    for (const AttachmentSide& side : {attachmentSide(kTaskSource), attachmentSide(kVaultSource)}) {
        platform::ListBox* list = side.list;
        list->setAcceptFileDrops(true);
        connect(list, &platform::ListBox::DropObject, this,
                [this, side](const QStringList& paths) { sAttachDropped(side, paths); });
        connect(list, &platform::ListBox::Change, this,
                [this, side] { sAttachmentSelected(side); });
        connect(list, &platform::ListBox::DoubleClick, this,
                [this, side] { sOpenAttachment(side); });
        list->onCellBackgroundPaint = [this](QPainter& g, int row, int) {
            return lstAttach_CellBackgroundPaint(g, row);
        };
        // Every cell's text is drawn in this colour.
        QPalette colours = list->palette();
        colours.setColor(QPalette::Text, QColor(109, 1, 1));
        list->setPalette(colours);
    }
    connect(pilAttachTask, &PillButton::ButtonAction, this,
            [this] { sAttachByButton(attachmentSide(kTaskSource)); });
    connect(pilAttach, &PillButton::ButtonAction, this,
            [this] { sAttachByButton(attachmentSide(kVaultSource)); });
    connect(pilCopyOutTask, &PillButton::ButtonAction, this,
            [this] { sCopyOut(attachmentSide(kTaskSource)); });
    connect(pilCopyOut, &PillButton::ButtonAction, this,
            [this] { sCopyOut(attachmentSide(kVaultSource)); });
    connect(pbUpdate, &QPushButton::clicked, this, &wMain::pbUpdate_Action);
    for (const auto& [radios, property] :
         {std::pair{rbDropActionTask, &pDropActionTask}, std::pair{rbDropAction, &pDropAction}}) {
        QString* action = property;
        connect(radios, &platform::RadioGroup::Action, this, [action](int index) {
            if (index == 0)
                *action = QStringLiteral("COPY");
            else if (index == 1)
                *action = QStringLiteral("MOVE");
        });
    }
}

bool wMain::lstAttach_CellBackgroundPaint(QPainter& g, int row)
{
    if (mGeneralSettings::isOn(mGeneralSettings::GETp2ColourGrid()))
        g.fillRect(g.window(), row % 2 == 0 ? App()->pAltRowColour : QColor(Qt::white));
    return false;
}

// A read that failed is told and leaves the list as it was: a list emptied by it would let
// its owner be deleted as though it had no files.
bool wMain::sFillAttachmentList(platform::ListBox* list, qint32 ownerKey, qint32 source)
{
    const auto files = mCodeBaseDBd::fFetchAllAttachmentsByHeader(ownerKey, source);
    if (mCodeBaseDBd::fFetchFailed(files, 3))
        return false;
    sShowAttachmentList(list, files);
    return true;
}

void wMain::sShowAttachmentList(platform::ListBox* list, const Rows& files)
{
    list->deleteAllRows();
    if (files.found()) {
        platform::RecordSet rows = *files;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            const int row = list->addRow({rows.field(1).toString(), rows.field(2).toString()});
            list->setCell(row, kKeyColumn, rows.field(4).toString());
            list->setRowTag(row, rows.field(3).toString());
        }
    }
    for (int row = 0; row < list->rowCount(); ++row) {
        const bool available = exists(platform::UrlPath::toLocalFile(list->rowTag(row).toString()));
        list->setCell(row, 2,
                      available ? QStringLiteral("Available") : QStringLiteral("*Unavailable*"));
    }
}

bool wMain::fReadyToAttach(const AttachmentSide& side)
{
    if (side.ownerKey->text().isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(side.noItemMessage);
        return false;
    }
    if (mGeneralSettings::GETpDocsPath().isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(kNoAttachmentsFolder);
        return false;
    }
    return true;
}

// The button always moves the chosen file in.
void wMain::sAttachByButton(const AttachmentSide& side)
{
    if (!fReadyToAttach(side))
        return;
    platform::FileRequest request;
    request.parent = this;
    request.chooser = QStringLiteral("Attach");
    const QString chosen = platform::Messages::chooseFile(request);
    // A link is there even when it leads nowhere, and is refused as such.
    if (chosen.isEmpty() || !platform::Files::exists(chosen))
        return;
    fPlaceAttachment(side, chosen, false, false);
}

void wMain::sAttachDropped(const AttachmentSide& side, const QStringList& paths)
{
    if (!fReadyToAttach(side))
        return;
    const bool copy = sameText(*side.dropAction, QStringLiteral("COPY"));
    bool attached = false;
    for (qsizetype index = 0; index < paths.size(); ++index) {
        const Placement placement =
            fPlaceAttachment(side, paths.at(index), copy, side.source == kVaultSource);
        if (placement == Placement::Placed)
            attached = true;
        // The database that refused this file refuses the next, after the same wait: the drop
        // stops, and the user learns once which files it left out.
        if (placement == Placement::Refused) {
            if (paths.size() > 1)
                sTellNotAttached(paths.mid(index));
            break;
        }
    }
    if (!attached)
        return;
    const int selected = side.list->listIndex();
    if (selected >= 0)
        pAttachPK = side.list->cell(selected, kKeyColumn).toInt();
    sttInfo->setText(QStringLiteral("Files(s) Attached ..."));
}

// The copy in the attachments folder gets the disk name: the name without apostrophes and
// with "_" for every blank; the list shows it with blanks for "_". The user's own file keeps
// its name. A link would be moved as the link itself, which then leads nowhere, so only a
// regular file is taken.
wMain::Placement wMain::fPlaceAttachment(const AttachmentSide& side, const QString& sourcePath,
                                         bool copy, bool vaultDrop)
{
    if (!mAttachmentFiles::fIsRegularFile(sourcePath))
        return Placement::NotPlaced;
    QString diskName = QFileInfo(sourcePath).fileName();
    diskName.remove(QLatin1Char('\''));
    diskName.replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString viewName = QString(diskName).replace(QLatin1Char('_'), QLatin1Char(' '));
    int fileCode = platform::Files::Success;
    QString failedFolder;
    const qint32 key =
        sWriteAttachment(sourcePath, diskName, viewName, side.source, copy, fileCode, failedFolder);
    if (key > 0)
        return Placement::Placed;
    if (fileCode == platform::Files::Success)
        return Placement::Refused;
    QString message = fileErrorMessage(fileCode, vaultDrop);
    // The disk that is full may be the attachments folder's or the program folder's, where
    // the step is noted down: the user is told which.
    if (fileCode == platform::Files::DiskFull && !failedFolder.isEmpty())
        message += QChar(13) + failedFolder;
    mCodebaseStd::sDisplayInformationMessage(message);
    return Placement::NotPlaced;
}

void wMain::sTellNotAttached(const QStringList& paths)
{
    QStringList files;
    for (const QString& path : paths)
        files << QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    mCodebaseStd::sDisplayInformationMessage(
        QStringLiteral("The Following File(s) Were Not Attached ...") + QChar(13) +
        files.join(QChar(13)));
}

qint32 wMain::sWriteAttachment(const QString& sourcePath, const QString& diskName,
                               const QString& viewName, qint32 source, bool copy, int& fileCode,
                               QString& failedFolder)
{
    mAttachmentSteps::AttachRecord record;
    record.date = mCodebaseStd::fGetLongDateDisplay();
    record.viewName = viewName;
    record.source = source;
    platform::ListBox* list = lstAttach;
    if (source == kTaskSource) {
        record.header = pTaskListSelectedItemName;
        record.ownerKey = edtPK->text().toInt();
    } else {
        const int selected = lstVItems->listIndex();
        record.header = selected >= 0 ? lstVItems->cell(selected, 0) : QString();
        record.ownerKey = edtVPK->text().toInt();
        list = lstVAttach;
    }
    const QString folder = mAttachmentFiles::fFolder();
    const qint32 key = mAttachmentSteps::fAttach(sourcePath, folder, diskName, copy, record,
                                                 fileCode, &failedFolder);
    // No key (no database set) is no record either, and the file was left where it was. A
    // write that failed has told why.
    if (key == 0)
        mCodebaseStd::sDisplayInformationMessage(
            QStringLiteral("Record Insert Aborted with Error ..."));
    if (key <= 0)
        return -1;
    const int row = list->addRow({viewName, record.date});
    list->setRowTag(row, mAttachmentSteps::fPlacedUrl(folder, diskName));
    list->setCell(row, 2, QStringLiteral("Uploaded"));
    list->setCell(row, kKeyColumn, QString::number(key));
    return key;
}

// Losing the selection keeps the values of the last one.
void wMain::sAttachmentSelected(const AttachmentSide& side)
{
    const int row = side.list->listIndex();
    if (row < 0)
        return;
    const QString url = side.list->rowTag(row).toString();
    if (url.isEmpty())
        return;
    pCurrentListLine = row;
    pAttachPK = side.list->cell(row, kKeyColumn).toInt();
    side.pathField->setPlainText(url);
}

mAttachmentFiles::Stored wMain::fRowRecordUrl(const AttachmentSide& side, int row, QString& url)
{
    const qint32 key = side.list->cell(row, kKeyColumn).toInt();
    const mAttachmentFiles::Stored stored = mAttachmentFiles::fStoredUrl(key, url);
    if (stored == mAttachmentFiles::Stored::Found)
        side.list->setRowTag(row, url);
    else if (stored == mAttachmentFiles::Stored::Gone)
        sAttachmentsGone(side, {key}, {side.list->cell(row, 0)});
    return stored;
}

void wMain::sAttachmentsGone(const AttachmentSide& side, const QList<qint32>& keys,
                             const QStringList& viewNames)
{
    QStringList numbers;
    for (qint32 key : keys)
        numbers << QString::number(key);
    sttInfo->setText(
        QStringLiteral("Record [%1] No Longer Exists ...").arg(numbers.join(QStringLiteral(", "))));
    mAttachmentFiles::sTellGone(viewNames);
    side.pathField->clear();
    sFillAttachmentList(side.list, side.ownerKey->text().toInt(), side.source);
}

void wMain::sOpenAttachment(const AttachmentSide& side)
{
    const int row = side.list->listIndex();
    QString url;
    if (row >= 0 && fRowRecordUrl(side, row, url) == mAttachmentFiles::Stored::Found)
        mAttachmentFiles::sOpen(url, this);
}

// The path field keeps the last selected row's path when the selection goes; its row is
// found by that path.
void wMain::sCopyAttachmentPath()
{
    const AttachmentSide side = attachmentSide(tp1->value() == 0 ? kTaskSource : kVaultSource);
    const QString shown = side.pathField->toPlainText();
    if (shown.isEmpty())
        return;
    platform::ListBox* list = side.list;
    int row = list->listIndex();
    if (row < 0 || list->rowTag(row).toString() != shown) {
        row = list->rowCount() - 1;
        while (row >= 0 && list->rowTag(row).toString() != shown)
            --row;
    }
    QString url;
    if (row < 0 || fRowRecordUrl(side, row, url) != mAttachmentFiles::Stored::Found)
        return;
    side.pathField->setPlainText(url);
    QGuiApplication::clipboard()->setText(url);
}

void wMain::sCopyOut(const AttachmentSide& side)
{
    if (side.ownerKey->text().isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(side.noItemMessage);
        return;
    }
    if (mGeneralSettings::GETpDocsPath().isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(kNoAttachmentsFolder);
        return;
    }
    const bool copy = sameText(*side.dropAction, QStringLiteral("COPY"));
    const QString desktop = platform::SpecialFolders::desktop();
    platform::ListBox* list = side.list;
    bool succeeded = false;
    QList<qint32> goneKeys;
    QStringList goneNames;
    for (int row = list->rowCount() - 1; row >= 0; --row) {
        if (!list->isRowSelected(row))
            continue;
        const qint32 key = list->cell(row, kKeyColumn).toInt();
        pCurrentListLine = row;
        pAttachPK = key;
        side.pathField->setPlainText(list->rowTag(row).toString());
        QString url;
        const mAttachmentFiles::Stored stored = mAttachmentFiles::fStoredUrl(key, url);
        // The database that could not be read for this row cannot be for the next: it has
        // been told once.
        if (stored == mAttachmentFiles::Stored::Unread)
            break;
        if (stored == mAttachmentFiles::Stored::Gone) {
            goneKeys << key;
            goneNames << list->cell(row, 0);
            continue;
        }
        list->setRowTag(row, url);
        side.pathField->setPlainText(url);
        const auto path = platform::UrlPath::toLocalFile(url);
        // A file that is gone is passed over in silence. A link that leads nowhere still
        // holds the name, so the user is told: its copy or move finds no file.
        if (!path || !platform::Files::exists(*path))
            continue;
        if (QFileInfo::exists(*path) &&
            !mAttachmentFiles::fMayUse(
                *path, copy ? mAttachmentFiles::Use::CopyOut : mAttachmentFiles::Use::MoveOut,
                this))
            continue;
        const QString name = QFileInfo(*path).fileName();
        if (copy) {
            const int code = platform::Files::copyInto(*path, desktop, name);
            if (code == platform::Files::Success)
                succeeded = true;
            else
                mCodebaseStd::sDisplayInformationMessage(fileErrorMessage(code, false));
            continue;
        }
        int fileCode = platform::Files::Success;
        const qint32 moved = mAttachmentSteps::fMoveOut(key, url, *path, desktop, fileCode);
        if (fileCode != platform::Files::Success) {
            mCodebaseStd::sDisplayInformationMessage(fileErrorMessage(fileCode, false));
            continue;
        }
        if (moved == 0) {
            goneKeys << key;
            goneNames << list->cell(row, 0);
            continue;
        }
        // The database that refused this record refuses the next: it has been told once.
        if (moved < 0)
            break;
        {
            // The rows left selected must not take over the row being worked on.
            const QSignalBlocker noSelectionHandling(list);
            list->removeRow(row);
        }
        side.pathField->clear();
        succeeded = true;
    }
    if (succeeded)
        mCodebaseStd::sDisplayInformationMessage(
            copy ? QStringLiteral("The Selected File(s) have been Copied to Your Desktop ...")
                 : side.movedOutMessage);
    if (!goneKeys.isEmpty())
        sAttachmentsGone(side, goneKeys, goneNames);
}

// The file and the record are the ones the record holds at the moment of the delete: a row
// another program made stale deletes nothing.
void wMain::sDeleteSelectedRecord(const AttachmentSide& side, int row, bool withFile)
{
    QString url;
    const mAttachmentFiles::Stored stored = fRowRecordUrl(side, row, url);
    if (stored == mAttachmentFiles::Stored::Unread)
        sttInfo->setText(QStringLiteral("An Error Occurred Deleting the Attachment Record ..."));
    if (stored != mAttachmentFiles::Stored::Found)
        return;
    const qint32 key = side.list->cell(row, kKeyColumn).toInt();
    const QString path = platform::UrlPath::toLocalFile(url).value_or(QString());
    // Whatever holds the name is judged, a dangling link too; with nothing there the delete
    // itself reports the missing file.
    if (withFile && !path.isEmpty() && platform::Files::exists(path) &&
        !mAttachmentFiles::fMayUse(path, mAttachmentFiles::Use::Delete, this))
        return;
    sttInfo->setText(QStringLiteral("Deleting Attachment Record ..."));
    int fileCode = platform::Files::Success;
    const qint32 deleted = withFile ? mAttachmentSteps::fDelete(key, url, path, fileCode)
                                    : mCodeBaseDBd::fDeleteAttachmentRecord(key, url);
    if (deleted == 0 && fileCode == platform::Files::Success) {
        sAttachmentsGone(side, {key}, {side.list->cell(row, 0)});
        return;
    }
    if (deleted < 0) {
        sttInfo->setText(QStringLiteral("An Error Occurred Deleting the Attachment Record ..."));
        if (fileCode != platform::Files::Success)
            mCodebaseStd::sDisplayWarningMessage(QStringLiteral("COULD NOT DELETE:") + QChar(13) +
                                                 QStringLiteral("Error : ") +
                                                 QString::number(fileCode));
        return;
    }
    {
        const QSignalBlocker noSelectionHandling(side.list);
        side.list->removeRow(row);
    }
    sttInfo->setText(QStringLiteral("Attachment Record Deleted ..."));
    side.pathField->clear();
}

// The record only: the file stays in the attachments folder.
void wMain::sDeleteAttachmentRecord()
{
    const auto side = currentAttachmentSide();
    if (!side)
        return;
    const int row = side->list->listIndex();
    if (row >= 0 && side->list->cell(row, kKeyColumn).toInt() != 0)
        sDeleteSelectedRecord(*side, row, false);
    side->pathField->clear();
}

void wMain::sDeleteDocumentandAttachmentRecord()
{
    const auto side = currentAttachmentSide();
    if (!side)
        return;
    const int row = side->list->listIndex();
    if (row < 0 || side->list->cell(row, kKeyColumn).toInt() == 0) {
        side->pathField->clear();
        return;
    }
    sDeleteSelectedRecord(*side, row, true);
}

// Records that already name the attachments folder set now are written back as they are.
void wMain::pbUpdate_Action()
{
    QString newBase = mGeneralSettings::GETpDocsPath();
    // Without a folder to point to, the records would lose theirs.
    if (newBase.isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(kNoAttachmentsFolder);
        return;
    }
    if (!newBase.endsWith(QLatin1Char('/')))
        newBase += QLatin1Char('/');
    const std::optional<QString> oldBase = fAttachmentsFolderInUse();
    if (oldBase)
        sRelocateAttachments(*oldBase, newBase);
}

std::optional<QString> wMain::fAttachmentsFolderInUse()
{
    auto records = mCodeBaseDBd::fFetchAllAttachments();
    if (mCodeBaseDBd::fFetchFailed(records, 3))
        return std::nullopt;
    QHash<QString, int> counts;
    QString most;
    for (records->moveFirst(); !records->eof(); records->moveNext()) {
        const QString url = records->field(QStringLiteral("doc_directory")).toString();
        const QString folder = url.left(url.lastIndexOf(QLatin1Char('/')) + 1);
        // On a tie the folder met first, in view-name order, stays.
        if (!folder.isEmpty() && ++counts[folder] > counts.value(most))
            most = folder;
    }
    return most;
}

void wMain::sRelocateAttachments(const QString& oldBase, const QString& newBase)
{
    auto records = mCodeBaseDBd::fFetchAllAttachments();
    if (mCodeBaseDBd::fFetchFailed(records, 3))
        return;
    QList<std::pair<qint32, QString>> directories;
    for (records->moveFirst(); !records->eof(); records->moveNext()) {
        QString directory = records->field(QStringLiteral("doc_directory")).toString();
        // An empty old base would be found between every two characters.
        if (!oldBase.isEmpty())
            directory.replace(oldBase, newBase);
        directories.append({records->field(QStringLiteral("doc_pk")).toInt(), directory});
    }
    if (!mDatabase_SQLite::sUpdateAttachDirectory(directories))
        return;
    mCodebaseStd::sDisplayInformationMessage(QStringLiteral("UPDATE:") + QChar(13) +
                                             QStringLiteral("Complete ..."));
}
