#include "../data/MainDatabaseFixture.h"
#include "WorkerProcess.h"

#include "core/mCodeBaseCsh.h"

// The main program's task writer and the pad's Inbox writer, in two processes, write one
// main database at the same time, each reading back what it wrote.
class TestConcurrentWriters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bothWritersKeepEveryRow()
    {
        MainDatabaseFixture f;
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        QTemporaryDir home;
        const int writes = 1000;
        WorkerProcess main("main-writer", f.folder.path(), home.path(), {QString::number(writes)});
        WorkerProcess pad("pad-writer", f.folder.path(), home.path(), {QString::number(writes)});
        QVERIFY2(main.waitForReady(), main.output());
        QVERIFY2(pad.waitForReady(), pad.output());
        main.process.write("go\n");
        pad.process.write("go\n");

        // Each stops at the first write that fails, is not read back or shows a message.
        const auto done = [](const QString& line) { return line == QLatin1String("done"); };
        QVERIFY2(main.waitFor(done), main.output());
        QVERIFY2(pad.waitFor(done), pad.output());
        QVERIFY(main.process.waitForFinished() && main.process.exitCode() == 0);
        QVERIFY(pad.process.waitForFinished() && pad.process.exitCode() == 0);

        QStringList mainRows, padRows;
        for (int i = 0; i < writes; ++i) {
            mainRows << QString("main task %1|main text %1|Next").arg(i);
            padRows << QString("pad note %1|Inbox").arg(i);
        }
        QCOMPARE(f.rows("SELECT tdo_title, tdo_information, tdo_urgency FROM bas_tdo_main "
                        "WHERE tdo_title LIKE 'main task %' ORDER BY tdo_pk"),
                 mainRows);
        QCOMPARE(f.rows("SELECT tdo_information, tdo_urgency FROM bas_tdo_main "
                        "WHERE tdo_title LIKE '% < NanoVoskel' ORDER BY tdo_pk"),
                 padRows);
        QCOMPARE(f.value("PRAGMA integrity_check"), QString("ok"));
    }
};

VOSKEL_TEST_MAIN(TestConcurrentWriters)
#include "tst_concurrentwriters.moc"
