/*
 * Drives the picker through the main window's menu and checks its effects in three places: the
 * picker's list, the main window's editors and the rows stored in the database. Before each test a
 * new main database, a small contact database and a new main window are set up, in that order, and
 * afterwards they are taken down with the window first. Messages the program would show are
 * collected by the scripted responder, so a test can also check that nothing was said. Tests in
 * which the picker closes hold it in a QPointer and wait for that to become null.
 */
#include "DialogTestSupport.h"
#include "ListBoxLook.h"

#include "controls/PillButton.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mMenu.h"
#include "dialogs/DialogOpeners.h"
#include "dialogs/wFennar.h"
#include "platform/Label.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"
#include "platform/TabPanel.h"

#include <QGroupBox>
#include <QScopeGuard>
#include <QTextEdit>

// The contact picker on a contact database of its own: the filter, the cells and their
// order, linking and unlinking the task in the editor, and the failures.
class TestContactPicker : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    // Collects the messages shown during one test; it is replaced in init(), so counts start from
    // nothing.
    QScopedPointer<platform::ScriptedResponder> responder;
    QPointer<wMain> window;
    // Lies in the main database's folder and is made anew for each test, so a test may damage or
    // delete the file.
    QString contactsPath;

    // Writes the contacts that the expected lists and labels below are built on. A failure ends
    // the whole run through qFatal.
    void makeContacts() const
    {
        platform::SqlConnection crm(contactsPath);
        if (!crm.createDatabase() ||
            !crm.execute("CREATE TABLE bas_con_main (con_pk INTEGER PRIMARY KEY, con_first_name "
                         "VARCHAR, con_last_name VARCHAR, con_company_name VARCHAR, con_email "
                         "VARCHAR, con_type VARCHAR, con_notes VARCHAR)"))
            qFatal("cannot make the contact database");
        // The keys do not follow the names, so a list in name order (15, 14, 12, 13, 16, 11)
        // cannot be mistaken for one in key order. Contacts 13 to 15 lack parts of the name or the
        // company, one of them as NULL instead of empty text; 16 carries an apostrophe and a
        // percent sign for the filter.
        const QList<QVariantList> contacts{
            {11, "Zoe", "Adams", "Acme Ltd", "zoe@acme.test", "Client"},
            {12, "Bob", "Young", "Beta Co", "bob@beta.test", "Supplier"},
            {13, "", "Carter", "", "carter@home.test", "Friend"},
            {14, "Ann", QVariant(), "", "ann@home.test", ""},
            {15, "", "", "Solo Corp", "desk@solo.test", "Client"},
            {16, "Dan", "O'Neil", "100% Foods", "dan@foods.test", "Client"}};
        for (const QVariantList& contact : contacts) {
            // Six values are bound for the seven columns; con_notes stays NULL.
            if (!crm.execute("INSERT INTO bas_con_main (con_pk, con_first_name, con_last_name, "
                             "con_company_name, con_email, con_type) VALUES (?, ?, ?, ?, ?, ?)",
                             contact))
                qFatal("cannot add a contact");
        }
    }

    // Goes through the menu command as a user would. A test that closes the picker and needs it
    // again calls this once more, after the first one is gone.
    wFennar* openPicker() const
    {
        mMenu::instance()->dispatch("OptionsLinkItemtoContact");
        return wFennar::instance();
    }

    // The first column from top to bottom, so comparing the result checks the order as well as the
    // contents.
    static QStringList names(const wFennar* picker)
    {
        QStringList result;
        for (int row = 0; row < picker->lstContacts->rowCount(); ++row)
            result << picker->lstContacts->cell(row, 0);
        return result;
    }

    // Types the text key by key, so the picker reacts as it does to a user. An empty text sends no
    // key, and the list is then the unfiltered one.
    static void search(wFennar* picker, const QString& text)
    {
        picker->edtSearch->setFocus();
        picker->edtSearch->clear();
        QTest::keyClicks(picker->edtSearch, text);
    }

    // Reads the stored row, not the editor. The columns come back joined by bars, for example
    // "11|Zoe Adams - Acme Ltd|text".
    QString storedLink(qint64 key) const
    {
        return db->value(QString("SELECT tdo_contact_pk, tdo_contact_name, tdo_information FROM "
                                 "bas_tdo_main WHERE tdo_pk = %1")
                             .arg(key));
    }

    // Loads the vault item kept under key 40 into the vault editor; the page shown is left.
    void loadVaultItem() const
    {
        // Kept so that the page shown before can be put back at the end; page 1 holds the vault
        // lists.
        const int page = window->tp1->value();
        window->tp1->setValue(1);
        // Picking the category fills the item list, so this has to come before the item is picked.
        window->lst2nd->setListIndex(MainWindowDriver::rowOf(window->lst2nd, "Keys"));
        window->lstVItems->setListIndex(0);
        QCOMPARE(window->edtVPK->text(), QString("40"));
        window->tp1->setValue(page);
    }

    // Both items' contact fields and text as stored.
    QStringList storedItems(qint64 task) const
    {
        // The task is at index 0 and the vault item at 1, the same numbers as their pages, which
        // lets a test write at(page). The vault query has no WHERE because the tests keep a single
        // vault item.
        return {storedLink(task), db->value("SELECT vau_contact_pk, vau_contact_name, "
                                            "vau_information FROM bas_vau_main")};
    }

private Q_SLOTS:
    // Runs once, ahead of the first init(), so these settings are in place before a main window is
    // opened.
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
        DialogOpeners::install();
    }

    // The order matters: the contacts file goes into the fixture's folder, the settings name that
    // file, and the window is opened last, when the data and the responder are ready.
    void init()
    {
        db.reset(new MainDatabaseFixture);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        contactsPath = db->folder.filePath("FennarCRM_DB");
        makeContacts();
        DialogTestSupport::setPaths(platform::UrlPath::fromLocalFile(contactsPath));
        // A vault item with a contact of its own, under a key apart from the tasks'.
        db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('G', 'Keys')");
        db->addVaultItem("Locker", "1");
        // No WHERE is needed with a single vault item. Key 40 also shows in messages, where it
        // tells the vault item from a task.
        db->exec("UPDATE bas_vau_main SET vau_pk = 40, vau_contact_pk = 13, vau_contact_name = "
                 "'Carter'");
        responder.reset(new platform::ScriptedResponder);
        window = MainWindowDriver::open();
    }

    // The window goes first, while the database and the responder it may still use exist.
    void cleanup()
    {
        delete window;
        // Carries out pending deleteLater() calls now, so no window waiting for deletion is
        // carried over into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    // The names are in list order. Contact 15 has only a company, so its name is empty and it
    // comes first.
    void filter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("listed");
        const QStringList all{"", "Ann ", "Bob Young", "Carter", "Dan O'Neil", "Zoe Adams"};
        QTest::newRow("none") << "" << all;
        // Finds "Solo Corp", whose name cell is empty, and "Beta Co", though both write the "o" in
        // lower case.
        QTest::newRow("company, either case") << "CO" << QStringList{"", "Bob Young"};
        QTest::newRow("last name") << "ada" << QStringList{"Zoe Adams"};
        QTest::newRow("apostrophe literal") << "o'n" << QStringList{"Dan O'Neil"};
        QTest::newRow("quote literal") << "\"" << QStringList{};
        // Matches "100% Foods": a 1, then anything, then an s. Taken literally, "1%s" occurs in no
        // contact.
        QTest::newRow("percent is a wildcard") << "1%s" << QStringList{"Dan O'Neil"};
        // Matches the "Ada" of Adams, with the underscore standing for the d.
        QTest::newRow("underscore is a wildcard") << "A_a" << QStringList{"Zoe Adams"};
        QTest::newRow("no match") << "zz" << QStringList{};
    }

    // Rows by the Name column, the count in the caption, nothing said.
    void filter()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, listed);
        wFennar* picker = openPicker();
        QVERIFY(picker->isVisible());
        search(picker, filter);
        QCOMPARE(names(picker), listed);
        // The caption has to follow the filter too: "CO" leaves two rows and so "Contacts: 2".
        QCOMPARE(picker->grpContacts->title(), QString("Contacts: %1").arg(listed.size()));
        QVERIFY(responder->shown.isEmpty());
    }

    // The user drags a contact's row to another place; its cells and tag go with it.
    void rowsReorderByDrag()
    {
        wFennar* picker = openPicker();
        const QStringList before = names(picker);
        // The row tag is the contact's key; row 1 is "Ann ", so the tag is 14.
        const QString tag = picker->lstContacts->rowTag(1).toString();
        // The order goes from "", Ann, Bob, Carter, Dan, Zoe to "", Bob, Carter, Ann, Dan, Zoe,
        // and the moved row is the selected one afterwards.
        MainWindowDriver::drag(picker->lstContacts, 1, 3);
        QStringList moved = before;
        moved.move(1, 3);
        QCOMPARE(names(picker), moved);
        QCOMPARE(picker->lstContacts->rowTag(3).toString(), tag);
        QCOMPARE(picker->lstContacts->listIndex(), 3);
        QVERIFY(picker->isVisible());
    }

    // One data row for each way of picking, named after it.
    void pickedRowKeepsListInPlace_data()
    {
        QTest::addColumn<ListBoxLook::Pick>("how");
        for (auto how : {ListBoxLook::Pick::Click, ListBoxLook::Pick::ArrowKeys})
            QTest::addRow("%s", qPrintable(ListBoxLook::pickName(how))) << how;
    }

    // Picking a contact leaves the list where it was, past its delayed scroll too.
    void pickedRowKeepsListInPlace()
    {
        QFETCH(ListBoxLook::Pick, how);
        wFennar* picker = openPicker();
        const QImage before = ListBoxLook::firstRow(picker->lstContacts);
        ListBoxLook::pickRow(picker->lstContacts, how);
        // The pick has to land below the first row, whose picture is compared before and after.
        QVERIFY(picker->lstContacts->listIndex() > 0);
        // An empty text means that nothing was out of place; otherwise it says what was and
        // becomes the failure message.
        const QString wrong = ListBoxLook::misplaced(picker->lstContacts);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(ListBoxLook::firstRow(picker->lstContacts), before);
    }

    // The other columns and the row tag come from the same contact.
    void cells()
    {
        wFennar* picker = openPicker();
        const int row = MainWindowDriver::rowOf(picker->lstContacts, "Bob Young");
        // The tag is compared together with the cells, since linking needs the key that belongs to
        // the row shown.
        QCOMPARE(QStringList({picker->lstContacts->cell(row, 1), picker->lstContacts->cell(row, 2),
                              picker->lstContacts->cell(row, 3),
                              picker->lstContacts->rowTag(row).toString()}),
                 QStringList({"Beta Co", "bob@beta.test", "Supplier", "12"}));
        QCOMPARE(picker->edtSearch->text(), QString());
    }

    // The label is the name, then " - " and the company when there is one. With only one of the
    // two there is no separator, and "Ann " keeps the blank left by her missing last name.
    void linkSavesTheTask_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::newRow("name and company") << "Zoe Adams"
                                          << "11|Zoe Adams - Acme Ltd";
        QTest::newRow("no company") << "Carter"
                                    << "13|Carter";
        QTest::newRow("no last name") << "Ann "
                                      << "14|Ann ";
        QTest::newRow("company only") << ""
                                      << "15|Solo Corp";
    }

    // A double-click writes key and label into the editor, saves the task, closes the picker.
    void linkSavesTheTask()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        const qint64 key = db->addTask("Call the plumber", "Inbox");
        DialogTestSupport::loadInboxTask(window, "Call the plumber");
        QPointer<wFennar> picker = openPicker();
        picker->lstContacts->setListIndex(MainWindowDriver::rowOf(picker->lstContacts, name));
        // Calls the list's double-click handler directly; it works on the row selected just
        // before.
        picker->lstContacts->DoubleClick();
        // The picker is deleted through the event loop, so the test waits for the pointer to
        // become null.
        QTRY_VERIFY(!picker);
        // The trailing "text" is the task's own text, which linking must leave as it was.
        QCOMPARE(storedLink(key), stored + "|text");
        // The editor has to hold the same key and label as the database, or its next save would
        // write something else.
        QCOMPARE(QString::number(window->pContactPK) + "|" + window->sttTodoContact->text(),
                 stored);

        // Remove Link stores key 0 and "None".
        picker = openPicker();
        QTest::mouseClick(picker->pilRemoveLink, Qt::LeftButton, {},
                          picker->pilRemoveLink->rect().center());
        QTRY_VERIFY(!picker);
        // The key and label are replaced, while the task's text still stands.
        QCOMPARE(storedLink(key), QString("0|None|text"));
        QCOMPARE(window->sttTodoContact->text(), QString("None"));
    }

    // The numbers are the tab values of the two editors: 0 for Tasks, 1 for Vault.
    void refusedContactIsTakenBack_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("remove");
        QTest::newRow("Tasks, link") << 0 << false;
        QTest::newRow("Tasks, remove link") << 0 << true;
        QTest::newRow("Vault, link") << 1 << false;
        QTest::newRow("Vault, remove link") << 1 << true;
    }

    // Another program holds the database for writing: reads pass, the save is refused. The
    // page's editor shows and holds the contact stored again, which its next save keeps; the
    // other page's item is not touched.
    void refusedContactIsTakenBack()
    {
        QFETCH(int, page);
        QFETCH(bool, remove);
        const qint64 task = db->addTask("Call the plumber", "Inbox");
        // Contact 12 differs from the vault item's 13 and from 11, which is picked below, so a
        // mixed-up contact shows in the comparison.
        db->exec("UPDATE bas_tdo_main SET tdo_contact_pk = 12, tdo_contact_name = 'Bob Young - "
                 "Beta Co' WHERE tdo_pk = ?",
                 {task});
        DialogTestSupport::loadInboxTask(window, "Call the plumber");
        // Both editors are loaded whichever page is tested, so a link written to the wrong item
        // would be noticed.
        loadVaultItem();
        window->tp1->setValue(page);
        const QString key = page == 0 ? QString::number(task) : "40";
        // Reads the editor anew at each call: before the attempt, after the refusal and after the
        // later save.
        const auto shownContact = [&] {
            return page == 0
                       ? QString::number(window->pContactPK) + "|" + window->sttTodoContact->text()
                       : QString::number(window->pVContactPK) + "|" +
                             window->sttVaultContact->text();
        };
        const QString former = page == 0 ? "12|Bob Young - Beta Co" : "13|Carter";
        QCOMPARE(shownContact(), former);
        const QStringList stored{"12|Bob Young - Beta Co|text", "13|Carter|text"};
        QPointer<wFennar> picker = openPicker();
        // The row is chosen before the lock is taken, so only the linking itself runs while writes
        // are refused.
        picker->lstContacts->setListIndex(
            MainWindowDriver::rowOf(picker->lstContacts, "Zoe Adams"));
        // whileHeld() returns false when the lock could not be taken, which fails the test here
        // instead of letting the link go through unhindered.
        QVERIFY(DialogTestSupport::whileHeld(db->path, "BEGIN IMMEDIATE", [&] {
            if (remove)
                QTest::mouseClick(picker->pilRemoveLink, Qt::LeftButton, {},
                                  picker->pilRemoveLink->rect().center());
            else
                picker->lstContacts->DoubleClick();
        }));

        QCOMPARE(responder->shown.size(), 1);
        QCOMPARE(responder->shown.first().heading, QString("WARNING:"));
        QCOMPARE(window->sttInfo->text(),
                 QString("Record [%1] Update Aborted with Error ...").arg(key));
        // The picker closes even though the save was refused.
        QTRY_VERIFY(!picker);
        QCOMPARE(shownContact(), former);
        QCOMPARE(storedItems(task), stored);

        // The lock is gone by now, so this save succeeds and writes whatever the editor holds. Had
        // the editor kept the refused contact, 11 or 0, it would be stored here.
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        // Stored: the editor shows the item as read back, updated now.
        QVERIFY(window->sttInfo->text().startsWith("IN: 2024/01/02 03:04:05 - UP: 20"));
        // Equal to the rows before the attempt, for both items.
        QCOMPARE(storedItems(task), stored);
        QCOMPARE(shownContact(), former);
        // Still the one warning from the refused save; the second save added none.
        QCOMPARE(responder->shown.size(), 1);
    }

    // Without a chosen row a double-click does nothing; Cancel saves nothing.
    void noRowNoLink()
    {
        const qint64 key = db->addTask("Call the plumber", "Inbox");
        DialogTestSupport::loadInboxTask(window, "Call the plumber");
        const QString before = storedLink(key);
        QPointer<wFennar> picker = openPicker();
        // No row has been selected, so there is no contact to take.
        picker->lstContacts->DoubleClick();
        QVERIFY(picker && picker->isVisible());
        // Key 0 stands for no contact, as it does after Remove Link.
        QCOMPARE(window->pContactPK, 0);
        QTest::mouseClick(picker->pilCancel, Qt::LeftButton, {},
                          picker->pilCancel->rect().center());
        QTRY_VERIFY(!picker);
        QCOMPARE(storedLink(key), before);
        QVERIFY(responder->shown.isEmpty());
    }

    void decryptedItemNotStored_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("Tasks") << 0;
        QTest::newRow("Vault") << 1;
    }

    // An item stored encrypted and shown decrypted is never saved in the clear by a link. The
    // page's own editor is the one checked: the other page's holds a plain item.
    void decryptedItemNotStored()
    {
        QFETCH(int, page);
        // The marker line at the start is what an encrypted item looks like in the database; the
        // other page's item stays plain.
        const QString sealed = "***ENCRYPTED***\rQUJDRA==";
        const qint64 key = db->addTask("Bank codes", "Inbox");
        if (page == 0)
            db->exec("UPDATE bas_tdo_main SET tdo_information = ? WHERE tdo_pk = ?", {sealed, key});
        else
            db->exec("UPDATE bas_vau_main SET vau_information = ?", {sealed});
        // Loaded only after the update above, so the editor takes in the encrypted item.
        DialogTestSupport::loadInboxTask(window, "Bank codes");
        loadVaultItem();
        window->tp1->setValue(page);
        (page == 0 ? window->edtItem : window->edtVItem)->setPlainText("the plain secret");
        // Read after the plain text was put into the editor, so it also covers that step.
        const QStringList before = storedItems(key);
        QPointer<wFennar> picker = openPicker();
        picker->lstContacts->setListIndex(0);
        picker->lstContacts->DoubleClick();
        QCOMPARE(responder->texts(),
                 QStringList{"INFORMATION:|Please Encrypt the Item Again Before Linking it ..."});
        QCOMPARE(storedItems(key), before);
        // Without this check the comparison above would also pass if the plain text had already
        // been stored when "before" was read.
        QVERIFY(before.at(page).endsWith(sealed));
        QVERIFY(picker);
    }

    // Two kinds of failure are expected. Either the connection is refused, with SQLite's code 14,
    // 11 or 5 in the message, or the connection works and the query for the contacts fails.
    void failuresReportedOnce_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        const QString connection = "WARNING:|Warning:  Could Not Connect to Database (10) ...\n";
        QTest::newRow("no file") << "missing"
                                 << connection + "Code: 14  Message: UNABLE TO OPEN DATABASE FILE";
        QTest::newRow("no contact table") << "no table"
                                          << "WARNING:|Invalid SQL ...\nwFennar.sGetContacts";
        const QString invalid = "WARNING:|Invalid SQL ...\nwFennar.sGetContacts";
        // SQLite takes a zero-length file for an empty database, so connecting works and only the
        // contacts table is missing.
        QTest::newRow("zero-length file") << "empty" << invalid;
        QTest::newRow("cut inside its first page")
            << "cut" << connection + "Code: 11  Message: DATABASE DISK IMAGE IS MALFORMED";
        // The first page, with the header and the table definitions, is left intact, so the damage
        // shows only when the contacts are read.
        QTest::newRow("pages overwritten") << "overwritten" << invalid;
        QTest::newRow("held by another program")
            << "locked" << connection + "Code: 5  Message: DATABASE IS LOCKED";
    }

    // A connection that fails says so once, not at every caret move; the list stays empty
    // and the file is left as it was.
    void failuresReportedOnce()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        // Lives until the end of the test; in the "locked" case this connection holds the lock
        // while the picker tries to read.
        platform::SqlConnection crm(contactsPath);
        QFile file(contactsPath);
        const int busyTimeout = platform::SqlConnection::busyTimeout();
        if (damage == "missing") {
            QFile::remove(contactsPath);
        } else if (damage == "no table") {
            QVERIFY(crm.connect() && crm.execute("DROP TABLE bas_con_main"));
        } else if (damage == "locked") {
            QVERIFY(crm.connect() && crm.execute("BEGIN EXCLUSIVE"));
            // Keeps the picker's wait for the lock short. The timeout is shared by the
            // connections, so the former value is put back once the picker has been tried.
            platform::SqlConnection::setBusyTimeout(50);
        } else {
            QVERIFY(file.open(QIODevice::ReadWrite));
            if (damage == "overwritten") {
                // The file must reach beyond 4096 bytes, or there would be nothing after the first
                // page to overwrite.
                QVERIFY(file.size() > 4096 && file.seek(4096));
                file.write(QByteArray(file.size() - 4096, char(0xA5)));
            } else {
                // 2000 bytes keep the start of the file but less than its first page of 4096.
                QVERIFY(file.resize(damage == "empty" ? 0 : 2000));
            }
            file.close();
        }
        // A missing file is not opened, and "before" then stays empty.
        QVERIFY(!file.exists() || file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        wFennar* picker = openPicker();
        // Opening the picker, typing two letters and moving the caret give the failure several
        // occasions to be reported.
        search(picker, "ab");
        QTest::keyClick(picker->edtSearch, Qt::Key_Left);
        platform::SqlConnection::setBusyTimeout(busyTimeout);
        QStringList shown = responder->texts();
        // Makes the line ends uniform, so the expected texts can be written with "\n".
        shown.replaceInStrings("\r", "\n");
        // value(0) gives an empty text when nothing was shown, so the comparison fails instead of
        // reading past the end.
        QCOMPARE(shown.value(0), message);
        // The number of messages is checked for the missing file alone; the other cases compare
        // the first message.
        if (damage == "missing")
            QCOMPARE(shown.size(), 1);
        QCOMPARE(picker->lstContacts->rowCount(), 0);
        QCOMPARE(picker->grpContacts->title(), QString("Contacts: 0"));
        QVERIFY(!file.exists() || file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == before);
        // A missing file reads as empty both times, so the comparison above cannot tell whether
        // one was created; this check does.
        QVERIFY2(damage != "missing" || !file.exists(), "the contacts file is never made here");
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this source file.
VOSKEL_TEST_MAIN(TestContactPicker)
#include "tst_contactpicker.moc"
