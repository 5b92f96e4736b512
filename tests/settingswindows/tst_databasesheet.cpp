/*
 * Exercises the database sheet through the running main window, with real files in temporary
 * folders. Before each test init builds a seeded database, a settings file naming it, a second
 * folder to choose and an open main window; cleanup takes them down again. Tests queue folder
 * names in the scripted responder, press the sheet's buttons, then compare four things: widgets,
 * in-memory settings, the settings file read from disk, and the database files read over separate
 * connections. Failures are brought about by spoiling files, filling the disk or failing
 * statements one at a time, and messages a test expects have to be cleared before it ends.
 */
#include "../data/MainDatabaseFixture.h"
#include "../mainwindow/MainWindowDriver.h"
#include "FullDisk.h"
#include "SettingsFile.h"
#include "StatementFaults.h"

#include "core/Voskelpro.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mGeneralSettings.h"
#include "core/mMenu.h"
#include "data/mCodeBaseDBd.h"
#include "data/mDatabase_SQLite.h"
#include "data/mDatabase_SQLiteSchema.h"
#include "platform/Form.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "settingswindows/wGeneralSettings.h"
#include "settingswindows/wSQLiteDB.h"
#include "settingswindows/wViewWinSettings.h"
#include "tbMain.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// These two fill the fifth and seventh values of the settings file. The sheet has no business with
// them, so they must come through each switch unchanged.
const QString kFennarse = "file:///crm/FennarCRM_DB";
const QString kDocs = "file:///docs/";

// Rows as rowsOf joins them: key, update token, name. The literal token Virgin is part of what is
// checked here, whereas contents() masks it.
const QStringList kNewHeadings{"1|Virgin|Personal", "2|Virgin|Ideas", "3|Virgin|Business"};
const QStringList kNewCategories{"1|Virgin|Serial Numbers", "2|Virgin|Credit Cards",
                                 "3|Virgin|Passwords"};
// Keys 4 and 5 show that these two are added after the three new categories, and the null token
// that they are inserted without one.
const QStringList kSystemCategories{"4|<null>|^ Journal", "5|<null>|^ Snippets"};
const QStringList kNewPages{"My Mission", "My Values", "My Thoughts", "My Inspiration", "My Focus"};

// At namespace scope so that it is constructed before main creates the application. The row with a
// left edge of -900 in the placement test needs a screen to the left of the main one.
const TwoOffscreenScreens screens;

} // namespace

// The database sheet on the running main window: choosing a folder, opening or creating
// "Voskelpro_DB" there, the main window's pages rebuilt on it, and every failure leaving
// the program on the database it had.
class TestDatabaseSheet : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    // Stands in for the user at dialogs: fileNames holds the folders to be picked, in order, and
    // shown collects the messages.
    QScopedPointer<platform::ScriptedResponder> responder;
    // The folder the tests choose. It starts empty, so a Voskelpro_DB in it was put there by the
    // test or by the sheet.
    QScopedPointer<QTemporaryDir> other;
    // A QPointer turns null when the window is deleted, so deleting it again in cleanup does no
    // harm after a test that deleted it itself.
    QPointer<wMain> window;

    QStringList settingsFor(const QString& lastDB) const
    {
        // Just the fourth value varies. Comparing the whole file with this list therefore also
        // proves that a switch left the other eight values alone.
        return SettingsFile::linesFor(
            {"r1", "r2", "FALSE", lastDB, kFennarse, "TRUE", kDocs, "FALSE", "TRUE"});
    }

    // For a folder /tmp/x this gives the type prefix, the folder as a file URL ending in a slash,
    // and the file name. The prefix with its space is nine characters long, which is why tests
    // take mid(9) for the sheet's text after a choice: the sheet shows a chosen path without the
    // type.
    QString lastDBOf(const QString& folder) const
    {
        return "[SQLite] " + platform::UrlPath::fromLocalFolder(folder) + "Voskelpro_DB";
    }

    // Goes through the menu command, as the user does, and hands back the shared instance. Calling
    // it while the sheet is open gives the same sheet, which failureKeepsTheDatabaseInUse depends
    // on.
    wSQLiteDB* openSheet() const
    {
        mMenu::instance()->dispatch("DatabaseOpenCreateLocalDB");
        return wSQLiteDB::s_instance;
    }

    // Picks the folder in the sheet and proceeds, as the user would.
    void choose(const QString& folder) const
    {
        // Expects the sheet to close whether or not the switch succeeds, so it does not suit the
        // unwritable settings file, where the sheet stays open.
        wSQLiteDB* sheet = openSheet();
        // Queued before the click, because the click asks for the folder at once and takes its
        // answer from this queue.
        responder->fileNames.enqueue(folder);
        sheet->pbSelect->click();
        sheet->pbProceed->click();
        // The closed sheet is deleted by a posted event. No event loop is running here to deliver
        // it, so it is sent by hand; otherwise the instance pointer would still be set on the next
        // line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A failed QVERIFY returns from this helper alone. The calling test carries on and is
        // reported as failed.
        QVERIFY(!wSQLiteDB::s_instance);
    }

    // The figure beside an entry in the first list, in brackets, such as "[1]" for one task.
    // Columns count from zero: the name is in 0 and the figure in 1.
    QString count(const QString& entry) const
    {
        return window->lst1st->cell(MainWindowDriver::rowOf(window->lst1st, entry), 1);
    }

    // Selects the entry and so refills the item list from the database in use. That makes it a
    // check of the live connection, but it also changes the selection.
    QStringList taskTitles(const QString& entry) const
    {
        MainWindowDriver::pick(window, entry);
        QStringList titles;
        for (int row = 0; row < window->lstItems->rowCount(); ++row)
            titles << window->lstItems->cell(row, 1);
        return titles;
    }

    // Every row of every table, update tokens and dates masked: they differ from run to run.
    static QStringList contents(const QString& file)
    {
        // Anchored at both ends, so just a value that is wholly a date, such as 2020/01/31
        // 08:15:00, is masked. A text that merely contains a date is still compared.
        static const QRegularExpression date(R"(^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d$)");
        QStringList lines;
        // tables() returns sorted names, so two files with the same tables are listed in the same
        // order. Rows keep the order in which SQLite returns them.
        for (const QString& table : tables(file)) {
            platform::SqlConnection db(file);
            auto rows = db.connect() ? db.select("SELECT * FROM " + table) : std::nullopt;
            // Ends the run instead of returning an empty list, since two unreadable files would
            // otherwise compare as equal.
            if (!rows)
                qFatal("cannot read %s", qPrintable(file));
            for (; !rows->eof(); rows->moveNext()) {
                // The table name leads each line, so that equal rows of two tables cannot be taken
                // for one another. Fields count from 1.
                QStringList fields{table};
                for (int i = 1; i <= rows->fieldCount(); ++i) {
                    const QString value = rows->field(i).toString();
                    // Matched by ending because each table puts its own prefix before it, as in
                    // hdr_updguid and tdo_updguid. A row keyed 1 with heading Garden becomes
                    // bas_hdr_main|1|<token>|Garden.
                    fields << (rows->columnName(i).endsWith("updguid", Qt::CaseInsensitive)
                                   ? "<token>"
                               : date.match(value).hasMatch() ? "<date>"
                                                              : value);
                }
                lines << fields.join('|');
            }
        }
        return lines;
    }

    // Leaves out SQLite's own tables, such as sqlite_sequence, whose names begin with sqlite. The
    // sorting keeps the result independent of the order of creation.
    static QStringList tables(const QString& file)
    {
        return MainDatabaseFixture::rowsOf(
            file, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                  "'sqlite%' ORDER BY name");
    }

private Q_SLOTS:
    void initTestCase() { platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR); }

    void init()
    {
        // The platform letter is global and one row of opening() sets it to "M", so it is set anew
        // for each test.
        mCodeBaseGlv::SETpPlatform("L");
        db.reset(new MainDatabaseFixture);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        // Has to come before fConnectLastDB below, which connects to the database these settings
        // name. The eighth value, FALSE, keeps window places out of the cache unless a test turns
        // it on.
        SettingsFile::write({"r1", "r2", "FALSE", "[SQLite] " + db->url, kFennarse, "TRUE", kDocs,
                             "FALSE", "TRUE"});
        // One heading of its own is enough to keep this table from being seeded later;
        // newDatabaseAndBack checks that Garden is still its sole row.
        db->exec("INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('Virgin', 'Garden')");
        db->addTask("Buy milk", "Inbox", "Notes", "1");
        db->addTask("Prune roses", "Today", "Calls", "1");
        // The spaces in the name take the conversion between folder paths and URLs through a case
        // that a plain name would not reach.
        other.reset(new QTemporaryDir(QDir::tempPath() + "/Other Folder XXXXXX"));
        // The one a failed test left goes first: its end would take the new one's place.
        responder.reset();
        // In place before connecting and opening the window, so that a message from either is
        // recorded rather than shown to nobody.
        responder.reset(new platform::ScriptedResponder);
        QVERIFY(mCodeBaseDBd::fConnectLastDB());
        window = MainWindowDriver::open();
        // Confirms the starting point the later checks rest on: the window reads the fixture's
        // database and Inbox holds exactly one task.
        QCOMPARE(taskTitles("Inbox"), QStringList{"Buy milk"});
    }

    void cleanup()
    {
        // The probe outlives the test that set it, and its lambda refers to that test's local
        // variables. It has to go before another connection is made.
        mDatabase_SQLite::setConnectionProbe({});
        // A message that a test neither expected nor cleared fails it here, with the texts in the
        // report.
        QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join('\n')));
        // A sheet or other window left open by the test is closed while its main window still
        // exists. The main window itself is deleted below rather than closed.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top != window)
                top->close();
        }
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The window is gone by now, so nothing on screen still shows the database when its folder
        // is removed.
        responder.reset();
        other.reset();
        db.reset();
    }

    // Qt Test runs the slot of the same name without _data once for each row. The second column is
    // the object name the opened window must carry.
    void commandsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("windowName");
        QTest::newRow("Database menu") << "DatabaseOpenCreateLocalDB"
                                       << "wSQLiteDB";
        QTest::newRow("Preferences menu") << "QMBPreferences"
                                          << "wGeneralSettings";
        QTest::newRow("Prefs tool") << "tooPrefs"
                                    << "wGeneralSettings";
        QTest::newRow("View Window Settings") << "UtilitiesViewWindowSettings"
                                              << "wViewWinSettings";
    }

    // Names beginning with "too" belong to toolbar buttons and are triggered there; the others are
    // sent through the menu. So tooPrefs and QMBPreferences take different routes to the same
    // window.
    void commandsOpenTheirWindows()
    {
        QFETCH(QString, command);
        QFETCH(QString, windowName);
        if (command.startsWith("too"))
            window->tbMain1->findChild<QAction*>(command)->trigger();
        else
            QVERIFY(mMenu::instance()->dispatch(command));
        QWidget* shown = nullptr;
        // A dialog with a parent is still a top-level widget, so the sheet turns up here too. The
        // visibility test passes over windows that exist without having been opened.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == windowName && top->isVisible())
                shown = top;
        }
        QVERIFY(shown);
        // Of the three windows just the sheet is tied to the main window: it must block that
        // window while the user chooses.
        if (windowName == "wSQLiteDB") {
            QCOMPARE(shown->parentWidget(), window.data());
            QCOMPARE(shown->windowModality(), Qt::WindowModal);
        }
    }

    // The height column depends on the platform letter: 30 for "L" and 20 for "M".
    void opening_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("buttonHeight");
        QTest::newRow("connected") << "L" << true << 30;
        QTest::newRow("not connected") << "L" << false << 30;
        QTest::newRow("Mac") << "M" << true << 20;
    }

    void opening()
    {
        QFETCH(QString, platform);
        QFETCH(bool, connected);
        QFETCH(int, buttonHeight);
        mCodeBaseGlv::SETpPlatform(platform);
        // Changes the program's flag alone; the connection itself is left as it is. The sheet must
        // go by the flag and show no path when it is false.
        App()->SETpDBConnected(connected);
        wSQLiteDB* sheet = openSheet();
        QCOMPARE(sheet->windowTitle(), QString("Select / Create New Voskelpro Database"));
        QCOMPARE(sheet->edtDBPath->toPlainText(), connected ? "[SQLite] " + db->url : QString());
        // The path of the database in use is already displayed, but it does not count as a choice,
        // so Proceed waits for a folder to be picked.
        QVERIFY(!sheet->pbProceed->isEnabled());
        for (QPushButton* button : {sheet->pbSelect, sheet->pbProceed, sheet->pbCancel})
            QCOMPARE(sheet->form->bounds(button).height(), buttonHeight);
    }

    void selectingFolders()
    {
        wSQLiteDB* sheet = openSheet();
        // An empty name is what a cancelled folder dialog returns. Before a first choice it must
        // change neither the text nor the button.
        responder->fileNames.enqueue("");
        sheet->pbSelect->click();
        QCOMPARE(sheet->edtDBPath->toPlainText(), "[SQLite] " + db->url);
        QVERIFY(!sheet->pbProceed->isEnabled());

        // The text goes to /first, then to the other folder, and the closing empty answer leaves
        // it there. A later choice replaces an earlier one, and cancelling does not undo it.
        for (const QString& folder : {QString("/first"), other->path(), QString()}) {
            responder->fileNames.enqueue(folder);
            sheet->pbSelect->click();
        }
        QCOMPARE(sheet->edtDBPath->toPlainText(), lastDBOf(other->path()).mid(9));
        QVERIFY(sheet->pbProceed->isEnabled());
        QVERIFY(sheet->pbProceed->isDefault());
        QCOMPARE(responder->fileRequests.last().kind, platform::FileDialogKind::ChooseFolder);
    }

    // A new database is made, seeded and connected; the main window shows it, the settings
    // name it, and choosing the first folder again brings its tasks back.
    void newDatabaseAndBack()
    {
        // What the first database shows in the editors and lists when the user switches.
        db->addVaultItem("Safe code");
        // Loads a task, a vault item and a page text into the editors, so that the emptiness
        // checked after the switch proves they were cleared and not merely unused.
        window->lstItems->setListIndex(0);
        QCOMPARE(window->edtTitle->text(), QString("Buy milk"));
        window->lst2nd->setListIndex(MainWindowDriver::rowOf(window->lst2nd, "HEADINGS"));
        window->lstVItems->setListIndex(0);
        QCOMPARE(window->edtVTitle->text(), QString("Safe code"));
        window->edtMyTitle->setText("My Mission");
        window->edtMyDescription->setPlainText("first database's mission");

        choose(other->path());
        // Nothing of the first database is left on the pages to be saved into the new one.
        QCOMPARE(window->lstItems->rowCount(), 0);
        for (QLineEdit* field : {window->edtPK, window->edtTitle, window->edtVPK, window->edtVTitle,
                                 window->edtMyTitle})
            QCOMPARE(field->text(), QString());
        for (QTextEdit* editor : {window->edtItem, window->edtVItem, window->edtMyDescription})
            QCOMPARE(editor->toPlainText(), QString());
        QCOMPARE(window->lstVItems->rowCount(), 0);
        const QString file = other->filePath("Voskelpro_DB");
        // The schema steps of a start-up ran on it at once.
        QCOMPARE(tables(file),
                 QStringList({"bas_cat_main", "bas_doc_main", "bas_hdr_main", "bas_myy_main",
                              "bas_sys_main", "bas_tdo_main", "bas_vau_main"}));
        QCOMPARE(MainDatabaseFixture::rowsOf(file, "SELECT sys_lastupdateid FROM bas_sys_main"),
                 QStringList{"160"});
        QCOMPARE(MainDatabaseFixture::rowsOf(file, "SELECT * FROM bas_hdr_main"), kNewHeadings);
        // The order matters: the three seeded categories have keys 1 to 3 and the two system ones
        // follow.
        QCOMPARE(MainDatabaseFixture::rowsOf(file, "SELECT * FROM bas_cat_main"),
                 kNewCategories + kSystemCategories);
        QVERIFY(MainWindowDriver::rowOf(window->lst2nd, "^ Journal") >= 0);
        QCOMPARE(MainDatabaseFixture::rowsOf(file, "SELECT myy_title FROM bas_myy_main"),
                 kNewPages);
        // The name is checked in memory here and on disk in the next check, since either could be
        // updated without the other.
        QCOMPARE(mGeneralSettings::GETpLastDB(), lastDBOf(other->path()));
        QCOMPARE(SettingsFile::lines(), settingsFor(lastDBOf(other->path())));
        QVERIFY(App()->GETpDBConnected());
        // A flag left set would have the cleared editors treated as unsaved work belonging to the
        // new database.
        QVERIFY(!App()->GETpDirtyWindow());
        QVERIFY(!App()->GETpVDirtyWindow());
        QCOMPARE(count("Inbox"), QString("[0]"));
        // rowOf gives -1 for an entry that is not listed. Garden exists in the first database
        // alone, so finding it would mean the list was not rebuilt.
        QCOMPARE(MainWindowDriver::rowOf(window->lst1st, "Garden"), -1);
        QVERIFY(MainWindowDriver::rowOf(window->lst1st, "Business") >= 0);
        QCOMPARE(window->popupHEADING->count(), 3);
        QVERIFY(taskTitles("Inbox").isEmpty());

        // The way back opens an existing file, so nothing is created and the tasks put in by init
        // must reappear.
        choose(db->folder.path());
        QCOMPARE(SettingsFile::lines(), settingsFor("[SQLite] " + db->url));
        QCOMPARE(count("Inbox"), QString("[1]"));
        QCOMPARE(taskTitles("Inbox"), QStringList{"Buy milk"});
        QCOMPARE(taskTitles("Today"), QStringList{"Prune roses"});
        // Its one heading kept it from being seeded; its empty tables were seeded.
        QCOMPARE(db->rows("SELECT hdr_heading FROM bas_hdr_main"), QStringList{"Garden"});
        QCOMPARE(db->rows("SELECT * FROM bas_cat_main"), kNewCategories + kSystemCategories);
    }

    // Each row names a kind of failure and the exact messages, in order. An additional or repeated
    // warning fails the row as surely as an absent one.
    void failureKeepsTheDatabaseInUse_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("warnings");
        const QString notOurs = "WARNING:|The Voskelpro_DB File in this Folder is Not a "
                                "Voskelpro Database ...";
        const QString seeding = "WARNING:|Warning:  Could Not Connect to Database (6) ...\n"
                                "Code: 26  Message: FILE IS NOT A DATABASE";
        QTest::newRow("folder gone") << "folder gone"
                                     << QStringList{"WARNING:|Warning:  Could Not Create "
                                                    "Database (2) ...\nCode: 14  Message: "
                                                    "UNABLE TO OPEN DATABASE FILE"};
        QTest::newRow("text file") << "text file" << QStringList{notOurs};
        QTest::newRow("contact database") << "contact database" << QStringList{notOurs};
        // Spoiling the file before the first connection yields the same warning three times, while
        // spoiling it before the fourth yields a single, different one.
        QTest::newRow("seeding fails") << "seeding fails" << QStringList{seeding, seeding, seeding};
        QTest::newRow("connection fails")
            << "connection fails"
            << QStringList{"WARNING:|Warning:  Could Not Connect to Database (3) ...\nCode: 26  "
                           "Message: FILE IS NOT A DATABASE"};
    }

    void failureKeepsTheDatabaseInUse()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, warnings);
        const QString file = other->filePath("Voskelpro_DB");
        // Filled for the text file alone. The contact database is written through SQLite instead,
        // so it is a valid database that lacks the expected tables.
        QByteArray foreign;
        if (kind == "text file") {
            foreign = "just some notes\n";
        } else if (kind == "contact database") {
            platform::SqlConnection contacts(file);
            QVERIFY(contacts.createDatabase());
            QVERIFY(contacts.execute("CREATE TABLE bas_con_main (con_pk INTEGER)"));
        }
        if (!foreign.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(foreign);
        }
        QFile before(file);
        // Empty when there is no file yet. The checks at the end use that: a file that was there
        // must be the same byte for byte, and one that was not must not be left behind.
        const QByteArray contentsBefore = before.open(QIODevice::ReadOnly) ? before.readAll() : "";
        before.close();
        // Spoils the new file just before the connection of that number.
        const int spoilAt = kind == "seeding fails" ? 1 : kind == "connection fails" ? 4 : 0;
        int connections = 0;
        // Called ahead of each connection. For "connection fails" calls 1 to 3 return at once and
        // call 4 overwrites the file with six bytes that are no SQLite header, hence code 26. With
        // spoilAt at 0 the count, which starts from 1, never matches.
        mDatabase_SQLite::setConnectionProbe([&] {
            if (++connections != spoilAt)
                return;
            QFile f(file);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write("spoilt");
        });
        const QString chosen = kind == "folder gone" ? other->path() + "/gone" : other->path();

        // Opened here just to note its address. choose() opens it again and gets the same
        // instance, which is what the comparison of the warning's parent relies on.
        const QWidget* sheet = openSheet();
        choose(chosen);
        QCOMPARE(responder->texts(), warnings);
        // The sheet's own warning shows over it; the data layer's have no window. (The sheet
        // is gone: only the address is compared.)
        if (kind == "text file" || kind == "contact database")
            QVERIFY(responder->shown.first().parent == sheet);
        // The expected messages have been compared; left in place they would fail cleanup.
        responder->clear();
        QCOMPARE(mGeneralSettings::GETpLastDB(), "[SQLite] " + db->url);
        QCOMPARE(SettingsFile::lines(), settingsFor("[SQLite] " + db->url));
        QVERIFY(App()->GETpDBConnected());
        QCOMPARE(QFileInfo::exists(file), !contentsBefore.isEmpty());
        if (QFileInfo::exists(file)) {
            QFile after(file);
            QVERIFY(after.open(QIODevice::ReadOnly));
            QCOMPARE(after.readAll(), contentsBefore);
        }
        // Picks Inbox afresh, so it shows that the old connection still answers queries and not
        // just that old rows are still displayed.
        QCOMPARE(taskTitles("Inbox"), QStringList{"Buy milk"});
    }

    // A settings file that cannot be written (a folder in its place, a full disk) fails only
    // the choice: its reason is told once, the sheet stays open with the choice, the program
    // stays on its database with the settings file whole, and a file made for the choice is
    // gone. Pressed inside a running event loop, so that ending the run shows in its exit
    // code. Once the file can be written, Proceed again switches.
    void unwritableSettingsFileKeepsTheDatabaseInUse_data()
    {
        QTest::addColumn<int>("disk"); // -1: a folder where the settings file belongs
        QTest::addColumn<bool>("existing");
        // Two kinds of database times three kinds of obstacle gives six rows. The disk kind
        // travels as an int so that -1 can mark the folder.
        for (const bool existing : {false, true}) {
            const char* chosen = existing ? "existing database" : "new database";
            QTest::addRow("%s, folder in the way", chosen) << -1 << existing;
            QTest::addRow("%s, write seam", chosen) << int(FullDisk::WriteSeam) << existing;
            QTest::addRow("%s, small tmpfs", chosen) << int(FullDisk::SmallTmpfs) << existing;
        }
    }

    void unwritableSettingsFileKeepsTheDatabaseInUse()
    {
        QFETCH(int, disk);
        QFETCH(bool, existing);
        const QString chosenFile = other->filePath("Voskelpro_DB");
        if (existing) {
            // Made by the schema code directly rather than by the sheet, so the program's settings
            // and connection are untouched before the attempt. The added task tells this database
            // from the first one.
            QVERIFY(mDatabase_SQLiteSchema::fCreateDBIfNotExists(
                platform::UrlPath::fromLocalFile(chosenFile)));
            platform::SqlConnection chosen(chosenFile);
            QVERIFY(chosen.connect() &&
                    chosen.execute("INSERT INTO bas_tdo_main (tdo_updguid, tdo_title, "
                                   "tdo_urgency, tdo_active) VALUES ('Virgin', 'Sow beans', "
                                   "'Inbox', 1)"));
        }
        // Declared before the guard, so it is destroyed after it: the program folder is set back
        // first, and then the full disk goes away.
        std::optional<FullDisk> full;
        const QString programFolder = platform::ProgramFolder::path();
        auto back = qScopeGuard([&] { platform::ProgramFolder::setPath(programFolder); });
        if (disk >= 0) {
            full.emplace(FullDisk::Kind(disk));
            if (!full->skipReason().isEmpty())
                QSKIP(qPrintable(full->skipReason()));
            // The program looks for both files in its program folder. They are copied before that
            // folder is moved to the small disk, so that it finds the same settings there.
            for (const QString& file :
                 {mGeneralSettings::settingsFilePath(), mCodeBaseCsh::cacheFilePath()})
                QVERIFY(QFile::copy(file, full->filePath(QFileInfo(file).fileName())));
            platform::ProgramFolder::setPath(full->path());
        }
        const QStringList settingsBefore = SettingsFile::lines();
        QCOMPARE(settingsBefore, settingsFor("[SQLite] " + db->url));
        window->lstItems->setListIndex(0);
        // Text in the editor that is in no database. If the failed attempt reloaded the page, it
        // would be lost and the check further down would show it.
        window->edtItem->setPlainText("typed, not saved");
        wSQLiteDB* sheet = openSheet();
        responder->fileNames.enqueue(other->path());
        sheet->pbSelect->click();
        // The obstacle comes after the sheet is open and the folder is chosen, so that it is met
        // by Proceed and not by the preparations. A folder at the file's path makes opening the
        // file for writing fail.
        if (full)
            full->fill(0);
        else
            QVERIFY(QFile::remove(mGeneralSettings::settingsFilePath()) &&
                    QDir().mkdir(mGeneralSettings::settingsFilePath()));

        // The inner timer is started once the click has returned, so exit(0) cannot hide an
        // earlier exit with another code asked for during the click.
        QTimer::singleShot(0, [sheet] {
            QTest::mouseClick(sheet->pbProceed, Qt::LeftButton);
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(responder->texts().size(), 1);
        const QString shown = responder->texts().first();
        QVERIFY2(shown.startsWith("WARNING:|Error: 1999\nAn Unhandled Exception Occurred ...\n"),
                 qPrintable(shown));
        // The message is shown in capitals, so the path and the system's error text are raised to
        // capitals before they are looked for.
        QVERIFY2(shown.contains(mGeneralSettings::settingsFilePath().toUpper()), qPrintable(shown));
        if (full)
            QVERIFY2(shown.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)).toUpper()),
                     qPrintable(shown));
        responder->clear();
        // The same object, not a new sheet, still holding the choice. The retry at the end presses
        // Proceed without choosing a folder again.
        QCOMPARE(wSQLiteDB::s_instance.data(), sheet);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->edtDBPath->toPlainText(), lastDBOf(other->path()).mid(9));
        QCOMPARE(mGeneralSettings::GETpLastDB(), "[SQLite] " + db->url);
        QCOMPARE(App()->GETpDatabaseType(), QString("[SQLite]"));
        QVERIFY(App()->GETpDBConnected());
        QVERIFY(!App()->GETpDirtyWindow());
        // Readable just for the full disk: in the other case a folder stands at this path and
        // lines() would return an empty list.
        if (full)
            QCOMPARE(SettingsFile::lines(), settingsBefore);
        // A new file made during the attempt must be gone, whereas a database that was there
        // before must remain, with its task.
        QCOMPARE(QFileInfo::exists(chosenFile), existing);
        if (existing)
            QCOMPARE(MainDatabaseFixture::rowsOf(chosenFile, "SELECT tdo_title FROM bas_tdo_main"),
                     QStringList{"Sow beans"});
        QCOMPARE(window->edtTitle->text(), QString("Buy milk"));
        QCOMPARE(window->edtItem->toPlainText(), QString("typed, not saved"));
        QCOMPARE(count("Inbox"), QString("[1]"));

        if (full) {
            full->free();
        } else {
            // The folder has to be removed before the file can be written in its place. Writing it
            // also loads the settings again.
            QVERIFY(QDir().rmdir(mGeneralSettings::settingsFilePath()));
            SettingsFile::write({"r1", "r2", "FALSE", "[SQLite] " + db->url, kFennarse, "TRUE",
                                 kDocs, "FALSE", "TRUE"});
        }
        // The same sheet and the same choice, now with nothing in the way, must complete the
        // switch.
        sheet->pbProceed->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!wSQLiteDB::s_instance);
        QCOMPARE(SettingsFile::lines(), settingsFor(lastDBOf(other->path())));
        QCOMPARE(taskTitles("Inbox"), existing ? QStringList{"Sow beans"} : QStringList{});
    }

    // Proceed with each statement failing in turn, as while another program holds a database:
    // the program is on the database it had (settings, connection, the pages and the typed
    // text as they were) or on the chosen one, made whole; a failure is told once with
    // SQLite's code; Proceed again then switches.
    void eachStatementFailing_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new database") << false;
        QTest::newRow("existing database") << true;
    }

    void eachStatementFailing()
    {
        QFETCH(bool, existing);
        const QString chosenFile = other->filePath("Voskelpro_DB");
        const QString kept = other->filePath("kept");
        if (existing) {
            // Lets the sheet create and seed the database first. Opening it later should then
            // change nothing, which the comparison at the end of the test checks.
            choose(other->path());
            platform::SqlConnection chosen(chosenFile);
            QVERIFY(chosen.connect() &&
                    chosen.execute("INSERT INTO bas_tdo_main (tdo_updguid, tdo_title, "
                                   "tdo_urgency, tdo_active) VALUES ('Virgin', 'Sow beans', "
                                   "'Inbox', 1)"));
            chosen.setDatabaseFile(QString());
            // Each round starts from this copy, since a failed round may have altered the chosen
            // file.
            QVERIFY(QFile::copy(chosenFile, kept));
        }
        const QStringList inUse = contents(db->path);
        const QStringList chosenBefore = existing ? contents(chosenFile) : QStringList();
        // Filled by the first successful round in checkDone. verifyOnChosen compares against it,
        // so a round without a fault has to be checked before one that fails on the chosen
        // database.
        QStringList chosenAfter;
        const QString chosenLastDB = lastDBOf(other->path());
        StatementFaultRun run;
        // Puts everything back for the next round: sheet and window closed, chosen file restored,
        // settings rewritten, connection and window opened anew, text typed. The settings come
        // before the connection, which reads the database name from them.
        run.prepare = [&] {
            if (wSQLiteDB::s_instance)
                wSQLiteDB::s_instance->close();
            delete window;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // QFile::copy does not overwrite an existing file, so the old one is removed before
            // the kept copy is put back.
            QFile::remove(chosenFile);
            if (existing)
                QVERIFY(QFile::copy(kept, chosenFile));
            SettingsFile::write({"r1", "r2", "FALSE", "[SQLite] " + db->url, kFennarse, "TRUE",
                                 kDocs, "FALSE", "TRUE"});
            App()->SETpDatabaseType("[SQLite]");
            QVERIFY(mCodeBaseDBd::fConnectLastDB());
            window = MainWindowDriver::open();
            MainWindowDriver::pick(window, "Inbox");
            window->lstItems->setListIndex(0);
            window->edtItem->setPlainText("typed, not saved");
            // Messages from the preparation are dropped, so that the checks count just those of
            // the attempt.
            responder->clear();
        };
        // Serves the failing attempt and the one after it. If the failure left the sheet open with
        // its choice, Proceed alone is pressed; if it closed, the sheet is opened and the folder
        // chosen again.
        run.act = [&] {
            if (!wSQLiteDB::s_instance) {
                wSQLiteDB* sheet = openSheet();
                responder->fileNames.enqueue(other->path());
                sheet->pbSelect->click();
            }
            wSQLiteDB::s_instance->pbProceed->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        const auto verifyOnChosen = [&] {
            // The closed sheet gives the main window back: it is activated, which rebuilds
            // the lists a failed read left from the database used before.
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(window, &activate);
            QCOMPARE(SettingsFile::lines(), settingsFor(chosenLastDB));
            QVERIFY(App()->GETpDBConnected());
            QVERIFY(!wSQLiteDB::s_instance);
            QCOMPARE(contents(chosenFile), chosenAfter);
            // The typed text belonged to the first database and must not be carried over to the
            // chosen one.
            QCOMPARE(window->edtItem->toPlainText(), QString());
            QCOMPARE(count("Inbox"), existing ? QString("[1]") : QString("[0]"));
        };
        // Whichever statement failed, the program must be wholly on one database. The name in the
        // settings decides which set of checks applies, and at most one message is allowed in
        // either case.
        run.checkFailed = [&](int) {
            const QStringList told = responder->texts();
            QVERIFY2(told.size() <= 1, qPrintable(told.join('\n')));
            // The step number of the schema steps has a warning of its own.
            for (const QString& text : told)
                QVERIFY2(text.startsWith("WARNING:|") &&
                             (text.contains("Code: 5") ||
                              text.startsWith("WARNING:|The System Record Was Not Updated ...")),
                         qPrintable(text));
            // Holds for both outcomes: the database in use beforehand is never changed by an
            // attempt to leave it.
            QCOMPARE(contents(db->path), inUse);
            if (mGeneralSettings::GETpLastDB() == chosenLastDB) {
                verifyOnChosen();
            } else {
                // Staying on the old database has to be explained by exactly one message. On the
                // chosen one a failure may pass without a message, provided the result is whole.
                QCOMPARE(told.size(), 1);
                QCOMPARE(mGeneralSettings::GETpLastDB(), "[SQLite] " + db->url);
                QCOMPARE(SettingsFile::lines(), settingsFor("[SQLite] " + db->url));
                QVERIFY(App()->GETpDBConnected());
                QCOMPARE(QFileInfo::exists(chosenFile), existing);
                if (existing)
                    QCOMPARE(contents(chosenFile), chosenBefore);
                QCOMPARE(window->edtTitle->text(), QString("Buy milk"));
                QCOMPARE(window->edtItem->toPlainText(), QString("typed, not saved"));
                QCOMPARE(count("Inbox"), QString("[1]"));
            }
            // checkDone requires that no message is shown, so those of the failed attempt are
            // cleared here.
            responder->clear();
        };
        run.checkDone = [&] {
            QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join('\n')));
            QCOMPARE(mGeneralSettings::GETpLastDB(), chosenLastDB);
            // The first success sets the standard. A later retry must produce the same contents,
            // tokens and dates aside, however far the failed attempt before it had got.
            if (chosenAfter.isEmpty())
                chosenAfter = contents(chosenFile);
            verifyOnChosen();
        };
        const int statements = runWithEachStatementFailing(run);
        qInfo("%s: %d statements, each failed in turn", QTest::currentDataTag(), statements);
        // A database that was already complete must come out of the switch as it went in.
        if (existing)
            QCOMPARE(chosenAfter, chosenBefore);
    }

    // saveWindows is the eighth value of the settings file and decides whether a closing window's
    // place goes into the cache.
    void cancelAndCloseBox_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<QString>("saveWindows");
        QTest::newRow("cancel, geometry kept") << false << "TRUE";
        QTest::newRow("close box, geometry kept") << true << "TRUE";
        QTest::newRow("cancel, setting off") << false << "FALSE";
    }

    void cancelAndCloseBox()
    {
        QFETCH(bool, closeBox);
        QFETCH(QString, saveWindows);
        SettingsFile::write({"r1", "r2", "FALSE", "[SQLite] " + db->url, kFennarse, "TRUE", kDocs,
                             saveWindows, "TRUE"});
        const QStringList settings = SettingsFile::lines();
        wSQLiteDB* sheet = openSheet();
        // A folder is chosen but Proceed is not pressed. Leaving in this state must create no
        // database there and write no settings.
        responder->fileNames.enqueue(other->path());
        sheet->pbSelect->click();
        // Read before closing, because the sheet is deleted afterwards and its geometry is needed
        // for the expected row.
        const QRect geometry = sheet->geometry();
        if (closeBox)
            sheet->close();
        else
            sheet->pbCancel->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!wSQLiteDB::s_instance);
        QCOMPARE(SettingsFile::lines(), settings);
        QVERIFY(!QFileInfo::exists(other->filePath("Voskelpro_DB")));
        // Height comes before width, as in the cache table. A sheet 400 wide and 200 high at 30,
        // 40 gives "Create Database|200|400|30|40|100", the last field being the transparency.
        const QString row = QString("Create Database|%1|%2|%3|%4|100")
                                .arg(geometry.height())
                                .arg(geometry.width())
                                .arg(geometry.x())
                                .arg(geometry.y());
        // With the setting off the cache must stay empty; with it on, this one row is the whole
        // cache.
        QCOMPARE(SettingsFile::cacheRows(),
                 saveWindows == "TRUE" ? QStringList{row} : QStringList{});
    }

    void restoredPlaceKeepsClearOfTheCorner_data()
    {
        QTest::addColumn<QPoint>("cached");
        QTest::addColumn<QPoint>("placed");
        // Near the corner both coordinates move, 5 to 20 and 30 to 60. Off every screen just the
        // left edge moves, to 0, which is accepted at a top of 200 although it is under 20.
        QTest::newRow("near the corner") << QPoint(5, 30) << QPoint(20, 60);
        QTest::newRow("on the screen to the left") << QPoint(-900, 200) << QPoint(-900, 200);
        QTest::newRow("off every screen") << QPoint(-5000, 200) << QPoint(0, 200);
        QTest::newRow("well inside") << QPoint(300, 200) << QPoint(300, 200);
    }

    void restoredPlaceKeepsClearOfTheCorner()
    {
        QFETCH(QPoint, cached);
        QFETCH(QPoint, placed);
        // init leaves the eighth value at FALSE; it is TRUE here so that the cached place is used.
        SettingsFile::write(
            {"r1", "r2", "FALSE", "[SQLite] " + db->url, kFennarse, "TRUE", kDocs, "TRUE", "TRUE"});
        // Height and width of 10 are far below what the sheet allows, so the expected size is its
        // minimum and not the cached one.
        SettingsFile::addCacheRow("Create Database", 10, 10, cached.x(), cached.y(), 100);
        // Asked for directly instead of through the menu, once the cache row exists, since the
        // place is read from it when the sheet is set up.
        wSQLiteDB* sheet = wSQLiteDB::instance(window, {});
        QCOMPARE(sheet->geometry().topLeft(), placed);
        QCOMPARE(sheet->size(), sheet->minimumSize());
    }
};

// The class is declared in this source file, so its moc output has to be included here, after the
// class, for the test slots to be found.
VOSKEL_TEST_MAIN(TestDatabaseSheet)
#include "tst_databasesheet.moc"
