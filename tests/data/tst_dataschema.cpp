/*
 * Runs the schema, seeding and update code against a real SQLite file and compares what queries
 * return with literal rows. One database is built for the whole class and kept as "new"; that copy
 * is put back before each test function and each data row, so a test may drop or damage tables
 * without affecting the next. Messages are recorded by a responder, which lets a test check the
 * data and the warnings of the same run. The failure tests refuse writes, hold a lock from a
 * second connection or fail statements one at a time, then check what is left in the tables.
 */
#include "MainDatabaseFixture.h"
#include "StatementFaults.h"

#include "data/mCodeBaseDBd.h"
#include "data/mCodeBaseUpd.h"
#include "data/mDatabase_SQLite.h"
#include "platform/ScriptedResponder.h"

#include <QFile>
#include <QProcess>

using namespace mDatabase_SQLiteSchema;

namespace {

// Gives the text that the fixture's rows produce for a seeded table, with columns parted by '|'
// and rows by a line break. Two names A and B become "1|Virgin|A" and "2|Virgin|B". The keys count
// from 1, so the result fits only a table that had handed out no key before.
QString seeded(const QStringList& names)
{
    QStringList rows;
    for (int i = 0; i < names.size(); ++i)
        rows << QString("%1|Virgin|%2").arg(i + 1).arg(names.at(i));
    return rows.join('\n');
}

} // namespace

// Qt Test runs each private slot as a test, and init and cleanup around every data row, not just
// around every function. The database object outlives all tests while the responder is replaced
// for each row.
class TestDataSchema : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    // Every message is recorded, so none can hold a test up.
    QScopedPointer<platform::ScriptedResponder> responder;

    // Every user table's rows, to tell that a run changed nothing.
    QStringList everything() const
    {
        // Each table's name goes in before its rows, so an added or dropped empty table also shows
        // as a difference. The filter leaves out sqlite_sequence, so the key counters of
        // AUTOINCREMENT are not compared.
        QStringList all;
        for (const QString& table : db->rows("SELECT name FROM sqlite_master WHERE type = "
                                             "'table' AND name NOT LIKE 'sqlite%' ORDER BY name"))
            all << table << db->rows("SELECT * FROM " + table);
        return all;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The copy must be taken here, before any test writes, because init treats "new" as the
        // untouched starting state.
        db.reset(new MainDatabaseFixture);
        db->keep("new");
    }

    void init()
    {
        // Starting with an empty record lets tests demand that nothing was shown, or an exact list
        // of texts, without subtracting what an earlier row left.
        responder.reset(new platform::ScriptedResponder);
        db->restore("new");
    }

    // The reset in init builds its new object before deleting the old one. Emptying the pointer
    // here means two responders do not exist side by side.
    void cleanup() { responder.reset(); }

    void columnsInStoredOrder_data()
    {
        // The expected text lists "name type" pairs in stored order. Order is part of the
        // contract: inserts without a column list and SELECT * both go by position, as other tests
        // here do.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::newRow("tasks")
            << "bas_tdo_main"
            << "tdo_pk INTEGER,tdo_updguid VARCHAR,tdo_encrypted INTEGER,tdo_active INTEGER,"
               "tdo_user VARCHAR,tdo_dateinserted VARCHAR,tdo_dateupdated VARCHAR,"
               "tdo_metadata VARCHAR,tdo_information VARCHAR,tdo_priority INTEGER,"
               "tdo_hdr_pk VARCHAR,tdo_type VARCHAR,tdo_urgency VARCHAR,tdo_title VARCHAR,"
               "tdo_contact_pk INTEGER,tdo_contact_name VARCHAR,tdo_sticky INTEGER,"
               "tdo_bold INTEGER,tdo_italic INTEGER,tdo_underline INTEGER,tdo_complete INTEGER,"
               "tdo_rtffilename VARCHAR(100),tdo_srt_idvhdg INTEGER,tdo_srt_allhdg INTEGER,"
               "tdo_srt_urgency INTEGER,tdo_srt_type INTEGER,tdo_srt_fennar INTEGER,"
               "tdo_vau_pk INTEGER";
        QTest::newRow("vault items")
            << "bas_vau_main"
            << "vau_pk INTEGER,vau_updguid VARCHAR,vau_encrypted INTEGER,vau_user VARCHAR,"
               "vau_dateinserted VARCHAR,vau_dateupdated VARCHAR,vau_metadata VARCHAR,"
               "vau_information VARCHAR,vau_cat_pk VARCHAR,vau_title VARCHAR,"
               "vau_contact_pk INTEGER,vau_contact_name VARCHAR,vau_sticky INTEGER,"
               "vau_bold INTEGER,vau_italic INTEGER,vau_underline INTEGER,"
               "vau_attachmain INTEGER,vau_srt_idvcat INTEGER,vau_srt_allcat INTEGER,"
               "vau_srt_fennar INTEGER";
        QTest::newRow("categories") << "bas_cat_main"
                                    << "cat_pk INTEGER,cat_updguid VARCHAR,cat_category VARCHAR";
        QTest::newRow("headings") << "bas_hdr_main"
                                  << "hdr_pk INTEGER,hdr_updguid VARCHAR,hdr_heading VARCHAR";
        QTest::newRow("attachments")
            << "bas_doc_main"
            << "doc_pk INTEGER,doc_updguid VARCHAR,doc_header VARCHAR,doc_hdr_pk INTEGER,"
               "doc_date VARCHAR,doc_directory VARCHAR,doc_viewname VARCHAR,"
               "doc_diskname VARCHAR,doc_freetext VARCHAR,doc_source INTEGER";
        QTest::newRow("my life")
            << "bas_myy_main"
            << "myy_pk INTEGER,myy_updguid VARCHAR,myy_title VARCHAR,myy_description VARCHAR,"
               "myy_sortorder INTEGER,myy_dateupdated VARCHAR";
    }

    void columnsInStoredOrder()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        const QStringList info =
            db->rows(QString("SELECT name || ' ' || type FROM pragma_table_info('%1')").arg(table));
        QCOMPARE(info.join(','), columns);
        // The key is the row id and is never handed out again.
        QVERIFY(db->value(QString("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(table))
                    .contains("PRIMARY KEY AUTOINCREMENT NOT NULL"));
    }

    void newDatabaseHasSixTablesAndFourIndexes()
    {
        // Comparing the full list, not just looking for the six names, makes an extra table fail
        // too. The update steps have not run on this database, so bas_sys_main is absent.
        QCOMPARE(db->rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                          "LIKE 'sqlite%' ORDER BY name"),
                 QStringList({"bas_cat_main", "bas_doc_main", "bas_hdr_main", "bas_myy_main",
                              "bas_tdo_main", "bas_vau_main"}));
        // Name, table and SQL are joined so that an index on the wrong table or column is noticed.
        // An index SQLite made by itself for a UNIQUE column has a null sql, which would turn the
        // whole row null and break the match.
        QCOMPARE(db->rows("SELECT name || ' ' || tbl_name || ' ' || sql FROM sqlite_master "
                          "WHERE type = 'index' ORDER BY name"),
                 QStringList({"doc_hdr_pk bas_doc_main CREATE INDEX doc_hdr_pk ON bas_doc_main "
                              "(doc_hdr_pk)",
                              "doc_pk bas_doc_main CREATE INDEX doc_pk ON bas_doc_main (doc_pk)",
                              "tdo_title bas_tdo_main CREATE INDEX tdo_title ON bas_tdo_main "
                              "(tdo_title)",
                              "vau_title bas_vau_main CREATE INDEX vau_title ON bas_vau_main "
                              "(vau_title)"}));
    }

    void existingFileIsNeverTouched()
    {
        // The content is deliberately not SQLite. A true result without a message shows that being
        // there is enough and that the file is not opened as a database first.
        const QString other = db->folder.filePath("Letter");
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database");
        f.close();
        QVERIFY(fCreateDBIfNotExists(platform::UrlPath::fromLocalFile(other)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("not a database"));
        QVERIFY(responder->shown.isEmpty());
    }

    void uncreatableFileWarns()
    {
        // SQLite can create a file but not the folders above it, so the open fails with code 14,
        // SQLITE_CANTOPEN. The expected text has SQLite's message in capitals.
        const QString inMissingFolder = db->folder.filePath("no/such/folder/Voskelpro_DB");
        QVERIFY(!fCreateDBIfNotExists(platform::UrlPath::fromLocalFile(inMissingFolder)));
        QCOMPARE(responder->texts(), QStringList({"WARNING:|Warning:  Could Not Create Database "
                                                  "(2) ...\nCode: 14  Message: UNABLE TO OPEN "
                                                  "DATABASE FILE"}));
    }

    void seedingFillsOnlyEmptyTables_data()
    {
        // Each table is judged on its own. A single heading with key 7 stops the default headings,
        // yet the categories are still filled. The two '^' categories count as content as well, so
        // the three default categories are not added beside them; their second column is null
        // because the insert names only cat_category.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("headings");
        QTest::addColumn<QString>("categories");
        const QString headings = seeded({"Personal", "Ideas", "Business"});
        const QString categories = seeded({"Serial Numbers", "Credit Cards", "Passwords"});
        QTest::newRow("new file") << "" << headings << categories;
        QTest::newRow("one heading") << "INSERT INTO bas_hdr_main VALUES (7, 'x', 'Mine')"
                                     << "7|x|Mine" << categories;
        QTest::newRow("system categories only")
            << "INSERT INTO bas_cat_main (cat_category) VALUES ('^ Journal'), ('^ Snippets')"
            << headings << "1|<null>|^ Journal\n2|<null>|^ Snippets";
    }

    void seedingFillsOnlyEmptyTables()
    {
        QFETCH(QString, before);
        QFETCH(QString, headings);
        QFETCH(QString, categories);
        if (!before.isEmpty())
            db->exec(before);
        // The second pass meets tables that the first has filled. If seeding did not look first,
        // the new file case would gain headings with keys 4 to 6 and the comparison would fail.
        for (int run = 0; run < 2; ++run) {
            QVERIFY(mCodeBaseDBd::fCreateDefaultRecords());
            QCOMPARE(db->rows("SELECT * FROM bas_hdr_main").join('\n'), headings);
            QCOMPARE(db->rows("SELECT * FROM bas_cat_main").join('\n'), categories);
            QCOMPARE(db->rows("SELECT * FROM bas_myy_main").join('\n'),
                     QStringList({"1|Virgin|My Mission|<null>|<null>|<null>",
                                  "2|Virgin|My Values|<null>|<null>|<null>",
                                  "3|Virgin|My Thoughts|<null>|<null>|<null>",
                                  "4|Virgin|My Inspiration|<null>|<null>|<null>",
                                  "5|Virgin|My Focus|<null>|<null>|<null>"})
                         .join('\n'));
        }
        QVERIFY(responder->shown.isEmpty());
    }

    void seedingThatFailsForOneTableWarnsAndGoesOn()
    {
        // One refused table makes the overall result false but must not stop the others, so the
        // headings and the five bas_myy_main rows are counted below. Code 19 is SQLITE_CONSTRAINT.
        db->refuse("bas_cat_main", "INSERT");
        QVERIFY(!fCreateDefaultRecords());
        QCOMPARE(responder->texts(),
                 QStringList({"WARNING:|Warning:  Could Not Connect to Database (6) ...\nCode: 19  "
                              "Message: WRITE REFUSED"}));
        QCOMPARE(db->value("SELECT count(*) FROM bas_cat_main"), "0");
        // The other tables are still seeded.
        QCOMPARE(db->value("SELECT count(*) FROM bas_hdr_main"), "3");
        QCOMPARE(db->value("SELECT count(*) FROM bas_myy_main"), "5");
    }

    void seedingThatCannotWriteAddsNothing()
    {
        // Five rows are due for this table, but the refusal is told once, not once per row, and
        // the count shows that none of them stayed.
        db->refuse("bas_myy_main", "INSERT");
        QVERIFY(!fCreateMyRecords());
        QCOMPARE(responder->texts(),
                 QStringList({"WARNING:|Warning:  Could Not Connect to Database (6) ...\nCode: 19  "
                              "Message: WRITE REFUSED"}));
        QCOMPARE(db->value("SELECT count(*) FROM bas_myy_main"), "0");
    }

    void seedingUnreachableDatabaseWarnsThreeTimes()
    {
        // The setting now points to a file that does not exist. Each of the three tables to seed
        // reports its own failure, hence three equal warnings. The last check matters because
        // SQLite by default creates a missing file on opening, which would leave an empty database
        // behind.
        MainDatabaseFixture::setLastDB("[SQLite] " + db->url + "-gone");
        QVERIFY(!fCreateDefaultRecords());
        const QString warning = "WARNING:|Warning:  Could Not Connect to Database (6) ...\nCode: "
                                "14  Message: UNABLE TO OPEN DATABASE FILE";
        QCOMPARE(responder->texts(), QStringList({warning, warning, warning}));
        QVERIFY(!QFile::exists(db->path + "-gone"));
    }

    void keysAreNotReused()
    {
        // AUTOINCREMENT remembers the highest key given out, so after key 1 is deleted the next
        // row gets 2. With a plain INTEGER PRIMARY KEY the emptied table would start again at 1,
        // and a stored reference to the old heading would point to the new one.
        QCOMPARE(mDatabase_SQLite::fInsertHeading("Virgin", "A"), 1);
        QVERIFY(mDatabase_SQLite::fDeleteHeading(1));
        QCOMPARE(mDatabase_SQLite::fInsertHeading("Virgin", "B"), 2);
    }

    void updatesBringTheDatabaseUpAndCanRunAgain()
    {
        // The kept copy has no bas_sys_main and no categories, so this run must create the table,
        // its record and both '^' categories. They get keys 1 and 2 because nothing was seeded
        // before.
        mCodeBaseUpd::sUpdates();
        QVERIFY(responder->shown.isEmpty());
        QCOMPARE(db->rows("SELECT * FROM bas_sys_main"), QStringList({"1|Virgin|1|1|160"}));
        QCOMPARE(db->rows("SELECT * FROM bas_cat_main"),
                 QStringList({"1|<null>|^ Journal", "2|<null>|^ Snippets"}));
        QCOMPARE(db->value("SELECT sql FROM sqlite_master WHERE name = 'bas_sys_main'"),
                 "CREATE TABLE bas_sys_main (sys_pk INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,"
                 "sys_updguid VARCHAR(50) NOT NULL,sys_sticky INTEGER DEFAULT 1,"
                 "sys_id VARCHAR(10) DEFAULT NULL,sys_lastupdateid INTEGER DEFAULT NULL)");

        // Taken after the first run, so that a second system record, a repeated category or a
        // changed number from the next run shows as a difference.
        const QStringList after = everything();
        mCodeBaseUpd::sUpdates();
        QVERIFY(responder->shown.isEmpty());
        QCOMPARE(everything(), after);
    }

    void olderAttachmentRecordsBecomeVaultAttachments()
    {
        // The table is rebuilt without doc_source and given two rows before the update. Rows that
        // already exist are the point: the added column must hold 0 in them, not null.
        db->exec("DROP TABLE bas_doc_main");
        db->exec("CREATE TABLE bas_doc_main (doc_pk INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL , "
                 "doc_updguid VARCHAR, doc_header VARCHAR, doc_hdr_pk INTEGER, doc_date VARCHAR, "
                 "doc_directory VARCHAR, doc_viewname VARCHAR, doc_diskname VARCHAR, "
                 "doc_freetext VARCHAR)");
        db->exec("INSERT INTO bas_doc_main (doc_viewname) VALUES ('a'), ('b')");
        mCodeBaseUpd::s000_RunUpdates();
        QCOMPARE(db->rows("SELECT name FROM pragma_table_info('bas_doc_main')").last(),
                 "doc_source");
        // The typeof column tells a stored integer from a text '0', which would print the same.
        QCOMPARE(db->rows("SELECT doc_viewname, typeof(doc_source), doc_source FROM bas_doc_main"),
                 QStringList({"a|integer|0", "b|integer|0"}));
    }

    void updatesRestoreWhatIsMissing_data()
    {
        // The expected order follows the keys. After the first update and the extra insert, '^
        // Journal' is 1, '^ Snippets' 2 and 'Cards' 3. A category that is lost and restored gets a
        // new key, 4 or higher, and so moves behind 'Cards'.
        QTest::addColumn<QStringList>("loss");
        QTest::addColumn<QStringList>("categories");
        QTest::newRow("only snippets lost")
            << QStringList{"DELETE FROM bas_cat_main WHERE cat_category = '^ Snippets'"}
            << QStringList({"^ Journal", "Cards", "^ Snippets"});
        QTest::newRow("only journal lost")
            << QStringList{"DELETE FROM bas_cat_main WHERE cat_category = '^ Journal'"}
            << QStringList({"^ Snippets", "Cards", "^ Journal"});
        // The look-up is exact: another letter case does not count.
        QTest::newRow("both lost, one in another case")
            << QStringList{"DELETE FROM bas_cat_main WHERE cat_category LIKE '^%'",
                           "INSERT INTO bas_cat_main (cat_category) VALUES ('^ journal')"}
            << QStringList({"Cards", "^ journal", "^ Journal", "^ Snippets"});
    }

    void updatesRestoreWhatIsMissing()
    {
        QFETCH(QStringList, loss);
        QFETCH(QStringList, categories);
        mCodeBaseUpd::sUpdates();
        db->exec("INSERT INTO bas_cat_main (cat_category) VALUES ('Cards')");
        for (const QString& statement : loss)
            db->exec(statement);
        // This record starts with a null sys_lastupdateid. Expecting 160 in both records shows
        // that the number is written to all of them, not just to the first.
        db->exec("INSERT INTO bas_sys_main (sys_updguid) VALUES ('Second')");
        mCodeBaseUpd::sUpdates();
        QCOMPARE(db->rows("SELECT cat_category FROM bas_cat_main ORDER BY cat_pk"), categories);
        QCOMPARE(db->rows("SELECT sys_updguid, sys_lastupdateid FROM bas_sys_main"),
                 QStringList({"Virgin|160", "Second|160"}));
        QVERIFY(responder->shown.isEmpty());
    }

    // Another program holding the file for writing delays no start: a database that has every
    // part is only read.
    void currentSchemaUnderAHeldWriteLockIsOnlyRead()
    {
        // The second run finds the file as its connection left it: no new connection is made.
        mCodeBaseUpd::sUpdates();
        mCodeBaseUpd::sUpdates();
        const QStringList current = everything();
        // BEGIN IMMEDIATE takes the write lock at once, while other connections can still read.
        // Any write that the update tried would therefore fail as busy and show a warning.
        platform::SqlConnection otherProgram(db->path);
        QVERIFY(otherProgram.connect() && otherProgram.execute("BEGIN IMMEDIATE"));
        // The timeout is shared by all connections, so the old value is saved and put back before
        // the first check; a failing check leaves the function and would skip it. At 50 ms an
        // unwanted write fails quickly.
        const int busyTimeout = platform::SqlConnection::busyTimeout();
        platform::SqlConnection::setBusyTimeout(50);
        platform::SqlConnection::setStatementFault(0);
        mCodeBaseUpd::sUpdates();
        // Read straight after the run, so that the queries of the checks below cannot add to it.
        const int statements = platform::SqlConnection::statementCount();
        platform::SqlConnection::setBusyTimeout(busyTimeout);
        otherProgram.rollback();
        QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join(" / ")));
        // The parts, then the system records: no write was begun.
        QCOMPARE(statements, 2);
        QCOMPARE(everything(), current);
    }

    // A read or a write of the steps that fails is told once, with SQLite's code, and the
    // steps say they did not all succeed; the next start brings the database up whole.
    void schemaStepsWithEachStatementFailing_data()
    {
        // A current database exercises the reads, an earlier one also the writes, since it lacks
        // doc_source, the system record and both categories.
        QTest::addColumn<bool>("current");
        QTest::newRow("current database") << true;
        QTest::newRow("earlier database") << false;
    }

    void schemaStepsWithEachStatementFailing()
    {
        QFETCH(bool, current);
        if (current) {
            mCodeBaseUpd::sUpdates();
        } else {
            db->exec("DROP TABLE bas_doc_main");
            db->exec("CREATE TABLE bas_doc_main (doc_pk INTEGER PRIMARY KEY AUTOINCREMENT NOT "
                     "NULL , doc_updguid VARCHAR, doc_header VARCHAR, doc_hdr_pk INTEGER, "
                     "doc_date VARCHAR, doc_directory VARCHAR, doc_viewname VARCHAR, "
                     "doc_diskname VARCHAR, doc_freetext VARCHAR)");
            db->exec("INSERT INTO bas_doc_main (doc_viewname) VALUES ('a'), ('b')");
        }
        // Every repetition below goes back to this copy, so the damage of one failed run does not
        // carry over into the next.
        db->keep("before steps");
        const QStringList before = everything();
        QStringList after;
        // A kept copy is another file: the connection is made again (two statements) before
        // the parts are read, and on a current database the system records after them.
        const int reads = current ? 4 : 3;
        // Shared by the callbacks: the second sets it, and the third and fourth read it.
        bool succeeded = false;
        // The callbacks are, in order: prepare, run, check after statement nth has failed, and
        // check after a run that succeeded. The return value is the number of statements covered.
        const int statements = runWithEachStatementFailing(
            {[&] {
                 db->restore("before steps");
                 responder->clear();
             },
             [&] { succeeded = mCodeBaseUpd::s000_RunUpdates(); },
             [&](int nth) {
                 // A failure among the first reads must leave the data as it was. On the earlier
                 // database that covers statements 1 to 3; from the fourth on, some steps may
                 // already have been written, so only the result and the warning are checked.
                 if (nth <= reads)
                     QCOMPARE(everything(), before);
                 // Code 5 is SQLITE_BUSY. Two texts are allowed because writing the step number
                 // has a warning of its own, while other failures use the connection warning.
                 QVERIFY(!succeeded);
                 QCOMPARE(responder->shown.size(), 1);
                 const QString told = responder->shown.first().text;
                 QVERIFY2(
                     told.startsWith("Warning:  Could Not Connect to Database (3) ...\nCode: 5") ||
                         told == "The System Record Was Not Updated ...\rPlease Contact "
                                 "Support ...",
                     qPrintable(told));
                 // The check after a successful run expects no messages, so the one just examined
                 // has to go.
                 responder->clear();
             },
             [&] {
                 QVERIFY(succeeded);
                 QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join(" / ")));
                 // The first successful run sets the measure. Later ones must reach exactly the
                 // same rows, whichever statement had failed before them.
                 if (after.isEmpty())
                     after = everything();
                 QCOMPARE(everything(), after);
                 QCOMPARE(db->rows("SELECT sys_updguid, sys_lastupdateid FROM bas_sys_main"),
                          QStringList("Virgin|160"));
                 // The caret has no special meaning in LIKE, so this finds the two system
                 // categories, and a doubled one would appear as a third row.
                 QCOMPARE(db->rows("SELECT cat_category FROM bas_cat_main WHERE cat_category "
                                   "LIKE '^ %' ORDER BY 1"),
                          QStringList({"^ Journal", "^ Snippets"}));
                 QCOMPARE(db->rows("SELECT name FROM pragma_table_info('bas_doc_main')").last(),
                          "doc_source");
             }});
        // With a count of zero the callbacks would have checked nothing and the test would pass
        // without meaning.
        QVERIFY(statements > 0);
        if (current)
            QCOMPARE(everything(), before);
        qInfo("start-up schema steps on %s database: %d statements",
              current ? "a current" : "an earlier", statements);
    }

    // A schema write that fails ends the steps with one warning: the step number's own, or
    // the connection warning with SQLite's code for any other write.
    void systemRecordThatCannotBeWrittenWarnsOnce_data()
    {
        // Both tables are made in advance under the expected name but with columns missing. The
        // first lacks sys_updguid, so adding the record fails. The second lacks only
        // sys_lastupdateid, so the record goes in and the failure comes when the number is
        // written.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("warning");
        QTest::newRow("system record") << "CREATE TABLE bas_sys_main (something_else INTEGER)"
                                       << "WARNING:|Warning:  Could Not Connect to Database (3) "
                                          "...\nCode: 1  Message: TABLE BAS_SYS_MAIN HAS NO "
                                          "COLUMN NAMED SYS_UPDGUID";
        QTest::newRow("step number")
            << "CREATE TABLE bas_sys_main (sys_pk INTEGER PRIMARY KEY, sys_updguid VARCHAR(50), "
               "sys_sticky INTEGER, sys_id VARCHAR(10))"
            << "WARNING:|The System Record Was Not Updated ...\rPlease Contact Support ...";
    }

    void systemRecordThatCannotBeWrittenWarnsOnce()
    {
        QFETCH(QString, table);
        QFETCH(QString, warning);
        db->exec(table);
        QVERIFY(!mCodeBaseUpd::sUpdates());
        QCOMPARE(responder->texts(), QStringList(warning));
        // Both categories are present although the run failed, so the trouble with the system
        // record does not take them away.
        QCOMPARE(db->rows("SELECT * FROM bas_cat_main").size(), 2);
    }

    void starterDatabases()
    {
        QTemporaryDir out;
        // The second run finds the files of the first. It must still exit with 0, and the keys 1
        // to 3 checked below show that it did not seed again.
        for (int run = 0; run < 2; ++run) {
            QProcess maker;
            maker.start(VOSKEL_MAKE_STARTERS, {out.path()});
            QVERIFY(maker.waitForFinished());
            QCOMPARE(maker.exitCode(), 0);
        }
        // The exact list also catches a left-over file, such as a journal, beside the two
        // databases.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files),
                 QStringList({"FennarCRM_DB", "Voskelpro_DB"}));

        // These files are read by path through rowsOf, apart from the database that the fixture
        // holds.
        const QString main = out.filePath("Voskelpro_DB");
        const auto rows = [&main](const QString& sql) {
            return MainDatabaseFixture::rowsOf(main, sql).join('\n');
        };
        QCOMPARE(rows("SELECT * FROM bas_hdr_main"), seeded({"Personal", "Ideas", "Business"}));
        QCOMPARE(rows("SELECT * FROM bas_cat_main"),
                 seeded({"Serial Numbers", "Credit Cards", "Passwords"}));
        QCOMPARE(rows("SELECT count(*) FROM bas_myy_main"), "5");
        QCOMPARE(rows("SELECT count(*) FROM sqlite_master WHERE type = 'index'"), "4");
        // A starter database has been created and seeded but not updated; the update steps are
        // what add bas_sys_main.
        QCOMPARE(rows("SELECT count(*) FROM sqlite_master WHERE name = 'bas_sys_main'"), "0");

        const QString crm = out.filePath("FennarCRM_DB");
        QCOMPARE(
            MainDatabaseFixture::rowsOf(crm, "SELECT name FROM pragma_table_info('bas_con_main')"),
            QStringList({"con_pk", "con_first_name", "con_last_name", "con_company_name",
                         "con_email", "con_type"}));
        // The contact table comes with its columns but without sample contacts.
        QCOMPARE(MainDatabaseFixture::rowsOf(crm, "SELECT count(*) FROM bas_con_main"),
                 QStringList({"0"}));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated moc code has to be included here,
// after the class definition.
VOSKEL_TEST_MAIN(TestDataSchema)
#include "tst_dataschema.moc"
