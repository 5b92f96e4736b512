/*
 * Drives the settings window through its own widgets and then compares what the widgets show, the
 * lines of the settings file and the getters of mGeneralSettings. For each test a new temporary
 * program folder and a responder that answers and records dialogs are set up; the test writes the
 * nine values, opens the window, acts and reads back. Closed windows go away by deferred deletion,
 * so that step is run by hand before the single instance is expected to be gone. A test that
 * provokes a message has to clear the responder itself, because the clean-up fails on any message
 * left over.
 */
#include "FullDisk.h"
#include "SettingsFile.h"
#include "TestEnvironment.h"

#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "mainwindow/tbMain.h"
#include "mainwindow/wMain.h"
#include "platform/Form.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/TabPanel.h"
#include "platform/Timer.h"
#include "platform/UrlPath.h"
#include "settingswindows/wGeneralSettings.h"
#include "settingswindows/wSQLiteDB.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <QTimer>

#include <cerrno>
#include <cstring>

namespace {

// The window shows stored locations as they stand, so these constants keep the stored form, with a
// space written as %20, and are compared with the text boxes without decoding.
const QString kLastDB = "[SQLite] file:///data/My%20Files/Voskelpro_DB";
const QString kFennarse = "file:///crm/FennarCRM_DB";
const QString kDocs = "file:///docs/Attachments/";

} // namespace

// The Preferences window as the user meets it: every setting shown, all nine stored by
// Save exactly as the settings file holds them, Cancel storing nothing, and its geometry.
class TestPreferences : public QObject
{
    Q_OBJECT

    QScopedPointer<TempProgramFolder> folder;
    // Holds the queued answers for file dialogs and the messages shown; it is replaced for each
    // test, so an answer left unused does not reach the next one.
    QScopedPointer<platform::ScriptedResponder> responder;

    // QVERIFY contains a bare return and does not compile in a function with a result, so a window
    // that never appears ends the whole run through qFatal.
    static wGeneralSettings* open()
    {
        wGeneralSettings* window = wGeneralSettings::instance(nullptr);
        window->Show();
        if (!QTest::qWaitForWindowExposed(window))
            qFatal("preferences not shown");
        return window;
    }

    // Deferred deletions wait for the event loop, to which a test function does not return until
    // it ends. Running them here, for all objects, lets a test see the instance pointer become
    // null straight after a close.
    static void released() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The order is the one of the "ticks" column and of writeSettings: update, grid, saved
    // windows, toolbar.
    static QStringList switches(const wGeneralSettings* w)
    {
        QStringList ticks;
        for (const QCheckBox* box :
             {w->chkUpdateStartup, w->chk2ColourGrid, w->chkSaveWindowSettings, w->chkHideToolbar})
            ticks << (box->isChecked() ? "ticked" : "-");
        return ticks;
    }

    // The nine settings as the running program holds them.
    static QStringList running()
    {
        using namespace mGeneralSettings;
        // The order equals that of the lines in the file, so that one list of nine can be compared
        // with this result and also be given to SettingsFile::linesFor.
        return {GETpReserved1(), GETpReserved2(),          GETpUpdateAtStartup(),
                GETpLastDB(),    GETpFennarseDB(),         GETp2ColourGrid(),
                GETpDocsPath(),  GETpSaveWindowSettings(), GETpHideToolbar()};
    }

    // The main window as a start opens it, without its deferred set-up and update check.
    static wMain* openMainWindow()
    {
        wMain* window = wMain::instance();
        // Both timers are off before the window is shown, because the wait for its exposure runs
        // the event loop, in which a live timer could fire.
        window->timStart->setMode(platform::Timer::ModeOff);
        window->timCheckUpdates->setMode(platform::Timer::ModeOff);
        window->Show();
        if (!QTest::qWaitForWindowExposed(window))
            qFatal("main window not shown");
        return window;
    }

    // Only the four switches vary; the other five values are the same in each test that calls this
    // and come back in the expected lists. A switch is passed on as given, so a test can store a
    // spelling such as "TrUe".
    void writeSettings(const QString& update, const QString& grid, const QString& saveWindows,
                       const QString& hideToolbar)
    {
        SettingsFile::write(
            {"r1", "r2", update, kLastDB, kFennarse, grid, kDocs, saveWindows, hideToolbar});
    }

private Q_SLOTS:
    // These two steps do not depend on the program folder, so once for the class is enough, while
    // the folder itself changes with each test.
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodebaseStd::sSetFileNameConstants();
    }

    void init()
    {
        // The folder comes first, since the cache database made next is created inside the current
        // program folder.
        folder.reset(new TempProgramFolder);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        responder.reset(new platform::ScriptedResponder);
        // Set again each time because geometry() switches it to "M" for one of its rows.
        mCodeBaseGlv::SETpPlatform("L");
    }

    void cleanup()
    {
        // A failed check leaves the test function early, so the window may still be open. It is
        // closed before the responder is looked at, so that a message shown on closing counts as
        // well.
        if (wGeneralSettings::s_instance)
            wGeneralSettings::s_instance->close();
        released();
        QVERIFY(responder->shown.isEmpty());
        responder.reset();
    }

    // Both lists of switches run update, grid, saved windows, toolbar; "stored" goes into the file
    // before the window opens and "saved" is expected there after Save.
    void showsAndSavesEverySetting_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QStringList>("saved");
        // Case does not matter when reading, and an empty value counts as off. Save writes the
        // plain forms: "TrUe" is shown ticked and comes back as "TRUE", while "" is shown unticked
        // and comes back as "FALSE".
        QTest::newRow("lower and mixed case")
            << QStringList{"true", "FALSE", "", "TrUe"} << QStringList{"ticked", "-", "-", "ticked"}
            << QStringList{"TRUE", "FALSE", "FALSE", "TRUE"};
        // Only the word true ticks a box. "yes" and "1" are shown as off, so a Save without any
        // change turns them into "FALSE".
        QTest::newRow("other words")
            << QStringList{"yes", "tRUE", "TRUE", "1"} << QStringList{"-", "ticked", "ticked", "-"}
            << QStringList{"FALSE", "TRUE", "TRUE", "FALSE"};
    }

    void showsAndSavesEverySetting()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, ticks);
        QFETCH(QStringList, saved);
        writeSettings(stored[0], stored[1], stored[2], stored[3]);
        wGeneralSettings* w = open();
        QCOMPARE(w->windowTitle(), QString("Preferences"));
        QCOMPARE(w->TabPanel1->value(), 0);
        QCOMPARE(w->edtLastDB->toPlainText(), kLastDB);
        QCOMPARE(w->edtFennarseDB->toPlainText(), kFennarse);
        QCOMPARE(w->edtDocsPath->toPlainText(), kDocs);
        // The database is shown here but not edited; it is chosen in the database sheet.
        QVERIFY(w->edtLastDB->isReadOnly());
        QCOMPARE(switches(w), ticks);

        w->btnSave->click();
        // The click only closes the window; the instance pointer becomes null once the deferred
        // deletion has run.
        released();
        QVERIFY(!wGeneralSettings::s_instance);
        QCOMPARE(SettingsFile::lines(),
                 SettingsFile::linesFor({"r1", "r2", saved[0], kLastDB, kFennarse, saved[1], kDocs,
                                         saved[2], saved[3]}));
        // The running value takes the plain form too: in the second row "tRUE" was stored and the
        // getter now gives "TRUE".
        QCOMPARE(mGeneralSettings::GETp2ColourGrid(), saved[1]);
    }

    // With all four switches off at the start and two ticked, the sixth and ninth values alone may
    // change, which shows that each of these boxes reaches its own place in the file.
    void ticksAreSaved()
    {
        writeSettings("FALSE", "FALSE", "FALSE", "FALSE");
        wGeneralSettings* w = open();
        w->chk2ColourGrid->setChecked(true);
        w->chkHideToolbar->setChecked(true);
        w->btnSave->click();
        QCOMPARE(SettingsFile::lines(),
                 SettingsFile::linesFor(
                     {"r1", "r2", "FALSE", kLastDB, kFennarse, "TRUE", kDocs, "FALSE", "TRUE"}));
    }

    // A hidden ".part" file of the user's beside the settings file is no leftover of the
    // save's writer.
    void usersPartFileOutlivesTheSave()
    {
        writeSettings("FALSE", "FALSE", "FALSE", "FALSE");
        QFile mine(QFileInfo(mGeneralSettings::settingsFilePath()).dir().filePath(".mydata.part"));
        // The byte count is compared as well, so that a short write here is not mistaken later for
        // damage done by Save.
        QVERIFY(mine.open(QIODevice::WriteOnly) && mine.write("mine") == 4);
        mine.close();
        wGeneralSettings* w = open();
        w->chkHideToolbar->setChecked(true);
        w->btnSave->click();
        QCOMPARE(SettingsFile::lines(),
                 SettingsFile::linesFor(
                     {"r1", "r2", "FALSE", kLastDB, kFennarse, "FALSE", kDocs, "FALSE", "TRUE"}));
        // Opening for reading fails if the file is gone, so this check and the next cover both its
        // removal and a change of its contents.
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("mine"));
    }

    void chooseFolders_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("fennarse");
        QTest::addColumn<QString>("docs");
        const QString chosen = QDir::tempPath() + "/My Folder";
        const QString chosenUrl = "file://" + QDir::tempPath() + "/My%20Folder/";
        QTest::newRow("contact database")
            << "btnSelectFennarseDB" << QStringList{chosen} << chosenUrl + "FennarCRM_DB" << kDocs;
        // The second choice has to replace the first one whole, leaving no part of "/elsewhere"
        // and only one "FennarCRM_DB".
        QTest::newRow("contact database twice")
            << "btnSelectFennarseDB" << QStringList{"/elsewhere", chosen}
            << chosenUrl + "FennarCRM_DB" << kDocs;
        // An empty name is how the responder plays a cancelled chooser; the earlier value must
        // stay in the box and in the file.
        QTest::newRow("contact database cancelled")
            << "btnSelectFennarseDB" << QStringList{""} << kFennarse << kDocs;
        // Attachments are kept as the folder alone, while the contact database has its file name
        // added to the folder.
        QTest::newRow("attachments folder")
            << "btnSelectDocsPath" << QStringList{chosen} << kFennarse << chosenUrl;
        QTest::newRow("attachments folder cancelled")
            << "btnSelectDocsPath" << QStringList{""} << kFennarse << kDocs;
    }

    void chooseFolders()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, folders);
        QFETCH(QString, fennarse);
        QFETCH(QString, docs);
        writeSettings("TRUE", "TRUE", "FALSE", "FALSE");
        wGeneralSettings* w = open();
        for (const QString& chosen : folders) {
            // The answer is queued before the click, because the chooser is asked for and answered
            // while the click is being handled.
            responder->fileNames.enqueue(chosen);
            w->findChild<QPushButton*>(button)->click();
        }
        // One request for each click, also for a cancelled one, so a button that asked twice or
        // not at all is noticed.
        QCOMPARE(responder->fileRequests.size(), folders.size());
        QCOMPARE(responder->fileRequests.first().kind, platform::FileDialogKind::ChooseFolder);
        QCOMPARE(w->edtFennarseDB->toPlainText(), fennarse);
        QCOMPARE(w->edtDocsPath->toPlainText(), docs);

        w->btnSave->click();
        QCOMPARE(SettingsFile::lines(),
                 SettingsFile::linesFor(
                     {"r1", "r2", "TRUE", kLastDB, fennarse, "TRUE", docs, "FALSE", "FALSE"}));
        QCOMPARE(mGeneralSettings::GETpDocsPath(), docs);
    }

    void cancelStoresNothing()
    {
        // The grid is stored in lower case, so a Cancel that rewrote the file in the plain form
        // "TRUE" would show up as a difference.
        writeSettings("TRUE", "true", "FALSE", "FALSE");
        const QStringList before = SettingsFile::lines();
        wGeneralSettings* w = open();
        // The folder is chosen and the box ticked before Cancel, so there are changes in the
        // widgets that have to be dropped.
        responder->fileNames.enqueue("/elsewhere");
        w->btnSelectDocsPath->click();
        w->chkHideToolbar->setChecked(true);
        w->btnCancel->click();
        released();
        QVERIFY(!wGeneralSettings::s_instance);
        QCOMPARE(SettingsFile::lines(), before);
        QCOMPARE(mGeneralSettings::GETpDocsPath(), kDocs);

        // A second window is filled from the settings again, so the folder and the tick given up
        // in the first one must not reappear.
        w = open();
        QCOMPARE(w->edtDocsPath->toPlainText(), kDocs);
        QVERIFY(!w->chkHideToolbar->isChecked());
    }

    // The database sheet may choose another database while the window is open: Save keeps
    // that choice instead of the one shown at opening.
    void saveKeepsTheDatabaseChosenMeanwhile()
    {
        writeSettings("TRUE", "TRUE", "FALSE", "FALSE");
        wGeneralSettings* w = open();
        QTemporaryDir other;
        // The answer serves the sheet's own chooser, which the Select button opens.
        responder->fileNames.enqueue(other.path());
        wSQLiteDB* sheet = wSQLiteDB::instance(nullptr, {});
        sheet->Show();
        sheet->findChild<QPushButton*>("pbSelect")->click();
        sheet->findChild<QPushButton*>("pbProceed")->click();
        // The stored form is the "[SQLite] " mark followed by the URL of the database file inside
        // the chosen folder, the same shape as kLastDB.
        const QString chosen =
            "[SQLite] " + platform::UrlPath::fromLocalFile(other.filePath("Voskelpro_DB"));
        QCOMPARE(mGeneralSettings::GETpLastDB(), chosen);
        // The open window still shows the old database at this point. Save therefore has to take
        // the fourth value from the running settings and not from this box.
        QCOMPARE(w->edtLastDB->toPlainText(), kLastDB);

        w->btnSave->click();
        QCOMPARE(SettingsFile::lines(),
                 SettingsFile::linesFor(
                     {"r1", "r2", "TRUE", chosen, kFennarse, "TRUE", kDocs, "FALSE", "FALSE"}));
    }

    void geometry_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("saveWindows");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<int>("buttonHeight");
        // Only the corner of the rectangle is used; its size of 0 x 0 is a filler, as the window's
        // minimum size is expected instead.
        QTest::newRow("restored, small size raised") << "L"
                                                     << "TRUE" << QRect(5, 7, 0, 0) << 30;
        // A default QRect has its corner at 0, 0, which geometry() reads as "the cached place is
        // not used".
        QTest::newRow("setting off") << "L"
                                     << "FALSE" << QRect() << 30;
        // On this platform the cached place is ignored although the setting is on, and the buttons
        // are 20 high instead of 30.
        QTest::newRow("Mac") << "M"
                             << "TRUE" << QRect() << 20;
    }

    // A cached size below the minimum is raised to it; the cached place is used as it is.
    void geometry()
    {
        QFETCH(QString, platform);
        QFETCH(QString, saveWindows);
        QFETCH(QRect, expected);
        QFETCH(int, buttonHeight);
        mCodeBaseGlv::SETpPlatform(platform);
        writeSettings("TRUE", "TRUE", saveWindows, "FALSE");
        // The numbers are height, width, left, top and the last column: 100 high and 200 wide,
        // well below the minimum of 549 x 400, at 5, 7.
        SettingsFile::addCacheRow("Preferences", 100, 200, 5, 7, 100);
        // The place and size are settled when the window is created, so it is not shown here and
        // there is no exposure to wait for.
        wGeneralSettings* w = wGeneralSettings::instance(nullptr);
        const QSize minimum = w->minimumSize();
        QVERIFY(minimum.width() >= 549 && minimum.height() >= 400);
        // Where the cache must be ignored, only the corner is checked, since the place chosen
        // instead is not fixed by this test.
        if (expected.topLeft().isNull())
            QVERIFY(w->geometry().topLeft() != QPoint(5, 7));
        else
            QCOMPARE(w->geometry(), QRect(expected.topLeft(), minimum));
        QCOMPARE(w->form->bounds(w->btnSave).height(), buttonHeight);
        QCOMPARE(w->form->bounds(w->btnCancel).height(), buttonHeight);
    }

    void closingStoresGeometryWhileTheSettingIsOn_data()
    {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("stored");
        QTest::newRow("ticked") << true << true;
        QTest::newRow("unticked") << false << false;
    }

    // The close right after Save already follows the value just saved.
    void closingStoresGeometryWhileTheSettingIsOn()
    {
        QFETCH(bool, tick);
        QFETCH(bool, stored);
        // The file starts with the opposite of the tick. With tick true it holds "FALSE", so the
        // row can be stored only if closing follows the value saved a moment before.
        writeSettings("TRUE", "TRUE", tick ? "FALSE" : "TRUE", "FALSE");
        wGeneralSettings* w = open();
        w->chkSaveWindowSettings->setChecked(tick);
        // Taken before the click, because Save closes the window and its pointer is not to be
        // relied on afterwards.
        const QRect geometry = w->geometry();
        w->btnSave->click();
        // A cache row puts height before width, then left and top; the last number is 100.
        const QString row = QString("Preferences|%1|%2|%3|%4|100")
                                .arg(geometry.height())
                                .arg(geometry.width())
                                .arg(geometry.x())
                                .arg(geometry.y());
        QCOMPARE(SettingsFile::cacheRows(), stored ? QStringList{row} : QStringList{});
    }

    // The settings writer's failure is the application's unhandled error; the window stays.
    void unwritableSettingsFileKeepsTheWindowOpen()
    {
        writeSettings("TRUE", "TRUE", "FALSE", "FALSE");
        wGeneralSettings* w = open();
        QVERIFY(QFile::remove(mGeneralSettings::settingsFilePath()));
        // A folder under the file's name makes the write fail whatever rights the account running
        // the test has.
        QVERIFY(QDir().mkdir(mGeneralSettings::settingsFilePath()));
        // A mouse press goes through the application's event delivery, unlike click(), which calls
        // the connected code directly; the failure thus meets the handling it would meet in use.
        QTest::mouseClick(w->btnSave, Qt::LeftButton);
        released();
        QVERIFY(wGeneralSettings::s_instance);
        QCOMPARE(responder->texts().size(), 1);
        QVERIFY(responder->texts().first().startsWith(
            "WARNING:|Error: 1999\nAn Unhandled Exception Occurred ...\n"));
        // The message was expected, so it is taken off the record before the clean-up demands an
        // empty one.
        responder->clear();
    }

    // The running program follows the settings file. A Save that could not write it takes
    // on none of the new values: after Cancel every setting reads as before, and a main
    // window opened then shows its toolbar. Once the file is written, they change.
    void runningSettingsChangeOnlyWithTheFile_data() { FullDisk::addRows("Save"); }
    void runningSettingsChangeOnlyWithTheFile()
    {
        QFETCH(int, disk);
        FullDisk full{FullDisk::Kind(disk)};
        // Some kinds of full disk cannot be set up on each machine; the row is then skipped with
        // the reason and does not count as failed.
        if (!full.skipReason().isEmpty())
            QSKIP(qPrintable(full.skipReason()));
        platform::ProgramFolder::setPath(full.path());
        // Guards run in reverse order of declaration, so the program folder points back to the
        // temporary one before "full" is destroyed, also when a check leaves early.
        auto back = qScopeGuard([&] { platform::ProgramFolder::setPath(folder->path()); });
        // The folder has just been moved, and the cache made in init() stayed behind in the old
        // one.
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        writeSettings("TRUE", "FALSE", "FALSE", "FALSE");
        const QStringList before = running();
        const QStringList file = SettingsFile::lines();
        QTemporaryDir chosen;
        const QString chosenUrl = platform::UrlPath::fromLocalFolder(chosen.path());
        // Compared with the values written above, only the two reserved ones and the database stay
        // the same; the other six differ, so a single one taken on too early is noticed.
        const QStringList after{"r1",   "r2",      "FALSE", kLastDB, chosenUrl + "FennarCRM_DB",
                                "TRUE", chosenUrl, "TRUE",  "TRUE"};
        // Every value the sheet can change is changed.
        const auto changeEverything = [&](wGeneralSettings* w) {
            w->chkUpdateStartup->setChecked(false);
            w->chk2ColourGrid->setChecked(true);
            w->chkSaveWindowSettings->setChecked(true);
            w->chkHideToolbar->setChecked(true);
            // Two answers for the two buttons below, used in turn. Both are the same folder, so
            // the contact database ends in "FennarCRM_DB" and the attachments path is the folder's
            // URL alone.
            responder->fileNames << chosen.path() << chosen.path();
            w->btnSelectFennarseDB->click();
            w->btnSelectDocsPath->click();
        };

        // The pointer turns null when the window is deleted by hand, so the guard below can delete
        // once more without harm.
        QPointer<wMain> main = openMainWindow();
        auto closeMain = qScopeGuard([&] {
            delete main;
            released();
        });
        QVERIFY(main->tbMain1->isVisible());
        main->tbMain1->tooPrefs->trigger();
        QPointer<wGeneralSettings> w = wGeneralSettings::s_instance.data();
        QVERIFY(w);
        changeEverything(w);
        // The disk is filled only after the windows are open and the boxes changed, so that the
        // save is the step that runs out of room.
        full.fill(0);
        QTest::mouseClick(w->btnSave, Qt::LeftButton);
        QCOMPARE(responder->texts().size(), 1);
        QVERIFY(responder->texts().first().startsWith(
            "WARNING:|Error: 1999\nAn Unhandled Exception Occurred ...\n"));
        responder->clear();
        // Still set, so the window has outlived the failed save and its Cancel button can be
        // pressed.
        QVERIFY(w);
        QTest::mouseClick(w->btnCancel, Qt::LeftButton);
        released();
        QVERIFY(!w);
        QCOMPARE(running(), before);
        QCOMPARE(SettingsFile::lines(), file);
        // Whether the toolbar shows is looked at in a newly opened main window, so the old one has
        // to go first.
        delete main;
        released();
        main = openMainWindow();
        QVERIFY(main->tbMain1->isVisible());

        // With room again the same changes are repeated, so the different outcome comes from the
        // disk and not from other input.
        full.free();
        main->tbMain1->tooPrefs->trigger();
        w = wGeneralSettings::s_instance.data();
        QVERIFY(w);
        changeEverything(w);
        QTest::mouseClick(w->btnSave, Qt::LeftButton);
        released();
        QVERIFY(!w);
        QCOMPARE(running(), after);
        QCOMPARE(SettingsFile::lines(), SettingsFile::linesFor(after));
        delete main;
        released();
        main = openMainWindow();
        QVERIFY(!main->tbMain1->isVisible());
    }

    // A full disk fails the write part-way: the earlier file stays whole (the next start
    // finds the user's database), and the failure names the file.
    void fullDiskKeepsTheEarlierSettingsFile_data() { FullDisk::addRows("Save"); }
    void fullDiskKeepsTheEarlierSettingsFile()
    {
        QFETCH(int, disk);
        FullDisk full{FullDisk::Kind(disk)};
        if (!full.skipReason().isEmpty())
            QSKIP(qPrintable(full.skipReason()));
        platform::ProgramFolder::setPath(full.path());
        auto back = qScopeGuard([&] { platform::ProgramFolder::setPath(folder->path()); });
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        writeSettings("TRUE", "TRUE", "FALSE", "FALSE");
        const QStringList before = SettingsFile::lines();
        // Confirms that the database really was in the file beforehand; the comparison with
        // "before" at the end would prove little if both lists lacked it.
        QCOMPARE(before.value(3), "<pLastDB>" + kLastDB + "</pLastDB>");
        wGeneralSettings* w = open();
        // The path has 342 characters against the 25 of kDocs and nothing else is changed, so the
        // contents to be written are 317 characters longer than those on the disk.
        const QString typed = "file:///a/much/longer/attachments/folder/" + QString(300, 'x') + "/";
        w->edtDocsPath->setPlainText(typed);
        full.fill(0);
        // Saved from inside a running event loop, so that ending the run would show in its
        // exit code: the loop must end only through the timer that follows the press.
        QTimer::singleShot(0, [w] {
            QTest::mouseClick(w->btnSave, Qt::LeftButton);
            // Queued after the press, so the press is handled in full before the loop is told to
            // end with 0.
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        released();
        // The sheet stays open with what was typed.
        QCOMPARE(wGeneralSettings::s_instance.data(), w);
        QCOMPARE(w->edtDocsPath->toPlainText(), typed);
        QCOMPARE(responder->texts().size(), 1);
        const QString shown = responder->texts().first();
        QVERIFY2(shown.startsWith("WARNING:|Error: 1999\nAn Unhandled Exception Occurred ...\n"),
                 qPrintable(shown));
        // The details of the message appear in capitals, so the path and the system's reason are
        // put in capitals before they are looked for.
        QVERIFY2(shown.contains(mGeneralSettings::settingsFilePath().toUpper()), qPrintable(shown));
        // The wording is asked from the C library, because it depends on the system and its
        // language.
        QVERIFY2(shown.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)).toUpper()),
                 qPrintable(shown));
        QCOMPARE(SettingsFile::lines(), before);
        // Hidden files are listed too, so an unfinished file left by the writer would show. The
        // expected list starts with ".filler", which takes up the space; for WriteSeam there is
        // none, and mid(1) drops it.
        QCOMPARE(QDir(full.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{".filler", "Voskelpro_Cache.q73", "Voskelpro_GeneralSettings.q73"})
                     .mid(disk == FullDisk::WriteSeam ? 1 : 0));
        responder->clear();
    }
};

VOSKEL_TEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
