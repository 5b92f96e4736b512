/*
 * Tests the viewer of stored window positions: what it lists, its Reset and Delete buttons, its
 * layout and its menu. Each test gets a new cache holding two named rows and one without a name,
 * and then reads both the list and the cache as text with bars between the cells, so that the two
 * can be compared directly. The application's pDontWriteWinPosZero flag outlives a test and is
 * therefore cleared in init(). Warnings are collected by the responder, and a test that expects
 * one must clear it before the clean-up.
 */
#include "FullDisk.h"
#include "SettingsFile.h"
#include "StatementFaults.h"
#include "TestEnvironment.h"

#include "core/Voskelpro.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mHelpMenuBar.h"
#include "core/wAbout.h"
#include "platform/Form.h"
#include "platform/ListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "settingswindows/wViewWinSettings.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QUrl>

#include <optional>

namespace {

// A main screen of 1920 x 1200, on which the place the viewer computes from the recorded screen
// size lies whole and is kept as it is.
const TwoOffscreenScreens screens;

} // namespace

// The viewer of the window geometry in the local cache: every row listed, one window's
// row reset to zeros or deleted.
class TestWindowSettings : public QObject
{
    Q_OBJECT

    QScopedPointer<TempProgramFolder> folder;
    QScopedPointer<platform::ScriptedResponder> responder;
    // Filled by openUrl() in place of a browser; helpCommands() empties it before use.
    QList<QUrl> opened;

    // Saves through the application's own sSavePrefs. Only the switches are filled in, since these
    // tests do not read the reserved values or the paths; the grid switch matters to rowStripes()
    // alone.
    static void setSaveWindowSettings(const QString& value, const QString& grid = "FALSE")
    {
        mGeneralSettings::sSavePrefs({}, {}, "TRUE", {}, {}, grid, {}, value, "FALSE");
    }

    // The cells are joined just as SettingsFile::cacheRows() gives a row, for example
    // "Main|600|900|10|20|100".
    static QStringList listed(const wViewWinSettings* viewer)
    {
        QStringList rows;
        for (int row = 0; row < viewer->lstWindows->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 6; ++column)
                cells << viewer->lstWindows->cell(row, column);
            rows << cells.join('|');
        }
        return rows;
    }

    // A name that is not in the list leaves the selection as it was, without a failure; if a name
    // came twice, the later row would be the one selected.
    static void select(wViewWinSettings* viewer, const QString& name)
    {
        for (int row = 0; row < viewer->lstWindows->rowCount(); ++row) {
            if (viewer->lstWindows->cell(row, 0) == name)
                viewer->lstWindows->setListIndex(row);
        }
    }

    // True only while both buttons are enabled; false only while both are disabled.
    static std::optional<bool> buttonsEnabled(const wViewWinSettings* viewer)
    {
        // A mixed state gives no value, and an empty optional equals neither true nor false, so a
        // comparison with either one fails.
        if (viewer->btnReset->isEnabled() != viewer->btnDelete->isEnabled())
            return std::nullopt;
        return viewer->btnReset->isEnabled();
    }

    // The deletion is run at once so that the next instance() builds a new viewer, which reads the
    // cache afresh, and does not return the closed one.
    static void closeViewer()
    {
        if (wViewWinSettings::s_instance)
            wViewWinSettings::s_instance->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

public Q_SLOTS:
    // Stands in for the web browser.
    void openUrl(const QUrl& url) { opened << url; }

private Q_SLOTS:
    void initTestCase()
    {
        mCodebaseStd::sSetFileNameConstants();
        // The viewer is placed by these recorded numbers and not by the real screen, so they must
        // be set before a viewer is made.
        mCodeBaseGlv::SETpMainScreenWidth(1600);
        mCodeBaseGlv::SETpMainScreenHeight(1001);
    }

    void init()
    {
        folder.reset(new TempProgramFolder);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        setSaveWindowSettings("TRUE");
        responder.reset(new platform::ScriptedResponder);
        // Pressing Reset raises this flag for the whole run; left up, it would keep later tests
        // from storing positions.
        App()->pDontWriteWinPosZero = false;
        SettingsFile::addCacheRow("Main", 600, 900, 10, 20, 100);
        // A row without a name, which must not turn up in the list.
        SettingsFile::addCacheRow("", 1, 2, 3, 4, 5);
        SettingsFile::addCacheRow("NanoVoskel", 300, 400, 50, 60, 0);
    }

    void cleanup()
    {
        closeViewer();
        // The viewer is closed first so that a warning given while closing is caught too; the
        // texts are printed to show which one it was.
        QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join('\n')));
        responder.reset();
    }

    void listsEveryNamedRow()
    {
        wViewWinSettings* viewer = wViewWinSettings::instance();
        QCOMPARE(viewer->windowTitle(), QString("Window Settings"));
        // Centred by its minimum size: the designed 568 x 272 below its menu bar.
        const QSize minimum = viewer->minimumSize();
        QCOMPARE(minimum, QSize(568, 272 + viewer->menuBar->height()));
        // Left is (1600 - 568) / 2 = 516. The top is cut down to a whole number: with a menu bar
        // 24 high, say, the height is 296 and (1001 - 296) / 2 = 352.5 gives 352.
        QCOMPARE(viewer->geometry(),
                 QRect(516, int((1001 - minimum.height()) / 2.0), 568, minimum.height()));
        QStringList headings;
        for (int column = 0; column < 6; ++column)
            headings << viewer->lstWindows->heading(column);
        QCOMPARE(headings, QStringList({"Name", "Height", "Width", "Left", "Top", "TransP"}));
        QCOMPARE(listed(viewer),
                 QStringList({"Main|600|900|10|20|100", "NanoVoskel|300|400|50|60|0"}));
        // Read after the viewer has opened, the cache shows just the two named rows as well.
        QCOMPARE(SettingsFile::cacheRows(),
                 QStringList({"Main|600|900|10|20|100", "NanoVoskel|300|400|50|60|0"}));
        // Nothing is selected at first, and the buttons stay disabled until a row is.
        QCOMPARE(viewer->lstWindows->listIndex(), -1);
        QCOMPARE(buttonsEnabled(viewer), false);
        select(viewer, "NanoVoskel");
        QCOMPARE(buttonsEnabled(viewer), true);
    }

    void nothingToList_data()
    {
        QTest::addColumn<bool>("cacheMissing");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("empty cache") << false << QStringList{};
        // Code 14 is SQLite's result for a database file it cannot open; the viewer must report it
        // once and still open with an empty list.
        QTest::newRow("no cache file")
            << true
            << QStringList{"WARNING:|Warning:  Could Not Connect to Local Cache (7) ...\nCode: 14"
                           "\nMessage: UNABLE TO OPEN DATABASE FILE"};
    }

    void nothingToList()
    {
        QFETCH(bool, cacheMissing);
        QFETCH(QStringList, warnings);
        // Either the whole file goes or only the two named rows. In the second case the row
        // without a name is not deleted here, and the list must be empty all the same.
        if (cacheMissing)
            QVERIFY(QFile::remove(mCodeBaseCsh::cacheFilePath()));
        else
            for (const QString& name : QStringList{"Main", "NanoVoskel"})
                mCodeBaseCsh::SQL_s_Cache_DeleteWindowRecord(name);
        wViewWinSettings* viewer = wViewWinSettings::instance();
        QCOMPARE(responder->texts(), warnings);
        // Needed for the row that expects a warning, as the clean-up accepts none.
        responder->clear();
        QCOMPARE(viewer->lstWindows->rowCount(), 0);
        QCOMPARE(buttonsEnabled(viewer), false);
    }

    void reset_data()
    {
        QTest::addColumn<QString>("saveWindows");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("zeros") << "TRUE"
                               << "Main"
                               << QStringList({"Main|0|0|0|0|0", "NanoVoskel|300|400|50|60|0"});
        // The last number of this row is already 0, and Reset then leaves the row alone although
        // its other four numbers are not zero.
        QTest::newRow("already reset")
            << "TRUE"
            << "NanoVoskel"
            << QStringList({"Main|600|900|10|20|100", "NanoVoskel|300|400|50|60|0"});
        // With the setting off Reset changes no row, while Delete still works, as
        // deleteWhateverTheSetting() shows.
        QTest::newRow("setting off")
            << "FALSE"
            << "Main" << QStringList({"Main|600|900|10|20|100", "NanoVoskel|300|400|50|60|0"});
    }

    // Reset rows stay reset for the rest of the run, also when their window closes later.
    void reset()
    {
        QFETCH(QString, saveWindows);
        QFETCH(QString, name);
        QFETCH(QStringList, after);
        setSaveWindowSettings(saveWindows);
        wViewWinSettings* viewer = wViewWinSettings::instance();
        select(viewer, name);
        viewer->btnReset->click();
        // The flag goes up in all three cases, even where no row was changed.
        QVERIFY(App()->pDontWriteWinPosZero);
        QCOMPARE(SettingsFile::cacheRows(), after);
        QCOMPARE(listed(viewer), after);
        // Refilling the list drops the selection but leaves the buttons enabled, so they can be
        // pressed with nothing selected; the two clicks below must then change nothing.
        QCOMPARE(viewer->lstWindows->listIndex(), -1);
        QCOMPARE(buttonsEnabled(viewer), true);

        viewer->btnReset->click();
        viewer->btnDelete->click();
        QCOMPARE(SettingsFile::cacheRows(), after);
        // Plays the window closing later and reporting its place. In the first case the row of
        // Main must stay at zeros and not become 1, 2, 3, 4, 100.
        mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition(name, 1, 2, 3, 4, 100);
        QCOMPARE(SettingsFile::cacheRows(), after);
    }

    void deleteWhateverTheSetting_data()
    {
        QTest::addColumn<QString>("saveWindows");
        QTest::newRow("setting on") << "TRUE";
        QTest::newRow("setting off") << "FALSE";
    }

    void deleteWhateverTheSetting()
    {
        QFETCH(QString, saveWindows);
        setSaveWindowSettings(saveWindows);
        wViewWinSettings* viewer = wViewWinSettings::instance();
        select(viewer, "Main");
        viewer->btnDelete->click();
        QCOMPARE(SettingsFile::cacheRows(), QStringList{"NanoVoskel|300|400|50|60|0"});
        QCOMPARE(listed(viewer), QStringList{"NanoVoskel|300|400|50|60|0"});
        QCOMPARE(buttonsEnabled(viewer), true);
        // Unlike Reset, Delete leaves the flag down.
        QVERIFY(!App()->pDontWriteWinPosZero);
    }

    // A reset the disk refuses is told with SQLite's reason, as a refused delete is; the row
    // keeps its numbers.
    void resetOnAFullDisk()
    {
        // Only this kind of full disk is used here, so there is no data table.
        FullDisk full(FullDisk::SmallTmpfs);
        if (!full.skipReason().isEmpty())
            QSKIP(qPrintable(full.skipReason()));
        const QString programFolder = platform::ProgramFolder::path();
        auto back = qScopeGuard([&] { platform::ProgramFolder::setPath(programFolder); });
        // Both files are copied before the program folder is switched, because their paths follow
        // that folder and would afterwards point at the new one.
        for (const QString& file :
             {mGeneralSettings::settingsFilePath(), mCodeBaseCsh::cacheFilePath()})
            QVERIFY(QFile::copy(file, full.filePath(QFileInfo(file).fileName())));
        platform::ProgramFolder::setPath(full.path());
        // The viewer is opened while there is still room, so the reset is the only step that meets
        // the full disk.
        wViewWinSettings* viewer = wViewWinSettings::instance();
        const QStringList before = SettingsFile::cacheRows();
        full.fill(0);
        select(viewer, "Main");
        viewer->btnReset->click();
        // Code 13 is SQLite's result for a full disk. The list must hold exactly one warning.
        QCOMPARE(responder->texts(),
                 QStringList("WARNING:|Warning:  Could Not Connect to Local Cache (6) ...\nCode: "
                             "13\nMessage: DATABASE OR DISK IS FULL"));
        responder->clear();
        // Room is made again before the rows are read, so what is compared is the state the failed
        // reset left behind.
        full.free();
        QCOMPARE(SettingsFile::cacheRows(), before);
        QCOMPARE(listed(viewer), before);
    }

    // Each action with each statement on the cache failing in turn, as while the pad holds the
    // cache: the cache holds the rows before or after, the list shows what the cache holds or,
    // after a read that failed, what it showed before (never emptied), a failure is told once
    // with SQLite's code, and the action done again succeeds.
    void eachStatementFailing_data()
    {
        QTest::addColumn<QString>("action");
        for (const char* action : {"open", "reset", "delete"})
            QTest::newRow(action) << QString(action);
    }

    void eachStatementFailing()
    {
        QFETCH(QString, action);
        // Closing deletes the viewer, and this pointer then turns null by itself, which the
        // preparation relies on for the "open" action.
        QPointer<wViewWinSettings> viewer;
        // "before" and "listedBefore" are taken anew in each preparation; "after" stays empty
        // until the first success fills it and is kept from then on.
        QStringList before, after, listedBefore;
        StatementFaultRun run;
        // The cache is built again from nothing, so each failing statement meets the same three
        // rows. A failed check in here leaves only the lambda, not the test function.
        run.prepare = [&] {
            closeViewer();
            App()->pDontWriteWinPosZero = false;
            QVERIFY(QFile::remove(mCodeBaseCsh::cacheFilePath()));
            mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
            SettingsFile::addCacheRow("Main", 600, 900, 10, 20, 100);
            SettingsFile::addCacheRow("", 1, 2, 3, 4, 5);
            SettingsFile::addCacheRow("NanoVoskel", 300, 400, 50, 60, 0);
            // For "open" the creation of the viewer is itself the action under test, so none may
            // exist yet and the list shown before counts as empty.
            if (action != "open")
                viewer = wViewWinSettings::instance();
            before = SettingsFile::cacheRows();
            listedBefore = viewer ? listed(viewer) : QStringList();
            // Drops whatever the preparation caused, so that the later count covers the action
            // alone.
            responder->clear();
        };
        run.act = [&] {
            if (action == "open") {
                // A viewer left by a failed attempt would simply be returned by instance() without
                // reading the cache, so it is closed before the action is done again.
                closeViewer();
                viewer = wViewWinSettings::instance();
                return;
            }
            // Selected on each attempt, because refilling the list after an earlier one drops the
            // selection.
            select(viewer, "Main");
            (action == "reset" ? viewer->btnReset : viewer->btnDelete)->click();
        };
        run.checkFailed = [&](int) {
            const QStringList rows = SettingsFile::cacheRows();
            // A half-done change, such as some numbers reset and others not, matches neither list
            // and fails here.
            QVERIFY2(rows == before || rows == after, qPrintable(rows.join('\n')));
            const QStringList told = responder->texts();
            QVERIFY2(told.size() <= 1, qPrintable(told.join('\n')));
            for (const QString& text : told)
                QVERIFY2(text.startsWith("WARNING:|Warning:  Could Not Connect to Local Cache (") &&
                             text.contains("\nCode: 5\nMessage: DATABASE IS LOCKED"),
                         qPrintable(text));
            // If the rows are unchanged the user must have been told. If the change did go
            // through, a later failing statement may pass without a warning.
            if (rows == before)
                QCOMPARE(told.size(), 1);
            // The list may lag behind the cache only when a warning was given, and then it must
            // show exactly what it showed before the action.
            QVERIFY2(listed(viewer) == rows || (told.size() == 1 && listed(viewer) == listedBefore),
                     qPrintable(listed(viewer).join('\n')));
            responder->clear();
        };
        run.checkDone = [&] {
            // The first success sets the pattern and the later ones must match it; whether the
            // pattern itself is right is settled at the end of the test.
            if (after.isEmpty())
                after = SettingsFile::cacheRows();
            QCOMPARE(SettingsFile::cacheRows(), after);
            QCOMPARE(listed(viewer), after);
            QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join('\n')));
        };
        const int statements = runWithEachStatementFailing(run);
        qInfo("%s: %d statements, each failed in turn", qPrintable(action), statements);
        // So far the runs were only compared with one another. Here the common result is held
        // against fixed rows: for "open" the nameless row is gone, for "reset" Main is all zeros,
        // for "delete" Main is missing.
        QCOMPARE(after, action == "open"
                            ? QStringList({"Main|600|900|10|20|100", "NanoVoskel|300|400|50|60|0"})
                        : action == "reset"
                            ? QStringList({"Main|0|0|0|0|0", "NanoVoskel|300|400|50|60|0"})
                            : QStringList({"NanoVoskel|300|400|50|60|0"}));
    }

    void rowStripes_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("striped");
        QTest::newRow("on") << "TRUE" << true;
        // The grid setting is read without regard to case, as it is in the Preferences window.
        QTest::newRow("lower case") << "true" << true;
        QTest::newRow("off") << "FALSE" << false;
    }

    void rowStripes()
    {
        QFETCH(QString, grid);
        QFETCH(bool, striped);
        setSaveWindowSettings("TRUE", grid);
        wViewWinSettings* viewer = wViewWinSettings::instance();
        viewer->Show();
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        platform::ListBox* list = viewer->lstWindows;
        const QImage shot = list->viewport()->grab().toImage();
        // Takes one pixel from the fourth column, four pixels in from the cell's right edge and at
        // half its height, out of the picture grabbed above.
        const auto colourOf = [&](int row) {
            const QRect cell = list->visualRect(list->model()->index(row, 3));
            return QColor(shot.pixel(cell.right() - 4, cell.center().y()));
        };
        // The first row has the stripe colour exactly when the setting is on, while the second row
        // is white in both cases.
        QCOMPARE(colourOf(0) == QColor(0xE6, 0xED, 0xF5), striped);
        QCOMPARE(colourOf(1), QColor(Qt::white));
    }

    void secondRequestKeepsTheOpenViewer()
    {
        wViewWinSettings* viewer = wViewWinSettings::instance();
        select(viewer, "Main");
        SettingsFile::addCacheRow("Preferences", 400, 549, 30, 40, 100);
        // The second request returns the same viewer without reading the cache again: the row
        // added just before is not listed, and the count stays at 2.
        QCOMPARE(wViewWinSettings::instance(), viewer);
        QCOMPARE(viewer->lstWindows->rowCount(), 2);

        closeViewer();
        // The viewer stores no place of its own on closing, although the setting that saves window
        // positions is on.
        QVERIFY(!SettingsFile::cacheRows().join(' ').contains("View Window Settings"));
        viewer = wViewWinSettings::instance();
        // A newly built viewer does read the cache and finds the third row; the earlier selection
        // is not carried over.
        QCOMPARE(viewer->lstWindows->rowCount(), 3);
        QCOMPARE(buttonsEnabled(viewer), false);
    }

    void growsWithTheWindow()
    {
        wViewWinSettings* viewer = wViewWinSettings::instance();
        viewer->Show();
        // Smaller than the minimum in both directions, so the window must stop at its minimum
        // size.
        viewer->resize(300, 200);
        QCOMPARE(viewer->size(), viewer->minimumSize());
        // The form's own area is 568 x 272; the menu bar comes on top of that and is not part of
        // it.
        QCOMPARE(viewer->form->window()->size(), QSize(568, 272));
        const QRect group = viewer->grpBox1->geometry();
        const QRect reset = viewer->btnReset->geometry();
        viewer->resize(800, 400);
        const QSize grown = viewer->size() - viewer->minimumSize();
        // 800 - 568 = 232. The growth in height depends on the menu bar: with one 24 high it would
        // be 400 - 296 = 104.
        QCOMPARE(grown.width(), 232);
        // The group box keeps its corner and takes up all the growth, while the button keeps its
        // size and moves by the same amount, staying at its distance from the lower right corner.
        QCOMPARE(viewer->grpBox1->geometry(), group.adjusted(0, 0, grown.width(), grown.height()));
        QCOMPARE(viewer->btnReset->geometry(), reset.translated(grown.width(), grown.height()));
    }

    // The viewer answers Help > Online Manual with the contact-manager product's manual and
    // Help > About with the About window, from a menu bar of its own.
    void helpCommands()
    {
        wViewWinSettings* viewer = wViewWinSettings::instance();
        QStringList captions;
        for (const char* name :
             {"FileMenu", "FileQuit", "HelpMenu", "HelpAbout", "HelpOnlineManual"})
            captions << viewer->menuBar->item(name)->text();
        QCOMPARE(captions, QStringList({"&File", "E&xit", "Help", "About", "Online Manual"}));
        QCOMPARE(viewer->menuBar->item("FileQuit")->shortcut(), QKeySequence("Ctrl+Q"));

        // The method is found by its name at run time, so openUrl must remain a slot that takes a
        // QUrl, and renaming it would not be noticed by the compiler.
        QDesktopServices::setUrlHandler("https", this, "openUrl");
        opened.clear();
        viewer->menuBar->item("HelpOnlineManual")->trigger();
        // Removed before the next check, which may leave the function early, so that no handler
        // remains registered for this object.
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(opened, QList<QUrl>{QUrl("https://www.corvanelabs.com/fennarcrm/manual/")});

        viewer->menuBar->item("HelpAbout")->trigger();
        wAbout* about = nullptr;
        // The About window is searched for among the top-level windows; hidden ones are passed
        // over, as a window may exist without being on show.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<wAbout*>(window); found && found->isVisible())
                about = found;
        }
        QVERIFY(about);
        about->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

VOSKEL_TEST_MAIN(TestWindowSettings)
#include "tst_windowsettings.moc"
