#include "../data/MainDatabaseFixture.h"
#include "WorkerProcess.h"

#include "core/mCodeBaseCsh.h"
#include "crypto/mEncryptedFile.h"
#include "platform/FileWriter.h"
#include "platform/Files.h"
#include "platform/ScriptedResponder.h"
#include "platform/SpecialFolders.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

// A program killed (SIGKILL) in the middle of a write leaves the old file or the new one,
// whole, and starts again without a word. The worker repeats one write; it is killed after
// a number of completed writes drawn from a fixed seed, so it dies at a different point of
// the next write each time.
class TestCrashSafety : public QObject
{
    Q_OBJECT

    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QByteArray settingsFile(const QStringList& values)
    {
        QByteArray contents;
        const QStringList keys = mGeneralSettings::keys();
        for (int i = 0; i < keys.size(); ++i)
            contents += QString("<%1>%2</%1>\n").arg(keys.at(i), values.value(i)).toUtf8();
        return contents;
    }

    // The file as the fixture wrote it, or as the worker's even or odd round did.
    static bool isWholeSettingsFile(const QByteArray& contents, const QString& lastDB)
    {
        return contents ==
                   settingsFile({"", "", "FALSE", lastDB, "", "FALSE", "", "FALSE", "FALSE"}) ||
               contents == settingsFile({"even", "", "FALSE", lastDB, "", "TRUE",
                                         "/home/even/Documents", "TRUE", "FALSE"}) ||
               contents == settingsFile({"odd", "second", "FALSE", lastDB, "fennarse", "FALSE",
                                         "/srv/odd/Documents", "FALSE", "TRUE"});
    }

    // Every field of the window row and the display defaults follows from one round.
    static bool isWholeCache(const QString& cache)
    {
        const QStringList window = MainDatabaseFixture::rowsOf(
            cache, "SELECT win_width - win_height, win_left - win_height, win_top - win_height, "
                   "win_transp FROM csh_win_main WHERE win_name = 'Main'");
        const QStringList defaults = MainDatabaseFixture::rowsOf(
            cache, "SELECT mta_fontname, mta_fontsize, mta_fcolour, mta_bcolour FROM csh_mta_main");
        if (window.size() > 1 || (window.size() == 1 && window[0] != "1|2|3|100") ||
            defaults.size() != 1)
            return false;
        const QStringList fields = defaults[0].split('|');
        if (!fields[0].startsWith("Font "))
            return true; // the defaults made with the cache
        const int round = fields[0].mid(5).toInt();
        return fields == QStringList{QString("Font %1").arg(round), QString::number(round % 40 + 8),
                                     QString("&h%1").arg(round), QString("&h%1").arg(round + 1)};
    }

    // Each task has its own text, edited or not.
    static bool isWholeTaskTable(const MainDatabaseFixture& f)
    {
        const QStringList rows = f.rows("SELECT tdo_title, tdo_information FROM bas_tdo_main "
                                        "WHERE tdo_title LIKE 'task %'");
        for (const QString& row : rows) {
            const QString round = row.section('|', 0, 0).mid(5);
            const QString text = row.section('|', 1);
            if (text != "task text " + round && text != "task text " + round + " edited")
                return false;
        }
        return true;
    }

    static QString autoSaved(int round)
    {
        return QString("auto-saved note %1\n").arg(round).repeated(4000);
    }

    static bool isWholeAutoSave(const QString& path)
    {
        if (!QFile::exists(path))
            return true; // killed before the first save
        const QString note = QString::fromUtf8(read(path));
        static const QRegularExpression first("^auto-saved note (\\d+)\n");
        const auto match = first.match(note);
        return match.hasMatch() && note == autoSaved(match.captured(1).toInt());
    }

private Q_SLOTS:
    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // A writer killed before its commit leaves no file behind: an unnamed new file is gone
    // with its process; a named one (a file system without unnamed files) once the next
    // writer works in that folder.
    void aKilledWriterLeavesNoFileBehind_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("unnamed new file") << false;
        QTest::newRow("named new file") << true;
    }

    void aKilledWriterLeavesNoFileBehind()
    {
        QFETCH(bool, named);
        // The writer's program folder is the folder it writes to, and this run's too: the next
        // writer finds the note of the new file's name there.
        TempProgramFolder folder;
        QTemporaryDir home;
        if (!named) {
            const int probe =
                ::open(QFile::encodeName(folder.path()).constData(), O_TMPFILE | O_WRONLY, 0600);
            if (probe < 0)
                QSKIP("this file system has no unnamed files");
            ::close(probe);
        }
        QFile earlier(folder.filePath("held.txt"));
        QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
        earlier.close();

        WorkerProcess worker("held-write", folder.path(), home.path(),
                             named ? QStringList{"named"} : QStringList{});
        QVERIFY2(worker.waitForReady(), worker.output());
        worker.process.kill();
        QVERIFY(worker.process.waitForFinished());
        if (named) {
            // Its new file and the note of its name, until the next writer.
            QCOMPARE(entries(folder.path()).size(), 3);
            platform::Files::setNamedFilesForTests(true);
            const bool written =
                platform::FileWriter::writeFile(folder.filePath("next.txt"), "next");
            platform::Files::setNamedFilesForTests(false);
            QVERIFY(written);
        }
        QCOMPARE(entries(folder.path()),
                 named ? QStringList({"held.txt", "next.txt"}) : QStringList({"held.txt"}));
        QCOMPARE(read(folder.filePath("held.txt")), QByteArray("earlier"));
    }

    void aKilledWriteLeavesTheOldOrTheNewFileWhole_data()
    {
        QTest::addColumn<QString>("job");
        QTest::newRow("settings save") << "settings";
        QTest::newRow("cache write") << "cache";
        QTest::newRow("task save") << "task";
        QTest::newRow("pad auto-save") << "autosave";
        QTest::newRow("file encryption") << "encrypt";
    }

    void aKilledWriteLeavesTheOldOrTheNewFileWhole()
    {
        QFETCH(QString, job);
        MainDatabaseFixture f;
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        QTemporaryDir home;
        QDir(home.path()).mkpath("Desktop");

        // A file large enough that its encryption takes many writes; the finished result
        // is what the encryption gives here.
        QByteArray plans;
        QRandomGenerator bytes(73);
        for (int i = 0; i < 3 * 1024 * 1024; ++i)
            plans += char(bytes.bounded(256));
        QFile source(f.folder.filePath("plans.txt"));
        QVERIFY(source.open(QIODevice::WriteOnly) && source.write(plans) == plans.size());
        source.close();
        QByteArray encrypted;
        if (job == "encrypt") {
            platform::ScriptedResponder responder;
            QVERIFY(mEncryptedFile::fEncrypt(source.fileName(), "crash secret"));
            encrypted = read(QDir(platform::SpecialFolders::desktop()).filePath("plans.q73Enc"));
            QFile::remove(QDir(platform::SpecialFolders::desktop()).filePath("plans.q73Enc"));
        }

        static const QRegularExpression newFile("^\\.voskelpro-writer-[A-Za-z0-9]{6}\\.part$");
        const auto leftovers = [&] {
            return entries(f.folder.path()).filter(newFile) +
                   entries(home.filePath("Desktop")).filter(newFile);
        };
        QStringList leftByTheKill;
        QRandomGenerator random(20);
        const int kills = 6;
        for (int kill = 0; kill <= kills; ++kill) {
            // Each start after a kill must come up without a message.
            WorkerProcess worker(job, f.folder.path(), home.path());
            QVERIFY2(worker.waitForReady(), worker.output());
            if (kill == kills)
                break;
            const int rounds = int(random.bounded(1, 8));
            QVERIFY2(
                worker.waitFor([rounds](const QString& line) { return line.toInt() >= rounds; }),
                worker.output());
            // What the last kill left, the next writer in that folder has removed.
            for (const QString& name : std::as_const(leftByTheKill))
                QVERIFY2(!leftovers().contains(name), qPrintable(name));
            worker.process.kill();
            QVERIFY(worker.process.waitForFinished());

            const QString what = QString("after kill %1 of %2").arg(kill + 1).arg(job);
            QCOMPARE(f.value("PRAGMA integrity_check"), QString("ok"));
            QCOMPARE(MainDatabaseFixture::rowsOf(f.folder.filePath("Voskelpro_Cache.q73"),
                                                 "PRAGMA integrity_check"),
                     QStringList{"ok"});
            QVERIFY2(isWholeSettingsFile(read(f.folder.filePath("Voskelpro_GeneralSettings.q73")),
                                         "[SQLite] " + f.url),
                     qPrintable(what));
            QVERIFY2(isWholeCache(f.folder.filePath("Voskelpro_Cache.q73")), qPrintable(what));
            QVERIFY2(isWholeTaskTable(f), qPrintable(what));
            QVERIFY2(isWholeAutoSave(f.folder.filePath("Nano_Auto_Save.txt")), qPrintable(what));
            // A writer killed between naming its new file and the rename leaves that name, no
            // more; the next writer there removes it.
            leftByTheKill = leftovers();
            QVERIFY2(leftByTheKill.size() <= 1, qPrintable(what + ": " + leftByTheKill.join(' ')));
            const QString result = home.filePath("Desktop/plans.q73Enc");
            QVERIFY2(!QFile::exists(result) || read(result) == encrypted, qPrintable(what));
        }
        // The source is never touched.
        QCOMPARE(read(source.fileName()), plans);
    }

    // A note sent to the Inbox is stored once, whatever instant the pad dies at: the next
    // start of the pad offers the note only when no task holds it.
    void anInboxNoteIsStoredOnce()
    {
        MainDatabaseFixture f;
        QTemporaryDir home;
        f.keep("before");
        const QString note = "call the bank at nine";
        const QString autoSave = f.folder.filePath("Nano_Auto_Save.txt");
        for (int killAt = 1;; ++killAt) {
            QVERIFY2(killAt < 200, "the save never ran to its end");
            f.restore("before");
            QVERIFY(platform::FileWriter::writeFile(autoSave, note.toUtf8()));
            {
                WorkerProcess worker("inbox", f.folder.path(), home.path(),
                                     {QString::number(killAt), note});
                const QString end = worker.endAtPlace(killAt);
                QVERIFY2(end == "ended" || end == "finished", qPrintable(end));
                if (end == "finished")
                    killAt = 0;
            }
            WorkerProcess start("pad-start", f.folder.path(), home.path());
            QVERIFY(start.process.waitForFinished(120000));
            const QString offered = QString::fromUtf8(start.process.readAllStandardOutput());
            const QString tasks =
                f.value("SELECT count(*) FROM bas_tdo_main WHERE tdo_information = '" + note + "'");
            const QString what = QString("ended at place %1: %2 task(s), %3")
                                     .arg(killAt)
                                     .arg(tasks, offered.trimmed());
            QVERIFY2(tasks == "0" || tasks == "1", qPrintable(what));
            QVERIFY2(offered == (tasks == "1" ? "offered: \n" : "offered: " + note + "\n"),
                     qPrintable(what));
            QVERIFY2(entries(f.folder.path())
                         .filter(QRegularExpression("^\\.voskelpro-(intent|writer)-"))
                         .isEmpty(),
                     qPrintable(what + " " + entries(f.folder.path()).join(' ')));
            if (killAt == 0) {
                QCOMPARE(tasks, QString("1"));
                break;
            }
        }
    }

    // A file replaced by a writer ended at any place is the old file or the new one, whole,
    // and the next start leaves none of the writer's new files, in any folder it wrote to, nor
    // the notes of their names.
    void aReplacingWriteEndedAnywhereLeavesNothingAfterTheNextStart_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("unnamed new file") << false;
        QTest::newRow("named new file") << true;
    }

    void aReplacingWriteEndedAnywhereLeavesNothingAfterTheNextStart()
    {
        QFETCH(bool, named);
        TempProgramFolder program;
        QTemporaryDir home;
        QTemporaryDir desktop;
        const QString target = desktop.filePath("plans.txt");
        for (int killAt = 1;; ++killAt) {
            QVERIFY2(killAt < 100, "the write never ran to its end");
            QVERIFY(platform::FileWriter::writeFile(target, "old plans"));
            WorkerProcess worker("write", program.path(), home.path(),
                                 QStringList{QString::number(killAt), target, "new plans"} +
                                     (named ? QStringList{"named"} : QStringList{}));
            const QString end = worker.endAtPlace(killAt);
            QVERIFY2(end == "ended" || end == "finished", qPrintable(end));
            const bool finished = end == "finished";
            platform::FileWriter::removeLeftoversOfDeadWriters();
            const QString what = QString("ended at place %1").arg(finished ? 0 : killAt);
            QVERIFY2(read(target) == "old plans" || read(target) == "new plans", qPrintable(what));
            QCOMPARE(entries(desktop.path()), QStringList{"plans.txt"});
            // Where a note has its name from the start, one whose writer died before writing
            // anything into it stays: nothing shows it is the program's.
            for (const QString& name : entries(program.path()))
                QVERIFY2(named && name.startsWith(".voskelpro-intent-") &&
                             QFileInfo(program.filePath(name)).size() == 0,
                         qPrintable(what + ": " + name));
            if (finished) {
                QCOMPARE(read(target), QByteArray("new plans"));
                break;
            }
        }
    }
};

VOSKEL_TEST_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
