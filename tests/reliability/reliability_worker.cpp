// Runs one of the programs' writers over and over, as a separate process, for the tests that
// write from two processes at once or kill a process in the middle of a write.
//   reliability_worker <job> <program folder> [count]
// It prints "ready" once started as the program starts. A writer job ("main-writer",
// "pad-writer") then waits for a line on its input, writes <count> tasks, each read back at
// once, and prints "done". A loop job ("settings", "cache", "task", "autosave", "encrypt")
// runs until it is killed and prints the number of each completed write. Any message the
// programs show is printed as "message: ..." and ends the run with exit code 3.
//   reliability_worker held-write <folder> [named]
// writes a large part of "held.txt" in the folder through the file writer (its new file
// named from the start with "named"), prints "ready" and waits, never committing.
//   reliability_worker attachment <program folder> <action> <kill at> <file> <folder> [key url]
// runs one attachment action (in-move, in-copy, out, delete) on the file, ended at the nth
// place a crash can land (0: none); a message shown prints where the file stands then
// ("message: from=<0|1> to=<0|1> | <text>"), the end prints "finished <key> <file code>".
//   reliability_worker inbox <program folder> <kill at> <note>
// sends the note to the Inbox through the pad's window, ended at the nth place.
//   reliability_worker pad-restart <program folder>
// starts the pad again and prints "started: " and the messages shown; presses the hot key and
// prints what the pad offers ("offered: <note>", or "no pad: " and the messages); waits for a
// line, presses the hot key again, saves the note to the Inbox and prints "saved: " and the
// messages shown since.
//   reliability_worker write <program folder> <kill at> <file> <contents> [named]
// replaces the file through the file writer (its new files named from the start with
// "named"), ended at the nth place.
// A run to be ended at the nth place that runs to its end prints "passed <count>": the places
// it passed.
#include "core/Voskelpro.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "crypto/mEncryptedFile.h"
#include "data/mCodeBaseDBd.h"
#include "mainwindow/mAttachmentSteps.h"
#include "pad/NanoVoskel.h"
#include "pad/mCodeBaseDBd.h"
#include "pad/wNanoVoskel.h"
#include "platform/FileWriter.h"
#include "platform/Files.h"
#include "platform/HotKey.h"
#include "platform/KillPoint.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"
#include "platform/Timer.h"
#include "platform/UrlPath.h"

#include "controls/AutoButton.h"

#include "../support/HookedResponder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextEdit>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

platform::ScriptedResponder* g_responder = nullptr;

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Ends the run when the programs told the user anything.
void checkQuiet()
{
    if (g_responder->shown.isEmpty())
        return;
    say(QStringLiteral("message: ") + g_responder->texts().join(QStringLiteral(" / ")));
    std::exit(3);
}

// The action ran to its end: the places it passed, and no end after it.
void sayPlacesPassed()
{
    say(QStringLiteral("passed %1").arg(platform::KillPoint::reachedCount()));
    platform::KillPoint::setForTests(0);
}

void waitForGo()
{
    std::string line;
    std::getline(std::cin, line);
}

bool rowExists(const QString& column, const QString& value)
{
    platform::SqlConnection db(
        platform::UrlPath::toLocalFile(mCodebaseStd::fFileNameFromLastDB()).value_or(QString()));
    const auto rows = db.connect() ? db.select(QStringLiteral("SELECT count(*) FROM bas_tdo_main "
                                                              "WHERE ") +
                                                   column + QStringLiteral(" = ?"),
                                               {value})
                                   : std::nullopt;
    return rows && rows->field(1).toInt() == 1;
}

// The main program's start: cache, settings, database.
bool startMain()
{
    mCodebaseStd::sSetFileNameConstants();
    if (!mCodebaseStd::sSetupLocalCache())
        return false;
    mGeneralSettings::sLoadPrefs();
    return mGeneralSettings::GETpLastDB().isEmpty() || mCodeBaseDBd::fConnectLastDB();
}

TaskRecord task(const QString& title, const QString& information)
{
    TaskRecord task;
    task.updGuid = QStringLiteral("Virgin");
    task.user = QStringLiteral("Single");
    task.dateInserted = QStringLiteral("2024/05/06 07:08:09");
    task.dateUpdated = QStringLiteral("N/A");
    task.metadata = QStringLiteral("Helvetica,12,&h000000,&hFFFFFF");
    task.information = information;
    task.priority = 30;
    task.headingKey = QStringLiteral("1");
    task.type = QStringLiteral("Notes");
    task.urgency = QStringLiteral("Next");
    task.title = title;
    return task;
}

int mainWriter(int count)
{
    waitForGo();
    for (int i = 0; i < count; ++i) {
        const QString title = QStringLiteral("main task %1").arg(i);
        if (mCodeBaseDBd::fInsertItem(task(title, QStringLiteral("main text %1").arg(i))) <= 0) {
            say(QStringLiteral("not stored: ") + title);
            return 1;
        }
        const auto rows = mCodeBaseDBd::fFetchItemByTitle(title);
        if (!rows.found() || rows->recordCount() != 1) {
            say(QStringLiteral("not read back: ") + title);
            return 1;
        }
        checkQuiet();
    }
    say(QStringLiteral("done"));
    return 0;
}

// Each note goes through the pad's window and its save button, as typed.
int padWriter(int count)
{
    waitForGo();
    for (int i = 0; i < count; ++i) {
        const QString note = QStringLiteral("pad note %1").arg(i);
        pad::wNanoVoskel* window = pad::wNanoVoskel::instance();
        window->edtText->setPlainText(note);
        Q_EMIT window->butSaveVoskel->Action();
        checkQuiet();
        if (!rowExists(QStringLiteral("tdo_information"), note)) {
            say(QStringLiteral("not read back: ") + note);
            return 1;
        }
    }
    say(QStringLiteral("done"));
    return 0;
}

// Two sets of values, told apart by the first reserved line.
void saveSettings(int round)
{
    const QString lastDB = mGeneralSettings::GETpLastDB();
    if (round % 2 == 0)
        mGeneralSettings::sSavePrefs(QStringLiteral("even"), QString(), QStringLiteral("FALSE"),
                                     lastDB, QString(), QStringLiteral("TRUE"),
                                     QStringLiteral("/home/even/Documents"), QStringLiteral("TRUE"),
                                     QStringLiteral("FALSE"));
    else
        mGeneralSettings::sSavePrefs(QStringLiteral("odd"), QStringLiteral("second"),
                                     QStringLiteral("FALSE"), lastDB, QStringLiteral("fennarse"),
                                     QStringLiteral("FALSE"), QStringLiteral("/srv/odd/Documents"),
                                     QStringLiteral("FALSE"), QStringLiteral("TRUE"));
}

// A row whose fields follow from its height, so a half-written row shows.
void writeCache(int round)
{
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition(QStringLiteral("Main"), round, round + 1,
                                                   round + 2, round + 3, 100);
    mCodeBaseCsh::SQL_s_Cache_UpdateDisplayDefaults(
        QStringLiteral("Font %1").arg(round), QString::number(round % 40 + 8),
        QStringLiteral("&h%1").arg(round), QStringLiteral("&h%1").arg(round + 1));
}

// A new task, then an edit of it: its text gains " edited".
bool saveTask(int round)
{
    const QString text = QStringLiteral("task text %1").arg(round);
    TaskRecord record = task(QStringLiteral("task %1").arg(round), text);
    record.key = mCodeBaseDBd::fInsertItem(record);
    const auto stored = mCodeBaseDBd::fFetchItemByPK(QString::number(record.key));
    if (record.key <= 0 || !stored.found())
        return false;
    record.updGuid = stored->field(QStringLiteral("tdo_updguid")).toString();
    record.information = text + QStringLiteral(" edited");
    return mCodeBaseDBd::fUpdateItem(record) > 0;
}

// A long note whose every line names its round.
QString note(int round)
{
    return QStringLiteral("auto-saved note %1\n").arg(round).repeated(4000);
}

int runLoop(const QString& job)
{
    pad::wNanoVoskel* window =
        job == QLatin1String("autosave") ? pad::wNanoVoskel::instance() : nullptr;
    const QString source = platform::ProgramFolder::filePath(QStringLiteral("plans.txt"));
    for (int round = 1;; ++round) {
        bool written = true;
        if (job == QLatin1String("settings")) {
            saveSettings(round);
        } else if (job == QLatin1String("cache")) {
            writeCache(round);
        } else if (job == QLatin1String("task")) {
            written = saveTask(round);
        } else if (job == QLatin1String("autosave")) {
            window->edtText->setPlainText(note(round));
            window->timAutoSave->fire();
        } else if (job == QLatin1String("encrypt")) {
            // The earlier copy on the Desktop is replaced: the answer is "Replace".
            g_responder->answers.enqueue(0);
            written = mEncryptedFile::fEncrypt(source, QStringLiteral("crash secret"));
            g_responder->answers.clear();
            g_responder->shown.removeIf([](const platform::MessageRequest& question) {
                return question.text.contains(QLatin1String("Already Exists on the Desktop"));
            });
        } else {
            say(QStringLiteral("unknown job ") + job);
            return 2;
        }
        checkQuiet();
        if (!written) {
            say(QStringLiteral("write failed"));
            return 1;
        }
        say(QString::number(round));
    }
}

template <class Application> int run(int argc, char** argv, int (*job)(int argc, char** argv))
{
    Application app(argc, argv);
    platform::ScriptedResponder responder;
    g_responder = &responder;
    return job(argc, argv);
}

int mainProgram(int argc, char** argv)
{
    const QString job = QString::fromLocal8Bit(argv[1]);
    if (!startMain())
        checkQuiet();
    say(QStringLiteral("ready"));
    if (job == QLatin1String("main-writer"))
        return mainWriter(argc > 3 ? std::atoi(argv[3]) : 1000);
    return runLoop(job);
}

int padProgram(int argc, char** argv)
{
    const QString job = QString::fromLocal8Bit(argv[1]);
    // No X server here: the hot key is granted.
    platform::HotKeys::setGrabberForTests([](int, int) { return 0; });
    pad::App()->Event_Open();
    checkQuiet();
    if (!pad::App()->pVOSKELOnline) {
        say(QStringLiteral("pad not connected"));
        return 1;
    }
    say(QStringLiteral("ready"));
    if (job == QLatin1String("pad-writer"))
        return padWriter(argc > 3 ? std::atoi(argv[3]) : 1000);
    return runLoop(job);
}

int heldWrite(const QString& folder, bool named)
{
    platform::Files::setNamedFilesForTests(named);
    platform::FileWriter writer(folder + QStringLiteral("/held.txt"));
    if (!writer.open() || !writer.write(QByteArray(1024 * 1024, 'h'))) {
        say(QStringLiteral("write failed"));
        return 1;
    }
    say(QStringLiteral("ready"));
    waitForGo();
    return 0;
}

// Whether the action's file is at its place and at the action's target: for a delete, under
// any hidden name beside its place.
QString whereTheFileIs(const QString& action, const QString& file, const QString& folder)
{
    const bool to =
        action == QLatin1String("delete")
            ? !QDir(QFileInfo(file).absolutePath())
                   .entryList({QStringLiteral(".voskelpro-deleting-*")}, QDir::Files | QDir::Hidden)
                   .isEmpty()
            : QFileInfo::exists(folder + QLatin1Char('/') + QFileInfo(file).fileName());
    return QStringLiteral("from=%1 to=%2").arg(int(QFileInfo::exists(file))).arg(int(to));
}

int attachmentStep(int argc, char** argv)
{
    const QString action = QString::fromLocal8Bit(argv[3]);
    const int killAt = std::atoi(argv[4]);
    const QString file = QString::fromLocal8Bit(argv[5]);
    const QString folder = QString::fromLocal8Bit(argv[6]);
    HookedResponder responder([&](const platform::MessageRequest& request) {
        say(QStringLiteral("message: ") + whereTheFileIs(action, file, folder) +
            QStringLiteral(" | ") +
            QString(request.text).replace(QChar(13), QChar(' ')).replace(QChar(10), QChar(' ')));
    });
    // Another connection's lock is met at once, not after the full wait; the action itself
    // meets a lock the start met.
    platform::SqlConnection::setBusyTimeout(100);
    startMain();
    platform::KillPoint::setForTests(killAt);
    int fileCode = platform::Files::Success;
    qint32 result = 0;
    if (action.startsWith(QLatin1String("in-"))) {
        mAttachmentSteps::AttachRecord record;
        record.header = QStringLiteral("Plans");
        record.ownerKey = 1;
        record.date = QStringLiteral("2024/05/06 07:08:09");
        record.viewName = QFileInfo(file).fileName();
        record.source = 1;
        result = mAttachmentSteps::fAttach(file, folder, QFileInfo(file).fileName(),
                                           action == QLatin1String("in-copy"), record, fileCode);
    } else {
        const qint32 key = qint32(std::atoi(argv[7]));
        const QString url = QString::fromLocal8Bit(argc > 8 ? argv[8] : "");
        result = action == QLatin1String("out")
                     ? mAttachmentSteps::fMoveOut(key, url, file, folder, fileCode)
                     : mAttachmentSteps::fDelete(key, url, file, fileCode);
    }
    sayPlacesPassed();
    say(QStringLiteral("finished %1 %2").arg(result).arg(fileCode));
    return 0;
}

int inboxStep(int, char** argv)
{
    platform::HotKeys::setGrabberForTests([](int, int) { return 0; });
    pad::App()->Event_Open();
    pad::wNanoVoskel* window = pad::wNanoVoskel::instance();
    window->edtText->setPlainText(QString::fromLocal8Bit(argv[4]));
    platform::KillPoint::setForTests(std::atoi(argv[3]));
    Q_EMIT window->butSaveVoskel->Action();
    sayPlacesPassed();
    say(QStringLiteral("finished"));
    return 0;
}

// The pad as it starts again: what its window offers.
int padStart(int, char**)
{
    platform::HotKeys::setGrabberForTests([](int, int) { return 0; });
    pad::App()->Event_Open();
    pad::wNanoVoskel* window = pad::wNanoVoskel::instance();
    say(QStringLiteral("offered: ") + window->edtText->toPlainText());
    return 0;
}

// The messages shown since the last call, on one line.
QString messagesOnOneLine()
{
    const QString texts = g_responder->texts().join(QStringLiteral(" / "));
    g_responder->clear();
    return QString(texts).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Presses the hot key: the pad it brings up, after telling what it offers, or none.
pad::wNanoVoskel* padAtTheHotKey()
{
    platform::HotKeys::press(36, 512 + 2048);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* pad = qobject_cast<pad::wNanoVoskel*>(window);
        if (pad && pad->isVisible()) {
            say(QStringLiteral("offered: ") + pad->edtText->toPlainText());
            return pad;
        }
    }
    say(QStringLiteral("no pad: ") + messagesOnOneLine());
    return nullptr;
}

int padRestart(int, char**)
{
    platform::HotKeys::setGrabberForTests([](int, int) { return 0; });
    // Another program's lock is met at once, not after the full wait.
    platform::SqlConnection::setBusyTimeout(100);
    pad::App()->Event_Open();
    say(QStringLiteral("started: ") + messagesOnOneLine());
    padAtTheHotKey();
    waitForGo();
    if (pad::wNanoVoskel* pad = padAtTheHotKey()) {
        Q_EMIT pad->butSaveVoskel->Action();
        say(QStringLiteral("saved: ") + messagesOnOneLine());
    }
    return 0;
}

int writeStep(int argc, char** argv)
{
    platform::Files::setNamedFilesForTests(argc > 6 && std::string(argv[6]) == "named");
    platform::KillPoint::setForTests(std::atoi(argv[3]));
    const bool written =
        platform::FileWriter::writeFile(QString::fromLocal8Bit(argv[4]), QByteArray(argv[5]));
    sayPlacesPassed();
    say(written ? QStringLiteral("finished") : QStringLiteral("write failed"));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: reliability_worker <job> <program folder> [count]\n");
        return 2;
    }
    platform::ProgramFolder::setPath(QString::fromLocal8Bit(argv[2]));
    platform::ProgramFolder::setInstallPath(QString::fromLocal8Bit(argv[2]));
    const std::string job = argv[1];
    if (job == "held-write")
        return heldWrite(QString::fromLocal8Bit(argv[2]),
                         argc > 3 && std::string(argv[3]) == "named");
    if (job == "pad-writer" || job == "autosave")
        return run<pad::NanoVoskel>(argc, argv, padProgram);
    if (job == "inbox")
        return run<pad::NanoVoskel>(argc, argv, inboxStep);
    if (job == "pad-start")
        return run<pad::NanoVoskel>(argc, argv, padStart);
    if (job == "pad-restart")
        return run<pad::NanoVoskel>(argc, argv, padRestart);
    if (job == "write")
        return writeStep(argc, argv);
    if (job == "attachment") {
        Voskelpro app(argc, argv);
        return attachmentStep(argc, argv);
    }
    return run<Voskelpro>(argc, argv, mainProgram);
}
