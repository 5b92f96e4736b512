/*
 * Runs the program's start-up, App()->Event_Open(), from many states of the settings file, starter
 * databases, folders and disks. Each test prepares files, creates a ScriptedResponder to collect
 * the messages, starts, and then compares the messages, the calls made to FakeServices and the
 * files left behind. The init slot gives each test a new program folder and fresh services, but
 * the documents folder is shared, so init also clears the FennarCRM tree there. A few tests call
 * the steps of the start-up directly, and must then set the file names and load the settings
 * themselves.
 */
#include "FullDisk.h"
#include "TestEnvironment.h"

#include "core/StartupServices.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/SpecialFolders.h"
#include "platform/SqlConnection.h"
#include "platform/UrlPath.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <cerrno>
#include <cstring>

namespace {

// Records what the start-up asked of the layers above the core.
class FakeServices : public StartupServices
{
public:
    // The test sets connectResult and busy before the start; together they tell a missing database
    // (both false) from one that is held by another program (busy true).
    bool connectResult = true;
    bool busy = false;
    QStringList calls;
    // Copied at the moment of the call, so a test can prove that the setting was already right
    // when the connection was tried, not just afterwards.
    QString lastDBAtConnect;

    bool connectLastDB() override
    {
        calls << "connect";
        lastDBAtConnect = mGeneralSettings::GETpLastDB();
        return connectResult;
    }
    // Not recorded in calls, so the expected lists hold only connect, updates and show, and do not
    // depend on whether or how often this is asked.
    bool lastDBBusy() override { return busy; }
    void runSchemaUpdates() override { calls << "updates"; }
    void showMainWindow() override { calls << "show"; }
};

// Throws from inside event delivery, whichever event it receives, to stand for a handler that
// fails.
class Thrower : public QObject
{
public:
    bool event(QEvent*) override { throw std::runtime_error("boom in a handler"); }
};

// In the form that texts() returns: the heading, a bar, then the message text.
const QString kPleaseSelect =
    "INFORMATION:|Please Open or Select a Database from the Database Menu ...";

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

    QScopedPointer<TempProgramFolder> folder;
    // App() holds the address of this member, so it must live as long as the starts that use it.
    FakeServices services;

    // Points into the test's own folder even after a test has moved the program folder elsewhere,
    // which lets that test check that the old file was left alone.
    QString settingsPath() const { return folder->filePath("Voskelpro_GeneralSettings.q73"); }

    // The values besides the two databases differ from the defaults, for example pUpdateAtStartup
    // is FALSE here and TRUE by default, so a start that fell back to defaults and saved them
    // would change the file. Both values go into a single arg() call, so a percent sign inside the
    // first is not taken for a placeholder.
    void writeSettings(const QString& lastDB, const QString& fennarseDB)
    {
        QFile f(settingsPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("<pReserved1>keep me</pReserved1>\n<pReserved2>2</pReserved2>\n"
                               "<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pLastDB>%1</pLastDB>\n"
                               "<pFennarseDB>%2</pFennarseDB>\n<p2ColourGrid>FALSE</p2ColourGrid>\n"
                               "<pDocsPath>file:///docs/</pDocsPath>\n"
                               "<pSaveWindowSettings>TRUE</pSaveWindowSettings>\n"
                               "<pHideToolbar>TRUE</pHideToolbar>\n")
                    .arg(lastDB, fennarseDB)
                    .toUtf8());
    }

    // Gives empty bytes for a missing file as well as for an empty one, so a comparison with
    // earlier contents means something only after writeSettings.
    QByteArray readSettings()
    {
        QFile f(settingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Starter databases as they ship, each holding its own name.
    static void placeStarters(const QString& dir,
                              const QStringList& names = {"Voskelpro_DB", "FennarCRM_DB"})
    {
        // The contents let a test tell a moved or copied starter from a file that was already at
        // the target.
        for (const QString& name : names) {
            QFile f(QDir(dir).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(name.toUtf8());
        }
    }

private Q_SLOTS:
    void init()
    {
        folder.reset(new TempProgramFolder);
        // Assigns into the same object, which resets the answers and the recorded calls without
        // changing the address handed to App().
        services = FakeServices();
        App()->setStartupServices(&services);
        // Without this, a tree left by the test before would make a first run look like a later
        // one.
        QDir(platform::SpecialFolders::documents() + "/FennarCRM").removeRecursively();
    }

    void emptyDatabaseSettingAsksForOne()
    {
        // Only the main database is empty. The first-run set-up needs both settings empty, so this
        // start asks for a database and tries no connection.
        writeSettings("", "file:///crm");
        const QByteArray before = readSettings();
        platform::ScriptedResponder responder;
        App()->Event_Open();
        QCOMPARE(responder.texts(), QStringList({kPleaseSelect}));
        QCOMPARE(services.calls, QStringList({"show"}));
        // Comparing the bytes shows that a start with nothing to repair leaves the file as it was.
        QCOMPARE(readSettings(), before);
        QCOMPARE(mCodeBaseGlv::GETpPlatform(), QString("L"));
        QVERIFY(mCodeBaseGlv::GETpMainScreenWidth() > 0);
    }

    void successfulConnectionRunsUpdatesBeforeShowing()
    {
        writeSettings("[SQLite] file:///db", "file:///crm");
        platform::ScriptedResponder responder;
        App()->Event_Open();
        QVERIFY(responder.shown.isEmpty());
        // The list checks the order too: the schema steps need the connection, and the window
        // comes up only after them.
        QCOMPARE(services.calls, QStringList({"connect", "updates", "show"}));
    }

    // A database out of reach at one start is tried again at the next; the first-run set-up
    // never takes its place.
    void failedConnectionKeepsBothDatabaseSettings()
    {
        writeSettings("[SQLite] file:///gone", "file:///crm");
        const QByteArray before = readSettings();
        // With busy left false, this failure counts as a database that is not there.
        services.connectResult = false;
        platform::ScriptedResponder responder;
        App()->Event_Open();
        QCOMPARE(responder.texts(), QStringList({kPleaseSelect}));
        QCOMPARE(services.calls, QStringList({"connect", "show"}));
        QCOMPARE(readSettings(), before);
        // A missing database owes no schema steps; only a busy one sets this flag.
        QVERIFY(!App()->pSchemaUpdatesDue);

        // Second start in the same run. The responder was not cleared, so a text list that still
        // has one entry means that the user was not asked again.
        services.connectResult = true;
        App()->Event_Open();
        QCOMPARE(services.lastDBAtConnect, QString("[SQLite] file:///gone"));
        QCOMPARE(responder.texts(), QStringList({kPleaseSelect}));
        // The FennarCRM tree is made by the first-run set-up, so its absence proves that the
        // set-up did not run.
        QVERIFY(!QDir(platform::SpecialFolders::documents() + "/FennarCRM").exists());
    }

    // A database another program holds is there, only not free: no invitation to pick another,
    // both settings kept, and its schema steps owed until it can be read.
    void busyDatabaseIsNoMissingOne()
    {
        writeSettings("[SQLite] file:///db", "file:///crm");
        const QByteArray before = readSettings();
        services.connectResult = false;
        // This is the only difference from the failed connection above, and it alone removes the
        // message and leaves the schema steps due.
        services.busy = true;
        platform::ScriptedResponder responder;
        App()->Event_Open();
        QVERIFY(responder.shown.isEmpty());
        QCOMPARE(services.calls, QStringList({"connect", "show"}));
        QCOMPARE(readSettings(), before);
        QVERIFY(App()->pSchemaUpdatesDue);

        services.connectResult = true;
        // Cleared so that the next comparison covers the second start alone.
        services.calls.clear();
        App()->Event_Open();
        QCOMPARE(services.calls, QStringList({"connect", "updates", "show"}));
        // The flag has to drop once the steps have run, or they would still count as owed.
        QVERIFY(!App()->pSchemaUpdatesDue);
    }

    // No settings file is written here, so both database settings are empty and the starters lie
    // in the program folder.
    void firstRunMovesStarterDatabasesAndConnectsThem()
    {
        placeStarters(folder->path());
        platform::ScriptedResponder responder;
        App()->Event_Open();

        const QString root = platform::SpecialFolders::documents() + "/FennarCRM";
        // The empty string stands for the root folder itself.
        for (const char* sub : {"", "/Images", "/Logos", "/Documents", "/Databases"})
            QVERIFY2(QDir(root + sub).exists(), sub);
        QVERIFY(QFile::exists(root + "/Databases/Voskelpro_DB"));
        QVERIFY(QFile::exists(root + "/Databases/FennarCRM_DB"));
        QVERIFY(!QFile::exists(folder->filePath("Voskelpro_DB")));
        QVERIFY(!QFile::exists(folder->filePath("FennarCRM_DB")));

        // The URL ends with a slash, so a file name can be appended directly.
        const QString databases = platform::UrlPath::fromLocalFolder(root + "/Databases");
        // The main database carries the "[SQLite] " prefix in its setting, while the CRM database
        // is stored as a bare URL.
        QCOMPARE(mGeneralSettings::GETpLastDB(), "[SQLite] " + databases + "Voskelpro_DB");
        QCOMPARE(mGeneralSettings::GETpFennarseDB(), databases + "FennarCRM_DB");
        QVERIFY(readSettings().contains("<pLastDB>[SQLite] " + databases.toUtf8() +
                                        "Voskelpro_DB</pLastDB>"));
        // The set-up has to finish before the connection is tried, so that the very first start
        // already opens the moved database.
        QCOMPARE(services.lastDBAtConnect, mGeneralSettings::GETpLastDB());

        QCOMPARE(responder.shown.size(), 1);
        const QString text = responder.shown.at(0).text;
        QCOMPARE(responder.shown.at(0).heading, QString("INFORMATION:"));
        QVERIFY(text.startsWith(
            "FIRST TIME SETUP ...\r\rThank-you for Choosing Voskelpro from Corvane Labs.\r\r"));
        QVERIFY(text.contains("Always Implement a Backup Strategy ... \r\rSupport Forum:  "));

        // Set up again when both settings are empty: the moved files stay where they are
        // and are used again, and no first run is told.
        writeSettings("", "");
        QFile moved(root + "/Databases/Voskelpro_DB");
        QVERIFY(moved.open(QIODevice::ReadOnly));
        App()->Event_Open();
        QCOMPARE(moved.readAll(), QByteArray("Voskelpro_DB"));
        QCOMPARE(services.lastDBAtConnect, "[SQLite] " + databases + "Voskelpro_DB");
        // Still the one message from the first start, as the responder has collected both.
        QCOMPARE(responder.shown.size(), 1);
    }

    // A settings file that lost its lines after the first run (empty, one line, cut short)
    // is no first run: the user's databases in the tree are used again without the first-run
    // message, the values the file lacks take their defaults and those present are kept.
    void settingsFileThatLostItsLinesIsNoFirstRun_data()
    {
        QTest::addColumn<QByteArray>("contents");
        // The values expected for pReserved1, pReserved2 and pUpdateAtStartup, in that order.
        // Where the file lacks them, the defaults are empty, empty and TRUE.
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("empty") << QByteArray() << QStringList{"", "", "TRUE"};
        QTest::newRow("one line") << QByteArray("<pReserved1>keep me</pReserved1>")
                                  << QStringList{"keep me", "", "TRUE"};
        // The last line has no closing tag, so its value counts as lacking and the half path
        // "[SQLite] fi" must not be used. The three lines before it are whole and keep their
        // values.
        QTest::newRow("cut inside the database line")
            << QByteArray("<pReserved1>keep me</pReserved1>\n<pReserved2>2</pReserved2>\n"
                          "<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pLastDB>[SQLite] fi")
            << QStringList{"keep me", "2", "FALSE"};
    }

    void settingsFileThatLostItsLinesIsNoFirstRun()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QStringList, kept);
        const QString databases = platform::SpecialFolders::documents() + "/FennarCRM/Databases/";
        QVERIFY(QDir().mkpath(databases));
        // There are no starters in the program folder, so the start can only use these files or
        // warn.
        for (const char* name : {"Voskelpro_DB", "FennarCRM_DB"}) {
            QFile own(databases + name);
            QVERIFY(own.open(QIODevice::WriteOnly));
            own.write("the user's own");
        }
        {
            QFile f(settingsPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contents);
        }
        platform::ScriptedResponder responder;
        App()->Event_Open();

        QVERIFY2(responder.shown.isEmpty(), qPrintable(responder.texts().join('\n')));
        const QString url = platform::UrlPath::fromLocalFolder(databases);
        QCOMPARE(services.lastDBAtConnect, "[SQLite] " + url + "Voskelpro_DB");
        const QString docs =
            platform::UrlPath::fromLocalFolder(platform::SpecialFolders::documents()) +
            "FennarCRM/Documents/";
        // The whole file is compared, so the order of the lines and the defaults of the later
        // settings are fixed here too. The arg() call applies to the first literal only, before
        // the paths are joined on, so percent signs in a URL stay as they are.
        const QString expected =
            QString("<pReserved1>%1</pReserved1>\n<pReserved2>%2</pReserved2>\n"
                    "<pUpdateAtStartup>%3</pUpdateAtStartup>\n")
                .arg(kept[0], kept[1], kept[2]) +
            "<pLastDB>[SQLite] " + url + "Voskelpro_DB</pLastDB>\n<pFennarseDB>" + url +
            "FennarCRM_DB</pFennarseDB>\n<p2ColourGrid>TRUE</p2ColourGrid>\n<pDocsPath>" + docs +
            "</pDocsPath>\n<pSaveWindowSettings>FALSE</pSaveWindowSettings>\n"
            "<pHideToolbar>FALSE</pHideToolbar>\n";
        QCOMPARE(QString::fromUtf8(readSettings()), expected);
        QFile own(databases + "Voskelpro_DB");
        QVERIFY(own.open(QIODevice::ReadOnly));
        // The set-up may take these files into use but must not write over them.
        QCOMPARE(own.readAll(), QByteArray("the user's own"));
    }

    // A first run onto another disk copies each starter, then removes it; killed in between,
    // the next start finds both. A whole copy in place is the starter's: the starter goes.
    // A file there of other contents (the user's own) leaves the starter where it is.
    void firstRunKilledBeforeTheStartersWentFinishesAtTheNextStart_data()
    {
        QTest::addColumn<QByteArray>("placed");
        QTest::addColumn<bool>("starterStays");
        QTest::addColumn<bool>("firstRunTold");
        // A starter holds its own name, so these bytes make the placed file equal to the starter.
        QTest::newRow("whole copy in place") << QByteArray("Voskelpro_DB") << false << true;
        QTest::newRow("the user's own file there")
            << QByteArray("my own database") << true << false;
    }

    void firstRunKilledBeforeTheStartersWentFinishesAtTheNextStart()
    {
        QFETCH(QByteArray, placed);
        QFETCH(bool, starterStays);
        QFETCH(bool, firstRunTold);
        placeStarters(folder->path());
        const QString databases = platform::SpecialFolders::documents() + "/FennarCRM/Databases/";
        QVERIFY(QDir().mkpath(databases));
        // The CRM database is a whole copy in both rows, so its starter has to go in both; only
        // the main database differs.
        QVERIFY(QFile::copy(folder->filePath("FennarCRM_DB"), databases + "FennarCRM_DB"));
        {
            QFile main(databases + "Voskelpro_DB");
            QVERIFY(main.open(QIODevice::WriteOnly));
            main.write(placed);
        }
        platform::ScriptedResponder responder;
        App()->Event_Open();

        QVERIFY(!QFile::exists(folder->filePath("FennarCRM_DB")));
        // The starter is removed only when the file in the tree has the same contents. With "my
        // own database" there, the two differ and the starter stays.
        QCOMPARE(QFile::exists(folder->filePath("Voskelpro_DB")), starterStays);
        QFile main(databases + "Voskelpro_DB");
        QVERIFY(main.open(QIODevice::ReadOnly));
        QCOMPARE(main.readAll(), placed);
        // Either way the file in the tree is the one that gets connected, even when it is not the
        // starter's.
        QCOMPARE(services.lastDBAtConnect,
                 "[SQLite] " + platform::UrlPath::fromLocalFolder(databases) + "Voskelpro_DB");
        // The message follows the main database: the CRM starter is cleared away in both rows, but
        // with the user's own main file there no first run is told.
        QCOMPARE(responder.shown.size(), firstRunTold ? 1 : 0);
        if (firstRunTold)
            QVERIFY(responder.shown.at(0).text.startsWith("FIRST TIME SETUP ..."));
    }

    // A system-wide install the user cannot write to: the program's folder is elsewhere, and
    // the starters beside the executable are copied and stay there.
    void firstRunFromAReadOnlyInstall()
    {
        QTemporaryDir install;
        placeStarters(install.path());
        // The starters are found through the install path, as the program folder made by init
        // holds none.
        platform::ProgramFolder::setInstallPath(install.path());
        platform::ScriptedResponder responder;
        App()->Event_Open();

        const QString databases = platform::SpecialFolders::documents() + "/FennarCRM/Databases/";
        for (const char* name : {"Voskelpro_DB", "FennarCRM_DB"}) {
            QFile copied(databases + name);
            QVERIFY(copied.open(QIODevice::ReadOnly));
            QCOMPARE(copied.readAll(), QByteArray(name));
            // Unlike the starters in the program folder, these must survive, so the start has to
            // copy them and not move them.
            QVERIFY(QFile::exists(install.filePath(name)));
        }
        QCOMPARE(services.lastDBAtConnect,
                 "[SQLite] " + platform::UrlPath::fromLocalFolder(databases) + "Voskelpro_DB");
        QCOMPARE(responder.shown.size(), 1);
        QVERIFY(responder.shown.at(0).text.startsWith("FIRST TIME SETUP ..."));
        // The settings are saved in the program folder, not beside the starters.
        QVERIFY(QFile::exists(folder->filePath("Voskelpro_GeneralSettings.q73")));
    }

    // The executable's folder was the program folder until it was made read-only: the next
    // start works in the per-user folder and carries over what was kept beside the program,
    // so it is no first run, and the window places and the pad's unsent note come along.
    // From then on the settings are saved in the per-user folder.
    void aProgramFolderMadeReadOnlyIsCarriedOver()
    {
        writeSettings("[SQLite] file:///db", "file:///crm");
        const QByteArray settings = readSettings();
        // Event_Open has not run yet in this test, so the file names are set by hand before the
        // cache is made.
        mCodebaseStd::sSetFileNameConstants();
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        {
            platform::SqlConnection cache(folder->filePath("Voskelpro_Cache.q73"));
            QVERIFY(cache.connect());
            QVERIFY(
                cache.execute("INSERT INTO csh_win_main VALUES ('Main', 601, 802, 33, 44, 95)"));
        }
        QFile note(folder->filePath("Nano_Auto_Save.txt"));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write("a note not sent yet");
        // Closed by hand because the object lives until the end of the test, and unwritten bytes
        // would be missing from the carried file.
        note.close();

        QTemporaryDir perUser;
        // From here on the program folder is an empty one, while the settings, cache and note
        // remain in the old folder.
        platform::ProgramFolder::setPath(perUser.path());
        platform::ScriptedResponder responder;
        App()->Event_Open();

        QVERIFY2(responder.shown.isEmpty(), qPrintable(responder.texts().join('\n')));
        QCOMPARE(services.lastDBAtConnect, QString("[SQLite] file:///db"));
        QCOMPARE(mGeneralSettings::GETpDocsPath(), QString("file:///docs/"));
        QFile carried(perUser.filePath("Voskelpro_GeneralSettings.q73"));
        QVERIFY(carried.open(QIODevice::ReadOnly));
        QCOMPARE(carried.readAll(), settings);
        {
            platform::SqlConnection cache(perUser.filePath("Voskelpro_Cache.q73"));
            QVERIFY(cache.connect());
            const auto rows = cache.select("SELECT * FROM csh_win_main");
            QVERIFY(rows);
            // Exactly one row with the height 601 shows that the old cache came along; a newly
            // made one would lack the row inserted above.
            QCOMPARE(rows->recordCount(), 1);
            QCOMPARE(rows->field(QStringLiteral("win_height")).toInt(), 601);
        }
        QFile carriedNote(platform::ProgramFolder::filePath("Nano_Auto_Save.txt"));
        QVERIFY(carriedNote.open(QIODevice::ReadOnly));
        QCOMPARE(carriedNote.readAll(), QByteArray("a note not sent yet"));

        using namespace mGeneralSettings;
        // sSavePrefs takes the whole set of settings, so the current values are passed back and
        // only the main database changes.
        sSavePrefs(GETpReserved1(), GETpReserved2(), GETpUpdateAtStartup(), "[SQLite] file:///new",
                   GETpFennarseDB(), GETp2ColourGrid(), GETpDocsPath(), GETpSaveWindowSettings(),
                   GETpHideToolbar());
        // Saving must go to the per-user folder and leave the old file as it was.
        QCOMPARE(readSettings(), settings);
        App()->Event_Open();
        QCOMPARE(services.lastDBAtConnect, QString("[SQLite] file:///new"));
    }

    // Without both starters in place the user is warned and the settings stay empty, so
    // the next start tries again.
    void firstRunWithoutItsStartersWarns_data()
    {
        // Each row leaves out at least one starter, because the set-up needs both.
        QTest::addColumn<QStringList>("starters");
        QTest::newRow("none") << QStringList();
        QTest::newRow("no CRM database") << QStringList({"Voskelpro_DB"});
        QTest::newRow("no main database") << QStringList({"FennarCRM_DB"});
    }

    void firstRunWithoutItsStartersWarns()
    {
        QFETCH(QStringList, starters);
        placeStarters(folder->path(), starters);
        platform::ScriptedResponder responder;
        App()->Event_Open();
        // Two messages in this order: the failed set-up first, then the request for a database,
        // since the main setting is still empty.
        QCOMPARE(responder.texts(),
                 QStringList({"WARNING:|An Error Occurred Configuring FennarCRM ...\r"
                              "Please Check Permissions on your Documents Folder ...",
                              kPleaseSelect}));
        // Both stay empty even when one of the starters was there; a single filled setting would
        // keep the next start from trying the set-up again.
        QCOMPARE(mGeneralSettings::GETpLastDB(), QString());
        QCOMPARE(mGeneralSettings::GETpFennarseDB(), QString());
        QCOMPARE(services.calls, QStringList({"show"}));
    }

    void firstRunMakesAMissingDocumentsFolder()
    {
        placeStarters(folder->path());
        const QString documents = platform::SpecialFolders::documents();
        // Removes the documents folder itself, not just the FennarCRM tree inside it.
        QVERIFY(QDir(documents).removeRecursively());
        platform::ScriptedResponder responder;
        App()->Event_Open();
        // Done before the checks, because a failing QVERIFY leaves the test at once and later
        // tests need the folder. It changes nothing when the folder is already there.
        QDir().mkpath(documents);
        QVERIFY(QFile::exists(documents + "/FennarCRM/Databases/Voskelpro_DB"));
        QVERIFY(QDir(documents + "/FennarCRM/Documents").exists());
    }

    void firstRunThatCannotSaveWarnsAndGoesOn()
    {
        writeSettings("", "");
        placeStarters(folder->path());
        // The set-up step is called directly below, so the file names and the empty settings have
        // to be loaded first, as it works on the loaded values.
        mCodebaseStd::sSetFileNameConstants();
        mGeneralSettings::sLoadPrefs();
        // A folder cannot be opened as a file for writing, so a folder in place of the settings
        // file makes the save fail whatever rights the user has.
        QDir(folder->path()).mkdir("blocked");
        mCodeBaseGlv::SETpGeneralSettingsFileName("blocked");
        platform::ScriptedResponder responder;
        mCodebaseStd::sSetupLocalDB_InitNew();
        // Puts the real file names back before the first check that could leave the test early.
        mCodebaseStd::sSetFileNameConstants();
        QCOMPARE(responder.texts(),
                 QStringList({"WARNING:|An Error Occurred Configuring FennarCRM ...\r"
                              "Please Check Permissions on your Documents Folder ..."}));
        // This run uses the starters all the same.
        const QString databases = platform::UrlPath::fromLocalFolder(
            platform::SpecialFolders::documents() + "/FennarCRM/Databases");
        // The save failed, but the values in memory were set, so this run can connect.
        QCOMPARE(mGeneralSettings::GETpLastDB(), "[SQLite] " + databases + "Voskelpro_DB");
        QCOMPARE(mGeneralSettings::GETpFennarseDB(), databases + "FennarCRM_DB");
    }

    // A first start whose settings file cannot be written (a full disk; the cache is there)
    // tells the reason and goes on with the defaults: the first-run set-up puts the starters
    // in place and this run uses them, or, with every disk full, asks for a database. Started
    // inside a running event loop, so that ending the run shows in its exit code.
    void settingsFileOnAFullDiskIsToldAndTheRunGoesOn_data() { FullDisk::addRows("start"); }
    void settingsFileOnAFullDiskIsToldAndTheRunGoesOn()
    {
        QFETCH(int, disk);
        FullDisk full{FullDisk::Kind(disk)};
        // Skips the row when this kind of full disk cannot be set up on the machine.
        if (!full.skipReason().isEmpty())
            QSKIP(qPrintable(full.skipReason()));
        placeStarters(folder->path());
        platform::ProgramFolder::setPath(full.path());
        mCodebaseStd::sSetFileNameConstants();
        // The cache is made while there is still room; otherwise the start would end at the cache
        // and never reach the settings file.
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        full.fill(0);

        platform::ScriptedResponder responder;
        // The zero timer fires once exec() is running. The second one is queued after the start
        // returns, so exit code 0 is asked for only if the start has not already ended the loop
        // with a code of its own.
        QTimer::singleShot(0, [] {
            App()->Event_Open();
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        // The write seam fills every disk: the starters cannot be copied to Documents either.
        const bool everywhere = disk == FullDisk::WriteSeam;
        const QStringList shown = responder.texts();
        // Two messages are the failed write and the failed set-up. With the disks all full the
        // starters cannot be copied either, so the request for a database comes third.
        QVERIFY2(shown.size() == (everywhere ? 3 : 2), qPrintable(shown.join("\n")));
        // The reason comes from strerror at run time, so the test holds whatever language the
        // system uses for it. The exception text is shown in capitals.
        QCOMPARE(shown.first(), "WARNING:|Error: 1999\nAn Unhandled Exception Occurred ...\n"
                                "COULD NOT WRITE " +
                                    full.filePath("Voskelpro_GeneralSettings.q73").toUpper() +
                                    ": " + QString::fromLocal8Bit(std::strerror(ENOSPC)).toUpper());
        QCOMPARE(shown.at(1), "WARNING:|An Error Occurred Configuring FennarCRM ...\r"
                              "Please Check Permissions on your Documents Folder ...");
        // A failed write must leave no empty or half file, which the next start would read as the
        // user's settings.
        QVERIFY(!QFile::exists(full.filePath("Voskelpro_GeneralSettings.q73")));
        if (everywhere) {
            QCOMPARE(shown.last(), kPleaseSelect);
            QCOMPARE(services.calls, QStringList({"show"}));
        } else {
            const QString databases = platform::UrlPath::fromLocalFolder(
                platform::SpecialFolders::documents() + "/FennarCRM/Databases");
            QCOMPARE(services.calls, QStringList({"connect", "updates", "show"}));
            QCOMPARE(services.lastDBAtConnect, "[SQLite] " + databases + "Voskelpro_DB");
        }
        // The default is in force although it could not be saved.
        QCOMPARE(mGeneralSettings::GETpUpdateAtStartup(), QString("TRUE"));
    }

    void cacheThatCannotBeMadeEndsTheProgram()
    {
        // The parent folder does not exist either, so no file can be made at this path.
        platform::ProgramFolder::setPath(folder->filePath("missing/folder"));
        platform::ScriptedResponder responder;
        App()->Event_Open();
        QStringList firstLines;
        // Only first lines are compared, since the lines after them carry details of the error.
        for (const auto& m : responder.shown)
            firstLines << m.text.section('\n', 0, 0);
        QCOMPARE(firstLines, QStringList({"Warning:  Could Not Create Local Cache (2) ...",
                                          "Warning:  Could Not Connect to Local Cache (3) ...",
                                          "Warning:  Could Not Connect to Local Cache (1) ..."}));
        QVERIFY(
            responder.shown.last().text.endsWith("Please Contact:  support@corvanelabs.com ..."));
        // Not even show was called: the start stops at the cache, before any of the layers above
        // are asked.
        QVERIFY(services.calls.isEmpty());
        QVERIFY(!QFile::exists(folder->filePath("missing/folder/Voskelpro_GeneralSettings.q73")));
    }

    // The cache cannot be made on a full disk: the user is told, the program ends, and no
    // empty cache is left to pass for a good one at the next start.
    void cacheOnAFullDiskEndsTheProgram_data()
    {
        QTest::addColumn<int>("spaceLeft");
        QTest::newRow("no room") << 0;
        // Enough for part of the database file but not the whole, so the failure comes after
        // something has already been written. With no room, the first write fails.
        QTest::newRow("two pages") << 8192;
    }
    void cacheOnAFullDiskEndsTheProgram()
    {
        QFETCH(int, spaceLeft);
        FullDisk full(FullDisk::SmallTmpfs);
        if (!full.skipReason().isEmpty())
            QSKIP(qPrintable(full.skipReason()));
        writeSettings("[SQLite] file:///nowhere/Voskelpro_DB", "file:///crm");
        // Copied before the disk is filled, so that the settings are in place and the cache is the
        // only file the start has to make.
        QVERIFY(QFile::copy(settingsPath(), full.filePath("Voskelpro_GeneralSettings.q73")));
        platform::ProgramFolder::setPath(full.path());
        full.fill(spaceLeft);

        platform::ScriptedResponder responder;
        App()->Event_Open();
        QStringList firstLines;
        for (const auto& m : responder.shown)
            firstLines << m.text.section('\n', 0, 0);
        QCOMPARE(firstLines, QStringList({"Warning:  Could Not Create Local Cache (2) ...",
                                          "Warning:  Could Not Connect to Local Cache (3) ...",
                                          "Warning:  Could Not Connect to Local Cache (1) ..."}));
        // Everything after the first line: SQLite's code for a full disk and its message in
        // capitals.
        QCOMPARE(responder.shown.first().text.section('\n', 1),
                 QString("Code: 13\nMessage: DATABASE OR DISK IS FULL"));
        QVERIFY(services.calls.isEmpty());
        // Hidden files are listed too, so a leftover with a leading dot would show up beside
        // .filler.
        const QStringList left =
            QDir(full.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        // The cache's name is missing from the list, so the half-made file was removed again.
        QCOMPARE(left, QStringList({".filler", "Voskelpro_GeneralSettings.q73"}));
    }

    void unhandledExceptionShowsOneWarning()
    {
        platform::ScriptedResponder responder;
        Thrower thrower;
        QEvent event(QEvent::User);
        // sendEvent delivers the event before it returns. If the exception were not caught on the
        // way, it would leave this function and no warning would be recorded.
        QCoreApplication::sendEvent(&thrower, &event);
        QCOMPARE(responder.texts(), QStringList({"WARNING:|Error: 1999\nAn Unhandled Exception "
                                                 "Occurred ...\nBOOM IN A HANDLER"}));
    }
};

VOSKEL_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
