#include "mInboxSteps.h"

#include "core/mCodebaseStd.h"
#include "pad/mDatabase_SQLite.h"
#include "platform/FileWriter.h"
#include "platform/ProgramFolder.h"
#include "platform/UrlPath.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <algorithm>
#include <cstring>
#include <optional>

namespace pad::mInboxSteps {
namespace {

const QString kInbox = QStringLiteral("inbox");

// The note is known by its digest: the note itself stays in the auto-save only.
QString digestOf(const QByteArray& contents)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex());
}

// What the auto-save holds: empty when there is none, nothing when it cannot be read.
std::optional<QByteArray> autoSaveContents()
{
    QFile autoSave(fAutoSavePath());
    if (!autoSave.open(QIODevice::ReadOnly))
        return autoSave.exists() ? std::nullopt : std::optional<QByteArray>(QByteArray());
    const QByteArray contents = autoSave.readAll();
    if (autoSave.error() != QFileDevice::NoError)
        return std::nullopt;
    return contents;
}

// The note names the file the database setting names now (a link or another spelling of the
// path included): only that one is asked.
bool isTheDatabaseInUse(const QJsonObject& note)
{
    const std::optional<QString> inUse =
        platform::UrlPath::toLocalFile(::mCodebaseStd::fFileNameFromLastDB());
    const QString file = inUse ? QFileInfo(*inUse).canonicalFilePath() : QString();
    return !file.isEmpty() &&
           file == QFileInfo(note.value(QStringLiteral("database")).toString()).canonicalFilePath();
}

Left putRight(platform::Intent& intent)
{
    const QJsonObject note = intent.note();
    const std::optional<bool> stored = mDatabase_SQLite::fTaskStored(
        note.value(QStringLiteral("key")).toInt(), note.value(QStringLiteral("title")).toString());
    if (!stored)
        return Left::InDoubt;
    if (*stored) {
        const std::optional<QByteArray> contents = autoSaveContents();
        // Unread, the auto-save is offered by no one: the note waits for a read.
        if (!contents)
            return Left::Nothing;
        const QString digest = digestOf(*contents);
        // Only what the task holds goes: a note typed since is the user's.
        if (!contents->isEmpty() &&
            (digest == note.value(QStringLiteral("note")).toString() ||
             digest == note.value(QStringLiteral("autoSave")).toString()) &&
            !platform::FileWriter::writeFile(fAutoSavePath(), QByteArray()))
            return Left::StoredNote;
    }
    intent.forget();
    return Left::Nothing;
}

} // namespace

QString fAutoSavePath()
{
    return platform::ProgramFolder::filePath(QStringLiteral("Nano_Auto_Save.txt"));
}

FileStep fSending(platform::Intent& sending, const QString& title, const QString& note)
{
    const QByteArray sent = note.toUtf8();
    // The auto-save written before the note was finished goes with it too, when the note holds
    // all of it.
    const std::optional<QByteArray> autoSaved = autoSaveContents();
    const QString autoSave =
        autoSaved && sent.contains(*autoSaved) ? digestOf(*autoSaved) : QString();
    return {[&sending, title, sent, autoSave](qint32 key, const QString& databaseFile) {
                return sending.write(platform::ProgramFolder::path(),
                                     {{QStringLiteral("action"), kInbox},
                                      {QStringLiteral("database"), databaseFile},
                                      {QStringLiteral("key"), key},
                                      {QStringLiteral("title"), title},
                                      {QStringLiteral("note"), digestOf(sent)},
                                      {QStringLiteral("autoSave"), autoSave}});
            },
            [&sending] { sending.forget(); }};
}

bool fToldUnnoted(const platform::Intent& sending)
{
    if (sending.error() == 0)
        return false;
    ::mCodebaseStd::sDisplayWarningMessage(QStringLiteral("The Note Could Not Be Saved ...\n") +
                                           platform::ProgramFolder::path() + QStringLiteral("\n") +
                                           QString::fromLocal8Bit(std::strerror(sending.error())));
    return true;
}

Left fSettle(bool databaseOpen)
{
    Left left = Left::Nothing;
    for (platform::Intent& intent :
         platform::Intent::left(platform::ProgramFolder::path(), {kInbox})) {
        if (!isTheDatabaseInUse(intent.note()))
            continue;
        left = std::max(left, databaseOpen ? putRight(intent) : Left::InDoubt);
        // A database that could not say is not asked again now.
        if (left == Left::InDoubt)
            break;
    }
    return left;
}

} // namespace pad::mInboxSteps
