/*
 * Opens the utility's real windows on simulated screens and checks where they appear, what their
 * menus hold and how a chosen database becomes the one they work on. File dialogs and messages go
 * through a scripted responder, so a test queues its answers first and reads back afterwards what
 * was shown. Windows come from instance() calls, and a place they should restore has to be in the
 * cache database before the first such call. Choosing a database takes two steps: the sheet hands
 * its path to the application object, and the main window picks it up when it is next activated.
 * Setup and cleanup around the tests reset the state held by the long-lived application object and
 * static settings.
 */
#include "TestEnvironment.h"
#include "WindowFrames.h"

#include "LocalHttpServer.h"
#include "OldLayouts.h"
#include "controls/PillButton.h"
#include "core/cAutoUpdate.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "platform/Canvas.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"
#include "platform/Timer.h"
#include "platform/UrlPath.h"
#include "utility/VoskelUtils.h"
#include "utility/mMenu.h"
#include "utility/wAbout.h"
#include "utility/wMain.h"
#include "utility/wSQLiteDB.h"
#include "utility/wSQLiteDBpro.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

using platform::SqlConnection;
using utility::wMain;

namespace {

// Reads through a connection of its own, so it sees what is really stored in the file. A row
// becomes one string, such as "Main|400|900|300|200|100", which lets a test compare whole results
// as a string list. Failure ends the program, because QVERIFY cannot be used in a function that
// returns a value.
QStringList rowsOf(const QString& path, const QString& sql)
{
    SqlConnection db(path);
    // A failed connection and a failed query both end up as an empty optional, so one check below
    // covers the two.
    auto set = db.connect() ? db.select(sql) : std::nullopt;
    if (!set)
        qFatal("query failed: %s (%s)", qPrintable(sql), qPrintable(db.errorMessage()));
    QStringList result;
    for (set->moveFirst(); !set->eof(); set->moveNext()) {
        QStringList fields;
        // Fields are numbered from 1, hence the inclusive upper bound.
        for (int i = 1; i <= set->fieldCount(); ++i)
            fields << set->field(i).toString();
        result << fields.join('|');
    }
    return result;
}

// Height comes before width and left before top, as in the row a closing window writes. The table
// must already exist, so this is called after init() has run Event_Open(), and before the window
// concerned is created.
void storeRow(const QString& name, int height, int width, int left, int top)
{
    SqlConnection db(mCodeBaseCsh::cacheFilePath());
    if (!db.connect() || !db.execute("INSERT INTO csh_win_main VALUES (?, ?, ?, ?, ?, 100)",
                                     {name, height, width, left, top}))
        qFatal("cannot store the row");
}

// Describes a menu as "name|text|shortcut" strings in menu order. A separator gets "-" as its
// text, and an item without a shortcut ends in a bare bar, as in "EditClear|&Delete|".
QStringList entries(const QMenu* menu)
{
    QStringList result;
    for (const QAction* item : menu->actions()) {
        // Portable text spells shortcuts the same way on every system, so "Ctrl+Q" can be compared
        // literally.
        result << item->objectName() + '|' + (item->isSeparator() ? QString("-") : item->text()) +
                      '|' + item->shortcut().toString(QKeySequence::PortableText);
    }
    return result;
}

// Releases every window of the tool, as closing them would.
void closeAll()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        window->close();
    // Deletions requested with deleteLater() normally wait for the event loop. Sending them here
    // finishes them before the next test asks for its windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Being a namespace-scope object, this is constructed before main() creates the application.
// Stored places such as left -1000 are valid only because a second screen lies to the left of the
// main one.
const TwoOffscreenScreens screens;

} // namespace

// Qt Test runs the private slots in order and feeds a slot from its namesake ending in _data.
// init() and cleanup() run around every data row, so rows do not share windows or stored places.
class TestUtilityWindows : public QObject
{
    Q_OBJECT

    QScopedPointer<TempProgramFolder> folder;
    // Answers file dialogs from the fileNames queue; an empty queue counts as a cancelled dialog.
    // It also records the messages shown and the requests made.
    QScopedPointer<platform::ScriptedResponder> responder;

    // Chooses the folder in the open sheet and proceeds; the main window then takes it over.
    void proceedWith(utility::wSQLiteDB* sheet, const QString& chosenFolder)
    {
        // The answer must be queued before the click, because the dialog is answered while the
        // click is being handled.
        responder->fileNames << chosenFolder;
        sheet->pbSelect->click();
        sheet->pbProceed->click();
        // Called directly so that the takeover happens at once, without waiting for the window
        // system to activate the window.
        wMain::instance()->Event_Activate();
    }

    // Creates a database in the earlier layout, whose bas_tdo_main table has 21 columns; running
    // the updates brings it to 28. It returns the path of the file, whereas the sheet is given the
    // folder around it.
    QString databaseIn(const QString& name)
    {
        QDir(folder->path()).mkpath(name);
        const QString path = folder->path() + '/' + name + "/Voskel_DB";
        OldLayouts::makeEarlierProduct(path);
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The update check of a stray timer stays on this machine.
        cAutoUpdate::setPageBaseAddress("http://127.0.0.1:1/");
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
    }

    void init()
    {
        // The previous test's folder is removed only here, so it still existed while cleanup()
        // closed that test's windows.
        folder.reset(new TempProgramFolder);
        responder.reset(new platform::ScriptedResponder);
        // The platform letter is static and would otherwise carry over from aboutWindow().
        mCodeBaseGlv::SETpPlatform({});
        // One application object serves the whole run, so its opening event is repeated by hand to
        // start each test from the new folder.
        QVERIFY(utility::App()->Event_Open());
        // A path chosen in an earlier test would otherwise be taken over by the next main window
        // that is activated.
        utility::App()->pSQLitePath.clear();
    }

    void cleanup()
    {
        // Windows close while the responder is still in place, so a message raised on closing
        // would still reach it.
        closeAll();
        responder.reset();
    }

    void mainWindowPlace_data()
    {
        QTest::addColumn<QList<int>>("row"); // height, width, left, top; none: no row
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QSize>("size"); // empty: the minimum
        // Without a stored row the window falls back to its default place.
        QTest::newRow("first launch") << QList<int>() << QPoint(60, 90) << QSize();
        // The window cannot be resized: a larger stored size does not apply.
        QTest::newRow("stored") << QList<int>({400, 900, 300, 200}) << QPoint(300, 200) << QSize();
        // Left 5 is raised to 20 and top 10 to 60, while the size grows to the minimum.
        QTest::newRow("too small, near the edges")
            << QList<int>({100, 200, 5, 10}) << QPoint(20, 60) << QSize();
        // The left limit of 20 is not applied blindly: -1000 lies on the second screen and is
        // kept.
        QTest::newRow("left of the main screen")
            << QList<int>({100, 200, -1000, 300}) << QPoint(-1000, 300) << QSize();
        QTest::newRow("off every screen, as after unplugging a monitor")
            << QList<int>({100, 200, -5000, -5000}) << QPoint(2, 2)
            << QSize(); // the offscreen platform keeps its 2-pixel frame in view
        // All zeros counts as a reset, not as a place near the edges, so the result is (100, 140)
        // and not (20, 60).
        QTest::newRow("reset to zeros") << QList<int>({0, 0, 0, 0}) << QPoint(100, 140) << QSize();
    }

    void mainWindowPlace()
    {
        QFETCH(QList<int>, row);
        QFETCH(QPoint, place);
        QFETCH(QSize, size);
        // The row has to be written before instance() below, which creates the window and restores
        // its place.
        if (!row.isEmpty())
            storeRow("Main", row[0], row[1], row[2], row[3]);
        wMain* window = wMain::instance();
        QCOMPARE(window->geometry().topLeft(), place);
        QCOMPARE(window->geometry().size(), size.isEmpty() ? window->minimumSize() : size);
        QCOMPARE(window->windowTitle(), QString("Voskel Utilities"));
        QVERIFY(responder->shown.isEmpty());
    }

    void closingStoresTheMainWindowsPlace()
    {
        wMain* window = wMain::instance();
        window->setGeometry(QRect(QPoint(250, 180), window->size()));
        // Read back after moving, since the window system may adjust a requested geometry, and
        // copied before the window closes.
        const QRect geometry = window->geometry();
        window->close();
        QCOMPARE(rowsOf(mCodeBaseCsh::cacheFilePath(), "SELECT * FROM csh_win_main"),
                 QStringList(QString("Main|%1|%2|%3|%4|100")
                                 .arg(geometry.height())
                                 .arg(geometry.width())
                                 .arg(geometry.x())
                                 .arg(geometry.y())));
    }

    // Compares complete lists, so an added, missing or reordered item fails as well as a changed
    // text or shortcut.
    void menuBar()
    {
        utility::mMenu* bar = wMain::instance()->menu;
        QStringList menus;
        for (const QAction* menu : bar->actions())
            menus << menu->objectName() + '|' + menu->text();
        QCOMPARE(menus, QStringList({"FileMenu|&File", "EditMenu|&Edit", "HelpMenu|Help"}));
        QCOMPARE(entries(bar->findChild<QMenu*>("FileMenu")), QStringList("FileQuit|&Quit|Ctrl+Q"));
        QCOMPARE(
            entries(bar->findChild<QMenu*>("EditMenu")),
            QStringList({"EditUndo|&Undo|Ctrl+Z", "UntitledMenu1|-|", "EditCut|Cu&t|Ctrl+X",
                         "EditCopy|&Copy|Ctrl+C", "EditPaste|&Paste|Ctrl+V", "EditClear|&Delete|",
                         "UntitledMenu0|-|", "EditSelectAll|Select &All|Ctrl+A"}));
        QCOMPARE(entries(bar->findChild<QMenu*>("HelpMenu")),
                 QStringList({"HelpAbout|About|", "HelpSendFeedback|Feedback and Support|",
                              "UntitledSeparator|-|", "HelpVisitOurWebsite|Visit Our Website|"}));
        // Triggers the item by its object name, without opening the menu.
        QVERIFY(bar->dispatch("HelpAbout"));
        QVERIFY(utility::wAbout::instance()->isVisible());
    }

    void actionsBeforeADatabaseIsTakenOverDoNothing()
    {
        // A usable database exists on disk, but nobody has chosen it, so the buttons must neither
        // connect nor complain.
        databaseIn("a");
        wMain* window = wMain::instance();
        for (PillButton* button :
             {window->pbRunUpdates, window->pbRunUpdates2, window->pbDelBlanks})
            Q_EMIT button->ButtonAction();
        QVERIFY(responder->shown.isEmpty());
        QVERIFY(!utility::App()->dbSQLite);
    }

    // The flag picks both the button and the sheet; the file name is what that sheet appends to
    // the chosen folder.
    void sheetTakesOverTheChosenDatabase_data()
    {
        QTest::addColumn<bool>("pro");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("Voskel") << false << "Voskel_DB";
        QTest::newRow("Voskelpro") << true << "Voskelpro_DB";
    }

    void sheetTakesOverTheChosenDatabase()
    {
        QFETCH(bool, pro);
        QFETCH(QString, fileName);
        // Started from the program's own folder, as a double click there does.
        const QString started = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder->path()));
        // A failing check returns from the test early, so the working directory is restored by a
        // guard and not by a last statement.
        const auto back = qScopeGuard([&] { QDir::setCurrent(started); });
        wMain* window = wMain::instance();
        Q_EMIT(pro ? window->pbChoosePro : window->pbChoose)->ButtonAction();
        // The conditional evaluates only the chosen branch, so the other sheet is not created by
        // accident.
        utility::wSQLiteDB* sheet =
            pro ? utility::wSQLiteDBpro::instance() : utility::wSQLiteDB::instance();
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->windowTitle(), QString("Select SQLite FennarCRM Database"));
        QCOMPARE(sheet->size(), QSize(377, 320));
        QVERIFY(!sheet->pbProceed->isEnabled());

        // A cancelled folder dialog changes nothing.
        sheet->pbSelect->click();
        QCOMPARE(sheet->edtDBPath->toPlainText(), QString());
        QVERIFY(!sheet->pbProceed->isEnabled());

        QVERIFY(QDir(folder->path()).mkpath("first"));
        // Only "first" exists on disk. The second folder is never created, which shows that the
        // sheet builds its path without looking for the database, and its name has a space for the
        // URL conversion to handle.
        responder->fileNames << folder->path() + "/first" << folder->path() + "/my dbs";
        sheet->pbSelect->click();
        sheet->pbSelect->click();
        // The folder dialog opens at home, then in the folder chosen last.
        QCOMPARE(responder->fileRequests.size(), 3);
        QCOMPARE(responder->fileRequests[0].startPath, QDir::homePath());
        QCOMPARE(responder->fileRequests[1].startPath, QDir::homePath());
        QCOMPARE(responder->fileRequests[2].startPath, folder->path() + "/first");
        const QString url =
            platform::UrlPath::fromLocalFolder(folder->path() + "/my dbs") + fileName;
        QCOMPARE(sheet->edtDBPath->toPlainText(), url);
        QVERIFY(sheet->pbProceed->isEnabled() && sheet->pbProceed->isDefault());
        // Selecting fills in the sheet alone; the application's path stays empty until Proceed is
        // clicked.
        QCOMPARE(utility::App()->pSQLitePath, QString());

        sheet->pbProceed->click();
        QVERIFY(!sheet->isVisible());
        QCOMPARE(utility::App()->pSQLitePath, url);
        // This flag tells the main window to take over the new path at its next activation.
        QVERIFY(window->pDirtyWindow);
        // Here the takeover runs through a real activation, which arrives through the event loop,
        // so the next check has to wait for it.
        QApplication::setActiveWindow(window);
        QTRY_COMPARE(window->txtSQDBName->toPlainText(), url);
    }

    // From the sheet to an upgraded database, and the refusal of a missing file.
    void actionsWorkOnTheTakenOverDatabase()
    {
        const QString path = databaseIn("old");
        wMain* window = wMain::instance();
        Q_EMIT window->pbChoose->ButtonAction();
        proceedWith(utility::wSQLiteDB::instance(), folder->path() + "/old");
        Q_EMIT window->pbRunUpdates->ButtonAction();
        QCOMPARE(responder->shown.size(), 1);
        QCOMPARE(responder->shown.first().heading, QString("UPDATE NOTIFICATION:"));
        QCOMPARE(rowsOf(path, "SELECT count(*) FROM pragma_table_info('bas_tdo_main')"),
                 QStringList("28"));

        // The path stays chosen while its file disappears. The next action connects anew and
        // reports twice: the connection gives the cause, then the action says that logging on
        // failed.
        QFile::remove(path);
        responder->clear();
        Q_EMIT window->pbDelBlanks->ButtonAction();
        QCOMPARE(responder->texts(),
                 QStringList({"WARNING:|Warning:  Could Not Connect to Database (4) ...\nThe "
                              "Database File Does Not Exist ...",
                              "WARNING:|An Error Occured Logging On ..."}));
    }

    void cancelledChoiceNeverBecomesTheTarget()
    {
        const QString kept = databaseIn("kept");
        const QString other = databaseIn("other");
        wMain* window = wMain::instance();
        Q_EMIT window->pbChoose->ButtonAction();
        proceedWith(utility::wSQLiteDB::instance(), folder->path() + "/kept");

        Q_EMIT window->pbChoosePro->ButtonAction();
        utility::wSQLiteDBpro* sheet = utility::wSQLiteDBpro::instance();
        responder->fileNames << folder->path() + "/other";
        sheet->pbSelect->click();
        sheet->pbCancel->click();
        QVERIFY(!sheet->isVisible());
        // Activation is the moment a new path would be taken over, so it is forced here to show
        // that cancelling left the old one in place.
        window->Event_Activate();
        QCOMPARE(window->txtSQDBName->toPlainText(), platform::UrlPath::fromLocalFile(kept));

        Q_EMIT window->pbRunUpdates->ButtonAction();
        // 28 columns show that the update reached the kept database; 21 below show that the other
        // one was left in its earlier layout.
        QCOMPARE(rowsOf(kept, "SELECT count(*) FROM pragma_table_info('bas_tdo_main')"),
                 QStringList("28"));
        QCOMPARE(rowsOf(other, "SELECT count(*) FROM pragma_table_info('bas_tdo_main')"),
                 QStringList("21"));
    }

    // Both sheets keep one place; a sheet never opens too near the edges or too small.
    void sheetsShareTheirPlace()
    {
        // Both sheets use this row name. Left -500 is kept because it is on the second screen, top
        // 30 becomes 60, and the 100 by 100 size gives way to 377 by 320.
        storeRow("Create Database", 100, 100, -500, 30);
        Q_EMIT wMain::instance()->pbChoose->ButtonAction();
        utility::wSQLiteDB* sheet = utility::wSQLiteDB::instance();
        QCOMPARE(sheet->geometry(), QRect(-500, 60, 377, 320));
        // Qt keeps opacity as a whole number out of 255, so 0.9 reads back as about 0.898 and an
        // exact comparison would fail.
        QVERIFY(qAbs(sheet->windowOpacity() - 0.9) < 0.01);
        sheet->setGeometry(QRect(QPoint(240, 150), sheet->size()));
        // Cancelling stores the place too, which is how the other sheet comes to open at (240,
        // 150).
        sheet->pbCancel->click();
        Q_EMIT wMain::instance()->pbChoosePro->ButtonAction();
        QCOMPARE(utility::wSQLiteDBpro::instance()->geometry().topLeft(), QPoint(240, 150));
    }

    // Each window's kind, the buttons of its title bar and whether the user can resize it. A
    // window without a minimise button stays in reach when a window manager minimises it all
    // the same, and with it the main window it belongs to.
    void framesFollowTheirWindows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Qt::WindowFlags>("frame");
        const Qt::WindowFlags locationSheet =
            Qt::Dialog | WindowFrames::kTitled | Qt::WindowCloseButtonHint;
        QTest::newRow("main window")
            << "main window"
            << (Qt::Window | WindowFrames::kTitled | Qt::WindowCloseButtonHint |
                Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
        QTest::newRow("CRM location sheet") << "CRM location sheet" << locationSheet;
        QTest::newRow("Voskelpro location sheet") << "Voskelpro location sheet" << locationSheet;
        QTest::newRow("About") << "About"
                               << (Qt::Window | WindowFrames::kTitled | Qt::WindowCloseButtonHint);
    }
    void framesFollowTheirWindows()
    {
        QFETCH(QString, name);
        QFETCH(Qt::WindowFlags, frame);
        wMain* main = wMain::instance();
        main->show();
        QWidget* window = main;
        if (name == "CRM location sheet")
            window = utility::wSQLiteDB::instance();
        else if (name == "Voskelpro location sheet")
            window = utility::wSQLiteDBpro::instance();
        else if (name == "About")
            window = utility::wAbout::instance();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The flags must match exactly, so an extra title bar button fails as well as a missing
        // one.
        QCOMPARE(WindowFrames::of(window), frame);
        QVERIFY(WindowFrames::isFixedSize(window));
        // The main window has a minimise button and may stay minimised, so the rest does not apply
        // to it.
        if (window == main)
            return;

        // Minimising the parent first imitates a window manager that takes the whole group down;
        // both must then come back.
        if (window->parentWidget())
            main->setWindowState(Qt::WindowMinimized);
        window->setWindowState(Qt::WindowMinimized);
        // The window restores itself through later events, so this check polls.
        QTRY_VERIFY(!window->isMinimized());
        QVERIFY(!main->isMinimized());
    }

    void aboutWindow_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("word");
        QTest::newRow("Linux") << "L"
                               << "Linux";
        QTest::newRow("Mac") << "M"
                             << "Macintosh";
        // Any letter without a known system stands for the fallback text; "Q" is such a letter.
        QTest::newRow("other") << "Q"
                               << "...";
    }

    void aboutWindow()
    {
        QFETCH(QString, platform);
        QFETCH(QString, word);
        // The platform and the stored row must both be set before instance() creates the window
        // that shows them.
        mCodeBaseGlv::SETpPlatform(platform);
        storeRow("About", 10, 10, 300, 40);
        utility::wAbout* about = utility::wAbout::instance();
        auto text = [about](const char* name) { return about->findChild<QLabel*>(name)->text(); };
        QCOMPARE(text("sttProgramName"), QString("VoskelUtils"));
        QCOMPARE(text("sttProgramSubName"), QString("Voskel Utility Tool"));
        QCOMPARE(text("sttVersion"),
                 utility::App()->applicationVersion() + " - " + word + " - 210110_1940");
        // The stored top of 40 is raised to 60, and the 10 by 10 size is replaced by the window's
        // own.
        QCOMPARE(about->geometry(), QRect(300, 60, 430, 160));
        QVERIFY(!about->findChild<platform::Canvas*>("can1")->backdrop().isNull());

        about->setGeometry(QRect(QPoint(320, 210), about->size()));
        about->close();
        // The closed window has to be gone before instance() is called again, so that a new one is
        // built and reads the place just stored.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(utility::wAbout::instance()->geometry().topLeft(), QPoint(320, 210));
    }

    void updateCheckRunsOnceAfterStart()
    {
        LocalHttpServer server;
        cAutoUpdate::setPageBaseAddress(server.address() + "/");
        platform::Timer* timer = wMain::instance()->timCheckUpdates;
        QCOMPARE(timer->mode(), platform::Timer::ModeSingle);
        QCOMPARE(timer->period(), 3000);
        // Fires the timer by hand to spare the test the three-second wait.
        timer->fire();
        // The request arrives through the event loop. Comparing the whole list also rules out a
        // second request.
        QTRY_COMPARE(server.requests, QStringList("/VoskelUtils_osx.html"));
        // The address is static and outlives the local server, which stops at the end of this
        // test.
        cAutoUpdate::setPageBaseAddress("http://127.0.0.1:1/");
        QVERIFY(responder->shown.isEmpty());
    }
};

// Written out because the tests need the utility's own application class. The home is set up
// before the application starts and, as locals are destroyed in reverse order, outlives it.
int main(int argc, char** argv)
{
    TestHome home;
    utility::VoskelUtils app(argc, argv);
    TestUtilityWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_utilitywindows.moc"
