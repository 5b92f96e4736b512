#include "mAttachmentSteps.h"

#include "data/mCodeBaseDBd.h"
#include "data/mDatabase_SQLite.h"
#include "platform/Files.h"
#include "platform/Intent.h"
#include "platform/ProgramFolder.h"
#include "platform/UrlPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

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

// Where the file of a note stands after a crash, made to match the record: the file goes
// where the committed state of the record says, and a copy the step made of it goes. A file
// is only ever moved without replacing one, and only a whole copy of a file that is there
// is removed.
void putRight(platform::Intent& intent)
{
    const QJsonObject note = intent.note();
    const QString action = note.value(QStringLiteral("action")).toString();
    const QString from = note.value(QStringLiteral("from")).toString();
    const QString to = note.value(QStringLiteral("to")).toString();
    const bool copy = note.value(QStringLiteral("copy")).toBool();
    const std::optional<bool> stored = mDatabase_SQLite::fAttachmentRecordStored(
        note.value(QStringLiteral("database")).toString(),
        note.value(QStringLiteral("key")).toInt(), note.value(QStringLiteral("url")).toString());
    // Unanswered is no answer: the note waits for the next start.
    if (!stored)
        return;
    const bool committed = action == kAttach ? *stored : !*stored;
    const bool bothThere = platform::Files::sameContents(from, to);
    if (committed) {
        if (action == kDelete) {
            // Only the hidden name the note gave, beside the file it was.
            if (QFileInfo(to).absolutePath() == QFileInfo(from).absolutePath() &&
                QFileInfo(to).fileName().startsWith(QLatin1String(".voskelpro-deleting-")) &&
                platform::Files::isRegularFile(to))
                QFile::remove(to);
        } else if (!copy && bothThere) {
            // A move onto another disk copied the file, and died before the original went.
            QFile::remove(from);
        }
    } else if (bothThere) {
        QFile::remove(to);
    } else if (!copy && !platform::Files::exists(from)) {
        platform::Files::moveWithoutReplacing(to, from);
    }
    intent.forget();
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

void sFinishInterrupted()
{
    for (platform::Intent& intent :
         platform::Intent::left(platform::ProgramFolder::path(), {kAttach, kMoveOut, kDelete}))
        putRight(intent);
}

} // namespace mAttachmentSteps
