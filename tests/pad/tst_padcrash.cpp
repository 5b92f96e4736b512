#include "../reliability/WorkerProcess.h"
#include "PadFixture.h"

#include "platform/FileWriter.h"
#include "platform/SqlConnection.h"
#include "platform/UrlPath.h"

#include <QDir>
#include <QRegularExpression>

// The pad killed at each place of a sending to the Inbox, then started again, by the
// reliability worker: once its database can be read, the hot key and Save leave one task
// holding the note, and nothing a task holds is offered again.
class TestPadCrash : public QObject
{
    Q_OBJECT

    // The notes of sendings (intent) and the files of writers left in the folder.
    static QStringList leftovers(const QString& folder, const QString& kinds = "intent|writer")
    {
        return QDir(folder)
            .entryList(QDir::Files | QDir::Hidden | QDir::System)
            .filter(QRegularExpression("^\\.voskelpro-(" + kinds + ")-"));
    }

    // The worker's lines come trimmed: "started:" when no message was shown.
    static auto startingWith(const QString& prefix)
    {
        return [prefix](const QString& line) { return line.startsWith(prefix); };
    }

private Q_SLOTS:
    void aSendingEndedAnywhereIsStoredOnce_data()
    {
        QTest::addColumn<QString>("autoSaved"); // before the note was finished
        QTest::addColumn<QString>("start");     // "free", "busy" or "other database"
        QTest::newRow("busy start") << "call the bank at nine"
                                    << "busy";
        QTest::newRow("typed since the auto-save, busy start") << "call the bank"
                                                               << "busy";
        QTest::newRow("typed since the auto-save") << "call the bank"
                                                   << "free";
        // A note for another database is no answer for the one in use.
        QTest::newRow("another database at the start") << "call the bank at nine"
                                                       << "other database";
    }

    void aSendingEndedAnywhereIsStoredOnce()
    {
        QFETCH(QString, autoSaved);
        QFETCH(QString, start);
        const QString note = "call the bank at nine";
        const QString locked = "started: WARNING:|Warning:  Could Not Connect to Database (3) "
                               "... Code: 5  Message: DATABASE IS LOCKED";
        MainDatabaseFixture f;
        // The pad keeps its place in the main program's cache.
        ::mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        QTemporaryDir home;
        f.keep("before");
        const QString other = f.folder.filePath("Other_DB");
        int committedAndNoted = 0; // ended between the commit and the note's end
        int waitedUnderTheLock = 0;
        for (int killAt = 1;; ++killAt) {
            QVERIFY2(killAt < 200, "the save never ran to its end");
            f.restore("before");
            QVERIFY(platform::FileWriter::writeFile(f.folder.filePath("Nano_Auto_Save.txt"),
                                                    autoSaved.toUtf8()));
            {
                WorkerProcess sending("inbox", f.folder.path(), home.path(),
                                      {QString::number(killAt), note});
                const QString end = sending.endAtPlace(killAt);
                QVERIFY2(end == "ended" || end == "finished", qPrintable(end));
                if (end == "finished")
                    killAt = 0;
            }
            const QStringList sent = f.rows("SELECT tdo_information FROM bas_tdo_main");
            const bool noted = !leftovers(f.folder.path(), "intent").isEmpty();
            QFile autoSaveFile(f.folder.filePath("Nano_Auto_Save.txt"));
            QVERIFY(autoSaveFile.open(QIODevice::ReadOnly));
            const QString autoSave = QString::fromUtf8(autoSaveFile.readAll());
            const QString what =
                QString("ended at place %1, %2 task(s)").arg(killAt).arg(sent.size());
            QVERIFY2(sent.isEmpty() || sent == QStringList{note}, qPrintable(what));
            committedAndNoted += !sent.isEmpty() && noted;

            QString database = f.path;
            if (start == "other database") {
                QFile::remove(other);
                QVERIFY(QFile::copy(f.folder.filePath("before"), other));
                MainDatabaseFixture::setLastDB("[SQLite] " +
                                               platform::UrlPath::fromLocalFile(other));
                database = other;
            }
            platform::SqlConnection otherProgram(f.path);
            if (start == "busy")
                QVERIFY(otherProgram.connect() && otherProgram.execute("BEGIN EXCLUSIVE"));
            WorkerProcess restart("pad-restart", f.folder.path(), home.path());
            // A note the database in use holds is not offered again, nor the older part of it
            // the auto-save holds; what it does not hold is offered and stored once. While
            // the database cannot say, the hot key tells why and brings up no pad.
            const bool held = start != "other database" && !sent.isEmpty();
            const QString offered = ("offered: " + (held ? QString() : autoSave)).trimmed();
            QVERIFY2(restart.waitFor([](const QString& line) {
                return line.startsWith("offered:") || line.startsWith("no pad:");
            }),
                     restart.output());
            otherProgram.rollback();
            restart.process.write("go\n");
            QVERIFY2(restart.waitFor(startingWith("saved:")), restart.output());
            // Under the lock a whole note waits; one its writer did not finish was never acted on.
            QStringList atFirst{offered};
            if (start == "busy" && noted)
                atFirst = held ? QStringList{"no pad: " + locked.mid(9)}
                               : QStringList{"no pad: " + locked.mid(9), offered};
            const QString told = restart.lines.join(" | ");
            QVERIFY2(restart.lines.size() == 4, qPrintable(what + ": " + told));
            QVERIFY2(restart.lines[0] == (start == "busy" ? locked : "started:") &&
                         atFirst.contains(restart.lines[1]) && restart.lines[2] == offered &&
                         restart.lines[3] == "saved:",
                     qPrintable(what + ": " + told));
            waitedUnderTheLock += restart.lines[1].startsWith("no pad:");
            const QStringList stored =
                MainDatabaseFixture::rowsOf(database, "SELECT tdo_information FROM bas_tdo_main");
            QVERIFY2(stored == (held                 ? sent
                                : autoSave.isEmpty() ? QStringList()
                                                     : QStringList{autoSave}),
                     qPrintable(what + ": " + stored.join(" | ")));
            if (start != "other database")
                QVERIFY2(leftovers(f.folder.path()).isEmpty(),
                         qPrintable(what + ": " + leftovers(f.folder.path()).join(' ')));
            if (killAt == 0)
                break;
        }
        QVERIFY(committedAndNoted > 0);
        QCOMPARE(waitedUnderTheLock > 0, start == "busy");
    }
};

PAD_TEST_MAIN(TestPadCrash)
#include "tst_padcrash.moc"
