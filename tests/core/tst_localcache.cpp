/*
 * Runs the local cache, an SQLite file with one table for window positions and one for display
 * defaults, in good, damaged, missing and full-disk states. A window's place goes in by name
 * through SQL_s_Cache_UpdateWindowPosition and comes back through SQL_s_Cache_FetchWindowPosition,
 * which returns nothing but sets the shared pWin values that shared() collects. Both do nothing
 * unless the save-window-settings preference is on. Failures surface as message texts, which a
 * ScriptedResponder records for comparison. The state lives in the program folder and in
 * program-wide values, so init has to renew both before each test.
 */
#include "FullDisk.h"
#include "TestEnvironment.h"

#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"

#include <QFile>

using namespace mCodeBaseCsh;
using namespace mCodeBaseGlv;

class TestLocalCache : public QObject
{
    Q_OBJECT

    QScopedPointer<TempProgramFolder> folder;

    // sSavePrefs takes its values by position, and the eighth is pSaveWindowSettings, the one the
    // window functions look at. The call replaces all nine settings, so the database and documents
    // paths become empty.
    void setSaveWindowSettings(const QString& value)
    {
        mGeneralSettings::sSavePrefs({}, {}, "TRUE", {}, {}, "TRUE", {}, value, "FALSE");
    }

    // Starting from zeros shows whether a fetch has set anything: with the preference off, all
    // five must still be 0.
    void resetShared()
    {
        SETpWinHeight(0);
        SETpWinWidth(0);
        SETpWinLeft(0);
        SETpWinTop(0);
        SETpWinTransp(0);
    }

    // Reads the table through a connection of its own, past the preference and past the dropping
    // of blank rows in SQL_f_Cache_FetchAllWindowSettings. Sorting by rowid gives the rows in
    // order of insertion, so tests can pick them by index. If the cache cannot be opened, the list
    // is empty.
    QList<QVariantList> windowRows()
    {
        platform::SqlConnection db(cacheFilePath());
        if (!db.connect())
            return {};
        auto rows = db.select("SELECT * FROM csh_win_main ORDER BY rowid");
        QList<QVariantList> result;
        for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
            QVariantList row;
            // Fields count from 1, so the loop includes fieldCount itself.
            for (int i = 1; i <= rows->fieldCount(); ++i)
                row << rows->field(i);
            result << row;
        }
        return result;
    }

    // Same order as the arguments after the name in SQL_s_Cache_UpdateWindowPosition: height,
    // width, left, top, transparency.
    QList<int> shared()
    {
        return {GETpWinHeight(), GETpWinWidth(), GETpWinLeft(), GETpWinTop(), GETpWinTransp()};
    }

private Q_SLOTS:
    void initTestCase() { mCodebaseStd::sSetFileNameConstants(); }

    void init()
    {
        // The folder comes first because the cache and the settings file are written into it. The
        // flag and the shared values belong to the whole program and would otherwise carry over
        // from the test before.
        folder.reset(new TempProgramFolder);
        App()->pDontWriteWinPosZero = false;
        resetShared();
        sZQDB_CreateCacheDatabaseIfNotExist();
        setSaveWindowSettings("TRUE");
    }

    void creationMakesTablesAndDefaultsRecord()
    {
        QVERIFY(QFile::exists(folder->filePath("Voskelpro_Cache.q73")));
        QVERIFY(fZQDB_ConnectToLocalCache());
        auto meta = SQL_f_Cache_FetchMetaDataRecord();
        QVERIFY(meta);
        QCOMPARE(meta->recordCount(), 1);
        QCOMPARE(meta->field(1).toInt(), 1);
        QCOMPARE(meta->field(2).toString(), QString("Verdana"));
        QCOMPARE(meta->field(3).toString(), QString("10"));
        QCOMPARE(meta->field(4).toString(), QString("&h000000"));
        QCOMPARE(meta->field(5).toString(), QString("&hfffEB9"));
        QCOMPARE(SQL_f_Cache_FetchAllWindowSettings()->recordCount(), 0);
    }

    void existingFileIsLeftAlone()
    {
        // "Monaco" serves as a mark: a second creation that remade the file would bring back
        // Verdana, and one that added a record would give a count of 2.
        SQL_s_Cache_UpdateDisplayDefaults("Monaco", "12", "&h111111", "&h222222");
        sZQDB_CreateCacheDatabaseIfNotExist();
        auto meta = SQL_f_Cache_FetchMetaDataRecord();
        QCOMPARE(meta->recordCount(), 1);
        QCOMPARE(meta->field(2).toString(), QString("Monaco"));
    }

    void unreadableCacheIsKeptAndReplaced_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not a database")
            << QByteArray("This is a letter, not a database. Long enough for a header.");
        // SQLite opens a file of no bytes as a valid empty database, so only its lack of tables
        // gives this one away.
        QTest::newRow("empty file") << QByteArray();
        // A cache with enough rows to fill several pages, then damaged.
        QTemporaryDir dir;
        // Qt Test calls a data function before init, so the samples are built in a temporary
        // folder of their own.
        platform::SqlConnection db(dir.filePath("cache"));
        QVERIFY(db.createDatabase());
        QVERIFY(db.execute("CREATE TABLE csh_win_main (win_name VARCHAR(20), win_height INTEGER, "
                           "win_width INTEGER, win_left INTEGER, win_top INTEGER, win_transp "
                           "INTEGER)"));
        for (int i = 0; i < 300; ++i)
            QVERIFY(db.execute("INSERT INTO csh_win_main VALUES (?, 1, 2, 3, 4, 100)",
                               {QString("Window %1").arg(i)}));
        QFile file(dir.filePath("cache"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        // More than 12288 bytes makes sure that both rows below really lose table data. They keep
        // the first 4096 bytes, where SQLite has its header, so looking at the opening bytes alone
        // would not find the damage.
        QVERIFY(whole.size() > 3 * 4096);
        QTest::newRow("cut after its first page") << whole.left(4096 + 100);
        QTest::newRow("pages overwritten")
            << whole.left(4096) + QByteArray(whole.size() - 4096, char(0xA5));

        // Caches whose tables are not the ones made here: every read or write would fail.
        const QString displayDefaults = "CREATE TABLE csh_mta_main (mta_id INTEGER, mta_fontname "
                                        "VARCHAR, mta_fontsize VARCHAR, mta_fcolour VARCHAR, "
                                        "mta_bcolour VARCHAR)";
        // Gives back the bytes of a database made by the statements, the first failure stopping
        // the rest. It ends the program through qFatal because QVERIFY contains a bare return and
        // cannot stand in a lambda that returns a value.
        const auto cacheOf = [&dir](const QString& name, const QStringList& statements) {
            platform::SqlConnection made(dir.filePath(name));
            bool ok = made.createDatabase();
            for (const QString& statement : statements)
                ok = ok && made.execute(statement);
            if (!ok)
                qFatal("cannot make %s", qPrintable(name));
            QFile file(dir.filePath(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // The display-defaults table is present in this row and the next, so the missing window
        // column is all that sets them apart from a usable cache.
        QTest::newRow("window table without win_top")
            << cacheOf("no top", {"CREATE TABLE csh_win_main (win_name VARCHAR(20), win_height "
                                  "INTEGER, win_width INTEGER, win_left INTEGER, win_transp "
                                  "INTEGER)",
                                  displayDefaults});
        QTest::newRow("window table without win_transp")
            << cacheOf("no transparency",
                       {"CREATE TABLE csh_win_main (win_name VARCHAR(20), win_height INTEGER, "
                        "win_width INTEGER, win_left INTEGER, win_top INTEGER)",
                        displayDefaults});
        QTest::newRow("no display-defaults table") << cacheOf(
            "no defaults", {"CREATE TABLE csh_win_main (win_name VARCHAR(20), win_height INTEGER, "
                            "win_width INTEGER, win_left INTEGER, win_top INTEGER, win_transp "
                            "INTEGER)"});
    }

    // The user is told once, the old file is kept under a new name and the program can go on:
    // a closing window stores its place without a word.
    void unreadableCacheIsKeptAndReplaced()
    {
        QFETCH(QByteArray, content);
        const QString keptAs = "Voskelpro_Cache.q73.unreadable";
        QFile::remove(cacheFilePath());
        QFile f(cacheFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        // Closed by hand because f lives until the end of the test, and the bytes must be on disk
        // before the setup reads them.
        f.close();
        platform::ScriptedResponder responder;
        QVERIFY(mCodebaseStd::sSetupLocalCache());
        QCOMPARE(responder.texts(),
                 QStringList({"WARNING:|The Local Cache Could Not Be Read ...\rIt Has Been Kept "
                              "as:  " +
                              keptAs + "\rA New Local Cache Has Been Made ..."}));
        QFile kept(folder->filePath(keptAs));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
        QCOMPARE(SQL_f_Cache_FetchMetaDataRecord()->field(2).toString(), QString("Verdana"));
        // The second setup finds the replacement readable and the store finds its table, so
        // neither adds a message and the count stays at 1.
        QVERIFY(mCodebaseStd::sSetupLocalCache());
        SQL_s_Cache_UpdateWindowPosition("Main", 600, 1000, 30, 40, 90);
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(windowRows(), QList<QVariantList>({{"Main", 600, 1000, 30, 40, 90}}));
    }

    void storeThenFetchWindowPosition()
    {
        SQL_s_Cache_UpdateWindowPosition("Main", 600, 1000, 30, 40, 100);
        SQL_s_Cache_UpdateWindowPosition("Main", 610, 1010, 31, 41, 100);
        QCOMPARE(windowRows().size(), 1);
        SQL_s_Cache_FetchWindowPosition("Main");
        QCOMPARE(shared(), QList<int>({610, 1010, 31, 41, 100}));
    }

    void zeroLeftAndTopReadAsDefaults()
    {
        // Left 0 and top 0 come back as 100 and 140, the same place that a window without a row
        // gets. The stored transparency of 0 is not replaced and comes back as 0.
        SQL_s_Cache_UpdateWindowPosition("About", 300, 400, 0, 0, 0);
        SQL_s_Cache_FetchWindowPosition("About");
        QCOMPARE(shared(), QList<int>({300, 400, 100, 140, 0}));
    }

    void windowWithoutRowKeepsSizeAndDefaultsPlace()
    {
        SETpWinHeight(123);
        SETpWinWidth(456);
        SQL_s_Cache_FetchWindowPosition("Nobody");
        QCOMPARE(shared(), QList<int>({123, 456, 100, 140, 100}));
    }

    void preferenceOffTouchesNothing_data()
    {
        QTest::addColumn<QString>("preference");
        QTest::newRow("FALSE") << "FALSE";
        QTest::newRow("empty") << "";
        QTest::newRow("other") << "yes";
    }

    void preferenceOffTouchesNothing()
    {
        QFETCH(QString, preference);
        // With the file gone, a try to open the cache would raise a warning, as
        // connectionFailuresShowNumberedWarnings shows. An empty list of messages therefore proves
        // that the preference is checked before connecting.
        QFile::remove(cacheFilePath());
        setSaveWindowSettings(preference);
        platform::ScriptedResponder responder;
        SQL_s_Cache_UpdateWindowPosition("Main", 1, 2, 3, 4, 5);
        SQL_s_Cache_FetchWindowPosition("Main");
        QCOMPARE(shared(), QList<int>({0, 0, 0, 0, 0}));
        QVERIFY(responder.shown.isEmpty());
    }

    void lowerCaseTrueCounts()
    {
        setSaveWindowSettings("true");
        SQL_s_Cache_UpdateWindowPosition("Main", 1, 2, 3, 4, 100);
        QCOMPARE(windowRows().size(), 1);
    }

    void resetRowSurvivesClosesForTheRun()
    {
        SQL_s_Cache_UpdateWindowPosition("About", 300, 400, 50, 60, 100);
        // While the flag is set, a row of zeros marks a reset window. The first call below writes
        // the zeros over the stored row; the second, which would bring back 300 by 400, is passed
        // over.
        App()->pDontWriteWinPosZero = true;
        SQL_s_Cache_UpdateWindowPosition("About", 0, 0, 0, 0, 0);
        SQL_s_Cache_UpdateWindowPosition("About", 300, 400, 50, 60, 100);
        // value(0) gives an empty list when there is no row, so a missing row shows as a mismatch
        // and not as a crash.
        QCOMPARE(windowRows().value(0), QVariantList({"About", 0, 0, 0, 0, 0}));
        // A reset of a name with no row inserts zeros, which later closes leave alone too.
        SQL_s_Cache_UpdateWindowPosition("Gone", 0, 0, 0, 0, 0);
        SQL_s_Cache_UpdateWindowPosition("Gone", 9, 9, 9, 9, 100);
        QCOMPARE(windowRows().value(1), QVariantList({"Gone", 0, 0, 0, 0, 0}));
        // After a restart the flag is off again.
        App()->pDontWriteWinPosZero = false;
        SQL_s_Cache_UpdateWindowPosition("About", 300, 400, 50, 60, 100);
        QCOMPARE(windowRows().value(0), QVariantList({"About", 300, 400, 50, 60, 100}));
    }

    void deleteByNameAndBlank()
    {
        for (const QString& name :
             {QString(""), QString("Blank"), QString("O'Neil"), QString("main")})
            SQL_s_Cache_UpdateWindowPosition(name, 1, 1, 1, 1, 100);
        // An apostrophe would end an SQL string early if the name were pasted in as it is, so this
        // row shows that names are passed properly.
        SQL_s_Cache_DeleteWindowRecord("O'Neil");
        SQL_s_Cache_DeleteWindowRecord("MAIN"); // letter case counts for real names
        // The word "blank" in any letter case stands for the empty name. This call removes the row
        // named "" and keeps the one really named "Blank".
        SQL_s_Cache_DeleteWindowRecord("bLaNk");
        QStringList names;
        for (const auto& row : windowRows())
            names << row.value(0).toString();
        QCOMPARE(names, QStringList({"Blank", "main"}));
    }

    void fetchAllDropsBlankRows()
    {
        SQL_s_Cache_UpdateWindowPosition("", 1, 1, 1, 1, 100);
        QCOMPARE(SQL_f_Cache_FetchAllWindowSettings()->recordCount(), 0);
        // The name is 34 characters long. SQLite does not enforce a declared VARCHAR length, so it
        // has to come back uncut.
        SQL_s_Cache_UpdateWindowPosition("A long window name of thirty chars", 1, 2, 3, 4, 100);
        auto rows = SQL_f_Cache_FetchAllWindowSettings();
        QVERIFY(rows);
        QCOMPARE(rows->recordCount(), 1);
        QCOMPARE(rows->fieldCount(), 6);
        QCOMPARE(rows->field(1).toString(), QString("A long window name of thirty chars"));
    }

    void displayDefaultsRecordRecreated()
    {
        {
            platform::SqlConnection db(cacheFilePath());
            QVERIFY(db.connect());
            QVERIFY(db.execute("DELETE FROM csh_mta_main"));
        }
        QVERIFY(!SQL_f_Cache_FetchMetaDataRecord());
        setSaveWindowSettings("FALSE"); // display defaults ignore the preference
        // With its record gone, the update has to insert a new one with mta_id 1; merely changing
        // existing rows would store nothing.
        SQL_s_Cache_UpdateDisplayDefaults("Verdana", "10", "&h333333", "&hFFFFFF");
        auto meta = SQL_f_Cache_FetchMetaDataRecord();
        QVERIFY(meta);
        QCOMPARE(meta->field("mta_id").toInt(), 1);
        QCOMPARE(meta->field("mta_fcolour").toString(), QString("&h333333"));
    }

    // A write the disk refuses shows the store's warning with SQLite's reason.
    void displayDefaultsOnAFullDisk()
    {
        FullDisk full(FullDisk::SmallTmpfs);
        if (!full.skipReason().isEmpty())
            QSKIP(qPrintable(full.skipReason()));
        platform::ProgramFolder::setPath(full.path());
        // The cache is made while there is still room, and only then is the disk filled, so that
        // the update is the step that fails. The path set above leads the cache functions away
        // from the folder made by init.
        sZQDB_CreateCacheDatabaseIfNotExist();
        full.fill(0);
        platform::ScriptedResponder responder;
        QVERIFY(!SQL_s_Cache_UpdateDisplayDefaults("Monaco", "12", "&h111111", "&h222222"));
        // 13 is SQLite's result code for a full disk. The first line, number included, is the same
        // as the one shown when a window position cannot be stored for lack of a connection.
        QCOMPARE(responder.texts(),
                 QStringList({"WARNING:|Warning:  Could Not Connect to Local Cache (6) ...\n"
                              "Code: 13\nMessage: DATABASE OR DISK IS FULL"}));
        full.free();
        // With space free again the old record is still there, so the refused write has changed
        // nothing.
        QCOMPARE(SQL_f_Cache_FetchMetaDataRecord()->field(2).toString(), QString("Verdana"));
    }

    void connectionFailuresShowNumberedWarnings()
    {
        QFile::remove(cacheFilePath());
        platform::ScriptedResponder responder;
        // The calls follow the order of the warning numbers, 3 to 7, which the list below depends
        // on. The preference must be TRUE, as init leaves it, or the fetch and the update would
        // stay silent.
        QVERIFY(!fZQDB_ConnectToLocalCache());
        SQL_s_Cache_FetchWindowPosition("Main");
        SQL_s_Cache_DeleteWindowRecord("Main");
        SQL_s_Cache_UpdateWindowPosition("Main", 1, 1, 1, 1, 1);
        QVERIFY(!SQL_f_Cache_FetchAllWindowSettings());
        QStringList firstLines;
        for (const auto& m : responder.shown) {
            QCOMPARE(m.heading, QString("WARNING:"));
            const QStringList lines = m.text.split('\n');
            QCOMPARE(lines.size(), 3);
            QVERIFY(lines.at(1).startsWith("Code: 14"));
            QVERIFY(lines.at(2).startsWith("Message: UNABLE TO OPEN"));
            firstLines << lines.at(0);
        }
        QCOMPARE(firstLines, QStringList({"Warning:  Could Not Connect to Local Cache (3) ...",
                                          "Warning:  Could Not Connect to Local Cache (4) ...",
                                          "Warning:  Could Not Connect to Local Cache (5) ...",
                                          "Warning:  Could Not Connect to Local Cache (6) ...",
                                          "Warning:  Could Not Connect to Local Cache (7) ..."}));
        // Connecting does not make a missing file, which is left to
        // sZQDB_CreateCacheDatabaseIfNotExist.
        QVERIFY(!QFile::exists(cacheFilePath()));
    }

    void missingTablesGiveInvalidSql()
    {
        QFile::remove(cacheFilePath());
        {
            // A database without tables lets the connection succeed, so the messages come from the
            // statements that follow. Each names the routine whose SQL failed.
            platform::SqlConnection db(cacheFilePath());
            QVERIFY(db.createDatabase());
        }
        platform::ScriptedResponder responder;
        SQL_s_Cache_FetchWindowPosition("Main");
        SQL_s_Cache_UpdateWindowPosition("Main", 1, 1, 1, 1, 1);
        QVERIFY(!SQL_f_Cache_FetchMetaDataRecord());
        QCOMPARE(responder.texts(),
                 QStringList({"WARNING:|Invalid SQL ...\nSQL_f_Cache_FetchWindowPosition",
                              "WARNING:|Invalid SQL ...\nSQL_f_Cache_UpdateWindowPosition",
                              "WARNING:|Invalid SQL ...\nSQL_f_Cache_FetchMetaDataRecord"}));
    }
};

VOSKEL_TEST_MAIN(TestLocalCache)
#include "tst_localcache.moc"
