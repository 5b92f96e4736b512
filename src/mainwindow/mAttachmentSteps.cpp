#include "mAttachmentSteps.h"

#include "data/mCodeBaseDBd.h"
#include "data/mDatabase_SQLite.h"
#include "mainwindow/mAttachmentFiles.h"
#include "platform/FileWriter.h"
#include "platform/Files.h"
#include "platform/Intent.h"
#include "platform/ProgramFolder.h"
#include "platform/SpecialFolders.h"
#include "platform/UrlPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace mAttachmentSteps {
namespace {

using platform::Files::Success;

const QString kAttach = QStringLiteral("attach");
const QString kMoveOut = QStringLiteral("attachment-out");
const QString kDelete = QStringLiteral("attachment-delete");

// One file step of an action, noted down before it is done. `to` is where the action puts
// the file: the attachments folder (In), the chosen folder (Out), a hidden name beside it
// (Delete); the record's directory is `url`.
struct NotedStep
{
    NotedStep(const QString& action, const QString& from, const QString& to, const QString& url,
              bool copy = false)
        : action(action), from(from), to(to), url(url), copy(copy)
    {
    }

    QString action;
    QString from;
    QString to;
    QString url;
    bool copy;
    platform::Intent note;
    int fileCode = Success;
    // The folder the failed write was made in: the program folder for the note, else the
    // folder of `to`.
    QString failedFolder;

    // Notes the step down, then does it. False when nothing was done (`fileCode` says why).
    bool apply(qint32 key, const QString& databaseFile)
    {
        // A file already at the target is never replaced, nor taken for a copy of the step's.
        if (platform::Files::exists(to)) {
            fileCode = platform::Files::AlreadyExists;
            return false;
        }
        if (!note.write(platform::ProgramFolder::path(),
                        {{QStringLiteral("action"), action},
                         {QStringLiteral("database"), databaseFile},
                         {QStringLiteral("key"), key},
                         {QStringLiteral("url"), url},
                         {QStringLiteral("from"), from},
                         {QStringLiteral("to"), to},
                         {QStringLiteral("copy"), copy}})) {
            fileCode = platform::Files::codeOfError(note.error());
            failedFolder = platform::ProgramFolder::path();
            return false;
        }
        const QFileInfo target(to);
        if (action == kDelete)
            fileCode = platform::Files::setAside(from, to);
        else if (copy)
            fileCode = platform::Files::copyInto(from, target.absolutePath(), target.fileName());
        else
            fileCode = platform::Files::moveInto(from, target.absolutePath(), target.fileName());
        if (fileCode == Success)
            return true;
        failedFolder = target.absolutePath();
        note.forget();
        return false;
    }

    // A file that cannot go back now keeps its note: the next start tries again.
    void takeBack()
    {
        if (copy ? QFile::remove(to) : platform::Files::moveWithoutReplacing(to, from))
            note.forget();
    }

    // The record's change is committed: what is left of the step is done.
    void finish()
    {
        if (action == kDelete)
            QFile::remove(to);
        note.forget();
    }

    FileStep fileStep()
    {
        return {
            [this](qint32 key, const QString& databaseFile) { return apply(key, databaseFile); },
            [this] { takeBack(); }};
    }
};

// Runs the record's write with the step; what the write gave, the record's key once both
// stand.
template <class Write> qint32 together(NotedStep& step, int& fileCode, Write&& write)
{
    const FileStep fileStep = step.fileStep();
    const qint32 key = write(fileStep);
    fileCode = step.fileCode;
    if (key > 0)
        step.finish();
    return key;
}

// What a note left by a crash says, field by field.
struct LeftStep
{
    explicit LeftStep(const QJsonObject& note)
        : action(note.value(QStringLiteral("action")).toString()),
          database(note.value(QStringLiteral("database")).toString()),
          key(note.value(QStringLiteral("key")).toInteger()),
          url(note.value(QStringLiteral("url")).toString()),
          from(note.value(QStringLiteral("from")).toString()),
          to(note.value(QStringLiteral("to")).toString()),
          copy(note.value(QStringLiteral("copy")).toBool())
    {
    }

    QString action;
    QString database;
    qint64 key;
    QString url;
    QString from;
    QString to;
    bool copy;
};

// Why the note is not what this program's own action writes; empty when it is. Only such a
// note is acted on: one from a restored backup, a copied program folder or another program
// may name any file. In puts the file into the attachments folder under the name its record
// gives; Out puts the record's file on the Desktop under its own name; Delete sets the
// record's file aside beside itself under its key's hidden name.
QString fNotOwnStep(const LeftStep& step)
{
    const std::optional<QString> urlFile = platform::UrlPath::toLocalFile(step.url);
    if (step.key <= 0 || step.key > std::numeric_limits<qint32>::max() || !urlFile ||
        !QDir::isAbsolutePath(step.from) || !QDir::isAbsolutePath(step.to) ||
        !QDir::isAbsolutePath(step.database) || step.from == step.to)
        return QStringLiteral("The note is not whole.");
    if (step.action == kAttach) {
        const QString folder = mAttachmentFiles::fFolder();
        if (folder.isEmpty() || step.to != *urlFile ||
            QFileInfo(step.to).absolutePath() != QDir::cleanPath(folder))
            return QStringLiteral("The file is not its record's in the attachments folder.");
        return {};
    }
    if (step.from != *urlFile || step.copy)
        return QStringLiteral("The file is not its record's.");
    if (step.action == kMoveOut &&
        step.to != QDir::cleanPath(platform::SpecialFolders::desktop() + QLatin1Char('/') +
                                   QFileInfo(step.from).fileName()))
        return QStringLiteral("The file was not moved to the Desktop.");
    if (step.action == kDelete &&
        !platform::Files::isAsideName(step.to, step.from, QString::number(step.key)))
        return QStringLiteral("The file was not set aside beside itself.");
    return {};
}

// A note that is not acted on is put where the user can see it, as it was, with the reason;
// it is not looked at again. One that cannot be put there stays as it is.
void sSetAside(platform::Intent& intent, const QString& reason)
{
    QJsonObject note = intent.note();
    note.insert(QStringLiteral("not acted on"), reason);
    platform::FileWriter file(
        platform::Files::randomName(platform::ProgramFolder::path(),
                                    QLatin1String("Attachment step not acted on "),
                                    QStringLiteral(".json")),
        platform::FileWriter::Existing::Keep);
    if (file.open() && file.write(QJsonDocument(note).toJson()) && file.commit())
        intent.forget();
}

// The database of a note is gone for good when its folder is there without it; a folder
// that is gone too may be on a disk that is not mounted now.
bool fDatabaseGone(const QString& database)
{
    return !platform::Files::exists(database) &&
           QFileInfo(QFileInfo(database).absolutePath()).isDir();
}

// Only a file in the attachments folder is ever removed as a copy left over.
bool fMayRemove(const QString& path)
{
    const QString folder = mAttachmentFiles::fFolder();
    return !folder.isEmpty() && platform::Files::isRegularFile(path) &&
           platform::Files::isInsideFolder(path, folder);
}

// Where the file of an own note stands after a crash, made to match the record: the file
// goes where the committed state of the record says, and a copy the step made of it goes. A
// file is only ever moved back to where the step took it from, without replacing one; only
// a whole copy of a file that is there is removed, and outside the attachments folder only
// the step's own copy on the Desktop or its set-aside file.
void sPutRight(const LeftStep& step, const mDatabase_SQLite::AttachmentRecordState& record)
{
    const bool committed = step.action == kAttach ? record.keyed : !record.keyed;
    const bool bothThere = platform::Files::sameContents(step.from, step.to);
    if (committed) {
        if (step.action == kDelete) {
            if (platform::Files::isRegularFile(step.to))
                QFile::remove(step.to);
        } else if (!step.copy && bothThere && fMayRemove(step.from)) {
            // A move onto another disk copied the file, and died before the original went.
            QFile::remove(step.from);
        }
    } else if (bothThere) {
        QFile::remove(step.to);
    } else if (!step.copy && !platform::Files::exists(step.from) &&
               platform::Files::isRegularFile(step.to)) {
        platform::Files::moveWithoutReplacing(step.to, step.from);
    }
}

} // namespace

QString fPlacedUrl(const QString& folder, const QString& name)
{
    return platform::UrlPath::fromLocalFile(QDir::cleanPath(folder + QLatin1Char('/') + name));
}

qint32 fAttach(const QString& from, const QString& folder, const QString& name, bool copy,
               const AttachRecord& record, int& fileCode, QString* failedFolder)
{
    NotedStep step(kAttach, from, QDir::cleanPath(folder + QLatin1Char('/') + name),
                   fPlacedUrl(folder, name), copy);
    const qint32 key = together(step, fileCode, [&](const FileStep& fileStep) {
        return mCodeBaseDBd::fInsertAttachRecord(
            QStringLiteral("Virgin"), record.header, record.ownerKey, record.date, step.url,
            record.viewName, name, QString(), record.source, &fileStep);
    });
    if (failedFolder)
        *failedFolder = step.failedFolder;
    return key;
}

qint32 fMoveOut(qint32 key, const QString& url, const QString& path, const QString& folder,
                int& fileCode)
{
    NotedStep step(kMoveOut, path,
                   QDir::cleanPath(folder + QLatin1Char('/') + QFileInfo(path).fileName()), url);
    return together(step, fileCode, [&](const FileStep& fileStep) {
        return mCodeBaseDBd::fDeleteAttachmentRecord(key, url, &fileStep);
    });
}

qint32 fDelete(qint32 key, const QString& url, const QString& path, int& fileCode)
{
    NotedStep step(kDelete, path, platform::Files::asideName(path, QString::number(key)), url);
    return together(step, fileCode, [&](const FileStep& fileStep) {
        return mCodeBaseDBd::fDeleteAttachmentRecord(key, url, &fileStep);
    });
}

bool sFinishInterrupted()
{
    std::vector<platform::Intent> notes =
        platform::Intent::left(platform::ProgramFolder::path(), {kAttach, kMoveOut, kDelete});
    // Only the database in use is asked, and only once: a note of another one waits until
    // that database is the one in use again.
    const QString database = mDatabase_SQLite::fLastDBFile();
    std::vector<std::pair<platform::Intent*, LeftStep>> steps;
    QList<std::pair<qint32, QString>> records;
    for (platform::Intent& intent : notes) {
        LeftStep step(intent.note());
        if (const QString refusal = fNotOwnStep(step); !refusal.isEmpty())
            sSetAside(intent, refusal);
        else if (fDatabaseGone(step.database))
            sSetAside(intent, QStringLiteral("The database is gone."));
        else if (step.database == database) {
            records.append({qint32(step.key), step.url});
            steps.emplace_back(&intent, std::move(step));
        }
    }
    if (steps.empty())
        return true;
    // Unanswered is no answer: the notes wait until the database can be read.
    const auto stored = mDatabase_SQLite::fAttachmentRecordsStored(database, records);
    if (!stored)
        return false;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        auto& [intent, step] = steps[i];
        const mDatabase_SQLite::AttachmentRecordState& record = stored->at(qsizetype(i));
        // The step's file is one no record has, or the record's: never another record's.
        if (record.named && !record.keyed) {
            sSetAside(*intent, QStringLiteral("Another record names the file."));
            continue;
        }
        sPutRight(step, record);
        intent->forget();
    }
    return true;
}

} // namespace mAttachmentSteps
