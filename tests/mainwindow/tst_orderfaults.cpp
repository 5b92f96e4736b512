/*
 * Drags rows, saves and picks pages in the main window while database statements are made to fail,
 * and checks that the screen and the table still agree afterwards. The database is filled once and
 * kept under the name "orders"; tests go back to that copy, so attempts start from the same rows.
 * An OrderedList describes one of the four lists, which lets a single test body serve them all
 * through data rows. Faults and the busy timeout are set on SqlConnection as a class, not on one
 * connection, so a test has to undo them before it reads the table for its checks.
 */
#include "../data/MainDatabaseFixture.h"
#include "MainWindowDriver.h"
#include "StatementFaults.h"

#include "core/Pictures.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mMenu.h"
#include "mainwindow/wMain.h"
#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"
#include "platform/TabPanel.h"

#include <QLineEdit>
#include <QTextEdit>

namespace {

// Compared with the start of a message only, so more text may follow. A failing statement and a
// commit blocked by a reader are both expected to give this text and this code.
const QString kStoreWarning = "Warning:  Could Not Connect to Database (3) ...\nCode: 5";

// One list whose rows the user orders by dragging: where it is shown, the column that holds
// its titles, the editor key its picked row loads, and the table that stores its order.
struct OrderedList
{
    // Index handed to tp1. Page 0 holds two of the lists, so code that needs one of them must look
    // at the list pointer as well.
    int page;
    // The list and the key field belong to the open window, so an OrderedList is valid only until
    // cleanup deletes it.
    platform::ListBox* list;
    // Besides naming the cells to compare, this is the column in which the mouse presses and
    // releases during a drag.
    int titleColumn;
    QLineEdit* key;
    QString table;
};

} // namespace

// The order a drag gives each list is stored whole or not at all: with any statement of the
// store failing, the database keeps the old order or the new one, and the list shows the one
// kept, after one warning. The My Life page's save and pick keep the editor through failures.
class TestOrderFaults : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    // Opened anew by init. orderedList and showFromStored read it, so they can be called only
    // while a test is running.
    QPointer<wMain> window;

    // A name that matches none of the three tested falls through to the My Life list, so the names
    // must be spelt as in addListRows. The task list and the ongoing list share their page, key
    // field and table and differ only in the widget.
    OrderedList orderedList(const QString& name) const
    {
        wMain* w = window;
        if (name == "task list")
            return {0, w->lstItems, 1, w->edtPK, "bas_tdo_main"};
        if (name == "ongoing list")
            return {0, w->lstOngoing, 1, w->edtPK, "bas_tdo_main"};
        if (name == "vault list")
            return {1, w->lstVItems, 0, w->edtVPK, "bas_vau_main"};
        return {2, w->lstMy, 0, w->edtMyPK, "bas_myy_main"};
    }

    // The stored rows as the file holds them, then the list read again from it with its first
    // row picked (loaded into the editor, so pressing it to drag reads nothing).
    void showFromStored(const OrderedList& shown) const
    {
        // Takes back whatever the attempt before has written. The open window still shows the old
        // rows after this, which is why each branch below refreshes its page.
        db->restore("orders");
        wMain* w = window;
        w->tp1->setValue(shown.page);
        if (shown.page == 0) {
            w->sRefreshWindow();
            // The task list needs its heading picked before it has rows to drag, just as the vault
            // list needs the category Cards; the ongoing list needs neither.
            if (shown.list == w->lstItems)
                MainWindowDriver::pick(w, "Personal");
        } else if (shown.page == 1) {
            w->sRefreshVWindow();
            w->lst2nd->setListIndex(MainWindowDriver::rowOf(w->lst2nd, "Cards"));
        } else {
            w->sRefreshMyWindow();
        }
        shown.list->setListIndex(0);
        // An empty key would mean that row 0 was not loaded, and the later checks that the editor
        // is unchanged would then prove nothing.
        QVERIFY(!shown.key->text().isEmpty());
        // Drops messages raised while preparing, so the counts that follow belong to the action
        // under test alone.
        responder->clear();
    }

    QStringList stored(const QString& table) const
    {
        // Sorted by the first column and not by place in the list, so a new order shows up as
        // changed values in rows that keep their position here.
        return db->rows("SELECT * FROM " + table + " ORDER BY 1");
    }

    // The point counts from the viewport's corner, which is why drop sends its mouse events to the
    // viewport and not to the list.
    static QPoint centre(const platform::ListBox* list, int row, int column)
    {
        return list->visualRect(list->model()->index(row, column)).center();
    }

    // A row dropped in another place; the pointer stays in the list.
    static void drop(platform::ListBox* list, int from, int to, int column)
    {
        // The pointer moves by way of the row halfway between, found by whole-number division:
        // from 0 to 2 it passes row 1, and from 2 to 1 it gives 3 / 2 = 1, the target itself.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre(list, from, column));
        QTest::mouseMove(list->viewport(), centre(list, (from + to) / 2, column));
        QTest::mouseMove(list->viewport(), centre(list, to, column));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre(list, to, column));
    }

    // Leaving the list is what stores a new order; a drop alone changes only what is shown.
    // sendEvent delivers the event at once, so the handler has run when this returns.
    static void leave(platform::ListBox* list)
    {
        QEvent left(QEvent::Leave);
        QApplication::sendEvent(list, &left);
    }

    // Demands exactly one message, so a failure reported twice fails as well. The messages are
    // cleared at the end, ready for the next attempt.
    void expectOneStoreWarning() const
    {
        QCOMPARE(responder->shown.size(), 1);
        QVERIFY2(responder->shown.first().text.startsWith(kStoreWarning),
                 qPrintable(responder->shown.first().text));
        responder->clear();
    }

    // Each name serves twice: as the label of the data row and as the text that orderedList
    // compares.
    static void addListRows()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"task list", "ongoing list", "vault list", "My Life list"})
            QTest::newRow(name) << QString(name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
        // Made once for the whole run, unlike the window and the responder, since restoring the
        // kept copy is enough to undo a test.
        db.reset(new MainDatabaseFixture);
        db->exec(
            "INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('Virgin', 'Personal')");
        db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('Virgin', 'Cards')");
        // Three rows are the fewest that let a drag from row 0 to row 2 pass another row. The same
        // tasks fill both lists of page 0.
        for (const char* title : {"Alpha task", "Bravo task", "Charlie task"})
            db->addTask(title, "Ongoing", "Plans", "1");
        for (const char* title : {"Alpha item", "Bravo item", "Charlie item"})
            db->addVaultItem(title, "1");
        QVERIFY(mDatabase_SQLiteSchema::fCreateMyRecords());
        // Has to come last: rows added after this would be gone at the first restore.
        db->keep("orders");
    }

    void init()
    {
        // Restored before the window opens, so it loads the kept rows and not those the last test
        // left.
        db->restore("orders");
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        responder.reset(new platform::ScriptedResponder);
        window = MainWindowDriver::open();
    }

    void cleanup()
    {
        // A failed check can end a test while a fault is still set. It is switched off first, so
        // that neither closing the window nor the next test runs into it.
        platform::SqlConnection::setStatementFault(0);
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
    }

    void cleanupTestCase() { db.reset(); }

    void dragWithEachStatementFailing_data() { addListRows(); }

    void dragWithEachStatementFailing()
    {
        QFETCH(QString, name);
        const OrderedList shown = orderedList(name);
        showFromStored(shown);
        const QStringList before = MainWindowDriver::cells(shown.list, shown.titleColumn);
        // The order expected from dropping row 0 on row 2: Alpha, Bravo, Charlie becomes Bravo,
        // Charlie, Alpha. Rows from index 3 on stay where they are, which matters for the My Life
        // list with its five pages.
        const QStringList after =
            QStringList{before.at(1), before.at(2), before.at(0)} + before.mid(3);
        const QStringList storedBefore = stored(shown.table);
        // Filled by the first run that goes through without a failure. Until then it is empty and
        // matches no filled table, so a failing run can pass only by leaving the old order stored.
        QStringList storedAfter;
        QString keyBefore;
        // The four steps handed over are: prepare, act, check after a failed statement, and check
        // after a run in which none failed. The prepare step restores the table, so attempts do
        // not build on one another.
        const int statements = runWithEachStatementFailing(
            {[&] {
                 showFromStored(shown);
                 keyBefore = shown.key->text();
             },
             [&] {
                 // Both calls belong to the action, since the drop reorders the list and only
                 // leaving it reaches the database.
                 drop(shown.list, 0, 2, shown.titleColumn);
                 leave(shown.list);
             },
             [&](int) {
                 const QStringList now = stored(shown.table);
                 QVERIFY(now == storedBefore || now == storedAfter);
                 // What the list should show is decided by what the table holds: the old titles if
                 // the old order is stored, otherwise the new ones.
                 QCOMPARE(MainWindowDriver::cells(shown.list, shown.titleColumn),
                          now == storedBefore ? before : after);
                 expectOneStoreWarning();
                 QCOMPARE(shown.key->text(), keyBefore);
             },
             [&] {
                 QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join(" / ")));
                 QCOMPARE(MainWindowDriver::cells(shown.list, shown.titleColumn), after);
                 // The first clean run sets the standard, and any further one must store exactly
                 // the same rows.
                 if (storedAfter.isEmpty())
                     storedAfter = stored(shown.table);
                 QVERIFY(storedAfter != storedBefore);
                 QCOMPARE(stored(shown.table), storedAfter);
                 QCOMPARE(shown.key->text(), keyBefore);
             }});
        // If the drag reached no statement at all, no failure was tried and the checks above would
        // have proved nothing.
        QVERIFY(statements > 0);
        qInfo("drag in the %s: %d statements", qPrintable(name), statements);
    }

    // Another program reading the file keeps the new order's commit from being written: the
    // list goes back to the order still stored.
    void refusedCommitPutsTheListBack_data() { addListRows(); }

    void refusedCommitPutsTheListBack()
    {
        QFETCH(QString, name);
        const OrderedList shown = orderedList(name);
        showFromStored(shown);
        const QStringList before = MainWindowDriver::cells(shown.list, shown.titleColumn);
        const QStringList storedBefore = stored(shown.table);
        // A second connection reads inside a transaction of its own. In SQLite a plain BEGIN takes
        // no lock yet; it is the select that makes the reader hold one, and it stays held until
        // the rollback below.
        platform::SqlConnection reader(db->path);
        QVERIFY(reader.connect() && reader.begin());
        QVERIFY(reader.select("SELECT count(*) FROM " + shown.table));
        // The timeout is shared by all connections, so the old value is remembered and put back.
        // Lowering it to 50 keeps the blocked commit from waiting long before it gives up.
        const int busyTimeout = platform::SqlConnection::busyTimeout();
        platform::SqlConnection::setBusyTimeout(50);
        drop(shown.list, 0, 2, shown.titleColumn);
        leave(shown.list);
        platform::SqlConnection::setBusyTimeout(busyTimeout);
        // Ends the read, so that the file is free again for the checks and for the restore before
        // the next test.
        reader.rollback();
        expectOneStoreWarning();
        QCOMPARE(stored(shown.table), storedBefore);
        QCOMPARE(MainWindowDriver::cells(shown.list, shown.titleColumn), before);
    }

    // Two drops before the pointer leaves: an order that cannot be stored gives way to the one
    // before the first drop, the order stored.
    void twoDropsGoBackToTheStoredOrder_data() { addListRows(); }

    void twoDropsGoBackToTheStoredOrder()
    {
        QFETCH(QString, name);
        const OrderedList shown = orderedList(name);
        showFromStored(shown);
        const QStringList before = MainWindowDriver::cells(shown.list, shown.titleColumn);
        const QStringList storedBefore = stored(shown.table);
        // Worked through with A, B, C: the first drop gives B, C, A, and the second, from row 2 to
        // row 1, gives B, A, C. In terms of the old rows that is 1, 0, 2, as compared below.
        drop(shown.list, 0, 2, shown.titleColumn);
        drop(shown.list, 2, 1, shown.titleColumn);
        QCOMPARE(MainWindowDriver::cells(shown.list, shown.titleColumn).mid(0, 3),
                 QStringList({before.at(1), before.at(0), before.at(2)}));
        // Set after both drops and before the pointer leaves, because only then is the order
        // stored. Setting 0 afterwards switches the fault off, so the checks can read the table.
        platform::SqlConnection::setStatementFault(1);
        leave(shown.list);
        platform::SqlConnection::setStatementFault(0);
        expectOneStoreWarning();
        QCOMPARE(stored(shown.table), storedBefore);
        // The list must return to A, B, C and not to B, C, A, the order between the drops, which
        // was never stored.
        QCOMPARE(MainWindowDriver::cells(shown.list, shown.titleColumn), before);
    }

    // A page's save that fails keeps the typing, the key and the token, and says it was not
    // saved; saved again, it is stored.
    void myLifeSaveWithEachStatementFailing()
    {
        wMain* w = window;
        const OrderedList shown = orderedList("My Life list");
        const QString storedBefore = stored(shown.table).join('\n');
        QString key;
        QString token;
        const int statements = runWithEachStatementFailing(
            {[&] {
                 showFromStored(shown);
                 // showFromStored leaves row 0 picked, so this loads a different page. The text
                 // set next is what a failed save has to keep.
                 w->lstMy->setListIndex(MainWindowDriver::rowOf(w->lstMy, "My Values"));
                 w->edtMyDescription->setPlainText("Kept as typed");
                 // Read again in each preparation, as the checks compare with the key and token
                 // loaded for that attempt.
                 key = w->edtMyPK->text();
                 token = w->pMyUpdGUID;
                 QCOMPARE(w->edtMyTitle->text(), QString("My Values"));
             },
             [&] { QVERIFY(mMenu::instance()->dispatch("FileSave")); },
             [&](int) {
                 // Stricter than for a drag, where the new order may turn out to be stored
                 // although a statement failed: here a failure has to leave the table exactly as
                 // it was.
                 QCOMPARE(stored(shown.table).join('\n'), storedBefore);
                 QCOMPARE(responder->shown.size(), 1);
                 // Only the heading is compared, so the wording may differ with the statement that
                 // failed.
                 QCOMPARE(responder->shown.first().heading, QString("WARNING:"));
                 responder->clear();
                 QVERIFY2(!w->sttInfo->text().contains("Successfully"),
                          qPrintable(w->sttInfo->text()));
                 QCOMPARE(w->edtMyPK->text(), key);
                 // The old token still matches the stored row, so the same save can be tried again
                 // without being taken for a change made elsewhere.
                 QCOMPARE(w->pMyUpdGUID, token);
                 QCOMPARE(w->edtMyTitle->text(), QString("My Values"));
                 QCOMPARE(w->edtMyDescription->toPlainText(), QString("Kept as typed"));
             },
             [&] {
                 QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join(" / ")));
                 QVERIFY2(
                     w->sttInfo->text().startsWith("Record [" + key + "] Updated Successfully"),
                     qPrintable(w->sttInfo->text()));
                 // The page keeps its place in the list (none given yet).
                 QCOMPARE(db->rows("SELECT myy_title, myy_description, myy_sortorder, myy_updguid "
                                   "FROM bas_myy_main WHERE myy_pk = " +
                                   key),
                          QStringList("My Values|Kept as typed|<null>|" + w->pMyUpdGUID));
                 QVERIFY(w->pMyUpdGUID != token);
                 // The other pages are compared with the kept copy, read straight from its file in
                 // the fixture's folder: a save may touch no row but its own.
                 QCOMPARE(
                     db->rows("SELECT * FROM bas_myy_main WHERE myy_pk <> " + key + " ORDER BY 1"),
                     MainDatabaseFixture::rowsOf(db->folder.filePath("orders"),
                                                 "SELECT * FROM bas_myy_main WHERE myy_pk "
                                                 "<> " +
                                                     key + " ORDER BY 1"));
                 QCOMPARE(w->edtMyDescription->toPlainText(), QString("Kept as typed"));
             }});
        QVERIFY(statements > 0);
        qInfo("My Life save: %d statements", statements);
    }

    // Pages that cannot be read leave the list and the editor as they were; a save without a
    // page loaded, whose title look-up cannot read, says it was not done.
    void myLifeReadsThatFailKeepThePage()
    {
        wMain* w = window;
        const OrderedList shown = orderedList("My Life list");
        // Loads the first page, so there is a filled list and editor for the failed refresh to
        // leave alone.
        showFromStored(shown);
        const QStringList listed = MainWindowDriver::cells(w->lstMy);
        const QString key = w->edtMyPK->text();
        platform::SqlConnection::setStatementFault(1);
        w->sRefreshMyWindow();
        platform::SqlConnection::setStatementFault(0);
        expectOneStoreWarning();
        QCOMPARE(MainWindowDriver::cells(w->lstMy), listed);
        QCOMPARE(w->edtMyPK->text(), key);

        // This refresh can read. It empties the key but leaves the title My Mission in the editor,
        // which gives the save below a title without a loaded page.
        w->sRefreshMyWindow();
        QVERIFY(w->edtMyPK->text().isEmpty());
        const QString storedBefore = stored(shown.table).join('\n');
        // Makes the title look-up fail. Whether the title is already stored is then unknown, so
        // the save must give up and not insert a second My Mission.
        platform::SqlConnection::setStatementFault(1);
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        platform::SqlConnection::setStatementFault(0);
        expectOneStoreWarning();
        QCOMPARE(w->sttInfo->text(), QString("Record Insert Aborted with Error ..."));
        QCOMPARE(w->edtMyTitle->text(), QString("My Mission"));
        QCOMPARE(stored(shown.table).join('\n'), storedBefore);
        // The same save with the fault switched off: the look-up now finds My Mission and the save
        // is refused for that reason, not for an error.
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QCOMPARE(responder->texts(),
                 QStringList("WARNING:|An Item With this Title Already Exists ..."));
        responder->clear();
    }

    // A page that cannot be read leaves the page loaded before in the editor and picked in
    // the list, with its picture.
    void myLifePickWithEachStatementFailing()
    {
        wMain* w = window;
        const OrderedList shown = orderedList("My Life list");
        const QString storedBefore = stored(shown.table).join('\n');
        QStringList editorBefore;
        // Gathers key, token, title and text into one list, so a single comparison shows whether
        // any of them changed.
        const auto editor = [w] {
            return QStringList{w->edtMyPK->text(), w->pMyUpdGUID, w->edtMyTitle->text(),
                               w->edtMyDescription->toPlainText()};
        };
        // Used as the action by itself. The row is looked up on each call, because the list is
        // filled again before each attempt.
        const auto pickValues = [w] {
            w->lstMy->setListIndex(MainWindowDriver::rowOf(w->lstMy, "My Values"));
        };
        const int statements = runWithEachStatementFailing(
            {[&] {
                 showFromStored(shown);
                 // The starting page must differ from the one picked, or a kept editor could not
                 // be told from a newly loaded one.
                 QCOMPARE(w->edtMyTitle->text(), QString("My Mission"));
                 editorBefore = editor();
             },
             pickValues,
             [&](int) {
                 expectOneStoreWarning();
                 QCOMPARE(editor(), editorBefore);
                 // The pick has asked for the row of My Values, so after a failure the selection
                 // has to be put back to row 0, beside the page the editor still holds.
                 QCOMPARE(w->lstMy->listIndex(), 0);
                 QCOMPARE(w->canMyImages->backdrop(), *Pictures::mission());
                 QCOMPARE(stored(shown.table).join('\n'), storedBefore);
             },
             [&] {
                 QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join(" / ")));
                 QCOMPARE(w->edtMyTitle->text(), QString("My Values"));
                 QCOMPARE(w->edtMyPK->text(),
                          db->value("SELECT myy_pk FROM bas_myy_main WHERE myy_title = 'My "
                                    "Values'"));
                 QCOMPARE(w->canMyImages->backdrop(), *Pictures::values());
             }});
        QVERIFY(statements > 0);
        qInfo("My Life pick: %d statements", statements);
    }
};

// The generated moc file follows the class here, because a class with Q_OBJECT is defined in this
// source file and not in a header.
VOSKEL_TEST_MAIN(TestOrderFaults)
#include "tst_orderfaults.moc"
