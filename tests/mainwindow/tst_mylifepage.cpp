/*
 * Drives the tab page with index 2 of the main window through its own widgets, and compares what
 * they show with the rows of bas_myy_main. Before each test a new database is given its five pages
 * and a new responder starts collecting messages; the test then opens the window, picks, types,
 * saves or drags, and reads the row back by key. Rows changed before the window opens are what it
 * loads, while rows changed afterwards play the part of another program. Saving turns on the
 * update token: the window keeps the one it loaded in pMyUpdGUID, and the save is refused when the
 * row holds another.
 */
#include "../data/MainDatabaseFixture.h"
#include "MainWindowDriver.h"

#include "controls/AutoButton.h"
#include "controls/PillButton.h"
#include "core/Pictures.h"
#include "core/Voskelpro.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mGeneralSettings.h"
#include "core/mMenu.h"
#include "mainwindow/wMain.h"
#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/TabPanel.h"
#include "platform/Timer.h"

#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTextEdit>

namespace {

// Held in list order. Tests compare the whole list with it and also use an index into it as the
// row number, so it has to match both the titles and the order that fCreateMyRecords stores.
const QStringList kSeeded{"My Mission", "My Values", "My Thoughts", "My Inspiration", "My Focus"};

} // namespace

// The My Life page driven as a user drives it: the seeded pages listed in their order, each
// loaded by its title with its picture, saved with two clicks under its update token while
// keeping its place, and dragged into a new order.
class TestMyLifePage : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    // Replaced before each test, so the messages of one test are not counted in the next.
    QScopedPointer<platform::ScriptedResponder> responder;
    // A QPointer becomes null by itself when the window is destroyed, so cleanup can delete it
    // without asking whether it still exists.
    QPointer<wMain> window;

    // Also keeps the window in the member, because pick, clickSave and typeText take it from
    // there. Call this before any of them.
    wMain* open()
    {
        window = MainWindowDriver::open();
        window->tp1->setValue(2);
        return window;
    }

    // Picks by the title as the list shows it, which makes the window load that page. A failed
    // QVERIFY2 returns from this helper alone: the test is marked as failed, but its caller runs
    // on with whatever page was loaded before.
    void pick(const QString& title) const
    {
        const int row = MainWindowDriver::rowOf(window->lstMy, title);
        QVERIFY2(row >= 0, qPrintable(title));
        window->lstMy->setListIndex(row);
    }

    // The title is placed between single quotes in the SQL text, so it must not contain one
    // itself.
    QString keyOf(const QString& storedTitle) const
    {
        return db->value("SELECT myy_pk FROM bas_myy_main WHERE myy_title = '" + storedTitle + "'");
    }

    // Several columns can be asked for at once, separated by commas; their values come back joined
    // by a bar. The key goes into the statement as it is, so an empty one would leave the WHERE
    // clause unfinished.
    QString stored(const QString& key, const QString& columns) const
    {
        return db->value("SELECT " + columns + " FROM bas_myy_main WHERE myy_pk = " + key);
    }

    // What a click does depends on the button's state: the first asks for confirmation, and one
    // that follows while the button waits does the save. A full save therefore takes two calls.
    void clickSave() const
    {
        QTest::mouseClick(window->pilWriteMy, Qt::LeftButton, {},
                          window->pilWriteMy->rect().center());
    }

    // With everything selected first, the typed keys replace the loaded text instead of being
    // added to it.
    void typeText(const QString& text) const
    {
        window->edtMyDescription->selectAll();
        QTest::keyClicks(window->edtMyDescription, text);
    }

private Q_SLOTS:
    // Runs once, ahead of the first init, so the resource path and the platform are set before any
    // window is opened or picture compared.
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
    }

    // Runs before each data row as well as each plain test, so a row starts from untouched pages.
    // The fixture comes first, as the pages are written into its database.
    void init()
    {
        db.reset(new MainDatabaseFixture);
        // The pages a new database is given.
        QVERIFY(mDatabase_SQLiteSchema::fCreateMyRecords());
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        responder.reset(new platform::ScriptedResponder);
    }

    void cleanup()
    {
        // The window goes first, while the responder and the database it works with still exist.
        // Objects queued with deleteLater would wait for an event loop, so their deletion is
        // forced here, before the database is closed.
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    void seededPagesAreListed()
    {
        wMain* w = open();
        QCOMPARE(MainWindowDriver::cells(w->lstMy), kSeeded);
        // The row tag holds the primary key of the page, which ties a list row to its stored row
        // whatever the title says.
        for (int row = 0; row < w->lstMy->rowCount(); ++row)
            QCOMPARE(w->lstMy->rowTag(row).toString(), keyOf(kSeeded.at(row)));
        QCOMPARE(w->lstMy->heading(0), QString("My Life"));
        // Opening picks no page: the list index is -1, and Save stays disabled until a page is
        // loaded.
        QCOMPARE(w->lstMy->listIndex(), -1);
        QVERIFY(!w->pilWriteMy->isEnabled());
    }

    // At the opening size the heading and all five pages show, with no scroll bar.
    void wholeListShows()
    {
        wMain* w = open();
        w->tp1->setValue(2);
        platform::ListBox* list = w->lstMy;
        // Waits until the list is on screen, as the positions measured below mean nothing before
        // it is laid out.
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->rowCount(), 5);
        // The image covers the whole widget with its frame and heading, so its pixels count from
        // the list's corner and not from the viewport's.
        const QImage look = list->grab().toImage();
        QVERIFY(!list->verticalScrollBar()->isVisible());
        const QRect shown = list->viewport()->geometry();
        for (int row = 0; row < list->rowCount(); ++row) {
            // visualRect counts from the viewport's corner, while shown counts from the list's.
            // Adding shown.topLeft() brings both to the same origin: with a heading 20 pixels
            // high, a cell at y 0 moves to y 20. The whole cell must fit, so a row cut off at the
            // bottom fails.
            const QRect cell = list->visualRect(list->model()->index(row, 0));
            QVERIFY2(shown.contains(cell.translated(shown.topLeft())),
                     qPrintable(list->cell(row, 0)));
        }
        // The last page's title is drawn: ink in its row, inside the list's frame.
        const QRect last = list->visualRect(list->model()->index(4, 0)).translated(shown.topLeft());
        // Counts dark pixels in the first 60 columns of the row, where the title begins; a grey
        // level below 128 of 255 counts as ink. The loop includes last.bottom(), since a QRect
        // counts that line as its own.
        int ink = 0;
        for (int y = last.top(); y <= last.bottom(); ++y)
            for (int x = last.left(); x < last.left() + 60; ++x)
                ink += qGray(look.pixel(x, y)) < 128 ? 1 : 0;
        QVERIFY(ink > 0);
    }

    void pickingAPage_data()
    {
        // The picture column holds a word, not an image. It must be a key of the map in
        // pickingAPage, because a word missing there would give a null pointer that the comparison
        // then dereferences.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("picture");
        QTest::newRow("mission") << "My Mission"
                                 << "mission";
        QTest::newRow("values") << "My Values"
                                << "values";
        QTest::newRow("thoughts") << "My Thoughts"
                                  << "thoughts";
        QTest::newRow("inspiration") << "My Inspiration"
                                     << "inspiration";
        QTest::newRow("focus") << "My Focus"
                               << "focuspic";
    }

    void pickingAPage()
    {
        QFETCH(QString, title);
        QFETCH(QString, picture);
        const QMap<QString, const QImage*> pictures{{"mission", Pictures::mission()},
                                                    {"values", Pictures::values()},
                                                    {"thoughts", Pictures::thoughts()},
                                                    {"inspiration", Pictures::inspiration()},
                                                    {"focuspic", Pictures::focuspic()}};
        wMain* w = open();
        pick(title);
        QCOMPARE(w->canMyImages->backdrop(), *pictures.value(picture));
        QCOMPARE(w->pMyItemSelected, title);
        QCOMPARE(w->edtMyPK->text(), keyOf(title));
        // These pages have not been saved since they were created: the token is still Virgin, the
        // text is three dots, and no date follows the words Last Updated.
        QCOMPARE(w->pMyUpdGUID, QString("Virgin"));
        QCOMPARE(w->edtMyTitle->text(), title);
        QCOMPARE(w->edtMyDescription->toPlainText(), QString("..."));
        QCOMPARE(w->sttInfo->text(), QString("Last Updated: "));
        QVERIFY(w->pilWriteMy->isEnabled());
        QCOMPARE(w->canLockMaster->backdrop(), *Pictures::unlock());
    }

    // A stored page shows its decoded text and last-save time; an encrypted one is locked.
    void pickingAStoredPage_data()
    {
        // storedText is what the column holds and shown is what the editor must display. After hEx
        // come the two hexadecimal digits of a character: 3B is a semicolon, 27 an apostrophe and
        // 22 a double quote, so ithEx27s reads as it's.
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("locked");
        QTest::newRow("plain") << "Be kind hEx3B ithEx27s hEx22easyhEx22"
                               << "Be kind ; it's \"easy\"" << false;
        // The marker at the start makes the page count as encrypted. Its text is shown as stored,
        // except that the carriage return appears as a newline.
        QTest::newRow("encrypted") << "***encrypted***\rQUJD"
                                   << "***encrypted***\nQUJD" << true;
    }

    void pickingAStoredPage()
    {
        QFETCH(QString, storedText);
        QFETCH(QString, shown);
        QFETCH(bool, locked);
        // Written before the window opens, so the page is loaded with this text, date and token.
        db->exec("UPDATE bas_myy_main SET myy_description = ?, myy_dateupdated = "
                 "'2024/03/04 05:06:07', myy_updguid = '555' WHERE myy_title = 'My Values'",
                 {storedText});
        wMain* w = open();
        pick("My Values");
        QCOMPARE(w->edtMyDescription->toPlainText(), shown);
        QCOMPARE(w->edtMyDateUpdated->text(), QString("2024/03/04 05:06:07"));
        QCOMPARE(w->sttInfo->text(), QString("Last Updated: 2024/03/04 05:06:07"));
        QCOMPARE(w->pMyUpdGUID, QString("555"));
        // An encrypted page cannot be typed into: its editor is disabled, and both lock pictures
        // show the closed lock.
        QCOMPARE(w->edtMyDescription->isEnabled(), !locked);
        const QImage& picture = locked ? *Pictures::lock() : *Pictures::unlock();
        QCOMPARE(w->canLockMy->backdrop(), picture);
        QCOMPARE(w->canLockMaster->backdrop(), picture);
        // This button puts the title, two carriage returns and the text as shown on the clipboard.
        // It works for the locked page too, which is copied in its encrypted form.
        QTest::mouseClick(w->abC2C3, Qt::LeftButton, {}, w->abC2C3->rect().center());
        QCOMPARE(QGuiApplication::clipboard()->text(), "My Values\r\r" + shown);
    }

    // Two clicks save the page under its token; the page keeps its place in the list.
    void savingAPage()
    {
        // Turns the order round, so that keeping a place can be told from falling back to the
        // order of creation. The pages get 5 down to 1; My Thoughts, at index 2, gets 5 - 2 = 3,
        // the value looked for after the save.
        for (int i = 0; i < kSeeded.size(); ++i)
            db->exec("UPDATE bas_myy_main SET myy_sortorder = ? WHERE myy_title = ?",
                     {kSeeded.size() - i, kSeeded.at(i)});
        const QString key = keyOf("My Thoughts");
        wMain* w = open();
        const QStringList listed = MainWindowDriver::cells(w->lstMy);
        pick("My Thoughts");
        typeText("Think; it's \"fine\"");
        clickSave();
        // The first click writes nothing. It changes the caption, starts a single-shot timer of
        // 5000 and leaves the stored token at Virgin.
        QCOMPARE(w->pilWriteMy->caption(), QString("Confirm ?"));
        QCOMPARE(w->sttInfo->text(), QString("Awaiting Save Confirmation ..."));
        QCOMPARE(w->timWriteMy->mode(), platform::Timer::ModeSingle);
        QCOMPARE(w->timWriteMy->period(), 5000);
        QCOMPARE(stored(key, "myy_updguid"), QString("Virgin"));
        clickSave();
        QCOMPARE(w->pilWriteMy->caption(), QString("Save"));
        QCOMPARE(w->timWriteMy->mode(), platform::Timer::ModeOff);

        // The save gives the row a new token, and the window has to take it over. If it kept
        // Virgin, the next save would be refused as a change made elsewhere.
        const QString token = stored(key, "myy_updguid");
        QVERIFY(token != "Virgin");
        QCOMPARE(w->pMyUpdGUID, token);
        // The column holds the encoded form, while the editor goes on showing the text as typed.
        QCOMPARE(stored(key, "myy_description"), QString("ThinkhEx3B ithEx27s hEx22finehEx22"));
        QCOMPARE(stored(key, "myy_title"), QString("My Thoughts"));
        QCOMPARE(stored(key, "myy_sortorder"), QString("3"));
        QVERIFY(!stored(key, "myy_dateupdated").isEmpty());
        QCOMPARE(w->sttInfo->text(), QString("Record [%1] Updated Successfully: ").arg(key));
        QCOMPARE(w->edtMyDescription->toPlainText(), QString("Think; it's \"fine\""));
        QVERIFY(responder->shown.isEmpty());

        // The next save is accepted too, and the list keeps its order.
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        // The menu command saves in one step, without a confirming click, and replaces the token
        // once more.
        QVERIFY(stored(key, "myy_updguid") != token);
        w->sRefreshMyWindow();
        QCOMPARE(MainWindowDriver::cells(w->lstMy), listed);
    }

    // A title longer than the title field takes, as another program may store it, is saved
    // whole.
    void longTitleIsSavedWhole()
    {
        // The key is read first, because the next statement changes the title that keyOf searches
        // by.
        const QString key = keyOf("My Thoughts");
        const QString title = "My Thoughts on the year ahead, the people I meet and the work I do";
        db->exec("UPDATE bas_myy_main SET myy_title = ? WHERE myy_pk = " + key, {title});
        wMain* w = open();
        pick(title);
        QCOMPARE(w->edtMyTitle->text(), title);
        typeText("Think");
        clickSave();
        clickSave();
        QVERIFY(responder->shown.isEmpty());
        QCOMPARE(stored(key, "myy_title, myy_description"), title + "|Think");
    }

    // The timer is fired by hand, so the test need not wait for it. Running out between the two
    // clicks drops the pending save: the button returns to Save, and all five rows still carry the
    // token Virgin, so none was written.
    void saveTimesOut()
    {
        wMain* w = open();
        pick("My Focus");
        clickSave();
        w->timWriteMy->fire();
        QCOMPARE(w->pilWriteMy->caption(), QString("Save"));
        QCOMPARE(w->sttInfo->text(), QString("Save Cancelled ..."));
        QCOMPARE(w->timWriteMy->mode(), platform::Timer::ModeOff);
        QCOMPARE(db->value("SELECT count(*) FROM bas_myy_main WHERE myy_updguid = 'Virgin'"),
                 QString("5"));
    }

    // A refused or failed save leaves the text as typed; nothing passes as saved.
    void failedSavesKeepTheTyping_data()
    {
        // failure names what happens to the table between loading and saving. status is the
        // expected info line, with %1 standing for the key, and messages are looked for in order
        // as parts of the messages shown.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("messages");
        // Two messages are expected here: the warning, then the key's line with the token loaded,
        // Virgin, beside the one now stored, 1234.
        QTest::newRow("changed elsewhere")
            << "token"
            << "Update Not Accepted - Record [%1] Changed Elsewhere ..."
            << QStringList{"WARNING:|Your Update Was Not Accepted ... This Record Has Been "
                           "Altered Elsewhere ...",
                           "pk: Virgin  -  1234"};
        QTest::newRow("update fails")
            << "update"
            << "Record [%1] Update Aborted with Error ..."
            << QStringList{"WARNING:|Warning:  Could Not Connect to Database (3) ..."};
        QTest::newRow("deleted elsewhere")
            << "delete"
            << "Record [%1] No Longer Exists ..."
            << QStringList{
                   "WARNING:|Your Update Was Not Accepted ... This Record No Longer Exists ..."};
    }

    void failedSavesKeepTheTyping()
    {
        QFETCH(QString, failure);
        QFETCH(QString, status);
        QFETCH(QStringList, messages);
        const QString key = keyOf("My Mission");
        wMain* w = open();
        pick("My Mission");
        typeText("Mine");
        // Done after the page is loaded and typed into, so the window still holds the old key and
        // token when it saves.
        if (failure == "token")
            db->exec("UPDATE bas_myy_main SET myy_updguid = '1234' WHERE myy_pk = " + key);
        else if (failure == "update")
            db->refuse("bas_myy_main", "UPDATE");
        else
            db->exec("DELETE FROM bas_myy_main WHERE myy_pk = " + key);
        // Taken after the table was changed above, so the comparison at the end shows the effect
        // of the save alone.
        const QStringList rowsBefore = db->rows("SELECT * FROM bas_myy_main");
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QCOMPARE(w->sttInfo->text(), status.arg(key));
        // The counts are compared first, as the loop reads one shown message for each expected one
        // and would run past the end if fewer had come.
        QCOMPARE(responder->texts().size(), messages.size());
        for (int i = 0; i < messages.size(); ++i)
            QVERIFY2(responder->texts().at(i).contains(messages.at(i)),
                     qPrintable(responder->texts().at(i)));
        QCOMPARE(w->edtMyDescription->toPlainText(), QString("Mine"));
        QCOMPARE(db->rows("SELECT * FROM bas_myy_main"), rowsBefore);
    }

    // After New Item the editor still shows the page, now without its key: nothing is saved.
    void saveWithoutAPageLoaded()
    {
        wMain* w = open();
        // No page has been picked, so the title is empty and the save stops at that check.
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QCOMPARE(responder->texts(),
                 QStringList{"INFORMATION:|Please Populate the Title Field ..."});
        pick("My Values");
        // Clears the key but leaves the title in place. Without a key the save is treated as a new
        // item, and the look-up then finds My Values already stored.
        QVERIFY(mMenu::instance()->dispatch("FileNewProperties"));
        QCOMPARE(MainWindowDriver::cells(w->lstMy), kSeeded);
        QVERIFY(w->edtMyPK->text().isEmpty());
        QCOMPARE(w->edtMyTitle->text(), QString("My Values"));
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QCOMPARE(responder->texts().last(),
                 QString("WARNING:|An Item With this Title Already Exists ..."));
        QCOMPARE(db->value("SELECT count(*) FROM bas_myy_main WHERE myy_updguid = 'Virgin'"),
                 QString("5"));
    }

    // A title that matches no picture keeps the one shown; an empty title shows none.
    void pictureOfOtherTitles()
    {
        db->exec("INSERT INTO bas_myy_main (myy_updguid, myy_title) VALUES ('Virgin', 'Other')");
        db->exec("INSERT INTO bas_myy_main (myy_updguid, myy_title) VALUES ('Virgin', '')");
        wMain* w = open();
        // Picked first so that there is a picture to keep when Other is picked next.
        pick("My Mission");
        pick("Other");
        QCOMPARE(w->canMyImages->backdrop(), *Pictures::mission());
        QCOMPARE(w->edtMyTitle->text(), QString("Other"));
        // The page with the empty title was inserted last and is expected at the end of the list,
        // so it is picked by position.
        w->lstMy->setListIndex(w->lstMy->rowCount() - 1);
        QVERIFY(w->canMyImages->backdrop().isNull());
        QVERIFY(w->pMyItemSelected.isEmpty());
    }

    void reorderByDrag()
    {
        wMain* w = open();
        platform::ListBox* list = w->lstMy;
        // Moves My Mission from row 0 to row 2; the two pages it passes each move up by one.
        MainWindowDriver::drag(list, 0, 2);
        const QStringList expected{"My Values", "My Thoughts", "My Mission", "My Inspiration",
                                   "My Focus"};
        QCOMPARE(MainWindowDriver::cells(list), expected);
        QVERIFY(!w->pMyReordered);
        // Places are stored as numbers counted from 0. The tokens stay Virgin, so a reorder does
        // not make a page already loaded in an editor look changed elsewhere.
        QCOMPARE(db->rows("SELECT myy_title, myy_sortorder, myy_updguid FROM bas_myy_main "
                          "ORDER BY myy_sortorder"),
                 QStringList({"My Values|0|Virgin", "My Thoughts|1|Virgin", "My Mission|2|Virgin",
                              "My Inspiration|3|Virgin", "My Focus|4|Virgin"}));
        // Reads the pages again, so the order compared next comes from the table and not from what
        // the drag left in the list.
        w->sRefreshMyWindow();
        QCOMPARE(MainWindowDriver::cells(list), expected);
    }

    void rowColours_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::newRow("two colours") << "TRUE";
        QTest::newRow("plain") << "FALSE";
    }

    void rowColours()
    {
        QFETCH(QString, grid);
        // Saved before the window opens, so that it starts with this setting. The last database is
        // passed back with its present value, which keeps it as it was.
        mGeneralSettings::sSavePrefs({}, {}, "FALSE", mGeneralSettings::GETpLastDB(), {}, grid, {},
                                     "FALSE", "FALSE");
        wMain* w = open();
        // The paint handler is called directly on a small image. The image is filled with black
        // before each row, so a handler that paints nothing leaves black, which is what the plain
        // setting expects.
        QImage look(10, 10, QImage::Format_RGB32);
        for (int row : {0, 1}) {
            look.fill(Qt::black);
            QPainter g(&look);
            g.setWindow(0, 0, 10, 10);
            w->lstMy_CellBackgroundPaint(g, row, 0);
            // Painting has to end before the image is read here and filled again for the next row.
            g.end();
            // With two colours, row 0 takes the application's alternate colour and row 1 is white.
            const QColor expected = grid == "TRUE"
                                        ? (row == 0 ? App()->pAltRowColour : QColor(Qt::white))
                                        : QColor(Qt::black);
            QCOMPARE(QColor(look.pixel(5, 5)), expected);
        }
    }
};

// The class uses Q_OBJECT inside a source file, so the generated moc file has to be included here,
// after the class is complete.
VOSKEL_TEST_MAIN(TestMyLifePage)
#include "tst_mylifepage.moc"
