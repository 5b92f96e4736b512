/*
 * Opens the link picker from the menu over a loaded task and checks its lists, its layout and what
 * its buttons do to the task's link. Results are read in three places: the database through
 * storedLink(), the main window's editor fields, and the messages the responder collected. The
 * failure tests either overwrite the database file or have it locked while the picker tries to
 * store. Tests hold the picker in a QPointer where they need to see whether it has closed.
 */
#include "DialogTestSupport.h"
#include "TestFiles.h"

#include "controls/PillButton.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mMenu.h"
#include "data/mCodeBaseDBd.h"
#include "dialogs/DialogOpeners.h"
#include "dialogs/wSelectVaultItem.h"
#include "platform/Label.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"
#include "platform/TabPanel.h"

#include <QScopeGuard>

// The vault-item link picker: categories without the system ones, the items of the chosen
// category, and the link it saves with the task.
class TestVaultLinkPicker : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    QPointer<wMain> window;
    // Keys of the rows init() adds. "Bank's PIN" is stored straight after "Passport", so the tests
    // reach it as passport + 1.
    qint64 task = 0;
    qint64 passport = 0;

    wSelectVaultItem* openPicker() const
    {
        mMenu::instance()->dispatch("OptionsLinkTasktoVaultItem");
        return wSelectVaultItem::instance();
    }

    // Joins each row's text with its tag, the record's key, as in "Home=2". One comparison then
    // covers the order, the displayed text and the key behind it.
    static QStringList cells(const platform::ListBox* list)
    {
        QStringList result;
        for (int row = 0; row < list->rowCount(); ++row)
            result << list->cell(row, 0) + "=" + list->rowTag(row).toString();
        return result;
    }

    // Reads the saved link, not the one the editor holds, so the two can be compared. "0" stands
    // for no link.
    QString storedLink() const
    {
        return db->value(
            QString("SELECT tdo_vau_pk FROM bas_tdo_main WHERE tdo_pk = %1").arg(task));
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
        DialogOpeners::install();
    }

    void init()
    {
        db.reset(new MainDatabaseFixture);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        DialogTestSupport::setPaths("file:///nowhere/FennarCRM_DB");
        // Inserted in this order they get the keys 1, 2 and 3, which the vault items below use as
        // their category: '1' is Work, '3' is "^ Journal". Home stays without items.
        for (const char* name : {"Work", "Home", "^ Journal"})
            db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('G', ?)",
                     {name});
        // The vault keys lie apart from the task's, so a key read from the wrong editor shows.
        db->exec(
            "INSERT INTO bas_vau_main (vau_pk, vau_title, vau_cat_pk) VALUES (40, 'Old', '3')");
        passport = db->addVaultItem("Passport", "1");
        // The apostrophe is stored as hEx27, so a list that skipped the decoding would show the
        // raw text.
        db->addVaultItem("BankhEx27s PIN", "1");
        db->addVaultItem("Diary", "3");
        task = db->addTask("Renew passport", "Inbox");
        responder.reset(new platform::ScriptedResponder);
        window = MainWindowDriver::open();
        DialogTestSupport::loadInboxTask(window, "Renew passport");
    }

    void cleanup()
    {
        // The window is deleted and the pending deletions are run before the responder and the
        // database go away.
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    // Categories by name without "^" ones, shown as typed; a category's items decoded; an
    // empty one empties.
    void categoryFilter()
    {
        // Becomes category 4, with an encoded apostrophe, semicolon and quotes in its name. It
        // sorts ahead of the others and so moves Home and Work down one row.
        db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('G', ?)",
                 {"BobhEx27shEx3B hEx22xhEx22"});
        wSelectVaultItem* picker = openPicker();
        QVERIFY(picker->isVisible());
        QCOMPARE(cells(picker->lstCats), QStringList({"Bob's; \"x\"=4", "Home=2", "Work=1"}));
        QCOMPARE(picker->lstItems->rowCount(), 0);
        // Work is row 2 here because "Bob's" comes first; in the other tests it is row 1.
        picker->lstCats->setListIndex(2);
        // Sorted by title: "Bank's PIN" comes first although "Passport" was stored before it.
        QCOMPARE(cells(picker->lstItems),
                 QStringList({"Bank's PIN=" + QString::number(passport + 1),
                              "Passport=" + QString::number(passport)}));
        picker->lstCats->setListIndex(1);
        QCOMPARE(picker->lstItems->rowCount(), 0);
        QVERIFY(responder->shown.isEmpty());
    }

    // A double-click links and saves the task at once; Remove Link stores 0.
    void linkAndRemove()
    {
        QPointer<wSelectVaultItem> picker = openPicker();
        picker->lstCats->setListIndex(1);
        picker->lstItems->DoubleClick(); // no item chosen: nothing
        QVERIFY(picker);
        QCOMPARE(storedLink(), QString("0"));

        // Row 1 of Work's items is "Passport", after "Bank's PIN".
        picker->lstItems->setListIndex(1);
        picker->lstItems->DoubleClick();
        // The picker disappears only once events are processed, so the test keeps trying until the
        // pointer is null.
        QTRY_VERIFY(!picker);
        QCOMPARE(storedLink(), QString::number(passport));
        QCOMPARE(window->edt_VauPK->text(), QString::number(passport));

        // A new picker starts with no category chosen, even for a task that has a link. Remove
        // Link must therefore work without a selection.
        picker = openPicker();
        QCOMPARE(picker->lstItems->rowCount(), 0);
        QTest::mouseClick(picker->pilRemoveLink, Qt::LeftButton, {},
                          picker->pilRemoveLink->rect().center());
        QTRY_VERIFY(!picker);
        QCOMPARE(storedLink(), QString("0"));
    }

    // A database the last connect told could not be used is not told again by the picker's
    // lists; a link the picker cannot store is.
    void unusableDatabaseIsToldOnce()
    {
        // The window is already open with its task loaded, so only what connects from here on
        // meets the unusable file.
        TestFiles::writeFile(db->path, "notes, not a database");
        QVERIFY(!mCodeBaseDBd::fConnectLastDB());
        const QString told = "WARNING:|Warning:  Could Not Connect to Database (3) ...\nCode: 26  "
                             "Message: FILE IS NOT A DATABASE";
        QCOMPARE(responder->texts(), QStringList(told));

        QPointer<wSelectVaultItem> picker = openPicker();
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->lstCats->rowCount(), 0);
        QCOMPARE(responder->texts(), QStringList(told));

        // Storing needs the database, unlike showing empty lists, so this failure is the user's to
        // know and adds a second message.
        QTest::mouseClick(picker->pilRemoveLink, Qt::LeftButton, {},
                          picker->pilRemoveLink->rect().center());
        QCOMPARE(responder->texts().size(), 2);
        QVERIFY2(responder->texts().at(1).startsWith(
                     "WARNING:|Warning:  Could Not Connect to Database (3) ...\nCode: 26"),
                 qPrintable(responder->texts().at(1)));
    }

    void listsKeepTheirSides_data()
    {
        QTest::addColumn<QSize>("size");
        // The item list is expected to be 380 wide at this size. At 950 it must be 380 + 950 - 660
        // = 670, taking the whole 290 gained.
        QTest::newRow("created size") << QSize(660, 284);
        QTest::newRow("large") << QSize(950, 420);
    }

    // At any size the categories stay on the left and the items on the right, each shown
    // where it stands.
    void listsKeepTheirSides()
    {
        QFETCH(QSize, size);
        wSelectVaultItem* picker = openPicker();
        picker->lstCats->setListIndex(1);
        picker->resize(size);
        QTRY_COMPARE(picker->size(), size);
        // A widget's own position is relative to its parent, which need not be the picker. Mapping
        // both lists to the picker makes their rectangles comparable.
        const auto placed = [picker](const QWidget* list) {
            return QRect(list->mapTo(picker, QPoint()), list->size());
        };
        const QRect cats = placed(picker->lstCats);
        const QRect items = placed(picker->lstItems);
        // right() is the last column inside the rectangle, so the lists may touch but not share a
        // column.
        QVERIFY2(cats.right() < items.left(),
                 qPrintable(QString("%1 %2").arg(cats.right()).arg(items.left())));
        QVERIFY(QRect(QPoint(), picker->size()).contains(items));
        // The item list gets the room the window gained.
        QCOMPARE(items.width(), 380 + size.width() - 660);
        // What is drawn at each list's middle belongs to that list.
        for (const QWidget* list : {picker->lstCats, picker->lstItems}) {
            // childAt() gives the innermost child at the point, often a part of the list such as
            // its viewport. That counts as the list; anything else would be covering it.
            const QWidget* shown = picker->childAt(placed(list).center());
            QVERIFY(shown == list || list->isAncestorOf(shown));
        }
        QCOMPARE(picker->lstItems->rowCount(), 2);
    }

    void linkNotStoredUnderALock_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("link") << false;
        QTest::newRow("remove link") << true;
    }

    // Another program holds the database: the link is not stored, the picker stays for another
    // try, and the main window's status line says the task was not saved.
    void linkNotStoredUnderALock()
    {
        QFETCH(bool, remove);
        // The task starts out linked to "Bank's PIN", so both actions would change it: one to
        // "Passport", the other to 0. An unchanged key then proves that neither was stored.
        const qint64 bank = passport + 1;
        db->exec(QString("UPDATE bas_tdo_main SET tdo_vau_pk = %1 WHERE tdo_pk = %2")
                     .arg(bank)
                     .arg(task));
        DialogTestSupport::loadInboxTask(window, "Renew passport");
        QVERIFY(window->sttInfo->text().startsWith("IN: "));
        QPointer<wSelectVaultItem> picker = openPicker();
        picker->lstCats->setListIndex(1);
        picker->lstItems->setListIndex(1);
        QCOMPARE(picker->lstItems->rowTag(1).toString(), QString::number(passport));

        // An exclusive transaction keeps even readers out, so the attempt already fails on
        // connecting, with code 5.
        QVERIFY(DialogTestSupport::whileHeld(db->path, "BEGIN EXCLUSIVE", [&] {
            if (remove)
                QTest::mouseClick(picker->pilRemoveLink, Qt::LeftButton, {},
                                  picker->pilRemoveLink->rect().center());
            else
                picker->lstItems->DoubleClick();
        }));

        QCOMPARE(responder->texts(),
                 QStringList{"WARNING:|Warning:  Could Not Connect to Database (3) ...\nCode: 5  "
                             "Message: DATABASE IS LOCKED"});
        QCOMPARE(window->sttInfo->text(),
                 QString("Record [%1] Update Aborted with Error ...").arg(task));
        QCOMPARE(storedLink(), QString::number(bank));
        // The pointer is tested first because it would be null had the picker closed.
        QVERIFY(picker && picker->isVisible());
    }

    void refusedLinkIsTakenBack_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("link") << false;
        QTest::newRow("remove link") << true;
    }

    // Another program holds the database for writing: reads pass, the save is refused. The
    // editor holds the stored link again, so "View Vault" and the next save go by it.
    void refusedLinkIsTakenBack()
    {
        QFETCH(bool, remove);
        const qint64 bank = passport + 1;
        // The contact fields are filled so that the later save can be seen to leave them alone.
        db->exec(QString("UPDATE bas_tdo_main SET tdo_vau_pk = %1, tdo_contact_pk = 12, "
                         "tdo_contact_name = 'Bob' WHERE tdo_pk = %2")
                     .arg(bank)
                     .arg(task));
        // Clears the selection so that the load below picks the task afresh; init() loaded it
        // before it had this link and contact.
        window->lstItems->setListIndex(-1);
        DialogTestSupport::loadInboxTask(window, "Renew passport");
        QCOMPARE(window->stt_VauName->text(), QString("Bank's PIN"));
        QPointer<wSelectVaultItem> picker = openPicker();
        picker->lstCats->setListIndex(1);
        picker->lstItems->setListIndex(1);
        QCOMPARE(picker->lstItems->rowTag(1).toString(), QString::number(passport));

        // BEGIN IMMEDIATE takes the write lock but lets others read. The picker gets past
        // connecting and fails at the update itself, unlike under BEGIN EXCLUSIVE in
        // linkNotStoredUnderALock().
        QVERIFY(DialogTestSupport::whileHeld(db->path, "BEGIN IMMEDIATE", [&] {
            if (remove)
                QTest::mouseClick(picker->pilRemoveLink, Qt::LeftButton, {},
                                  picker->pilRemoveLink->rect().center());
            else
                picker->lstItems->DoubleClick();
        }));

        QCOMPARE(responder->shown.size(), 1);
        QCOMPARE(responder->shown.first().heading, QString("WARNING:"));
        QCOMPARE(window->sttInfo->text(),
                 QString("Record [%1] Update Aborted with Error ...").arg(task));
        // Here the picker closes despite the refusal, whereas under the exclusive lock it stays
        // open.
        QTRY_VERIFY(!picker);
        QCOMPARE(window->edt_VauPK->text(), QString::number(bank));
        QCOMPARE(window->stt_VauName->text(), QString("Bank's PIN"));

        // The lock is gone, so this save goes through and writes whatever link the editor holds.
        // Had the refused choice stayed there, it would be stored now.
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        // Stored: the editor shows the task as read back, updated now.
        QVERIFY(window->sttInfo->text().startsWith("IN: 2024/01/02 03:04:05 - UP: 20"));
        // The three columns come back joined by "|", so one comparison covers the link and both
        // contact fields.
        QCOMPARE(db->value(QString("SELECT tdo_vau_pk, tdo_contact_pk, tdo_contact_name FROM "
                                   "bas_tdo_main WHERE tdo_pk = %1")
                               .arg(task)),
                 QString("%1|12|Bob").arg(bank));
        QCOMPARE(window->stt_VauName->text(), QString("Bank's PIN"));

        // Following the link must open "Bank's PIN" on the vault page, page 1, which shows that
        // the restored key is the one in use.
        QTest::mouseClick(window->pilVAV, Qt::LeftButton, {}, window->pilVAV->rect().center());
        QTRY_COMPARE(window->edtVPK->text(), QString::number(bank));
        QCOMPARE(window->tp1->value(), 1);
        QCOMPARE(window->edtVTitle->text(), QString("Bank's PIN"));
        // Still the single message of the refused save; neither the later save nor the jump to the
        // vault added one.
        QCOMPARE(responder->shown.size(), 1);
    }

    // Cancel closes and changes nothing.
    void cancel()
    {
        const QString before = window->edt_VauPK->text();
        QPointer<wSelectVaultItem> picker = openPicker();
        picker->lstCats->setListIndex(1);
        // Choosing a row is not enough to link it: after Cancel, both the stored key and the
        // editor's must be as before.
        picker->lstItems->setListIndex(0);
        QTest::mouseClick(picker->pilCancel, Qt::LeftButton, {},
                          picker->pilCancel->rect().center());
        QTRY_VERIFY(!picker);
        QCOMPARE(storedLink(), QString("0"));
        QCOMPARE(window->edt_VauPK->text(), before);
    }
};

VOSKEL_TEST_MAIN(TestVaultLinkPicker)
#include "tst_vaultlinkpicker.moc"
