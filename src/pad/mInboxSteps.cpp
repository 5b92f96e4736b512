#include "mInboxSteps.h"

#include "core/mCodebaseStd.h"
#include "data/mDatabase_SQLite.h"
#include "platform/FileWriter.h"
#include "platform/ProgramFolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonObject>

#include <cstring>

namespace pad::mInboxSteps {
namespace {

const QString kInbox = QStringLiteral("inbox");

// The note is known by its digest: the note itself stays in the auto-save only.
QString digestOf(const QByteArray& contents)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex());
}

void putRight(platform::Intent& intent)
{
    const QJsonObject note = intent.note();
    const std::optional<bool> stored = ::mDatabase_SQLite::fTaskStored(
        note.value(QStringLiteral("database")).toString(),
        note.value(QStringLiteral("key")).toInt(), note.value(QStringLiteral("title")).toString());
    if (!stored)
        return;
    if (*stored) {
        QFile autoSave(fAutoSavePath());
        // A note typed since is the user's: only the sent one goes.
        if (autoSave.open(QIODevice::ReadOnly) &&
            digestOf(autoSave.readAll()) == note.value(QStringLiteral("note")).toString() &&
            !platform::FileWriter::writeFile(fAutoSavePath(), QByteArray()))
            return;
    }
    intent.forget();
}

} // namespace

QString fAutoSavePath()
{
    return platform::ProgramFolder::filePath(QStringLiteral("Nano_Auto_Save.txt"));
}

FileStep fSending(platform::Intent& sending, const QString& title, const QString& note)
{
    return {[&sending, title, note](qint32 key, const QString& databaseFile) {
                return sending.write(platform::ProgramFolder::path(),
                                     {{QStringLiteral("action"), kInbox},
                                      {QStringLiteral("database"), databaseFile},
                                      {QStringLiteral("key"), key},
                                      {QStringLiteral("title"), title},
                                      {QStringLiteral("note"), digestOf(note.toUtf8())}});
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

void sFinishInterrupted()
{
    for (platform::Intent& intent :
         platform::Intent::left(platform::ProgramFolder::path(), {kInbox}))
        putRight(intent);
}

} // namespace pad::mInboxSteps
