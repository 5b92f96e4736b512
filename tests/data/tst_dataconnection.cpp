/*
 * Checks how the data routines find, open and keep their connection to the database named in the
 * settings, and what they return and tell the user when that goes wrong. Each test points the
 * setting at some file, calls the routines, and compares their results, the recorded messages and
 * often the bytes on disk. The fixture reads and writes through connections of its own, so its
 * view does not depend on the routines tested. One pristine copy is made at the start and restored
 * before each test.
 */
#include "MainDatabaseFixture.h"

#include "data/mCodeBaseDBd.h"
#include "data/mCodeBaseUpd.h"
#include "data/mDatabase_SQLite.h"
#include "platform/ScriptedResponder.h"

#include <QFile>

#include <stdexcept>

using namespace mCodeBaseDBd;

class TestDataConnection : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    // Every message is recorded, so none can hold a test up.
    QScopedPointer<platform::ScriptedResponder> responder;

private Q_SLOTS:
    // The fixture is built once, since creating the tables is the slow part; init() then only
    // copies the file kept here as "new".
    void initTestCase()
    {
        db.reset(new MainDatabaseFixture);
        db->keep("new");
    }

    // Undoes what a test may have left behind: the file's content, the setting that names it and
    // the connected flag, which lives in the application object and outlasts the test.
    void init()
    {
        responder.reset(new platform::ScriptedResponder);
        db->restore("new");
        App()->SETpDBConnected(false);
    }

    void cleanup()
    {
        // Removed here and not in the test that sets it, because a failed check returns from the
        // test at once and the throwing probe would then reach the next one.
        mDatabase_SQLite::setConnectionProbe({});
        responder.reset();
    }

    void healthyDatabaseConnectsSilently()
    {
        QVERIFY(fConnectLastDB());
        QVERIFY(App()->GETpDBConnected());
        QVERIFY(fConnectDB());
        QVERIFY(responder->shown.isEmpty());
    }

    // The first column is either a keyword, "gone" or "text", that the test exchanges for a file
    // URL, or the literal text to put after the tag. The number in brackets tells the cases apart:
    // 3 carries an SQLite code, 4 a missing file, 5 a setting that yields no path.
    void connectionWarnings_data()
    {
        QTest::addColumn<QString>("lastDB");
        QTest::addColumn<QString>("warning");
        const QString missing = "WARNING:|Warning:  Could Not Connect to Database (4) ...\n"
                                "The Database File Does Not Exist ...";
        const QString unresolvable = "WARNING:|Warning:  Could Not Connect to Database (5) ...\n"
                                     "The Database File May Not Exist ...";
        QTest::newRow("missing file") << "gone" << missing;
        QTest::newRow("no path") << "" << unresolvable;
        QTest::newRow("not a file URL") << "http://example.com/Voskelpro_DB" << unresolvable;
        QTest::newRow("not a database") << "text"
                                        << "WARNING:|Warning:  Could Not Connect to Database (3) "
                                           "...\nCode: 26  Message: FILE IS NOT A DATABASE";
    }

    void connectionWarnings()
    {
        QFETCH(QString, lastDB);
        QFETCH(QString, warning);
        const QString gone = db->folder.filePath("gone");
        const QString text = db->folder.filePath("text");
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("This is a letter, not a database. It is long enough to be read as a header.");
        f.close();
        const QMap<QString, QString> urls{{"gone", platform::UrlPath::fromLocalFile(gone)},
                                          {"text", platform::UrlPath::fromLocalFile(text)}};
        // Starts as connected, so the check below proves that a failure clears the flag.
        App()->SETpDBConnected(true);
        // Falls back to the row's own text when it is not a keyword: "gone" becomes a URL, while
        // the http address goes in unchanged.
        MainDatabaseFixture::setLastDB("[SQLite] " + urls.value(lastDB, lastDB));

        QVERIFY(!fConnectLastDB());
        QVERIFY(!App()->GETpDBConnected());
        QVERIFY(!fLastDBBusy());
        QCOMPARE(responder->texts(), QStringList({warning}));
        // SQLite by default creates a file that it is asked to open and does not find, which would
        // leave the user with an empty database in place of a clear warning.
        QVERIFY2(!QFile::exists(gone), "connecting must never create the file");
    }

    // SQLite accepts a file of zero bytes as an empty database, so the first row fails for its
    // missing tables and not for its format. The last row has one of the tables, which is not
    // enough.
    void foreignFileIsNeverChanged_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::newRow("empty file") << "";
        QTest::newRow("another program's database")
            << "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT)";
        QTest::newRow("some of our tables") << "CREATE TABLE bas_hdr_main (hdr_pk INTEGER)";
    }

    // A file without our tables is a failed connection; the schema update steps and every
    // other routine leave it exactly as it was.
    void foreignFileIsNeverChanged()
    {
        QFETCH(QString, schema);
        const QString path = db->folder.filePath("foreign");
        {
            // Opening for writing creates the file, still empty; for the first row it stays that
            // way.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        if (!schema.isEmpty()) {
            // The block ends this connection before the file's bytes are read for the comparison.
            platform::SqlConnection other(path);
            QVERIFY(other.connect() && other.execute(schema));
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        MainDatabaseFixture::setLastDB("[SQLite] " + platform::UrlPath::fromLocalFile(path));

        QVERIFY(!fConnectLastDB());
        QCOMPARE(responder->texts(),
                 QStringList({"WARNING:|Warning:  Could Not Connect to Database (3) ...\nCode: 26"
                              "  Message: FILE IS NOT A VOSKELPRO DATABASE"}));
        // The fetch reports the failure in its result but shows no second message, so the count
        // stays at the one from connecting.
        QVERIFY(fFetchAllHeadings().failed());
        QCOMPARE(responder->texts().size(), 1);
        mCodeBaseUpd::sUpdates();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // An unreadable file gives an empty array, the same as an empty file, so use it only where the
    // file is known to exist. QTest does not run it as a test, because it takes a parameter and
    // returns a value.
    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The routines keep their connection between calls, yet every call works on the file
    // the database setting names at that moment: a switch of the setting, or the file
    // replaced by another program, is followed, and the file left behind is not written.
    void keptConnectionFollowsTheDatabaseSetting()
    {
        // The task is written through the fixture; the fetch after it makes the routines open and
        // keep their connection to the first file.
        db->addTask("In the first");
        QCOMPARE(MainDatabaseFixture::column(fFetchAllItems(), "tdo_title"),
                 QStringList({"In the first"}));

        // Copied from the kept file, which does not have the task just added. An empty result
        // after the switch therefore shows that the second file is being read.
        const QString second = db->folder.filePath("second");
        QVERIFY(QFile::copy(db->folder.filePath("new"), second));
        MainDatabaseFixture::setLastDB("[SQLite] " + platform::UrlPath::fromLocalFile(second));
        const QByteArray firstBefore = contents(db->path);
        // none() means that the read worked and found no rows, whereas failed() means that it
        // could not read.
        QVERIFY(fFetchAllItems().none());
        TaskRecord task;
        task.title = "In the second";
        task.active = 1;
        QVERIFY(fInsertItem(task) > 0);
        QVERIFY(fInsertHeading("Virgin", "Second heading") > 0);
        QCOMPARE(MainDatabaseFixture::rowsOf(second, "SELECT tdo_title FROM bas_tdo_main"),
                 QStringList({"In the second"}));
        QCOMPARE(contents(db->path), firstBefore);

        // Back on the first file, then that file replaced under the same name.
        MainDatabaseFixture::setLastDB("[SQLite] " + db->url);
        QCOMPARE(MainDatabaseFixture::column(fFetchAllItems(), "tdo_title"),
                 QStringList({"In the first"}));
        // The path stays the same but the file behind it is another. A connection still holding
        // the old file could go on returning "In the first", so comparing paths alone would not be
        // enough.
        QVERIFY(QFile::remove(db->path));
        QVERIFY(QFile::copy(second, db->path));
        QCOMPARE(MainDatabaseFixture::column(fFetchAllItems(), "tdo_title"),
                 QStringList({"In the second"}));
        QVERIFY(QFile::remove(db->path));
        // With the file gone the fetch fails without a message, unlike an explicit connect, which
        // warns.
        QVERIFY(fFetchAllItems().failed());
        QVERIFY(responder->shown.isEmpty());
    }

    // The codes are SQLite's own: 11 for a malformed file, 5 for a locked database, 6 for a locked
    // table. Only the two locks count as busy, since waiting can cure them and not the damage.
    void damagedOrLockedDatabaseFailsToConnectAndIsLeftAlone_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("busy");
        const QString prefix = "WARNING:|Warning:  Could Not Connect to Database (3) ...\nCode: ";
        const QString malformed = prefix + "11  Message: DATABASE DISK IMAGE IS MALFORMED";
        QTest::newRow("cut inside its first page") << "truncated" << malformed << false;
        QTest::newRow("first page overwritten") << "corrupt" << malformed << false;
        QTest::newRow("held by another program")
            << "locked" << prefix + "5  Message: DATABASE IS LOCKED" << true;
        QTest::newRow("a table locked")
            << "table locked" << prefix + "6  Message: DATABASE TABLE IS LOCKED" << true;
    }

    // The user learns SQLite's reason, a write fails with its own warning, the program goes
    // on, and the file is left exactly as it was; once the lock is gone, nothing is lost. A
    // database another program holds is known as such: it is there, only not free yet.
    void damagedOrLockedDatabaseFailsToConnectAndIsLeftAlone()
    {
        QFETCH(QString, damage);
        QFETCH(QString, warning);
        QFETCH(bool, busy);
        db->addTask("kept task");
        QFile file(db->path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        if (damage == "truncated") {
            QVERIFY(file.resize(2000));
        } else if (damage == "corrupt") {
            // The first 100 bytes are SQLite's file header. Leaving them intact keeps the file
            // recognisable as a database, so the error is 11 for damage and not 26 for a foreign
            // file.
            QVERIFY(file.seek(100));
            file.write(QByteArray(4000, char(0xA5)));
        }
        file.close();
        // Declared outside the condition so that the exclusive lock lasts until the rollback near
        // the end of the test.
        platform::SqlConnection holder(db->path);
        const int busyTimeout = platform::SqlConnection::busyTimeout();
        if (damage == "locked") {
            QVERIFY(holder.connect() && holder.execute("BEGIN EXCLUSIVE"));
            // Shortens the wait for a lock so the test does not sit through the usual time; the
            // old value is put back below.
            platform::SqlConnection::setBusyTimeout(50);
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Taken after the damage is done: it is the damaged file that must stay as it is, without
        // any attempt at repair.
        bytes = file.readAll();
        file.close();

        // The table lock is simulated, with 6 as the code that the expected warning shows. It is
        // set again before the insert, which needs a fault of its own.
        if (damage == "table locked")
            platform::SqlConnection::setStatementFault(1, 6);
        QVERIFY(!fConnectLastDB());
        QCOMPARE(fLastDBBusy(), busy);
        QCOMPARE(responder->texts(), QStringList{warning});
        responder->clear();
        TaskRecord task;
        task.title = "new task";
        if (damage == "table locked")
            platform::SqlConnection::setStatementFault(1, 6);
        // A failed insert gives -1, and its single warning is counted apart because the list was
        // cleared after the connect.
        QCOMPARE(fInsertItem(task), -1);
        QCOMPARE(responder->shown.size(), 1);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == bytes);
        file.close();

        platform::SqlConnection::setBusyTimeout(busyTimeout);
        // The damaged files have no way back, so only the busy rows go on to connect again and
        // look for the task stored before the lock.
        if (busy) {
            holder.rollback();
            QVERIFY(fConnectLastDB());
            QVERIFY(!fLastDBBusy());
            QCOMPARE(db->value("SELECT count(*) FROM bas_tdo_main WHERE tdo_title = 'kept task'"),
                     QString("1"));
        }
    }

    // The connect hands back the flag as it stood before the exception, here true, and shows no
    // message; the exception must not escape to the caller.
    void exceptionWhileConnectingReturnsTheFlagSilently()
    {
        App()->SETpDBConnected(true);
        mDatabase_SQLite::setConnectionProbe([] { throw std::runtime_error("probe"); });
        QVERIFY(fConnectLastDB());
        QVERIFY(responder->shown.isEmpty());
    }

    // The tag is matched without regard to case but stored as written, so code that compares the
    // stored type must ignore case too. The insert returns 1, the key of the first row in an empty
    // table.
    void tagInAnyCaseSelectsSQLite()
    {
        MainDatabaseFixture::setLastDB("[sqlite] " + db->url);
        QVERIFY(fConnectLastDB());
        QCOMPARE(App()->GETpDatabaseType(), QString("[sqlite]"));
        QCOMPARE(fInsertHeading("Virgin", "Garden"), 1);
        QCOMPARE(db->rows("SELECT * FROM bas_hdr_main"), QStringList({"1|Virgin|Garden"}));
    }

    // The type is the tag with its brackets. Text without a bracket yields an empty type, even
    // when it contains the word SQLite.
    void noBackEndDoesNothing_data()
    {
        QTest::addColumn<QString>("lastDB");
        QTest::addColumn<QString>("type");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no bracket") << "SQLite file:///x"
                                    << "";
        QTest::newRow("other back end") << "[MySQL] %1"
                                        << "[MySQL]";
    }

    // Having no back end is not an error: fetches give none(), writes give 0 or false, and no
    // message appears. A failed insert would give -1 instead.
    void noBackEndDoesNothing()
    {
        QFETCH(QString, lastDB);
        QFETCH(QString, type);
        // Only the row with %1 is changed, as replace() leaves a text without the marker alone.
        MainDatabaseFixture::setLastDB(QString(lastDB).replace("%1", db->url));
        const QStringList before = db->rows("SELECT * FROM bas_hdr_main");

        QVERIFY(!fConnectLastDB());
        QCOMPARE(App()->GETpDatabaseType(), type);
        // No database set: nothing was read, and nothing failed.
        QVERIFY(fFetchAllHeadings().none());
        QVERIFY(fFetchHeadingByHeading("Personal").none());
        QCOMPARE(fInsertHeading("Virgin", "Garden"), 0);
        QCOMPARE(fUpdateMy("Virgin", "t", "d", 1, "now", 1), 0);
        QVERIFY(!fDeleteHeading(1));
        QCOMPARE(fCountItemsByP2("Next", "URGENCY"), 0);
        QCOMPARE(fCountSys(), std::optional<qint32>(0));
        QVERIFY(!fCreateDefaultRecords());
        QVERIFY(responder->shown.isEmpty());
        QCOMPARE(db->rows("SELECT * FROM bas_hdr_main"), before);
    }

    // The selected type decides whether a file is made at all, while its place comes from the
    // argument and not from the setting. Creating it leaves the selected type unchanged.
    void createWorksOnItsOwnPathWhenSQLiteIsSelected()
    {
        const QString other = db->folder.filePath("Other_DB");
        const QString otherUrl = platform::UrlPath::fromLocalFile(other);
        App()->SETpDatabaseType("[Other]");
        QVERIFY(!fCreateDBIfNotExist(otherUrl));
        QVERIFY(!QFile::exists(other));

        App()->SETpDatabaseType("[SQLite]");
        QVERIFY(fCreateDBIfNotExist(otherUrl));
        QVERIFY(QFile::exists(other));
        QCOMPARE(App()->GETpDatabaseType(), QString("[SQLite]"));
    }

    // A null warning marks a statement that should succeed, so those rows use QString() and not
    // "". The row without a database gives only "Code: ", leaving the rest of that message open.
    void standardExecute_data()
    {
        QTest::addColumn<QString>("lastDB");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("warning");
        QTest::newRow("runs") << "[SQLite] %1"
                              << "UPDATE bas_hdr_main SET hdr_heading = 'X'" << QString();
        QTest::newRow("fails") << "[SQLite] %1"
                               << "ALTER TABLE bas_doc_main ADD COLUMN doc_source"
                               << "Code: 1  Message: DUPLICATE COLUMN NAME: DOC_SOURCE";
        QTest::newRow("no database") << ""
                                     << "UPDATE bas_hdr_main SET hdr_heading = 'X'"
                                     << "Code: ";
        // The statement runner ignores the back-end tag.
        QTest::newRow("any tag") << "[Other] %1"
                                 << "UPDATE bas_hdr_main SET hdr_heading = 'X'" << QString();
    }

    void standardExecute()
    {
        QFETCH(QString, lastDB);
        QFETCH(QString, statement);
        QFETCH(QString, warning);
        const bool result = warning.isNull();
        // Gives the UPDATE a row to change: the heading ends as X when the statement ran and stays
        // A when it did not.
        db->exec("INSERT INTO bas_hdr_main (hdr_heading) VALUES ('A')");
        MainDatabaseFixture::setLastDB(QString(lastDB).replace("%1", db->url));
        QCOMPARE(f_SQL_Standard_Execute_Return_Boo(statement), result);
        if (result) {
            QVERIFY(responder->shown.isEmpty());
        } else {
            QCOMPARE(responder->texts().size(), 1);
            const QString told = responder->texts().first();
            // Compares only the beginning, so whatever follows the expected warning is not
            // checked.
            QVERIFY2(told.startsWith("WARNING:|Warning:  Could Not Connect to Database (3) ...\n" +
                                     warning),
                     qPrintable(told));
        }
        // Read from the fixture's own file, which also works for the row where the setting names
        // no database.
        QCOMPARE(db->value("SELECT hdr_heading FROM bas_hdr_main"), result ? "X" : "A");
    }

    // A new database does not have this table, so the first count fails with nullopt and a
    // warning. Once the table exists an empty one counts as 0, which callers can thus tell from a
    // failure, and the two inserted rows give 2.
    void countSys()
    {
        QCOMPARE(fCountSys(), std::nullopt);
        QCOMPARE(responder->texts(), QStringList({"WARNING:|Invalid SQL ...\nmDatabase_SQLite."
                                                  "fCountSys\nSELECT count(*) FROM bas_sys_main"}));
        db->exec("CREATE TABLE bas_sys_main (sys_pk INTEGER PRIMARY KEY, sys_updguid VARCHAR)");
        QCOMPARE(fCountSys(), std::optional<qint32>(0));
        db->exec("INSERT INTO bas_sys_main (sys_updguid) VALUES ('Virgin'), ('Virgin')");
        QCOMPARE(fCountSys(), std::optional<qint32>(2));
    }
};

// As the class is declared with Q_OBJECT in this .cpp file, its moc output must be included below
// it.
VOSKEL_TEST_MAIN(TestDataConnection)
#include "tst_dataconnection.moc"
