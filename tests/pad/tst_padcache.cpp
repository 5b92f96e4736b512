/*
 * Exercises the routines that load a named window's height, width, left, top and transparency from
 * the local cache into shared program-wide values, and that write a window's numbers back. Each
 * test starts in a new program folder with a newly made cache and zeroed shared values, so nothing
 * carries over. Tests plant rows over a direct SQL connection and set the shared values as
 * presets. They then call the fetch or update routine and compare either the shared values or the
 * whole table. Where a warning is expected, a scripted responder records it for comparison.
 */
#include "TestEnvironment.h"

#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mGeneralSettings.h"
#include "pad/mCodeBaseCsh.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"

#include <QApplication>
#include <QFile>

using namespace pad::mCodeBaseCsh;
using namespace mCodeBaseGlv;

// The companion programs' geometry routines, run under a plain application object: they
// must not rely on the main program's.
class TestPadCache : public QObject
{
    Q_OBJECT

    QScopedPointer<TempProgramFolder> folder;

    QString cacheFile() const { return folder->filePath("Voskelpro_Cache.q73"); }

    // Arguments come in the order of the table's numeric columns, which shared() also uses, so one
    // list can serve as presets, stored row or expected result.
    void preset(int height, int width, int left, int top, int transparency)
    {
        SETpWinHeight(height);
        SETpWinWidth(width);
        SETpWinLeft(left);
        SETpWinTop(top);
        SETpWinTransp(transparency);
    }

    QList<int> shared()
    {
        return {GETpWinHeight(), GETpWinWidth(), GETpWinLeft(), GETpWinTop(), GETpWinTransp()};
    }

    // Reads the table directly rather than through the routines under test. A failed connection
    // gives an empty list, which fails a comparison with the expected rows.
    QList<QVariantList> rows()
    {
        platform::SqlConnection db(cacheFile());
        if (!db.connect())
            return {};
        // Ordering by rowid gives insertion order, so the expected lists can be written in the
        // order the rows were stored.
        auto found = db.select("SELECT * FROM csh_win_main ORDER BY rowid");
        QList<QVariantList> result;
        for (found->moveFirst(); !found->eof(); found->moveNext()) {
            QVariantList row;
            // Field numbers start at 1 here, hence the inclusive upper bound.
            for (int i = 1; i <= found->fieldCount(); ++i)
                row << found->field(i);
            result << row;
        }
        return result;
    }

    // The values are positional and must follow the table's column order. A failed QVERIFY marks
    // the test as failed but returns only from this helper, so the calling test runs on.
    void storeRow(const QString& name, int height, int width, int left, int top, int transparency)
    {
        platform::SqlConnection db(cacheFile());
        QVERIFY(db.connect());
        QVERIFY(db.execute("INSERT INTO csh_win_main VALUES (?, ?, ?, ?, ?, ?)",
                           {name, height, width, left, top, transparency}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        SETpLocalCacheFileName("Voskelpro_Cache.q73");
        SETpGeneralSettingsFileName("Voskelpro_GeneralSettings.q73");
    }

    void init()
    {
        folder.reset(new TempProgramFolder);
        SETpLocalCacheFileName("Voskelpro_Cache.q73");
        ::mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        // Starting from false lets a test show that a fetch itself turned the status on.
        SETpDBCacheConnectStatus(false);
        preset(0, 0, 0, 0, 0);
    }

    void windowWithoutRowKeepsPresetsThenFirstUpdateInserts()
    {
        preset(351, 470, 60, 70, 100);
        SQL_s_Cache_FetchWindowPosition("NanoVoskel");
        QCOMPARE(shared(), QList<int>({351, 470, 60, 70, 100}));
        QVERIFY(GETpDBCacheConnectStatus());
        // No row exists for this name yet, so the update has to insert one instead of changing
        // nothing.
        SQL_s_Cache_UpdateWindowPosition("NanoVoskel", 400, 500, 61, 71, 100);
        QCOMPARE(rows(), QList<QVariantList>({{"NanoVoskel", 400, 500, 61, 71, 100}}));
    }

    void fetchedRow_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<QList<int>>("presets");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("plain") << QList<int>{360, 480, 30, 90, 80}
                               << QList<int>{351, 470, 60, 70, 100}
                               << QList<int>{360, 480, 30, 90, 80};
        // Only left and top are replaced when stored as zero, by 100 and 140. Zero height, width
        // and transparency come back as stored, and the presets play no part.
        QTest::newRow("reset row") << QList<int>{0, 0, 0, 0, 0} << QList<int>{351, 470, 60, 70, 100}
                                   << QList<int>{0, 0, 100, 140, 0};
        // Left 5 and top 30 show that the replacement applies to zero, not to small values in
        // general.
        QTest::newRow("small edges stay")
            << QList<int>{10, 20, 5, 30, 100} << QList<int>{1, 2, 3, 4, 5}
            << QList<int>{10, 20, 5, 30, 100};
        // Negative edges are kept too, so a lower bound on left or top would break this case.
        QTest::newRow("negative edges stay")
            << QList<int>{360, 480, -300, -20, 90} << QList<int>{351, 470, 60, 70, 100}
            << QList<int>{360, 480, -300, -20, 90};
        // Without a row the presets go through the same edge rule, giving 100 and 140, but here a
        // zero transparency also becomes 100, unlike the stored zero in "reset row".
        QTest::newRow("no row, zero presets")
            << QList<int>{} << QList<int>{351, 470, 0, 0, 0} << QList<int>{351, 470, 100, 140, 100};
    }

    void fetchedRow()
    {
        QFETCH(QList<int>, stored);
        QFETCH(QList<int>, presets);
        QFETCH(QList<int>, expected);
        if (!stored.isEmpty())
            storeRow("NanoVoskel", stored[0], stored[1], stored[2], stored[3], stored[4]);
        // A second window with distinct numbers: had the fetch ignored the name, values from the
        // 900s could appear in the result.
        storeRow("Main", 901, 902, 903, 904, 905);
        preset(presets[0], presets[1], presets[2], presets[3], presets[4]);
        SQL_s_Cache_FetchWindowPosition("NanoVoskel");
        QCOMPARE(shared(), expected);
    }

    // The updated row sits between two others, so a change spilling to either neighbour shows. The
    // zeros passed for height and transparency must be written as they are.
    void updateChangesOnlyItsOwnNumbers()
    {
        storeRow("Main", 901, 902, 903, 904, 905);
        storeRow("NanoVoskel", 1, 2, 3, 4, 5);
        storeRow("About", 801, 802, 803, 804, 805);
        SQL_s_Cache_UpdateWindowPosition("NanoVoskel", 0, 11, 12, 13, 0);
        QCOMPARE(rows(), QList<QVariantList>({{"Main", 901, 902, 903, 904, 905},
                                              {"NanoVoskel", 0, 11, 12, 13, 0},
                                              {"About", 801, 802, 803, 804, 805}}));
    }

    // Reset rows are written over, and the main program's preference is not consulted.
    void runsWhateverTheSettingsSay()
    {
        mGeneralSettings::sSavePrefs({}, {}, "TRUE", {}, {}, "TRUE", {}, "FALSE", "FALSE");
        storeRow("NanoVoskel", 0, 0, 0, 0, 0);
        SQL_s_Cache_UpdateWindowPosition("NanoVoskel", 351, 470, 60, 70, 100);
        // The shared values were zeroed in init() and no preset follows, so the expected numbers
        // are not leftovers of a preset.
        SQL_s_Cache_FetchWindowPosition("NanoVoskel");
        QCOMPARE(shared(), QList<int>({351, 470, 60, 70, 100}));
    }

    void windowNameIsAValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("apostrophe") << "O'Neil";
        // Spliced into the SQL text, this name would make the condition true for the "Main" row as
        // well, so the fetch could return 901 and the update could overwrite that row.
        QTest::newRow("always true") << "x' OR '1'='1";
        QTest::newRow("statement end") << "x'; DELETE FROM csh_win_main; --";
    }

    void windowNameIsAValue()
    {
        QFETCH(QString, name);
        storeRow("Main", 901, 902, 903, 904, 905);
        preset(351, 470, 60, 70, 100);
        SQL_s_Cache_FetchWindowPosition(name);
        QCOMPARE(shared(), QList<int>({351, 470, 60, 70, 100}));
        SQL_s_Cache_UpdateWindowPosition(name, 1, 2, 3, 4, 5);
        // The first update inserts 1 to 5 and the second must find that row by the same odd name
        // and overwrite it, leaving one row with 6 to 10.
        SQL_s_Cache_UpdateWindowPosition(name, 6, 7, 8, 9, 10);
        QCOMPARE(rows(),
                 QList<QVariantList>({{"Main", 901, 902, 903, 904, 905}, {name, 6, 7, 8, 9, 10}}));
    }

    void missingCacheWarnsAndIsNotCreated()
    {
        QFile::remove(cacheFile());
        // Set to true beforehand so that the later check proves the failed fetch cleared it.
        SETpDBCacheConnectStatus(true);
        platform::ScriptedResponder responder;
        preset(351, 470, 60, 70, 100);
        SQL_s_Cache_FetchWindowPosition("NanoVoskel");
        QCOMPARE(shared(), QList<int>({351, 470, 60, 70, 100}));
        QVERIFY(!GETpDBCacheConnectStatus());
        SQL_s_Cache_UpdateWindowPosition("NanoVoskel", 1, 2, 3, 4, 5);
        QStringList firstLines;
        for (const auto& m : responder.shown) {
            QCOMPARE(m.heading, QString("WARNING:"));
            const QStringList lines = m.text.split('\n');
            QCOMPARE(lines.size(), 3);
            // 14 is SQLite's result code for a database file that cannot be opened.
            QVERIFY(lines.at(1).startsWith("Code: 14"));
            QVERIFY(lines.at(2).startsWith("Message: UNABLE TO OPEN"));
            firstLines << lines.at(0);
        }
        // Comparing the collected list after the loop also fixes the number of warnings: one from
        // the fetch, marked (4), then one from the update, marked (6).
        QCOMPARE(firstLines, QStringList({"Warning:  Could Not Connect to Local Cache (4) ...",
                                          "Warning:  Could Not Connect to Local Cache (6) ..."}));
        QVERIFY(!QFile::exists(cacheFile()));
    }

    // A cache whose window rows cannot be read or written (the table or one of its columns
    // missing) is kept under another name and made anew, once: the pad's place is stored
    // from its first close on, without a word.
    void cacheWithoutItsWindowTableIsKeptAndMadeAnew_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("no table") << QString();
        QTest::newRow("without win_top") << "CREATE TABLE csh_win_main (win_name VARCHAR(20), "
                                            "win_height INTEGER, win_width INTEGER, win_left "
                                            "INTEGER, win_transp INTEGER)";
        QTest::newRow("without win_transp") << "CREATE TABLE csh_win_main (win_name VARCHAR(20), "
                                               "win_height INTEGER, win_width INTEGER, win_left "
                                               "INTEGER, win_top INTEGER)";
    }

    void cacheWithoutItsWindowTableIsKeptAndMadeAnew()
    {
        QFETCH(QString, table);
        QFile::remove(cacheFile());
        {
            // The inner block ends this connection before the routines under test open the same
            // file and have to move it aside.
            platform::SqlConnection db(cacheFile());
            QVERIFY(db.createDatabase());
            // The "no table" row carries no statement, so the database is left without any table.
            QVERIFY(table.isEmpty() || db.execute(table));
        }
        platform::ScriptedResponder responder;
        preset(351, 470, 60, 70, 100);
        SQL_s_Cache_FetchWindowPosition("NanoVoskel");
        QCOMPARE(shared(), QList<int>({351, 470, 60, 70, 100}));
        SQL_s_Cache_UpdateWindowPosition("NanoVoskel", 1, 2, 3, 4, 5);
        QVERIFY(GETpDBCacheConnectStatus());
        // One message for both calls: the fetch and the update together rebuild the cache once,
        // and the update then works on the new one.
        QCOMPARE(responder.texts(),
                 QStringList({"WARNING:|The Local Cache Could Not Be Read ...\rIt Has Been Kept "
                              "as:  Voskelpro_Cache.q73.unreadable\rA New Local Cache Has Been "
                              "Made ..."}));
        QCOMPARE(rows(), QList<QVariantList>({{"NanoVoskel", 1, 2, 3, 4, 5}}));
        QVERIFY(QFile::exists(cacheFile() + ".unreadable"));
    }
};

int main(int argc, char** argv)
{
    // Constructed before the application object and therefore destroyed after it, so it is in
    // place for the application's whole life.
    TestHome home;
    QApplication app(argc, argv);
    TestPadCache test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_padcache.moc"
