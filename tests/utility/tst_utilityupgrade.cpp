/*
 * Drives the database maintenance tools, two upgrades and the deletion of blank entries, against
 * real SQLite files in a temporary folder. A typical test builds an old or current layout, runs
 * one tool over its own connection, then compares the messages collected by a responder and
 * reopens the file to compare layout and rows with those noted beforehand. Failures are provoked
 * by odd layouts, injected statement faults, a second connection holding a lock, or a full disk.
 * The busy timeout and statement fault are set statically on SqlConnection, so tests that change
 * them put them back before their final checks.
 */
#include "FullDisk.h"
#include "HookedResponder.h"
#include "OldLayouts.h"
#include "StatementFaults.h"
#include "TestEnvironment.h"

#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "data/mCodeBaseDBd.h"
#include "data/mCodeBaseUpd.h"
#include "data/mDatabase_SQLiteSchema.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"
#include "platform/UrlPath.h"
#include "utility/mCodeBaseSQL.h"
#include "utility/mCodeBaseUpd.h"

#include <QFile>

#include <optional>

using platform::SqlConnection;

namespace {

// Runs one query over a connection of its own and returns a string per row, fields joined with
// '|'. NULL becomes "<null>", which keeps it distinct from an empty string: a row ('A', 5, NULL)
// reads "A|5|<null>". A failed connect or query ends the whole test program, so an empty list
// means that no rows matched.
QStringList rowsOf(const QString& path, const QString& sql, const QVariantList& values = {})
{
    SqlConnection db(path);
    auto set = db.connect() ? db.select(sql, values) : std::nullopt;
    if (!set)
        qFatal("query failed: %s (%s)", qPrintable(sql), qPrintable(db.errorMessage()));
    QStringList result;
    for (set->moveFirst(); !set->eof(); set->moveNext()) {
        QStringList fields;
        // Field numbers start at 1 here, hence the inclusive upper bound.
        for (int i = 1; i <= set->fieldCount(); ++i)
            fields << (set->field(i).isNull() ? "<null>" : set->field(i).toString());
        result << fields.join('|');
    }
    return result;
}

// Every table's columns with their declarations, and every index, in stored order.
QStringList layoutOf(const QString& path)
{
    QStringList layout;
    for (const QString& table :
         rowsOf(path, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                      "'sqlite%' ORDER BY name")) {
        for (const QString& column : rowsOf(
                 path, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)",
                 {table}))
            layout << table + ": " + column;
    }
    layout << rowsOf(path, "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND "
                           "name NOT LIKE 'sqlite%' ORDER BY name");
    return layout;
}

// The layout and every table's rows.
QStringList contentsOf(const QString& path)
{
    // Table names cannot be bound as parameters, so they are joined into the SELECT text below.
    // Ordering by the first column gives two readings of the same rows the same sequence, and each
    // table's name precedes its rows, so an empty table still leaves a line.
    QStringList contents = layoutOf(path);
    for (const QString& table :
         rowsOf(path, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                      "'sqlite%' ORDER BY name"))
        contents << table << rowsOf(path, "SELECT * FROM " + table + " ORDER BY 1");
    return contents;
}

} // namespace

// Each test works on the file at path, which does not exist until the test creates it. The file at
// freshPath is made only when a test asks for the current layout to compare with.
class TestUtilityUpgrade : public QObject
{
    Q_OBJECT

    QScopedPointer<TempProgramFolder> folder;
    QString path;
    QString freshPath;

    // Points the main program's saved preferences at a file, which sUpdates and the fetch and save
    // functions then work on. The setting stays until the next call, so a test that switches files
    // must call this again before it uses the main program's functions on the other one.
    void useAsMainDatabase(const QString& file)
    {
        mGeneralSettings::sSavePrefs({}, {}, "FALSE",
                                     "[SQLite] " + platform::UrlPath::fromLocalFile(file), {},
                                     "FALSE", {}, "FALSE", "FALSE");
    }

    // The layout of a database that the main program made and then opened once.
    QStringList currentLayout()
    {
        // This leaves the preferences pointing at the fresh file. A caller that goes on to read or
        // write path through the main program has to select it again with useAsMainDatabase.
        mDatabase_SQLiteSchema::fCreateDBIfNotExists(platform::UrlPath::fromLocalFile(freshPath));
        useAsMainDatabase(freshPath);
        mCodeBaseUpd::sUpdates();
        return layoutOf(freshPath);
    }

    // Runs a tool on a new connection that is closed on return, so the checks that follow read
    // what reached the file. It serves the deletion of blanks as well as the upgrades, since they
    // share one signature. A failed QVERIFY leaves only this helper, not the calling test, though
    // the test is still marked as failed.
    void upgrade(void (*action)(SqlConnection&))
    {
        SqlConnection db(path);
        QVERIFY(db.connect());
        action(db);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so no row sees the
    // files of another. It also resets path, which refusedWriteIsToldWithItsReason may have moved
    // to another disk.
    void init()
    {
        folder.reset(new TempProgramFolder);
        mCodebaseStd::sSetFileNameConstants();
        path = folder->filePath("Voskel_DB");
        freshPath = folder->filePath("Fresh_DB");
    }

    // The earlier product's database, through its upgrade alone and one start of the main
    // program, has the main program's layout and every value it held, and takes new saves:
    // the notice says it is ready for Voskelpro.
    void earlierProductReachesTheCurrentLayout()
    {
        OldLayouts::makeEarlierProduct(path);
        // The rows are noted before the upgrade with SELECT *, so the later comparisons cover
        // every old column and show added ones as extra fields at the end of each row.
        const QStringList tasksBefore = rowsOf(path, "SELECT * FROM bas_tdo_main");
        const QStringList vaultBefore = rowsOf(path, "SELECT * FROM bas_vau_main");
        const QStringList docsBefore = rowsOf(path, "SELECT * FROM bas_doc_main");
        platform::ScriptedResponder responder;

        upgrade(utility::mCodeBaseUpd::sFree2ProUpdate);
        QCOMPARE(responder.texts(), QStringList({"UPDATE NOTIFICATION:|Updates are Complete ...\r"
                                                 "The Database is now useable only with Voskelpro\r"
                                                 "Please RENAME Voskel_DB to Voskelpro_DB ..."}));
        // SQLite keeps the text of a CREATE TABLE statement in sqlite_master, so this compares the
        // statement itself, down to the space before the first comma.
        QCOMPARE(rowsOf(path, "SELECT sql FROM sqlite_master WHERE name = 'bas_jou_main'"),
                 QStringList("CREATE TABLE bas_jou_main (jou_pk INTEGER PRIMARY KEY AUTOINCREMENT "
                             "NOT NULL , jou_updguid VARCHAR, jou_title VARCHAR, jou_description "
                             "VARCHAR, jou_sortorder INTEGER, jou_dateupdated VARCHAR, jou_date "
                             "VARCHAR)"));

        // The upgrade appends seven columns to the task table and fills none of them: a row that
        // ended in "x" must now end in "x" followed by seven "<null>" fields. The vault table
        // gains three in the same way.
        QStringList tasksAfter;
        for (const QString& row : tasksBefore)
            tasksAfter << row + "|<null>|<null>|<null>|<null>|<null>|<null>|<null>";
        QCOMPARE(rowsOf(path, "SELECT * FROM bas_tdo_main"), tasksAfter);
        QStringList vaultAfter;
        for (const QString& row : vaultBefore)
            vaultAfter << row + "|<null>|<null>|<null>";
        QCOMPARE(rowsOf(path, "SELECT * FROM bas_vau_main"), vaultAfter);

        // The main program's own steps at its next start.
        useAsMainDatabase(path);
        mCodeBaseUpd::sUpdates();
        QStringList expected = currentLayout();
        // A database made by the main program has no bas_jou_main, so that table's column lines
        // are taken from the upgraded file and added to the expected list. The pattern matches
        // column lines only; an index on that table would show up as a difference.
        expected << layoutOf(path).filter(QRegularExpression("^bas_jou_main: "));
        // The added lines stand at the end of the expected list, so both lists are sorted before
        // they are compared. Sorting drops the column order, which the reads by field number
        // further down depend on.
        expected.sort();
        QStringList upgraded = layoutOf(path);
        upgraded.sort();
        QCOMPARE(upgraded, expected);
        // The document table's single row gains one trailing field, and it holds 0 rather than
        // NULL.
        QCOMPARE(rowsOf(path, "SELECT * FROM bas_doc_main"),
                 QStringList(docsBefore.first() + "|0"));
        // Still one message: the main program's own update steps showed none.
        QCOMPARE(responder.texts().size(), 1);

        // The main program reads the old rows by position and writes new ones.
        useAsMainDatabase(path);
        // Field numbers stand for column positions, so these reads give the right values only if
        // the upgrade left the old columns where they were and put new ones behind them. found()
        // is tested first, so the record count is asked only of a successful fetch.
        auto task = mCodeBaseDBd::fFetchItemByPK("7");
        QVERIFY(task.found() && task->recordCount() == 1);
        QCOMPARE(task->field(14).toString(), QString("Dig"));
        QCOMPARE(task->field(9).toString(), QString("Dig hEx27beds"));
        auto item = mCodeBaseDBd::fFetchVItemByPK("4");
        QVERIFY(item.found() && item->recordCount() == 1);
        QCOMPARE(item->field(10).toString(), QString("Bank"));
        // The update goes to the existing task 7 and links it to vault item 4, which exercises the
        // tdo_vau_pk column that the upgrade added. The call returns the key of the task it
        // changed.
        TaskRecord update;
        update.key = 7;
        update.updGuid = "g7";
        update.user = "Single";
        update.dateUpdated = "2024/05/06 07:08:09";
        update.metadata = "meta";
        update.information = "Dig deeper";
        update.priority = 2;
        update.headingKey = "1";
        update.type = "Notes";
        update.urgency = "Next";
        update.title = "Dig";
        update.vaultKey = 4;
        QCOMPARE(mCodeBaseDBd::fUpdateItem(update), 7);
        TaskRecord insert;
        insert.updGuid = "Virgin";
        insert.user = "Single";
        insert.dateInserted = "2024/05/06 07:08:09";
        insert.dateUpdated = "N/A";
        insert.metadata = "meta";
        insert.information = "text";
        insert.priority = 1;
        insert.headingKey = "1";
        insert.type = "Notes";
        insert.urgency = "Inbox";
        insert.title = "New task";
        insert.vaultKey = 4;
        const qint32 added = mCodeBaseDBd::fInsertItem(insert);
        // The old tasks have keys 7 and 9, so a new key must lie above 9 and the ordering by
        // tdo_pk below puts the new task last.
        QVERIFY(added > 9);
        // Task 9, "Order seeds", was neither updated nor linked, so its link stays NULL while the
        // other two show 4.
        QCOMPARE(rowsOf(path, "SELECT tdo_title, tdo_information, tdo_vau_pk FROM bas_tdo_main "
                              "ORDER BY tdo_pk"),
                 QStringList({"Dig|Dig deeper|4", "Order seeds|Seeds|<null>", "New task|text|4"}));
        QCOMPARE(responder.texts().size(), 1);
    }

    void currentProductGainsTheVaultLink()
    {
        mDatabase_SQLiteSchema::fCreateDBIfNotExists(platform::UrlPath::fromLocalFile(path));
        {
            // The inner block closes this connection before the tool opens its own, so the set-up
            // holds no lock during the upgrade.
            SqlConnection db(path);
            QVERIFY(db.connect());
            // 1.1.0 had every column but the last.
            OldLayouts::exec(db, "ALTER TABLE bas_tdo_main DROP COLUMN tdo_vau_pk");
            OldLayouts::exec(db,
                             "INSERT INTO bas_tdo_main (tdo_title, tdo_srt_type) VALUES ('A', 5)");
        }
        platform::ScriptedResponder responder;
        upgrade(utility::mCodeBaseUpd::su112);
        QCOMPARE(responder.texts(), QStringList("UPDATE NOTIFICATION:|Update Complete ..."));
        useAsMainDatabase(path);
        mCodeBaseUpd::sUpdates();
        // Unsorted, unlike the comparison for the earlier product: the dropped column was the last
        // of its table, so adding it again must restore the exact column order.
        QCOMPARE(layoutOf(path), currentLayout());
        // The row written before the upgrade keeps its title and its sort value 5, and the new
        // link starts as NULL.
        QCOMPARE(rowsOf(path, "SELECT tdo_title, tdo_srt_type, tdo_vau_pk FROM bas_tdo_main"),
                 QStringList("A|5|<null>"));
    }

    // Only the missing parts are added; parts already there are no failure.
    void partlyUpgradedDatabaseGetsTheRest()
    {
        // The page table exists from the start here, and the first two of the seven task columns
        // are added below, so the upgrade meets both finished and unfinished parts in one run.
        OldLayouts::makeEarlierProduct(
            path, {OldLayouts::earlierTasks, OldLayouts::earlierVault, OldLayouts::myPages});
        {
            SqlConnection db(path);
            QVERIFY(db.connect());
            OldLayouts::exec(db,
                             "ALTER TABLE bas_tdo_main ADD COLUMN tdo_rtffilename VARCHAR(100)");
            OldLayouts::exec(db, "ALTER TABLE bas_tdo_main ADD COLUMN tdo_srt_idvhdg INTEGER");
            // This row shows whether the existing page table was kept: making the table anew would
            // lose it.
            OldLayouts::exec(db, "INSERT INTO bas_myy_main (myy_title) VALUES ('Kept')");
        }
        platform::ScriptedResponder responder;
        upgrade(utility::mCodeBaseUpd::sFree2ProUpdate);
        QCOMPARE(responder.texts().size(), 1);
        QVERIFY(responder.texts().first().startsWith("UPDATE NOTIFICATION:|Updates are Complete"));
        QCOMPARE(rowsOf(path, "SELECT myy_title FROM bas_myy_main"), QStringList("Kept"));
        QStringList columns = rowsOf(path, "SELECT name FROM pragma_table_info('bas_tdo_main')");
        // The earlier task table has 21 columns, so mid(21) starts at the 22nd. The two columns
        // added by hand come first and the five from the upgrade follow, which is the same order
        // that a full upgrade gives.
        QCOMPARE(columns.mid(21),
                 QStringList({"tdo_rtffilename", "tdo_srt_idvhdg", "tdo_srt_allhdg",
                              "tdo_srt_urgency", "tdo_srt_type", "tdo_srt_fennar", "tdo_vau_pk"}));
    }

    void currentDatabaseIsLeftUnchanged_data()
    {
        QTest::addColumn<bool>("first");
        QTest::newRow("earlier product upgrade") << true;
        QTest::newRow("1.1.0 upgrade") << false;
    }

    void currentDatabaseIsLeftUnchanged()
    {
        QFETCH(bool, first);
        mDatabase_SQLiteSchema::fCreateDBIfNotExists(platform::UrlPath::fromLocalFile(path));
        {
            SqlConnection db(path);
            QVERIFY(db.connect());
            // The main program's layout lacks this table, and the earlier product's upgrade would
            // create it and so have something to change. One column is enough, because the upgrade
            // counts the table as present whatever its columns are.
            OldLayouts::exec(db, "CREATE TABLE bas_jou_main (jou_pk INTEGER)");
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole file is compared byte for byte, which also catches a write that leaves layout
        // and rows looking the same.
        const QByteArray before = file.readAll();
        file.close();
        platform::ScriptedResponder responder;
        upgrade(first ? utility::mCodeBaseUpd::sFree2ProUpdate : utility::mCodeBaseUpd::su112);
        QCOMPARE(responder.texts(),
                 QStringList("INFORMATION:|The Database is Already Up to Date ...\r"
                             "Nothing Was Changed ..."));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // A step the database refuses undoes the steps before it, and no success is reported.
    void refusedStepLeavesTheDatabaseAsItWas_data()
    {
        // The tables column holds CREATE statements to run, extra an optional further statement,
        // first selects the earlier product's upgrade over the 1.1.0 one, and warning is the
        // opening of the expected message.
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("first");
        QTest::addColumn<QString>("warning");
        // Steps 1 to 8 work on the journal, page and task tables and go through; step 9 is the
        // first to need the vault table. Eight steps therefore have to be undone.
        QTest::newRow("vault table missing")
            << QStringList({OldLayouts::earlierTasks, OldLayouts::categories}) << QString() << true
            << "Update 9 Not Accepted ...";
        // Without a task table the first two steps still succeed, since they create tables of
        // their own. Step 3 is the first to need the task table, so two new tables have to
        // disappear again.
        QTest::newRow("not a main database") << QStringList({OldLayouts::categories}) << QString()
                                             << true << "Update 3 Not Accepted ...";
        // The vault link would land where the file-name column belongs.
        QTest::newRow("1.1.0 upgrade of an earlier product's database")
            << QStringList({OldLayouts::earlierTasks, OldLayouts::earlierVault}) << QString()
            << false << "Update 11 Not Accepted ...";
        // The link belongs in position 28, after the 21 old columns and six others. Added directly
        // to the old table it takes position 22, and the six would land behind it, so the first of
        // them, step 3, is refused.
        QTest::newRow("sort columns would follow the vault link")
            << QStringList({OldLayouts::earlierTasks, OldLayouts::earlierVault})
            << "ALTER TABLE bas_tdo_main ADD COLUMN tdo_vau_pk INTEGER" << true
            << "Update 3 Not Accepted ...";
    }

    void refusedStepLeavesTheDatabaseAsItWas()
    {
        QFETCH(QStringList, tables);
        QFETCH(QString, extra);
        QFETCH(bool, first);
        QFETCH(QString, warning);
        // The tables are left out here and created one at a time below, so each data row decides
        // exactly which ones the database has.
        OldLayouts::makeEarlierProduct(path, {});
        {
            SqlConnection db(path);
            QVERIFY(db.connect());
            for (const QString& table : tables)
                OldLayouts::exec(db, table);
            if (!extra.isEmpty())
                OldLayouts::exec(db, extra);
        }
        const QStringList layout = layoutOf(path);
        platform::ScriptedResponder responder;
        upgrade(first ? utility::mCodeBaseUpd::sFree2ProUpdate : utility::mCodeBaseUpd::su112);
        // The expected warning ends without a "Code:" line, unlike the messages in the tests where
        // a statement fails with an SQLite error.
        QCOMPARE(responder.texts(),
                 QStringList("WARNING:|" + warning + "\rPlease Contact Support ..."));
        QCOMPARE(layoutOf(path), layout);
    }

    // The file stays as it was when the upgrade cannot be saved (a reader holds it) or a table's
    // layout cannot be read after a step was written; while the user reads the warning, the
    // tool holds no lock: another program reads the file and may write it.
    void unsavedUpgradeIsNoSuccess_data()
    {
        // failingStatement is the number of the statement made to fail, counted from 1 over the
        // tool's whole connection; 0 means that none fails.
        QTest::addColumn<bool>("readerHolds");
        QTest::addColumn<int>("failingStatement");
        QTest::newRow("commit refused") << true << 0;
        // The read at connect, BEGIN, the journal table's layout, its creation, then the My
        // Life table's layout.
        QTest::newRow("layout unreadable") << false << 5;
    }

    void unsavedUpgradeIsNoSuccess()
    {
        QFETCH(bool, readerHolds);
        QFETCH(int, failingStatement);
        OldLayouts::makeEarlierProduct(path);
        const QStringList layout = layoutOf(path);
        SqlConnection reader(path);
        QVERIFY(reader.connect());
        // A plain BEGIN takes no lock in SQLite until the first read, so the SELECT is needed to
        // hold the shared lock. That lock lets the tool write inside its transaction but keeps it
        // from committing.
        if (readerHolds) {
            QVERIFY(reader.begin());
            QVERIFY(reader.select("SELECT count(*) FROM bas_tdo_main"));
        }
        const int busyTimeout = SqlConnection::busyTimeout();
        // The refused commit waits for the reader until the busy timeout runs out. A short one
        // keeps the test quick, and the old value is put back because the setting is shared by all
        // connections.
        SqlConnection::setBusyTimeout(50);
        bool othersRead = false;
        bool othersWrite = false;
        // The hook runs while the warning is on show, so it sees which locks the tool holds at
        // that moment. beginImmediate succeeds beside a mere reader but not beside another writer,
        // so it shows that the tool has ended its transaction even while the reader still holds
        // its lock. The rollback gives up the lock taken by the probe.
        HookedResponder responder([&](const platform::MessageRequest&) {
            SqlConnection other(path);
            othersRead = other.connect() && other.select("SELECT count(*) FROM bas_tdo_main");
            othersWrite = othersRead && other.beginImmediate();
            other.rollback();
        });
        // The fault is set just before the tool connects, so the read at connect counts as
        // statement 1. It is cleared before the layout is read again below, so that those queries
        // run undisturbed.
        SqlConnection::setStatementFault(failingStatement);
        upgrade(utility::mCodeBaseUpd::sFree2ProUpdate);
        SqlConnection::setStatementFault(0);
        SqlConnection::setBusyTimeout(busyTimeout);
        reader.rollback();
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().heading, QString("WARNING:"));
        // Both cases report code 5, SQLite's "busy" result, since the injected fault carries the
        // same code as a real lock. Only the start of the text is compared, which leaves the
        // wording after the code open.
        QVERIFY(responder.shown.first().text.startsWith(
            "The Database Was Not Changed ...\rPlease Contact Support ...\rCode: 5"));
        QVERIFY(othersRead);
        QVERIFY(othersWrite);
        QCOMPARE(layoutOf(path), layout);
    }

    // With any statement of an upgrade failing, the file ends as it was, with a warning, and
    // the upgrade run again brings it up whole.
    void upgradeWithEachStatementFailing_data()
    {
        QTest::addColumn<bool>("first");
        QTest::newRow("earlier product upgrade") << true;
        QTest::newRow("1.1.0 upgrade") << false;
    }

    void upgradeWithEachStatementFailing()
    {
        QFETCH(bool, first);
        // Both upgrades have the same signature, so one pointer serves for the whole run.
        const auto action =
            first ? utility::mCodeBaseUpd::sFree2ProUpdate : utility::mCodeBaseUpd::su112;
        const QString completion =
            first ? "UPDATE NOTIFICATION:|Updates are Complete ...\rThe Database is now useable "
                    "only with Voskelpro\rPlease RENAME Voskel_DB to Voskelpro_DB ..."
                  : "UPDATE NOTIFICATION:|Update Complete ...";
        QScopedPointer<SqlConnection> tool;
        platform::ScriptedResponder responder;
        QStringList before;
        QStringList after;
        // The four callbacks are, in order, the preparation, the action under test, the check
        // after statement nth has failed, and the check after a run that completed. The result is
        // the number of statements the action ran.
        const int statements = runWithEachStatementFailing(
            {[&] {
                 // The old connection has to go before its file is removed; otherwise it would go
                 // on holding the deleted file, or on some systems prevent the removal.
                 tool.reset();
                 QFile::remove(path);
                 if (first) {
                     OldLayouts::makeEarlierProduct(path);
                 } else {
                     mDatabase_SQLiteSchema::fCreateDBIfNotExists(
                         platform::UrlPath::fromLocalFile(path));
                     SqlConnection db(path);
                     QVERIFY(db.connect());
                     OldLayouts::exec(db, "ALTER TABLE bas_tdo_main DROP COLUMN tdo_vau_pk");
                     OldLayouts::exec(
                         db, "INSERT INTO bas_tdo_main (tdo_title, tdo_srt_type) VALUES ('A', 5)");
                 }
                 before = contentsOf(path);
                 // The tool connects during the preparation, so the read at connect is not among
                 // the counted statements and number 1 is BEGIN. That differs from
                 // unsavedUpgradeIsNoSuccess, where the count includes the connect.
                 tool.reset(new SqlConnection(path));
                 QVERIFY(tool->connect());
                 responder.clear();
             },
             [&] { action(*tool); },
             [&](int nth) {
                 // contentsOf reads through connections of its own while the tool's connection is
                 // still open, so the check also needs the failed action to have let go of any
                 // lock that shuts out readers.
                 QCOMPARE(contentsOf(path), before);
                 QCOMPARE(responder.shown.size(), 1);
                 QCOMPARE(responder.shown.first().heading, QString("WARNING:"));
                 // BEGIN, then each step's read of its table and its own statement, then
                 // COMMIT: a step refused says which; any other statement, that nothing changed.
                 const bool stepRefused = nth % 2 == 1 && nth > 1 && nth < (first ? 26 : 4);
                 const QString failure =
                     stepRefused
                         ? QString("Update %1 Not Accepted ...").arg(first ? (nth - 1) / 2 : 11)
                         : QString("The Database Was Not Changed ...");
                 QCOMPARE(responder.shown.first().text,
                          failure + "\rPlease Contact Support ...\rCode: 5  Message: DATABASE IS "
                                    "LOCKED");
                 // Cleared so that the messages checked after the next run are that run's alone.
                 responder.clear();
             },
             [&] {
                 QCOMPARE(responder.texts(), QStringList(completion));
                 responder.clear();
                 // The first completed run sets the standard, and later ones must end with the
                 // same contents whichever statement failed before them.
                 if (after.isEmpty())
                     after = contentsOf(path);
                 QVERIFY(after != before);
                 QCOMPARE(contentsOf(path), after);
             }});
        tool.reset();
        QVERIFY(statements > 0);
        qInfo("tool's %s: %d statements", first ? "earlier product upgrade" : "1.1.0 upgrade",
              statements);
    }

    void deleteBlanksDeletesExactlyTheBlankTitles()
    {
        mDatabase_SQLiteSchema::fCreateDBIfNotExists(platform::UrlPath::fromLocalFile(path));
        {
            SqlConnection db(path);
            QVERIFY(db.connect());
            // Only a title that is exactly the empty string counts as blank: task 1 goes, while
            // NULL, a single space and "Keep" stay. The document row must survive although task 1
            // and page 1 are deleted.
            for (const QString& sql :
                 QStringList{"INSERT INTO bas_tdo_main (tdo_pk, tdo_title) VALUES (1, '')",
                             "INSERT INTO bas_tdo_main (tdo_pk, tdo_title) VALUES (2, NULL)",
                             "INSERT INTO bas_tdo_main (tdo_pk, tdo_title) VALUES (3, ' ')",
                             "INSERT INTO bas_tdo_main (tdo_pk, tdo_title) VALUES (4, 'Keep')",
                             "INSERT INTO bas_vau_main (vau_pk, vau_title) VALUES (1, 'Safe')",
                             "INSERT INTO bas_vau_main (vau_pk, vau_title) VALUES (2, '')",
                             "INSERT INTO bas_myy_main (myy_pk, myy_title) VALUES (1, '')",
                             "INSERT INTO bas_myy_main (myy_pk, myy_title) VALUES (2, 'My Focus')",
                             "INSERT INTO bas_doc_main (doc_hdr_pk, doc_source) VALUES (1, 1)"})
                OldLayouts::exec(db, sql);
        }
        platform::ScriptedResponder responder;
        upgrade(utility::mCodeBaseSQL::sDeleteBlanks);
        QCOMPARE(responder.texts(), QStringList("INFORMATION:|Procedure Complete ..."));
        QCOMPARE(rowsOf(path, "SELECT tdo_pk FROM bas_tdo_main ORDER BY tdo_pk"),
                 QStringList({"2", "3", "4"}));
        QCOMPARE(rowsOf(path, "SELECT vau_pk FROM bas_vau_main"), QStringList("1"));
        QCOMPARE(rowsOf(path, "SELECT myy_pk FROM bas_myy_main"), QStringList("2"));
        QCOMPARE(rowsOf(path, "SELECT doc_hdr_pk FROM bas_doc_main"), QStringList("1"));
    }

    // The deletions are one transaction: with any statement failing, no row is deleted, the
    // failure is told once with SQLite's reason and no completion follows; the pass run again
    // deletes every blank row.
    void deleteBlanksWithEachStatementFailing()
    {
        const QStringList tables{"bas_tdo_main", "bas_vau_main", "bas_myy_main"};
        // Gives one string per table, with its rows joined by line breaks, so the list has three
        // entries even when a table is empty.
        const auto rowsOfTables = [&] {
            QStringList rows;
            for (const QString& table : tables)
                rows << rowsOf(path, "SELECT * FROM " + table + " ORDER BY 1").join('\n');
            return rows;
        };
        QScopedPointer<SqlConnection> tool;
        platform::ScriptedResponder responder;
        QStringList layout;
        QStringList before;
        QStringList after;
        const int statements = runWithEachStatementFailing(
            {[&] {
                 tool.reset();
                 QFile::remove(path);
                 mDatabase_SQLiteSchema::fCreateDBIfNotExists(
                     platform::UrlPath::fromLocalFile(path));
                 {
                     SqlConnection db(path);
                     QVERIFY(db.connect());
                     // Each table gets one blank and one titled row, and the keys 1 to 6 are not
                     // repeated between tables. The keys 1, 4 and 5 must go, so a plain list of
                     // the remaining keys, 2, 3 and 6, tells which row of which table was kept.
                     for (const QString& sql : QStringList{
                              "INSERT INTO bas_tdo_main (tdo_pk, tdo_title) VALUES (1, '')",
                              "INSERT INTO bas_tdo_main (tdo_pk, tdo_title) VALUES (2, 'Task')",
                              "INSERT INTO bas_vau_main (vau_pk, vau_title) VALUES (3, 'Item')",
                              "INSERT INTO bas_vau_main (vau_pk, vau_title) VALUES (4, '')",
                              "INSERT INTO bas_myy_main (myy_pk, myy_title) VALUES (5, '')",
                              "INSERT INTO bas_myy_main (myy_pk, myy_title) VALUES (6, 'Page')"})
                         OldLayouts::exec(db, sql);
                 }
                 layout = layoutOf(path);
                 before = rowsOfTables();
                 tool.reset(new SqlConnection(path));
                 QVERIFY(tool->connect());
                 responder.clear();
             },
             [&] { utility::mCodeBaseSQL::sDeleteBlanks(*tool); },
             [&](int nth) {
                 QCOMPARE(rowsOfTables(), before);
                 QCOMPARE(layoutOf(path), layout);
                 // BEGIN, each table's look-up and its deletion, COMMIT: a deletion refused
                 // says which; any other statement, that nothing changed.
                 const bool deletionRefused = nth % 2 == 1 && nth > 1 && nth < 8;
                 const QString failure = deletionRefused
                                             ? QString("Update Failure [%1] ...").arg(nth / 2)
                                             : QString("The Database Was Not Changed ...");
                 QCOMPARE(responder.texts(),
                          QStringList("WARNING:|" + failure +
                                      "\rPlease Contact Support ...\rCode: 5  Message: DATABASE "
                                      "IS LOCKED"));
                 responder.clear();
             },
             [&] {
                 QCOMPARE(responder.texts(), QStringList("INFORMATION:|Procedure Complete ..."));
                 responder.clear();
                 if (after.isEmpty())
                     after = rowsOfTables();
                 QCOMPARE(rowsOf(path,
                                 "SELECT tdo_pk FROM bas_tdo_main UNION ALL SELECT vau_pk "
                                 "FROM bas_vau_main UNION ALL SELECT myy_pk FROM bas_myy_main"),
                          QStringList({"2", "3", "6"}));
                 QCOMPARE(rowsOfTables(), after);
                 QCOMPARE(layoutOf(path), layout);
             }});
        tool.reset();
        // Two statements for each of the three tables plus BEGIN and COMMIT make 8. A changed
        // count would mean that the numbering used in the failure check above no longer fits.
        QCOMPARE(statements, 2 * tables.size() + 2);
        qInfo("tool's blank-entry deletion: %d statements", statements);
    }

    void deleteBlanksWithoutMyLifePages_data()
    {
        // otherProgram says what a second connection does meanwhile: "none", "writing" or
        // "reading". told lists every expected message in order, so the free case needs both the
        // warning for step 3 and the completion after it.
        QTest::addColumn<QString>("otherProgram");
        QTest::addColumn<QStringList>("told");
        const QString notChanged = "WARNING:|The Database Was Not Changed ...\rPlease Contact "
                                   "Support ...\rCode: 5  Message: DATABASE IS LOCKED";
        QTest::newRow("free") << "none"
                              << QStringList({"WARNING:|Update Failure [3] ...\rPlease Contact "
                                              "Support ...",
                                              "INFORMATION:|Procedure Complete ..."});
        QTest::newRow("another program writing") << "writing" << QStringList(notChanged);
        QTest::newRow("another program reading: the deletions are not saved")
            << "reading" << QStringList(notChanged);
    }

    // An earlier product's database has no My Life pages: the blank tasks and vault items are
    // deleted, the missing table's step is told, and the procedure completes. Held by another
    // program, the database keeps every row and the failure alone is told.
    void deleteBlanksWithoutMyLifePages()
    {
        QFETCH(QString, otherProgram);
        QFETCH(QStringList, told);
        OldLayouts::makeEarlierProduct(path);
        {
            SqlConnection db(path);
            QVERIFY(db.connect());
            // The earlier database holds tasks 7 and 9 and vault item 4. Blanking task 9 and
            // adding a blank vault item 5 gives each of the two tables one row to delete and one
            // to keep.
            OldLayouts::exec(db, "UPDATE bas_tdo_main SET tdo_title = '' WHERE tdo_pk = 9");
            OldLayouts::exec(db, "INSERT INTO bas_vau_main (vau_pk, vau_title) VALUES (5, '')");
        }
        const QStringList layout = layoutOf(path);
        const QStringList before = contentsOf(path);
        SqlConnection other(path);
        QVERIFY(other.connect());
        const int busyTimeout = SqlConnection::busyTimeout();
        // A writer holds the write lock from the start, so the tool gets no write transaction. A
        // reader leaves it room to delete but not to commit, so those deletions have to be rolled
        // back. Either way the message is the same.
        if (otherProgram == "writing")
            QVERIFY(other.beginImmediate());
        if (otherProgram == "reading")
            QVERIFY(other.begin() && other.select("SELECT count(*) FROM bas_tdo_main"));
        SqlConnection::setBusyTimeout(50);
        platform::ScriptedResponder responder;
        upgrade(utility::mCodeBaseSQL::sDeleteBlanks);
        SqlConnection::setBusyTimeout(busyTimeout);
        // The second connection lets go before the file is read again, so its lock cannot disturb
        // the checks.
        other.rollback();
        QCOMPARE(responder.texts(), told);
        // Checked in all three cases: the procedure tells of the missing page table but does not
        // create it.
        QCOMPARE(layoutOf(path), layout);
        if (otherProgram != "none") {
            QCOMPARE(contentsOf(path), before);
            return;
        }
        QCOMPARE(rowsOf(path, "SELECT tdo_pk, tdo_title FROM bas_tdo_main"), QStringList("7|Dig"));
        QCOMPARE(rowsOf(path, "SELECT vau_pk, vau_title FROM bas_vau_main"), QStringList("4|Bank"));
    }

    // With the database on a full disk or held by another program's write, each action tells
    // once why it stored nothing, the file keeps what it held, and no success follows.
    void refusedWriteIsToldWithItsReason_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("hindrance");
        QTest::addColumn<QString>("told");
        const QString full = "\rPlease Contact Support ...\rCode: 13  Message: DATABASE OR DISK IS "
                             "FULL";
        const QString held = "The Database Was Not Changed ...\rPlease Contact Support ...\rCode: "
                             "5  Message: DATABASE IS LOCKED";
        // On a full disk the first step that writes fails, so the message names step 1, or 11 for
        // the 1.1.0 upgrade, with SQLite's code 13. With another writer the failure comes before
        // any step, so no step number is given.
        QTest::newRow("earlier product upgrade, full disk") << "upgrade"
                                                            << "full disk"
                                                            << "Update 1 Not Accepted ..." + full;
        QTest::newRow("1.1.0 upgrade, full disk") << "1.1.0 upgrade"
                                                  << "full disk"
                                                  << "Update 11 Not Accepted ..." + full;
        QTest::newRow("delete blanks, full disk") << "delete blanks"
                                                  << "full disk"
                                                  << "Update Failure [1] ..." + full;
        QTest::newRow("delete blanks, another program writing")
            << "delete blanks"
            << "another program writing" << held;
    }

    void refusedWriteIsToldWithItsReason()
    {
        QFETCH(QString, action);
        QFETCH(QString, hindrance);
        QFETCH(QString, told);
        // Declared before the connections and the responder, so it is destroyed after them and the
        // disk outlives any connection to a file on it.
        std::optional<FullDisk> disk;
        if (hindrance == "full disk") {
            // The database is placed on the small disk by changing path before anything is
            // created. Where such a disk cannot be had, the row is skipped with the reason given.
            disk.emplace(FullDisk::SmallTmpfs);
            if (!disk->skipReason().isEmpty())
                QSKIP(qPrintable(disk->skipReason()));
            path = disk->filePath("Voskel_DB");
        }
        if (action == "upgrade") {
            OldLayouts::makeEarlierProduct(path);
        } else {
            mDatabase_SQLiteSchema::fCreateDBIfNotExists(platform::UrlPath::fromLocalFile(path));
            SqlConnection db(path);
            QVERIFY(db.connect());
            if (action == "1.1.0 upgrade")
                OldLayouts::exec(db, "ALTER TABLE bas_tdo_main DROP COLUMN tdo_vau_pk");
            // One blank row per table gives the deletion something to write; with nothing to
            // delete, a full disk might go unnoticed.
            for (const QString& sql :
                 QStringList{"INSERT INTO bas_tdo_main (tdo_pk, tdo_title) VALUES (1, '')",
                             "INSERT INTO bas_vau_main (vau_pk, vau_title) VALUES (2, '')",
                             "INSERT INTO bas_myy_main (myy_pk, myy_title) VALUES (3, '')"})
                OldLayouts::exec(db, sql);
        }
        const QStringList before = contentsOf(path);
        SqlConnection otherProgram(path);
        const int busyTimeout = SqlConnection::busyTimeout();
        if (disk) {
            // The disk is filled only after the database is built and its contents noted, so the
            // shortage hits the tool and not the set-up.
            disk->fill(0);
        } else {
            QVERIFY(otherProgram.connect() && otherProgram.beginImmediate());
            SqlConnection::setBusyTimeout(50);
        }
        platform::ScriptedResponder responder;
        upgrade(action == "upgrade"         ? utility::mCodeBaseUpd::sFree2ProUpdate
                : action == "1.1.0 upgrade" ? utility::mCodeBaseUpd::su112
                                            : utility::mCodeBaseSQL::sDeleteBlanks);
        // Without effect in the full disk case, where the timeout was not changed.
        SqlConnection::setBusyTimeout(busyTimeout);
        otherProgram.rollback();
        if (disk)
            disk->free();
        // Compares the complete list of messages, so a second warning or a completion notice after
        // the failure would fail the test.
        QCOMPARE(responder.texts(), QStringList("WARNING:|" + told));
        QCOMPARE(contentsOf(path), before);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included here, after the class.
VOSKEL_TEST_MAIN(TestUtilityUpgrade)
#include "tst_utilityupgrade.moc"
