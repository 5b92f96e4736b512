/*
 * Drives the main window with simulated clicks and keys against a fresh database for each test,
 * then checks the stored row, the editor and lists, and the messages recorded by the responder. A
 * test adds its rows with addItem(), calls open(), picks a category and perhaps an item, types,
 * and saves either with two clicks on the button or with one dispatch of "FileSave". The window,
 * the database and the responder are shared members: init() and open() build them and cleanup()
 * takes them down in a fixed order. The update token in vau_updguid runs through many checks: a
 * row starts as "Virgin" and gets another token with each accepted update.
 */
#include "../data/MainDatabaseFixture.h"
#include "HookedResponder.h"
#include "MainWindowDriver.h"

#include "controls/ActionBar.h"
#include "controls/PillButton.h"
#include "core/Pictures.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mMenu.h"
#include "mainwindow/wMain.h"
#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"
#include "platform/TabPanel.h"
#include "platform/Timer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextEdit>

namespace {

// Every column the save writes but the dates and the style, as stored.
const QString kColumns = "vau_updguid, vau_encrypted, vau_user, vau_dateupdated, "
                         "vau_information, vau_cat_pk, vau_title, vau_contact_pk, "
                         "vau_contact_name, vau_sticky, vau_bold, vau_italic, vau_underline, "
                         "vau_attachmain";

// Holds an apostrophe, double quotes and a semicolon, the characters that are stored as hEx plus
// their two hex digits. "Bob's" becomes "BobhEx27s"; letters and spaces stay as they are.
const QString kTyped = "Bob's \"PIN\"; new";
const QString kStoredTyped = "BobhEx27s hEx22PINhEx22hEx3B new";
// The code has no closing mark, so digits of the text may follow it directly: 12'34 is stored as
// 12hEx2734, which must still be read back as hEx27 and then 34.
const QString kTypedText = "Code: 12'34; \"x\"";
const QString kStoredTypedText = "Code: 12hEx2734hEx3B hEx22xhEx22";

// Read during static initialisation, before a test lowers the timeout to 50, so cleanup() can put
// the first value back.
const int kBusyTimeout = platform::SqlConnection::busyTimeout();

} // namespace

// Saving the vault item in the editor as a user does it: the two clicks on Save, File > Save,
// what reaches the database, what the lists and the editor show afterwards, and the failures
// that must leave the user's typing in the editor.
class TestVaultSave : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    // Records the messages the window shows. A test that expects a silent save checks that "shown"
    // is empty.
    QScopedPointer<platform::ScriptedResponder> responder;
    // Turns null by itself when the window is destroyed, so cleanup() may delete it whether or not
    // a test opened one.
    QPointer<wMain> window;

    // Goes on to tab 1, the vault page, because the clicks and keys of the tests are meant for its
    // controls. savingALinkedItem() switches back to tab 0 for the task list.
    wMain* open()
    {
        window = MainWindowDriver::open();
        window->tp1->setValue(1);
        return window;
    }

    // Writes past the window, so the title has to be given in its stored form, as kStoredTyped and
    // not kTyped. The new row is taken to have the highest key, which is how its key is found.
    QString addItem(const QString& storedTitle, const QString& categoryKey) const
    {
        // The row looks like one that was never updated: token "Virgin" and update date "N/A". The
        // fixed insert date lets updatingAnItem() show that an update leaves it alone.
        db->exec("INSERT INTO bas_vau_main (vau_updguid, vau_encrypted, vau_user, "
                 "vau_dateinserted, vau_dateupdated, vau_metadata, vau_information, vau_cat_pk, "
                 "vau_title, vau_contact_pk, vau_contact_name, vau_sticky, vau_bold, vau_italic, "
                 "vau_underline, vau_attachmain) VALUES ('Virgin', 0, 'Single', "
                 "'2024/01/02 03:04:05', 'N/A', '', 'stored text', ?, ?, 0, '', 0, 0, 0, 0, 0)",
                 {categoryKey, storedTitle});
        return db->value("SELECT max(vau_pk) FROM bas_vau_main");
    }

    // The columns are pasted into the SELECT, so a list or an expression with || works too.
    // Several columns come back joined by "|": "vau_cat_pk, vau_title" gives "2|BobhEx27s ...".
    // The key is pasted as well and must not be empty.
    QString stored(const QString& key, const QString& columns) const
    {
        return db->value("SELECT " + columns + " FROM bas_vau_main WHERE vau_pk = " + key);
    }

    // Counts the items of all categories, so a row filed in the wrong place still shows up.
    int itemCount() const { return db->value("SELECT count(*) FROM bas_vau_main").toInt(); }

    // The list also has rows that are no categories, such as "SPECIAL" and "HEADINGS", and these
    // can be picked here as well.
    void pick(const QString& category) const
    {
        window->lst2nd->setListIndex(MainWindowDriver::rowOf(window->lst2nd, category));
    }

    // Looks for the title as the list shows it, decoded. A missing title is recorded as a failure,
    // but QVERIFY2 returns from this helper only and not from the calling test.
    void pickItem(const QString& title) const
    {
        const int row = MainWindowDriver::rowOf(window->lstVItems, title);
        QVERIFY2(row >= 0, qPrintable(title));
        window->lstVItems->setListIndex(row);
    }

    // A single click, which by itself only asks for confirmation. Tests call this twice to save.
    void clickSave() const
    {
        QTest::mouseClick(window->pilVaultSave, Qt::LeftButton, {},
                          window->pilVaultSave->rect().center());
    }

    // Selecting everything first makes the keys replace what was loaded. Real key events are used
    // because they obey the length limit of the title field.
    void type(const QString& title, const QString& text) const
    {
        window->edtVTitle->selectAll();
        QTest::keyClicks(window->edtVTitle, title);
        window->edtVItem->selectAll();
        QTest::keyClicks(window->edtVItem, text);
    }

    // Compares with the typed forms, not the stored ones. After a successful save this also shows
    // that the codes in the row were turned back into characters when it was loaded again.
    void verifyEditorKeptTheTyping() const
    {
        QCOMPARE(window->edtVTitle->text(), kTyped);
        QCOMPARE(window->edtVItem->toPlainText(), kTypedText);
    }

    // A title of 200 characters, four times what the title field takes in typing.
    static QString longTitle()
    {
        // The numbered parts make a cut or a shift visible. Parts 1 to 9 have 20 characters each,
        // 180 in all; part 10 has 21 and brings the total to 201, which ends the loop. Truncating
        // to 200 drops the last space, so the title ends in a comma.
        QString title;
        for (int part = 1; title.size() < 200; ++part)
            title += QString("Part %1 of the card, ").arg(part);
        title.truncate(200);
        return title;
    }

private Q_SLOTS:
    // Runs once before the first init(). Both settings are static and hold for all the tests; the
    // pictures are compared in encryptedTextLocksAfterSave().
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
    }

    // Categories 1 "Serial Numbers", 2 "Credit Cards", 3 "Passwords", 4 "^ Journal".
    void init()
    {
        // A new database for each test starts its keys afresh, so the tests can name categories by
        // number and expect exact item counts.
        db.reset(new MainDatabaseFixture);
        // The order of the names decides the keys. Tests use "2", "3" and "4" literally, and
        // goneCategoryFilesNothing() expects the next category to get 5, so a name added here
        // would shift that.
        for (const char* name : {"Serial Numbers", "Credit Cards", "Passwords", "^ Journal"})
            db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('Virgin', ?)",
                     {name});
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        responder.reset(new platform::ScriptedResponder);
    }

    // Also runs after a failed check, so it cannot count on a test having reached its end, and
    // puts the busy timeout back first. The window goes before the responder and the database
    // because it works with both.
    void cleanup()
    {
        platform::SqlConnection::setBusyTimeout(kBusyTimeout);
        delete window;
        // Carries out pending deleteLater() calls now, while the responder and the database still
        // exist. A null receiver means the objects of the whole thread.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    // The first click asks for a second; only the second saves, and the time-out cancels.
    // The task page's confirmation is a separate one.
    void twoClickSave()
    {
        // The category and both texts are filled in first, so the missing confirmation is the only
        // thing that keeps the first click from saving.
        wMain* w = open();
        pick("Credit Cards");
        w->sNewVault();
        type(kTyped, kTypedText);

        clickSave();
        QCOMPARE(w->pilVaultSave->caption(), QString("Confirm ?"));
        QCOMPARE(w->sttInfo->text(), QString("Awaiting Save Confirmation ..."));
        // A single shot of 5000 is the time the user has for the second click. The task page has
        // its own button and timer, checked below to be untouched.
        QCOMPARE(w->timWriteV->mode(), platform::Timer::ModeSingle);
        QCOMPARE(w->timWriteV->period(), 5000);
        QCOMPARE(w->pilTaskSave->caption(), QString("Save"));
        QCOMPARE(w->timWrite->mode(), platform::Timer::ModeOff);
        QCOMPARE(itemCount(), 0);

        // Fires the timer by hand, so the test need not wait for the period to pass.
        w->timWriteV->fire();
        QCOMPARE(w->pilVaultSave->caption(), QString("Save"));
        QCOMPARE(w->sttInfo->text(), QString("Save Cancelled ..."));
        QCOMPARE(w->timWriteV->mode(), platform::Timer::ModeOff);
        QCOMPARE(itemCount(), 0);

        // After a cancel the counting starts over: the first click asks again and only the second
        // stores, taking the count from 0 to 1.
        clickSave();
        clickSave();
        QCOMPARE(w->pilVaultSave->caption(), QString("Save"));
        QCOMPARE(w->timWriteV->mode(), platform::Timer::ModeOff);
        QCOMPARE(itemCount(), 1);
        QVERIFY(responder->shown.isEmpty());
    }

    void insertingAnItem()
    {
        // Fills the fields that end up in columns of their own, saves, and then compares the row,
        // the list and the editor with them.
        wMain* w = open();
        pick("Credit Cards");
        w->sNewVault();
        // Neighbouring flags differ, so a swap of any two shows.
        w->chk_vausticky->setChecked(true);
        w->chk_BoldV->setChecked(false);
        w->chk_ItalicV->setChecked(true);
        w->chk_UnderlineV->setChecked(false);
        // The contact is set directly on the window, since only its way into the key and name
        // columns matters here.
        w->pVContactPK = 9;
        w->sttVaultContact->setText("Ann Lee");
        type(kTyped, kTypedText);
        // The times before and after enclose the insert date. Written as year, month, day, hour,
        // minute and second with leading zeros, they sort as text in the order of time, so plain
        // string comparison works.
        const QString before = QDateTime::currentDateTime().toString("yyyy/MM/dd hh:mm:ss");
        clickSave();
        clickSave();
        const QString after = QDateTime::currentDateTime().toString("yyyy/MM/dd hh:mm:ss");

        const QString key = db->value("SELECT max(vau_pk) FROM bas_vau_main");
        // Follows the order of kColumns, 14 values. The "2" is the key of "Credit Cards", and 1,
        // 0, 1, 0 are the sticky, bold, italic and underline flags set above. None of the values
        // contains a "|", so the split is exact.
        QCOMPARE(stored(key, kColumns).split('|'),
                 QStringList({"Virgin", "0", "Single", "N/A", kStoredTypedText, "2", kStoredTyped,
                              "9", "Ann Lee", "1", "0", "1", "0", "0"}));
        // Only the shape is checked: four parts between commas, the last two written as &h with
        // six upper-case hex digits.
        QVERIFY(QRegularExpression("^[^,]*,[^,]*,&h[0-9A-F]{6},&h[0-9A-F]{6}$")
                    .match(stored(key, "vau_metadata"))
                    .hasMatch());
        const QString inserted = stored(key, "vau_dateinserted");
        QVERIFY2(inserted >= before && inserted <= after, qPrintable(inserted));

        // The list shows it, picked and loaded again from the database.
        const int row = MainWindowDriver::rowOf(w->lstVItems, kTyped);
        QVERIFY(row >= 0);
        // The row carries the item's key as its tag, and the same key must stand in the editor.
        QCOMPARE(w->lstVItems->rowTag(row).toString(), key);
        QCOMPARE(w->lstVItems->listIndex(), row);
        // The style flags reach the list too: bold was saved as 0 and italic as 1.
        QVERIFY(!w->lstVItems->cellBold(row, 0));
        QVERIFY(w->lstVItems->cellItalic(row, 0));
        QCOMPARE(w->edtVPK->text(), key);
        QCOMPARE(w->pVUpdGuid, QString("Virgin"));
        verifyEditorKeptTheTyping();
        QCOMPARE(w->sttInfo->text(), "IN: " + inserted + " - UP: N/A");
        // The second column of the category list holds the number of items, renewed by the save.
        QCOMPARE(w->lst2nd->cell(MainWindowDriver::rowOf(w->lst2nd, "Credit Cards"), 1),
                 QString("[1]"));

        // Saved again, it is updated under the token it was loaded with.
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        // The insert left the token at "Virgin". A silent save, a changed token and a count still
        // at 1 together show an update and not a second insert.
        QVERIFY(responder->shown.isEmpty());
        QVERIFY(stored(key, "vau_updguid") != "Virgin");
        QCOMPARE(itemCount(), 1);
    }

    // Filed under another category than the one listed, the item is not in the list.
    void insertingIntoAnotherCategory()
    {
        wMain* w = open();
        pick("Credit Cards");
        w->sNewVault();
        // The pop-up decides where the item is filed, not the category picked in the list: key 3
        // is stored although category 2 is on show.
        w->popupCATEGORY->setListIndex(w->popupCATEGORY->findText("Passwords"));
        type(kTyped, kTypedText);
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QCOMPARE(db->value("SELECT vau_cat_pk FROM bas_vau_main"), QString("3"));
        // The list still shows "Credit Cards", which is empty, and with no row to pick the editor
        // holds no key. The count of "Passwords" is renewed all the same.
        QCOMPARE(w->lstVItems->rowCount(), 0);
        QVERIFY(w->edtVPK->text().isEmpty());
        QCOMPARE(w->lst2nd->cell(MainWindowDriver::rowOf(w->lst2nd, "Passwords"), 1),
                 QString("[1]"));
    }

    void updatingAnItem()
    {
        const QString key = addItem("Old title", "2");
        wMain* w = open();
        pick("Credit Cards");
        pickItem("Old title");
        type(kTyped, kTypedText);
        w->chk_ItalicV->setChecked(true);
        QVERIFY(mMenu::instance()->dispatch("FileSave"));

        // Each accepted update replaces the token, and the window must take over the new one, or
        // its next save would be refused as a change made elsewhere.
        const QString token = stored(key, "vau_updguid");
        QVERIFY(token != "Virgin");
        QCOMPARE(w->pVUpdGuid, token);
        // The three columns are joined in SQL into one value, so a single comparison covers the
        // title, the text and the italic flag.
        QCOMPARE(stored(key, "vau_title||'|'||vau_information||'|'||vau_italic"),
                 kStoredTyped + '|' + kStoredTypedText + "|1");
        QCOMPARE(stored(key, "vau_dateinserted"), QString("2024/01/02 03:04:05"));
        QVERIFY(QRegularExpression("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                    .match(stored(key, "vau_dateupdated"))
                    .hasMatch());
        // The title has changed, so the row is looked up under the new one; the selection has to
        // follow the item there.
        QCOMPARE(w->lstVItems->listIndex(), MainWindowDriver::rowOf(w->lstVItems, kTyped));
        QVERIFY(w->lstVItems->cellItalic(w->lstVItems->listIndex(), 0));
        verifyEditorKeptTheTyping();

        // The renewed token lets the next save through.
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QVERIFY(responder->shown.isEmpty());
        QVERIFY(stored(key, "vau_updguid") != token);
    }

    // A save that fails or is refused leaves the editor as the user typed it; nothing passes
    // as "Updated Successfully".
    void failedSavesKeepTheTyping_data()
    {
        // "failure" selects how the database is disturbed. In "status", %1 stands for the item's
        // key, known only once the test has added it. "message" is just the beginning, as the text
        // of the database error may follow.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("changed elsewhere")
            << "token"
            << "Update Not Accepted - Record [%1] Changed Elsewhere ..."
            << "WARNING:|Your Update Was Not Accepted ... This Record Has Been Altered Elsewhere "
               "...";
        QTest::newRow("update fails") << "update"
                                      << "Record [%1] Update Aborted with Error ..."
                                      << "WARNING:|Warning:  Could Not Connect to Database (3) ...";
        QTest::newRow("deleted elsewhere")
            << "delete"
            << "Record [%1] No Longer Exists ..."
            << "WARNING:|Your Update Was Not Accepted ... This Record No Longer Exists ...";
        // The number in the message tells the statements apart: (2) for the insert, (3) for the
        // update.
        QTest::newRow("insert fails") << "insert"
                                      << "Record Insert Aborted with Error ..."
                                      << "WARNING:|Warning:  Could Not Connect to Database (2) ...";
    }

    void failedSavesKeepTheTyping()
    {
        QFETCH(QString, failure);
        QFETCH(QString, status);
        QFETCH(QString, message);
        const QString key = addItem("Shared", "2");
        wMain* w = open();
        pick("Credit Cards");
        // The status of a failed insert names no record, so the key is filled in only for the
        // other cases.
        if (failure == "insert") {
            w->sNewVault();
        } else {
            pickItem("Shared");
            status = status.arg(key);
        }
        type(kTyped, kTypedText);
        // Another program changes the database after the item was loaded.
        if (failure == "token")
            db->exec("UPDATE bas_vau_main SET vau_updguid = '1234' WHERE vau_pk = " + key);
        else if (failure == "update")
            db->refuse("bas_vau_main", "UPDATE");
        else if (failure == "insert")
            db->refuse("bas_vau_main", "INSERT");
        else
            db->exec("DELETE FROM bas_vau_main WHERE vau_pk = " + key);
        // Taken after the disturbance and before the clicks, so a difference later can only come
        // from the save. In the "delete" case the list is empty.
        const QStringList rowsBefore = db->rows("SELECT * FROM bas_vau_main");

        clickSave();
        clickSave();
        QCOMPARE(w->sttInfo->text(), status);
        // Exactly one message: a failed save must not add a second one, such as a report of
        // success.
        QCOMPARE(responder->texts().size(), 1);
        QVERIFY2(responder->texts().at(0).startsWith(message),
                 qPrintable(responder->texts().at(0)));
        verifyEditorKeptTheTyping();
        QCOMPARE(db->rows("SELECT * FROM bas_vau_main"), rowsBefore);
        if (failure == "token") {
            // Refused again until the item is loaded afresh.
            QVERIFY(mMenu::instance()->dispatch("FileSave"));
            // The window must not have picked up the foreign token "1234" after the first refusal,
            // or this save would overwrite the other program's change. dispatch() returns true
            // here although the save is refused, so the rows have to be compared.
            QCOMPARE(db->rows("SELECT * FROM bas_vau_main"), rowsBefore);
        }
        if (failure != "delete")
            return;
        // The item is gone: saving again stores the editor as a new item.
        QVERIFY(w->edtVPK->text().isEmpty());
        // With the key emptied, the same command takes the path of an insert, which the token
        // "Virgin" confirms. The stored title can be pasted between SQL quotes because its
        // apostrophe is coded as hEx27.
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QCOMPARE(db->value("SELECT count(*) FROM bas_vau_main WHERE vau_title = '" + kStoredTyped +
                           "' AND vau_updguid = 'Virgin'"),
                 QString("1"));
    }

    // The duplicate test looks for the title as it is stored.
    void duplicateTitle_data()
    {
        QTest::addColumn<QString>("storedTitle");
        QTest::addColumn<QString>("typedTitle");
        QTest::newRow("plain") << "Mail"
                               << "Mail";
        // A look-up with the text as typed would miss this row, since the apostrophe, quotes and
        // semicolon are stored as codes.
        QTest::newRow("quotes and semicolon") << kStoredTyped << kTyped;
    }

    void duplicateTitle()
    {
        QFETCH(QString, storedTitle);
        QFETCH(QString, typedTitle);
        // The existing item is in category 3 and the new one is meant for category 2: the title
        // must be unique across categories.
        addItem(storedTitle, "3");
        wMain* w = open();
        pick("Credit Cards");
        w->sNewVault();
        w->edtVTitle->setText(typedTitle);
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QCOMPARE(responder->texts(),
                 QStringList{"WARNING:|A Vault Item With this Title Already Exists ..."});
        // The editor is still in the middle of adding an item, so the user can change the title
        // and save again.
        QCOMPARE(w->sttInfo->text(), QString("Inserting ..."));
        QCOMPARE(w->edtVTitle->text(), typedTitle);
        QCOMPARE(itemCount(), 1);
    }

    void saveNeedsTitleAndCategory_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("title");
        // "SPECIAL" is a row of the list but not a category, so the new item starts without a
        // category key.
        QTest::newRow("no category") << "SPECIAL"
                                     << "Visa";
        QTest::newRow("no title") << "Credit Cards"
                                  << "";
    }

    void saveNeedsTitleAndCategory()
    {
        QFETCH(QString, category);
        QFETCH(QString, title);
        wMain* w = open();
        pick(category);
        w->sNewVault();
        w->edtVTitle->setText(title);
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        // Either missing field gives the same message, and only one.
        QCOMPARE(responder->texts(),
                 QStringList{"INFORMATION:|Please Populate the Title and Category Fields ..."});
        QCOMPARE(itemCount(), 0);
    }

    void lockedDatabaseKeepsTheCategory_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");
        // Code 5 is SQLite's answer for a busy database. The update reports it as (3), the insert
        // as (2).
        QTest::newRow("update")
            << false << "Record [%1] Update Aborted with Error ..."
            << "WARNING:|Warning:  Could Not Connect to Database (3) ...\nCode: "
               "5  Message: DATABASE IS LOCKED";
        QTest::newRow("insert")
            << true << "Record Insert Aborted with Error ..."
            << "WARNING:|Warning:  Could Not Connect to Database (2) ...\nCode: "
               "5  Message: DATABASE IS LOCKED";
    }

    // Another program holds the whole database, so nothing can be read or written: the save
    // fails with the warning of the update, or of the insert's title look-up, and changes
    // nothing, and the editor keeps the typing, the key and the category. Once the database
    // is free the item is filed under it.
    void lockedDatabaseKeepsTheCategory()
    {
        QFETCH(bool, insert);
        QFETCH(QString, status);
        QFETCH(QString, message);
        const QString key = addItem("Shared", "2");
        wMain* w = open();
        pick("Credit Cards");
        if (insert)
            Q_EMIT w->avVItems->AddButtonPressed();
        else
            pickItem("Shared");
        type(kTyped, kTypedText);
        // Empty for an insert, the item's key for an update. Either way it must be the same after
        // the failure.
        const QString shownKey = w->edtVPK->text();
        QCOMPARE(w->edtVCategoryPK->text(), QString("2"));
        QCOMPARE(w->popupCATEGORY->text(), QString("Credit Cards"));
        const QStringList rowsBefore = db->rows("SELECT * FROM bas_vau_main");

        platform::SqlConnection otherProgram(db->path);
        // Lowered so that each blocked statement gives up soon instead of waiting for the usual
        // time; cleanup() restores it.
        platform::SqlConnection::setBusyTimeout(50);
        // An exclusive transaction keeps other connections from reading as well as writing, so
        // even the title look-up fails.
        QVERIFY(otherProgram.connect() && otherProgram.execute("BEGIN EXCLUSIVE"));
        clickSave();
        clickSave();
        // The lock has to go before the checks, because they read the same database.
        otherProgram.rollback();
        QCOMPARE(w->sttInfo->text(), insert ? status : status.arg(key));
        // More than one message may appear while nothing can be read. The last one is compared,
        // and constLast() needs a list that is not empty.
        QVERIFY(!responder->texts().isEmpty());
        QVERIFY2(responder->texts().constLast().startsWith(message),
                 qPrintable(responder->texts().join('\n')));
        QCOMPARE(db->rows("SELECT * FROM bas_vau_main"), rowsBefore);
        verifyEditorKeptTheTyping();
        QCOMPARE(w->edtVPK->text(), shownKey);
        QCOMPARE(w->edtVCategoryPK->text(), QString("2"));
        QCOMPARE(w->popupCATEGORY->text(), QString("Credit Cards"));

        // Forgets the warnings of the failed save, so the check below sees only those of the next
        // one.
        responder->shown.clear();
        clickSave();
        clickSave();
        QVERIFY(responder->shown.isEmpty());
        // Read after the save: the old key for an update, a newly given one for an insert.
        const QString saved = w->edtVPK->text();
        QVERIFY(!saved.isEmpty());
        QCOMPARE(stored(saved, "vau_cat_pk, vau_title"), "2|" + kStoredTyped);
        QVERIFY(MainWindowDriver::rowOf(w->lstVItems, kTyped) >= 0);
    }

    // The title look-up of a new vault item cannot read while another program holds the
    // database, and that program lets go while the user reads that warning. The save stops
    // at the look-up: a second item with the title is not stored, and the editor keeps the
    // typing. Saved again, the look-up reads and finds the title taken.
    void failedTitleLookUpStopsTheInsert()
    {
        // The title to be typed is already taken, so an insert that went on after the failed
        // look-up would store a duplicate.
        addItem(kStoredTyped, "2");
        wMain* w = open();
        pick("Credit Cards");
        Q_EMIT w->avVItems->AddButtonPressed();
        type(kTyped, kTypedText);
        const int before = itemCount();

        platform::SqlConnection otherProgram(db->path);
        platform::SqlConnection::setBusyTimeout(50);
        QVERIFY(otherProgram.connect() && otherProgram.execute("BEGIN EXCLUSIVE"));
        // The old responder is destroyed first; reset() with a new object alone would build the
        // second while the first still exists.
        responder.reset();
        // The hook releases the lock while the warning is on show. When the save goes on, the
        // database is free and an insert would succeed, so the unchanged count shows that the
        // failed look-up itself stopped it.
        responder.reset(new HookedResponder([&](const platform::MessageRequest& request) {
            if (request.text.contains("DATABASE IS LOCKED"))
                otherProgram.rollback();
        }));
        clickSave();
        clickSave();
        QCOMPARE(itemCount(), before);
        QVERIFY2(responder->texts().constLast().startsWith(
                     "WARNING:|Warning:  Could Not Connect to Database (2) ...\nCode: "
                     "5  Message: DATABASE IS LOCKED"),
                 qPrintable(responder->texts().join('\n')));
        QCOMPARE(w->sttInfo->text(), QString("Record Insert Aborted with Error ..."));
        verifyEditorKeptTheTyping();

        // Now the look-up can read. It finds the title, and the answer is the message about a
        // duplicate and no longer the one about the database.
        responder->clear();
        clickSave();
        clickSave();
        QCOMPARE(responder->texts(),
                 QStringList("WARNING:|A Vault Item With this Title Already Exists ..."));
        QCOMPARE(itemCount(), before);
    }

    // A title longer than the title field takes in typing, as another program or an import
    // may store it, is saved whole when only the text changed; typing still stops at the
    // field's limit.
    void longTitleIsSavedWhole()
    {
        // Contains no character that is stored as a code, so the stored and the shown title are
        // equal.
        const QString title = longTitle();
        const QString key = addItem(title, "2");
        wMain* w = open();
        pick("Credit Cards");
        pickItem(title);
        QCOMPARE(w->edtVTitle->text(), title);
        // Only the text is typed; type() would replace the title as well.
        w->edtVItem->selectAll();
        QTest::keyClicks(w->edtVItem, kTypedText);
        clickSave();
        clickSave();
        QVERIFY(responder->shown.isEmpty());
        QCOMPARE(stored(key, "vau_title, vau_information"), title + "|" + kStoredTypedText);
        QCOMPARE(w->edtVTitle->text(), title);

        // The room given to the loaded title must not carry over to a new item: of 200 keys typed,
        // the first 50 are taken.
        w->sNewVault();
        QTest::keyClicks(w->edtVTitle, title);
        QCOMPARE(w->edtVTitle->text(), title.left(50));
    }

    // The long title itself edited: what is saved is the whole edited title. Typing never
    // makes it longer than it was loaded.
    void editedLongTitleIsSavedWhole_data()
    {
        // The cursor is put at "position", "deleted" characters before it are removed with
        // Backspace, then "typed" is entered. From position 1, one Backspace removes the first
        // character and X takes its place.
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("edited");
        const QString title = longTitle();
        QTest::newRow("last character deleted") << 200 << 1 << "" << title.chopped(1);
        QTest::newRow("last character replaced") << 200 << 1 << "X" << title.chopped(1) + "X";
        QTest::newRow("first character replaced") << 1 << 1 << "X"
                                                  << "X" + title.mid(1);
        // Nothing is deleted, so the title already has its loaded length of 200 and the X is not
        // taken.
        QTest::newRow("a character added") << 100 << 0 << "X" << title;
    }
    void editedLongTitleIsSavedWhole()
    {
        QFETCH(int, position);
        QFETCH(int, deleted);
        QFETCH(QString, typed);
        QFETCH(QString, edited);
        const QString title = longTitle();
        const QString key = addItem(title, "2");
        wMain* w = open();
        pick("Credit Cards");
        pickItem(title);
        QCOMPARE(w->edtVTitle->text(), title);
        w->edtVTitle->setFocus();
        w->edtVTitle->setCursorPosition(position);
        // Deleting comes before typing because it makes the room: 200 less 1 leaves space for
        // exactly one X.
        for (int i = 0; i < deleted; ++i)
            QTest::keyClick(w->edtVTitle, Qt::Key_Backspace);
        QTest::keyClicks(w->edtVTitle, typed);
        QCOMPARE(w->edtVTitle->text(), edited);
        clickSave();
        clickSave();
        QVERIFY(responder->shown.isEmpty());
        QCOMPARE(stored(key, "vau_title"), edited);
        QCOMPARE(w->edtVTitle->text(), edited);
    }

    void statusLineAfterSave_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::newRow("insert") << true;
        QTest::newRow("update") << false;
    }

    // The saved item is loaded again as a click on it loads it: the status line shows its
    // dates.
    void statusLineAfterSave()
    {
        QFETCH(bool, insert);
        const QString shared = addItem("Shared", "2");
        wMain* w = open();
        pick("Credit Cards");
        if (insert)
            w->sNewVault();
        else
            pickItem("Shared");
        type(kTyped, kTypedText);
        clickSave();
        clickSave();
        const QString key = w->edtVPK->text();
        QVERIFY(!key.isEmpty());
        // An update keeps the key of the item, while an insert must come back with a key of its
        // own.
        QCOMPARE(key == shared, !insert);
        // Only a newly inserted item has "N/A" for its update date, so the status line is tested
        // with both forms.
        QCOMPARE(stored(key, "vau_dateupdated") == "N/A", insert);
        // Tries again while events are processed, as the line may get its final text only after
        // the clicks have returned.
        QTRY_COMPARE(w->sttInfo->text(), "IN: " + stored(key, "vau_dateinserted") +
                                             " - UP: " + stored(key, "vau_dateupdated"));
        QVERIFY(responder->shown.isEmpty());
    }

    void goneCategoryFilesNothing_data()
    {
        QTest::addColumn<QString>("gone");
        QTest::newRow("removed with the category bar") << "bar";
        QTest::newRow("removed elsewhere") << "elsewhere";
        QTest::newRow("loaded item under a removed category") << "loaded";
    }

    // A category removed leaves no key behind: the pop-up shows none, the save asks for a
    // category and keeps the typing, and the item goes where the user then chooses.
    void goneCategoryFilesNothing()
    {
        QFETCH(QString, gone);
        // The fifth category, so its key is 5. Key 99 of the next row belongs to no category at
        // all.
        db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('Virgin', 'Empty')");
        const QString orphan = addItem("Filed away", "99");
        const int before = itemCount();
        wMain* w = open();
        if (gone == "loaded") {
            // A real category is picked first, so a choice left over from it would show in the
            // checks. The item itself is reached through "HEADINGS", as no category lists it.
            pick("Passwords");
            pick("HEADINGS");
            pickItem("Filed away");
            QCOMPARE(w->edtVCategoryPK->text(), QString("99"));
        } else {
            pick("Empty");
            QCOMPARE(w->edtVCategoryPK->text(), QString("5"));
            if (gone == "bar") {
                Q_EMIT w->adCats->RemoveButtonPressed();
                QCOMPARE(w->sttInfo->text(), QString("Category Deleted ..."));
                QVERIFY(w->edtVCategoryPK->text().isEmpty());
            } else {
                // Deleted behind the window's back: the editor and the pop-up know nothing of it
                // until the save.
                db->exec("DELETE FROM bas_cat_main WHERE cat_pk = 5");
            }
            Q_EMIT w->avVItems->AddButtonPressed();
        }
        // In the "elsewhere" case the pop-up may still show the removed category here, so it is
        // checked only after the refused save.
        if (gone != "elsewhere")
            QCOMPARE(w->popupCATEGORY->listIndex(), -1);
        type(kTyped, kTypedText);
        clickSave();
        clickSave();
        QCOMPARE(responder->texts(),
                 QStringList{"INFORMATION:|Please Populate the Title and Category Fields ..."});
        QCOMPARE(itemCount(), before);
        // The loaded item must keep its old title: a refused save may not write part of the
        // editor.
        QCOMPARE(stored(orphan, "vau_title"), QString("Filed away"));
        verifyEditorKeptTheTyping();
        QVERIFY(w->edtVCategoryPK->text().isEmpty());
        QCOMPARE(w->popupCATEGORY->listIndex(), -1);

        // Choosing a category files it there, listed and counted.
        w->popupCATEGORY->setListIndex(w->popupCATEGORY->findText("Passwords"));
        clickSave();
        clickSave();
        // A loaded item moves to category 3, the other cases store a new row. In each case exactly
        // one row has the title, so nothing is stored twice.
        QCOMPARE(db->rows("SELECT vau_cat_pk FROM bas_vau_main WHERE vau_title = '" +
                          kStoredTyped + "'"),
                 QStringList{"3"});
        pick("Passwords");
        QVERIFY(MainWindowDriver::rowOf(w->lstVItems, kTyped) >= 0);
        QCOMPARE(w->lst2nd->cell(MainWindowDriver::rowOf(w->lst2nd, "Passwords"), 1),
                 QString("[1]"));
    }

    // An item opened through a task's link is saved in place: the lists stay as they are.
    void savingALinkedItem()
    {
        // The linked item is in "Passwords" while "Credit Cards" is listed, so a list that was
        // wrongly loaded again would show.
        const QString key = addItem("Linked", "3");
        addItem("Other", "2");
        // The task points to the item by its key in tdo_vau_pk.
        db->exec("INSERT INTO bas_tdo_main (tdo_updguid, tdo_active, tdo_title, tdo_urgency, "
                 "tdo_vau_pk) VALUES ('Virgin', 1, 'Renew', 'Next', ?)",
                 {key.toInt()});
        wMain* w = open();
        pick("Credit Cards");
        w->tp1->setValue(0);
        MainWindowDriver::pick(w, "Next");
        w->lstItems->setListIndex(0);
        // Opens the item linked to the picked task in the editor, without picking it in the vault
        // list.
        QTest::mouseClick(w->pilVAV, Qt::LeftButton, {}, w->pilVAV->rect().center());
        QCOMPARE(w->edtVPK->text(), key);
        type(kTyped, kTypedText);
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QCOMPARE(stored(key, "vau_title"), kStoredTyped);
        QCOMPARE(MainWindowDriver::cells(w->lstVItems), QStringList{"Other"});
        verifyEditorKeptTheTyping();
        // The list is not loaded again, yet the editor needs the new token; the second save below
        // goes through only with it.
        QCOMPARE(w->pVUpdGuid, stored(key, "vau_updguid"));
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QVERIFY(responder->shown.isEmpty());
    }

    void journalStaysNewestFirst()
    {
        // The list runs from high to low by title: "Zebra note" comes before the JNL titles, and
        // among those the later date comes first.
        addItem("JNL: 2024/01/02 10:00:00", "4");
        addItem("Zebra note", "4");
        wMain* w = open();
        pick("^ Journal");
        w->sNewVault();
        // The title is filled in by sNewVault() and read from the field, since the test cannot
        // know it beforehand. Only the text is typed, which keeps that title.
        const QString title = w->edtVTitle->text();
        QTest::keyClicks(w->edtVItem, "Today");
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QCOMPARE(MainWindowDriver::cells(w->lstVItems),
                 QStringList({"Zebra note", title, "JNL: 2024/01/02 10:00:00"}));
        // The new entry lands between the two older ones, and the selection must be on it there,
        // not on the first row.
        QCOMPARE(w->lstVItems->listIndex(), 1);
        QCOMPARE(w->edtVTitle->text(), title);
    }

    void encryptedTextLocksAfterSave_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("locked");
        // The marker at the beginning of the text is what tells the two cases apart.
        QTest::newRow("encrypted") << "***ENCRYPTED***\rQUJD" << true;
        QTest::newRow("plain") << "plain" << false;
    }

    void encryptedTextLocksAfterSave()
    {
        QFETCH(QString, text);
        QFETCH(bool, locked);
        addItem("Secret", "2");
        wMain* w = open();
        pick("Credit Cards");
        pickItem("Secret");
        // Set as a whole because the text contains a line break; the write is then called
        // directly, without the two clicks.
        w->edtVItem->setPlainText(text);
        w->sWrite_2V();
        // After the save, marked text can no longer be edited, while plain text stays open. Both
        // lock pictures must agree with that state.
        QCOMPARE(w->edtVItem->isEnabled(), !locked);
        const QImage& picture = locked ? *Pictures::lock() : *Pictures::unlock();
        QCOMPARE(w->canLockV->backdrop(), picture);
        QCOMPARE(w->canLockMaster->backdrop(), picture);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included at the
// end for the slots to be found.
VOSKEL_TEST_MAIN(TestVaultSave)
#include "tst_vaultsave.moc"
