/*
 * Tests the start of the utility program, its connection to a chosen database and its update
 * check, through the real application object. Each test gets a new program folder, so the cache
 * file it finds there is the one it made itself or none. A ScriptedResponder gives the answers a
 * user would and records the messages shown, which the tests compare word for word. The update
 * tests talk to an HTTP server inside the test, and database contents are read back through a
 * separate connection.
 */
#include "TestEnvironment.h"

#include "LocalHttpServer.h"
#include "core/cAutoUpdate.h"
#include "core/mCodeBaseCsh.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"
#include "platform/UrlPath.h"
#include "utility/VoskelUtils.h"
#include "utility/mCodeBaseSQLite.h"
#include "utility/mCodebaseStd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

using platform::SqlConnection;

namespace {

// Gives one string per row with the fields joined by '|', so a whole result compares with a
// QStringList. Without an ORDER BY the rows come as SQLite returns them.
QStringList rowsOf(const QString& path, const QString& sql)
{
    SqlConnection db(path);
    // A failed connection and a failed query both leave the set empty and end in the same qFatal,
    // with the connection's own error text.
    auto set = db.connect() ? db.select(sql) : std::nullopt;
    if (!set)
        qFatal("query failed: %s (%s)", qPrintable(sql), qPrintable(db.errorMessage()));
    QStringList result;
    for (set->moveFirst(); !set->eof(); set->moveNext()) {
        QStringList fields;
        // Fields are counted from 1, not 0.
        for (int i = 1; i <= set->fieldCount(); ++i)
            fields << set->field(i).toString();
        result << fields.join('|');
    }
    return result;
}

QByteArray updatePage(const QString& version, const QString& url)
{
    // The two-argument arg() fills both places in one pass, so a percent sign in the version or
    // address is not taken for a place marker.
    return QString("<version>%1</version><url>%2</url><name>VoskelUtils Next</name>"
                   "<description>Faster upgrades.</description>")
        .arg(version, url)
        .toUtf8();
}

} // namespace

class TestUtilityTool : public QObject
{
    Q_OBJECT

    QScopedPointer<TempProgramFolder> folder;

    QString cachePath() const { return folder->filePath("VoskelUtils_Cache.q73"); }

private Q_SLOTS:
    // The new folder is made before reset() deletes the old one. The old one's destructor then
    // sees that the program paths have moved on and leaves them alone.
    void init() { folder.reset(new TempProgramFolder); }

    void firstLaunchMakesTheCacheWithWindowRowsOnly()
    {
        platform::ScriptedResponder responder;
        QVERIFY(utility::App()->Event_Open());
        QVERIFY(responder.shown.isEmpty());
        QCOMPARE(mCodeBaseCsh::cacheFilePath(), cachePath());
        // The query lists every object in the file, so an extra table or index would fail here as
        // well as a missing one.
        QCOMPARE(rowsOf(cachePath(), "SELECT type, name FROM sqlite_master ORDER BY name"),
                 QStringList({"table|csh_win_main", "index|win_name"}));
        // The word notnull is quoted because SQLite also knows it as an operator.
        QCOMPARE(
            rowsOf(cachePath(), "SELECT name, type, \"notnull\" FROM "
                                "pragma_table_info('csh_win_main')"),
            QStringList({"win_name|VARCHAR(20)|1", "win_height|INTEGER|1", "win_width|INTEGER|1",
                         "win_left|INTEGER|1", "win_top|INTEGER|1", "win_transp|INTEGER|1"}));
    }

    // A cache with the window table is the tool's own, whatever else it holds (the
    // organiser's display defaults, say).
    void existingCacheIsNotAltered()
    {
        {
            // The inner block ends this connection before the tool opens the same file.
            SqlConnection db(cachePath());
            QVERIFY(db.createDatabase());
            // This table differs from the one the tool makes: no NOT NULL and no win_name index.
            // The unfiltered name list at the end would show an index added to it.
            QVERIFY(db.execute("CREATE TABLE csh_win_main (win_name VARCHAR(20), win_height "
                               "INTEGER, win_width INTEGER, win_left INTEGER, win_top INTEGER, "
                               "win_transp INTEGER)"));
            QVERIFY(db.execute("CREATE TABLE other (x INTEGER)"));
        }
        platform::ScriptedResponder responder;
        QVERIFY(utility::App()->Event_Open());
        QVERIFY(responder.shown.isEmpty());
        QCOMPARE(rowsOf(cachePath(), "SELECT name FROM sqlite_master"),
                 QStringList({"csh_win_main", "other"}));
    }

    // The tool tells the user as the organiser does.
    void unreadableCacheIsKeptAndReplaced()
    {
        // SQLite itself opens a file of no bytes as a database without tables, so this case
        // depends on the tool's own check of what the cache holds.
        QFile empty(cachePath());
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        platform::ScriptedResponder responder;
        QVERIFY(utility::App()->Event_Open());
        QCOMPARE(responder.texts(),
                 QStringList({"WARNING:|The Local Cache Could Not Be Read ...\rIt Has Been Kept "
                              "as:  VoskelUtils_Cache.q73.unreadable\rA New Local Cache Has Been "
                              "Made ..."}));
        // The kept file still has no bytes: it is the old file under a new name, not a copy of the
        // new cache.
        const QFileInfo kept(cachePath() + ".unreadable");
        QVERIFY(kept.isFile());
        QCOMPARE(kept.size(), 0);
        // Limited to tables, since the new cache also has its index.
        QCOMPARE(rowsOf(cachePath(), "SELECT name FROM sqlite_master WHERE type = 'table'"),
                 QStringList("csh_win_main"));
    }

    void unusableCacheEndsTheStart()
    {
        // A folder under the cache's name cannot be opened as a database. Here the start has to
        // fail, after two warnings in this order; their ends are not compared.
        QVERIFY(QDir(folder->path()).mkdir("VoskelUtils_Cache.q73"));
        platform::ScriptedResponder responder;
        QVERIFY(!utility::App()->Event_Open());
        QCOMPARE(responder.shown.size(), 2);
        QVERIFY(responder.shown.at(0).text.startsWith(
            "Warning:  Could Not Connect to Local Cache (3) ...\nCode: "));
        QVERIFY(responder.shown.at(1).text.startsWith(
            "Warning:  Could Not Connect to Local Cache (1) ...\nPlease Contact:  "));
    }

    void connectToTheChosenDatabase_data()
    {
        // The file column also takes "folder", which makes a directory of that name. In the path
        // column, %1 stands for the test's program folder.
        QTest::addColumn<QString>("file"); // written as a database, text or nothing
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("warning");
        QTest::newRow("database") << "database"
                                  << "%1/Voskel_DB" << true << QString();
        QTest::newRow("missing file") << ""
                                      << "%1/Voskel_DB" << false
                                      << "Warning:  Could Not Connect to Database (4) ...\nThe "
                                         "Database File Does Not Exist ...";
        // Something exists at the path, but it is no file, so the user is told the same as when
        // nothing is there.
        QTest::newRow("folder of that name") << "folder"
                                             << "%1/Voskel_DB" << false
                                             << "Warning:  Could Not Connect to Database (4) "
                                                "...\nThe Database File Does Not Exist ...";
        // With no %1 the address is passed on as it stands. It names no local file and gets
        // warning 5 instead of 4.
        QTest::newRow("no local file") << ""
                                       << "http://example.invalid/Voskel_DB" << false
                                       << "Warning:  Could Not Connect to Database (5) ...\nThe "
                                          "Database File May Not Exist ...";
        // 26 is SQLite's SQLITE_NOTADB; the warning shows the library's message in capitals.
        QTest::newRow("not a database")
            << "text"
            << "%1/Voskel_DB" << false
            << "Warning:  Could Not Connect to Database (3) ...\nCode: 26  Message: FILE IS NOT A "
               "DATABASE";
    }

    void connectToTheChosenDatabase()
    {
        QFETCH(QString, file);
        QFETCH(QString, path);
        QFETCH(bool, connected);
        QFETCH(QString, warning);
        const QString local = folder->filePath("Voskel_DB");
        if (file == "database") {
            SqlConnection db(local);
            QVERIFY(db.createDatabase());
        } else if (file == "folder") {
            QVERIFY(QDir(folder->path()).mkdir("Voskel_DB"));
        } else if (file == "text") {
            // The file object ends with this branch, which writes out and closes the text before
            // the connection is tried.
            QFile text(local);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("Dear diary, this is no database at all, just some text.\n");
        }
        auto* app = utility::App();
        // The flag starts as the opposite of the expected result, so the check below passes only
        // if fConnectToDB set it, on success and on failure alike.
        app->SETpDBSQLiteConnected(!connected);
        // The application holds the path as a URL, so a local path is converted first.
        app->pSQLitePath =
            path.contains("%1") ? platform::UrlPath::fromLocalFile(path.arg(folder->path())) : path;
        platform::ScriptedResponder responder;
        QCOMPARE(utility::mCodeBaseSQLite::fConnectToDB(), connected);
        QCOMPARE(app->GETpDBSQLiteConnected(), connected);
        QCOMPARE(responder.texts(),
                 warning.isEmpty() ? QStringList() : QStringList("WARNING:|" + warning));
        // The connection object must exist after a failed attempt too, merely not connected.
        QVERIFY(app->dbSQLite);
        QCOMPARE(app->dbSQLite->isConnected(), connected);
    }

    void emptyPathTouchesNothing()
    {
        auto* app = utility::App();
        app->pSQLitePath.clear();
        app->dbSQLite.reset();
        // A true flag with no connection object is a state no attempt would leave. Finding both
        // unchanged afterwards shows that an empty path returns before either is touched, while
        // the other failures clear the flag.
        app->SETpDBSQLiteConnected(true);
        platform::ScriptedResponder responder;
        QVERIFY(!utility::mCodeBaseSQLite::fConnectToDB());
        QCOMPARE(responder.texts(), QStringList("WARNING:|Path to SQLite Database is Empty ..."));
        QVERIFY(!app->dbSQLite);
        QVERIFY(app->GETpDBSQLiteConnected());
    }

    void updateCheckIsSilentUnlessNewer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("offered");
        QTest::newRow("newer") << 200 << "1.10.0" << true;
        // Compared as text, 1.0.10 would come before 1.0.9; compared by number it comes after.
        QTest::newRow("newer by number, not by text") << 200 << "1.0.10" << true;
        // Read from the running application, so this row stays right when the version changes.
        QTest::newRow("same") << 200 << utility::App()->applicationVersion() << false;
        QTest::newRow("older") << 200 << "0.9.9" << false;
        // The page's body offers a newer version, so silence here shows that the status is
        // respected.
        QTest::newRow("page missing") << 404 << "1.10.0" << false;
    }

    void updateCheckIsSilentUnlessNewer()
    {
        QFETCH(int, status);
        QFETCH(QString, version);
        QFETCH(bool, offered);
        LocalHttpServer server;
        server.setAnswer("/VoskelUtils_osx.html",
                         {status, updatePage(version, server.address() + "/u.zip")});
        cAutoUpdate::setPageBaseAddress(server.address() + "/");
        platform::ScriptedResponder responder;
        responder.answers << 1; // Cancel the download offer
        // The check runs on after this call returns, and the spy is attached to the object it
        // hands back. No event loop runs in between, so an answer from the server cannot arrive
        // before the spy listens.
        QSignalSpy ended(utility::mCodebaseStd::sCheckForUpdates(false, nullptr),
                         &cAutoUpdate::checkEnded);
        QVERIFY(ended.wait(10000));
        // One request in every case: the page itself, and no download, since the offer was
        // declined.
        QCOMPARE(server.requests, QStringList("/VoskelUtils_osx.html"));
        QCOMPARE(responder.texts(), offered ? QStringList("Version Available:  " + version +
                                                          "|VoskelUtils Next\nVersion: " + version +
                                                          "\n\nFaster upgrades.")
                                            : QStringList());
    }

    // The downloaded file is saved only, and the tool's own instructions follow.
    void completedDownloadShowsTheToolsInstructions()
    {
        LocalHttpServer server;
        server.setAnswer("/VoskelUtils_osx.html",
                         {200, updatePage("9.0.0", server.address() + "/u.zip")});
        server.setAnswer("/u.zip", {200, "zip bytes"});
        cAutoUpdate::setPageBaseAddress(server.address() + "/");
        platform::ScriptedResponder responder;
        // The answers are used in the order of the user's steps: first accept the offer, then name
        // the file to save.
        responder.answers << 0; // Download Now
        const QString saved = folder->filePath("VoskelUtils_osx.zip");
        responder.fileNames << saved;
        utility::mCodebaseStd::sCheckForUpdates(false, nullptr);
        // Waits with the event loop running until the download is over. The first message is the
        // offer, the second the instructions.
        QTRY_COMPARE(responder.shown.size(), 2);
        QCOMPARE(responder.shown.at(1).heading, QString("INFORMATION:"));
        QCOMPARE(responder.shown.at(1).text,
                 QString("SOFTWARE UPDATE ...\r\rThank-you for Choosing VoskelUtils from Corvane "
                         "Labs.\r\rTo Install the Update, Please Read the Following:\r\r1. Extract "
                         "the Program Folder from the Compressed Download\r2. Drag the VoskelUtils "
                         "Application FROM the Download Folder ...\r3. Drop the Application INTO "
                         "your EXISTING Program Folder\r\rSupport Forum:  "
                         "https://www.corvanelabs.com/forum"));
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("zip bytes"));
        // The saved file must not be executable by its owner.
        QVERIFY(!(file.permissions() & QFileDevice::ExeUser));
    }
};

int main(int argc, char** argv)
{
    // Must come before the application object, so that everything it looks up under HOME is
    // already in the temporary folder. The shared main macro does not serve here because it makes
    // a different application class.
    TestHome home;
    utility::VoskelUtils app(argc, argv);
    TestUtilityTool test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_utilitytool.moc"
