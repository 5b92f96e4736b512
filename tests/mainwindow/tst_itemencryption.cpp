/*
 * Drives the real main window through encrypting and decrypting items, using keyboard input,
 * toolbar actions, menu commands and synthetic drops, then checks both the widgets and the
 * database rows behind them. Each test gets its own database, message responder and window from
 * init(), and cleanup() takes them down in the reverse order. Items are mostly written straight
 * into the database, loaded through the window's lists, and changed only through the sheets a user
 * would see. Messages raised on the way are collected by the responder, so a test can demand an
 * exact text or none. Tests with a _data() partner run once for each row, mostly with a page
 * number that also picks the tab.
 */
#include "../data/MainDatabaseFixture.h"
#include "MainWindowDriver.h"

#include "core/Pictures.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mMenu.h"
#include "crypto/mEncryptionINT.h"
#include "crypto/wDecryptSheet.h"
#include "crypto/wEncryptSheet.h"
#include "data/mDatabase_SQLiteSchema.h"
#include "mainwindow/tbMain.h"
#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/TabPanel.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QTextEdit>

#include <sys/stat.h>

namespace {

// Typed key by key into the sheets and also passed directly to mEncryptionINT, so that expected
// and stored texts come from the same secret.
const QString kSecret = "Correct Horse 7";

} // namespace

// Encrypting and decrypting the item in an editor from the toolbar and the Security menu,
// and the drop areas, as the user meets them in the main window.
class TestItemEncryption : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    // Collects the messages raised during a test; shown and texts() are read to prove that a
    // message came, or that none did. It has to exist before the window opens.
    QScopedPointer<platform::ScriptedResponder> responder;
    // A QPointer turns null by itself when the window is destroyed, so the delete in cleanup() is
    // harmless even if the window is already gone.
    QPointer<wMain> window;

    // Finds the window's descendants of the given type at any depth and keeps only the visible
    // ones, since a closed sheet may still exist as a hidden child. With QDialog as the type it
    // catches every open dialog, whatever its class.
    template <class Sheet> QList<Sheet*> openSheets() const
    {
        QList<Sheet*> open;
        for (Sheet* sheet : window->findChildren<Sheet*>()) {
            if (sheet->isVisible())
                open << sheet;
        }
        return open;
    }

    // Inserts a task directly, bypassing the editor, and returns its key as text. The title and
    // text are bound as parameters, so quotes and semicolons arrive unchanged. The text goes in
    // exactly as given: a caller wanting the program's coded form has to write it, such as hEx3B
    // for a semicolon.
    QString addTask(const QString& title, const QString& storedText) const
    {
        db->exec("INSERT INTO bas_tdo_main (tdo_updguid, tdo_encrypted, tdo_active, tdo_user, "
                 "tdo_dateinserted, tdo_dateupdated, tdo_metadata, tdo_information, tdo_priority, "
                 "tdo_hdr_pk, tdo_type, tdo_urgency, tdo_title, tdo_contact_pk, tdo_contact_name, "
                 "tdo_sticky, tdo_bold, tdo_italic, tdo_underline, tdo_complete, tdo_vau_pk) "
                 "VALUES ('Virgin', 0, 1, 'Single', '2024/01/02 03:04:05', 'N/A', '', ?, 20, "
                 "'1', 'Notes', 'Today', ?, 0, '', 0, 0, 0, 0, 0, NULL)",
                 {storedText, title});
        // The newest row is taken to be the one with the highest key, which holds as long as
        // nothing else inserts a task in between.
        return db->value("SELECT max(tdo_pk) FROM bas_tdo_main");
    }

    // Reads one column of one task from the database rather than from the window, so a test can
    // tell what was saved from what is merely displayed. Both arguments are pasted into the SQL,
    // so they must be a plain key and a column name.
    QString stored(const QString& key, const QString& column) const
    {
        return db->value("SELECT " + column + " FROM bas_tdo_main WHERE tdo_pk = " + key);
    }

    // Picks "Today", the urgency addTask() gives its rows, then selects the list row whose tag is
    // the key. The final compare proves that the task reached the editor. When it fails, QCOMPARE
    // marks the test failed but returns only from this helper, not from the caller.
    void loadTask(const QString& key) const
    {
        MainWindowDriver::pick(window, "Today");
        for (int row = 0; row < window->lstItems->rowCount(); ++row) {
            if (window->lstItems->rowTag(row).toString() == key)
                window->lstItems->setListIndex(row);
        }
        QCOMPARE(window->edtPK->text(), key);
    }

    // Replaces the editor's text as the user types it, with a line break in the middle.
    static void typeLines(QTextEdit* editor, const QString& first, const QString& second)
    {
        // With everything selected, the first key typed replaces the old text.
        editor->selectAll();
        QTest::keyClicks(editor, first);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, second);
    }

    // Triggers the action by its object name, so the names used here, tooEncrypt and tooDecrypt,
    // must match those set in tbMain.
    void toolbar(const QString& name) const
    {
        window->findChild<tbMain*>()->findChild<QAction*>(name)->trigger();
    }

private Q_SLOTS:
    // Both settings are static and outlast a single test, so they are made once, before the first
    // init() opens a window.
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
    }

    // The order matters: the database comes first because the cache, the heading row and the
    // window build on it, and the responder is in place before the window can raise a message. The
    // heading is inserted before opening, as addTask() files its rows under heading key 1.
    void init()
    {
        db.reset(new MainDatabaseFixture);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        responder.reset(new platform::ScriptedResponder);
        db->exec("INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('Virgin', 'Home')");
        window = MainWindowDriver::open();
    }

    // The window goes first, while the database and responder it may still use are alive. Objects
    // waiting on deleteLater() are then destroyed at once, because their destructors could
    // otherwise run after the fixture is gone or during the next test.
    void cleanup()
    {
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    // Encrypt from the toolbar, decrypt from the Security menu, then save the plain text.
    void aTaskGoesThroughEncryptionAndBack()
    {
        const QString key = addTask("Bank", "PIN 1234; don't tell");
        loadTask(key);
        toolbar("tooEncrypt");
        QCOMPARE(openSheets<wEncryptSheet>().size(), 1);
        wEncryptSheet* encrypt = openSheets<wEncryptSheet>().first();
        QCOMPARE(encrypt->windowTitle(), QString("Encrypt Todo Item"));
        QTest::keyClicks(encrypt->edtSecret, kSecret);
        QTest::keyClicks(encrypt->edtSecretConfirm, kSecret);
        // Return in the confirmation field submits the sheet; no button is pressed.
        QTest::keyClick(encrypt->edtSecretConfirm, Qt::Key_Return);

        const QString storedText = stored(key, "tdo_information");
        QVERIFY(storedText.startsWith("***ENCRYPTED***\r"));
        // Comparing with a fresh call works only because equal secret and text give equal output.
        // If fEncryptString() ever mixed in something random, this check would have to decrypt
        // instead.
        QCOMPARE(storedText, *mEncryptionINT::fEncryptString(kSecret, "PIN 1234; don't tell"));
        QCOMPARE(stored(key, "tdo_sticky"), QString("1"));
        QVERIFY(!window->edtItem->isEnabled());
        QCOMPARE(window->canLock->backdrop(), *Pictures::lock());
        QVERIFY(window->chk_tdosticky->isChecked());

        QVERIFY(mMenu::instance()->dispatch("SecurityDecrypt"));
        QCOMPARE(openSheets<wDecryptSheet>().size(), 1);
        wDecryptSheet* decrypt = openSheets<wDecryptSheet>().first();
        QCOMPARE(decrypt->windowTitle(), QString("Decrypt Todo Item"));
        QTest::keyClicks(decrypt->edtSecret, kSecret);
        QTest::keyClick(decrypt->edtSecret, Qt::Key_Return);
        QCOMPARE(window->edtItem->toPlainText(), QString("PIN 1234; don't tell"));
        QVERIFY(window->edtItem->isEnabled());
        // Decrypting changes only the editor. The row still holds the encrypted text until the
        // save below, so leaving without saving loses nothing.
        QCOMPARE(stored(key, "tdo_information"), storedText);

        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        // Saving codes special characters as hEx plus their hexadecimal character code: the
        // semicolon becomes hEx3B and the apostrophe hEx27, so "don't" is stored as "donhEx27t".
        QCOMPARE(stored(key, "tdo_information"), QString("PIN 1234hEx3B donhEx27t tell"));
        // Encryption switched Sticky on, and saving the plain text does not switch it off again.
        QCOMPARE(stored(key, "tdo_sticky"), QString("1"));
        QCOMPARE(window->canLock->backdrop(), *Pictures::unlock());
        QVERIFY(responder->shown.isEmpty());
    }

    // The stored row, read on a connection of its own, holds the marker, a carriage return and
    // Base64 that decrypts to exactly what was typed; the title stays as typed.
    void vaultItemAndMyLifePageAreStoredEncrypted_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("vault item") << 1;
        QTest::newRow("My Life page") << 2;
    }

    // Both pages run through the same steps after the branch, which only loads an item and sets
    // the expected title and the query. The query must return title and text in that order,
    // because the checks read them by position.
    void vaultItemAndMyLifePageAreStoredEncrypted()
    {
        QFETCH(int, page);
        db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('Virgin', 'Cards')");
        const qint64 item =
            db->addVaultItem("Old title", db->value("SELECT cat_pk FROM bas_cat_main WHERE "
                                                    "cat_category = 'Cards'"));
        // The category and item were inserted behind the open window's back, so its lists have to
        // be reloaded before they can be picked.
        window->sRefreshVWindow();
        window->tp1->setValue(page);
        QTextEdit* editor = page == 1 ? window->edtVItem : window->edtMyDescription;
        QString query;
        QString title;
        if (page == 1) {
            window->lst2nd->setListIndex(MainWindowDriver::rowOf(window->lst2nd, "Cards"));
            window->lstVItems->setListIndex(0);
            QCOMPARE(window->edtVPK->text(), QString::number(item));
            // The semicolon, apostrophe and double quotes make the title pass through the coding
            // of special characters, which the decoded compare further down undoes.
            title = "Visa; Bob's \"gold\" card";
            window->edtVTitle->selectAll();
            QTest::keyClicks(window->edtVTitle, title);
            query = "SELECT vau_title, vau_information FROM bas_vau_main WHERE vau_pk = " +
                    QString::number(item);
        } else {
            // The pages a new database is given.
            QVERIFY(mDatabase_SQLiteSchema::fCreateMyRecords());
            window->sRefreshMyWindow();
            window->lstMy->setListIndex(MainWindowDriver::rowOf(window->lstMy, "My Focus"));
            title = "My Focus";
            query = "SELECT myy_title, myy_description FROM bas_myy_main WHERE myy_pk = " +
                    window->edtMyPK->text();
        }
        typeLines(editor, "PIN 9876; it's \"mine\"", "second line");
        toolbar("tooEncrypt");
        // value(0) gives a null pointer when no sheet opened, so the next check fails the test
        // cleanly where first() on an empty list would be invalid.
        wEncryptSheet* encrypt = openSheets<wEncryptSheet>().value(0);
        QVERIFY(encrypt);
        QTest::keyClicks(encrypt->edtSecret, kSecret);
        QTest::keyClicks(encrypt->edtSecretConfirm, kSecret);
        QTest::keyClick(encrypt->edtSecretConfirm, Qt::Key_Return);
        QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join(" / ")));

        // The two columns come back joined by a bar. The split is sound because neither the titles
        // used here nor Base64 text contains one; a bar in a test title would break the count of
        // 2.
        const QStringList stored = db->value(query).split('|');
        QCOMPARE(stored.size(), 2);
        QCOMPARE(mCodebaseStd::fSQLFriendlyDecode(stored.at(0)), title);
        const QString text = stored.at(1);
        // The marker has 15 characters and the carriage return makes 16, so the Base64 part starts
        // at index 16.
        QCOMPARE(text.left(16), QString("***ENCRYPTED***\r"));
        const QByteArray base64 = text.mid(16).toLatin1();
        // Decoding stops with an empty result at an illegal character, and encoding again must
        // give the same bytes. Stray line breaks, spaces or missing padding therefore fail here,
        // even if the decryption below would tolerate them.
        QCOMPARE(QByteArray::fromBase64(base64, QByteArray::AbortOnBase64DecodingErrors).toBase64(),
                 base64);
        // The Return key typed in the middle comes back as a single line feed, and the quotes and
        // semicolon come back uncoded.
        QCOMPARE(mEncryptionINT::fDecryptString(kSecret, text),
                 std::optional<QString>("PIN 9876; it's \"mine\"\nsecond line"));
        QVERIFY(!editor->isEnabled());
        QCOMPARE(window->canLockMaster->backdrop(), *Pictures::lock());
        // An encrypted vault item is kept from a single press of Remove.
        if (page == 1) {
            QCOMPARE(db->value("SELECT vau_sticky FROM bas_vau_main WHERE vau_pk = " +
                               QString::number(item)),
                     QString("1"));
            QVERIFY(window->chk_vausticky->isChecked());
        }
    }

    // The save after the encryption could not write: told once, and the editor shows what is
    // stored, the plain text, editable under the unlock picture, with the Sticky box as it
    // was; a user moving on knows the item is not encrypted. The next try stores it.
    void anEncryptionNotStoredLeavesTheItemPlain_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("table");
        QTest::newRow("task") << 0 << "bas_tdo_main";
        QTest::newRow("vault item") << 1 << "bas_vau_main";
        QTest::newRow("My Life page") << 2 << "bas_myy_main";
    }

    // Runs the same encryption twice on one item: first with updates to its table refused, then
    // with the refusal lifted. The first half checks that the row and the editor stay in step, the
    // second that the failure left nothing behind to block a retry.
    void anEncryptionNotStoredLeavesTheItemPlain()
    {
        QFETCH(int, page);
        QFETCH(QString, table);
        const QString plain = "PIN 2468; keep it";
        QString textQuery;
        if (page == 0) {
            // The text is inserted in its coded form, and the editor is expected to show hEx3B as
            // a semicolon, matching plain.
            const QString key = addTask("Bank", "PIN 2468hEx3B keep it");
            loadTask(key);
            textQuery = "SELECT tdo_information FROM bas_tdo_main WHERE tdo_pk = " + key;
        } else if (page == 1) {
            db->exec(
                "INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('Virgin', 'Cards')");
            const qint64 item = db->addVaultItem(
                "Visa", db->value("SELECT cat_pk FROM bas_cat_main WHERE cat_category = 'Cards'"));
            // There is no WHERE clause, so every vault row gets the text; that suits a database
            // holding just the item added above. It has to happen before the refresh and the
            // selection, or the editor would load the old text.
            db->exec("UPDATE bas_vau_main SET vau_information = 'PIN 2468hEx3B keep it'");
            window->sRefreshVWindow();
            window->tp1->setValue(1);
            window->lst2nd->setListIndex(MainWindowDriver::rowOf(window->lst2nd, "Cards"));
            window->lstVItems->setListIndex(0);
            QCOMPARE(window->edtVPK->text(), QString::number(item));
            textQuery =
                "SELECT vau_information FROM bas_vau_main WHERE vau_pk = " + QString::number(item);
        } else {
            QVERIFY(mDatabase_SQLiteSchema::fCreateMyRecords());
            db->exec("UPDATE bas_myy_main SET myy_description = 'PIN 2468hEx3B keep it'");
            window->sRefreshMyWindow();
            window->tp1->setValue(2);
            window->lstMy->setListIndex(MainWindowDriver::rowOf(window->lstMy, "My Focus"));
            textQuery = "SELECT myy_description FROM bas_myy_main WHERE myy_pk = " +
                        window->edtMyPK->text();
        }
        // These lists are indexed by page: 0 for the task, 1 for the vault item, 2 for the My Life
        // page. The null entry marks the page without a Sticky check, and the test skips it there.
        const QList<QTextEdit*> editors = {window->edtItem, window->edtVItem,
                                           window->edtMyDescription};
        const QList<QCheckBox*> stickies = {window->chk_tdosticky, window->chk_vausticky, nullptr};
        const QList<platform::Canvas*> locks = {window->canLock, window->canLockV,
                                                window->canLockMy};
        QTextEdit* editor = editors.at(page);
        QCOMPARE(editor->toPlainText(), plain);
        // Whole rows are recorded, so a write to any column, such as Sticky or the update date,
        // would show up and not just one to the text.
        const QStringList rowsBefore = db->rows("SELECT * FROM " + table);
        // Only updates are refused; reading still works, so the window can fetch the stored text
        // again after the failure.
        db->refuse(table, "UPDATE");

        // Used for both attempts. The QVERIFY inside returns from the lambda alone, so the checks
        // after each call still run. Processing events at the end lets queued work finish before
        // the outcome is examined.
        const auto encrypt = [this] {
            toolbar("tooEncrypt");
            wEncryptSheet* encrypt = openSheets<wEncryptSheet>().value(0);
            QVERIFY(encrypt);
            QTest::keyClicks(encrypt->edtSecret, kSecret);
            QTest::keyClicks(encrypt->edtSecretConfirm, kSecret);
            QTest::keyClick(encrypt->edtSecretConfirm, Qt::Key_Return);
            QCoreApplication::processEvents();
        };
        encrypt();
        QCOMPARE(responder->texts().size(), 1);
        QVERIFY2(responder->texts().first().startsWith(
                     "WARNING:|Warning:  Could Not Connect to Database (3) ..."),
                 qPrintable(responder->texts().first()));
        QCOMPARE(db->rows("SELECT * FROM " + table), rowsBefore);
        QCOMPARE(editor->toPlainText(), plain);
        QVERIFY(editor->isEnabled());
        QCOMPARE(locks.at(page)->backdrop(), *Pictures::unlock());
        if (QCheckBox* sticky = stickies.at(page))
            QVERIFY(!sticky->isChecked());
        QVERIFY(!window->sttInfo->text().contains("Successfully"));

        // Forgets the expected warning, so that the empty check below judges the second attempt
        // alone.
        responder->clear();
        // Removes the refusal by its trigger name, which is built from table and operation, for
        // example refuse_bas_tdo_main_UPDATE. The name has to match the one db->refuse() created.
        db->exec("DROP TRIGGER refuse_" + table + "_UPDATE");
        encrypt();
        QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join(" / ")));
        // The expected value is the plain text encrypted once. Had the editor kept the encrypted
        // text from the failed attempt, the second try could not produce this result.
        QCOMPARE(db->value(textQuery), *mEncryptionINT::fEncryptString(kSecret, plain));
        QVERIFY(!editor->isEnabled());
        QCOMPARE(locks.at(page)->backdrop(), *Pictures::lock());
    }

    // The row is stored already encrypted, so the test covers loading a locked item as well as the
    // failed decryption. What the locked editor displays is recorded first and compared
    // afterwards, without fixing its exact content.
    void aWrongSecretLeavesTheItemLocked()
    {
        const QString key = addTask("Bank", *mEncryptionINT::fEncryptString(
                                                kSecret, "A longer private note about the bank."));
        loadTask(key);
        QVERIFY(!window->edtItem->isEnabled());
        const QString shown = window->edtItem->toPlainText();
        toolbar("tooDecrypt");
        wDecryptSheet* decrypt = openSheets<wDecryptSheet>().first();
        QTest::keyClicks(decrypt->edtSecret, "not the secret");
        QTest::keyClick(decrypt->edtSecret, Qt::Key_Return);
        // The whole list is compared, so a second message would fail the test just as a missing
        // one would.
        QCOMPARE(responder->texts(), QStringList{"WARNING:|Decryption Failed ..."});
        QCOMPARE(window->edtItem->toPlainText(), shown);
        QVERIFY(!window->edtItem->isEnabled());
    }

    // An empty sheet title means that no dialog may open, and an empty message means that nothing
    // may be reported. Encrypting an empty text is reported, while a command that does not fit the
    // text's state is passed over in silence.
    void theCommandsLookAtTheCurrentPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("message");
        const QString nothing = "INFORMATION:|There is Nothing to Encrypt ...";
        // The marker is in lower case here, and the text must still count as encrypted. It is
        // followed by a line feed instead of the stored carriage return, as QTextEdit uses line
        // feeds in its plain text.
        QTest::newRow("encrypted task") << 0 << "***encrypted***\nAAAA"
                                        << "SecurityEncrypt"
                                        << ""
                                        << "";
        QTest::newRow("empty task") << 0 << ""
                                    << "SecurityEncrypt"
                                    << "" << nothing;
        QTest::newRow("plain task, decrypt") << 0 << "words"
                                             << "SecurityDecrypt"
                                             << ""
                                             << "";
        QTest::newRow("plain vault item") << 1 << "words"
                                          << "SecurityEncrypt"
                                          << "Encrypt Vault Item"
                                          << "";
        QTest::newRow("encrypted vault item") << 1 << "***ENCRYPTED***\nAAAA"
                                              << "SecurityDecrypt"
                                              << "Decrypt Vault Item"
                                              << "";
        QTest::newRow("empty My Life page") << 2 << ""
                                            << "SecurityEncrypt"
                                            << "" << nothing;
        QTest::newRow("plain My Life page") << 2 << "words"
                                            << "SecurityEncrypt"
                                            << "Encrypt My"
                                            << "";
        QTest::newRow("encrypted My Life page") << 2 << "***ENCRYPTED***\nAAAA"
                                                << "SecurityDecrypt"
                                                << "Decrypt My"
                                                << "";
    }
    // Puts the text straight into the editor with no stored row behind it, so the outcome rests on
    // the current page and the text in its editor. The page must be set before the command is
    // sent.
    void theCommandsLookAtTheCurrentPage()
    {
        QFETCH(int, page);
        QFETCH(QString, text);
        QFETCH(QString, command);
        QFETCH(QString, sheet);
        QFETCH(QString, message);
        const QList<QTextEdit*> editors = {window->edtItem, window->edtVItem,
                                           window->edtMyDescription};
        window->tp1->setValue(page);
        editors.at(page)->setPlainText(text);
        // The dispatch must report the command as handled even in the cases where nothing opens.
        QVERIFY(mMenu::instance()->dispatch(command));
        QStringList titles;
        // Asking for QDialog, not a particular sheet class, also catches a wrong or additional
        // sheet.
        for (QDialog* open : openSheets<QDialog>())
            titles << open->windowTitle();
        QCOMPARE(titles, sheet.isEmpty() ? QStringList() : QStringList{sheet});
        QCOMPARE(responder->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // The editor's panel closes above the drop area: its bottom edge shows between them.
    void dropAreaSitsBelowTheEditorFrame_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("Tasks page") << 0;
        QTest::newRow("Vault page") << 1;
    }
    // Takes a picture of the window and looks at the pixels above the middle of the drop area for
    // a dark grey line. Pixel and widget coordinates are used as one, which needs a device pixel
    // ratio of 1.
    void dropAreaSitsBelowTheEditorFrame()
    {
        QFETCH(int, page);
        window->tp1->setValue(page);
        const platform::Canvas* canvas = page == 0 ? window->canEncDrop1 : window->canEncDrop2;
        const QImage shot = window->grab().toImage();
        const QPoint top = canvas->mapTo(window, QPoint(canvas->width() / 2, 0));
        QStringList column;
        bool edge = false;
        // Covers the 8 pixel rows just above the drop area and stops before its own first row, so
        // a border drawn by the area itself cannot count.
        for (int y = top.y() - 8; y < top.y(); ++y) {
            const QColor c = shot.pixelColor(top.x(), y);
            column << c.name();
            // An edge pixel has three equal channels below 0xC0: #a0a0a0 counts, while #c0c0c0 is
            // too light and #a0a0b0 is not grey.
            edge = edge || (c.red() < 0xC0 && c.red() == c.green() && c.green() == c.blue());
        }
        // On failure the colours scanned are printed from top to bottom, showing what was drawn
        // there instead.
        QVERIFY2(edge, qPrintable(column.join(' ')));
    }

    void eitherDropAreaHandsFilesOver_data()
    {
        QTest::addColumn<int>("area");
        QTest::newRow("Tasks page") << 0;
        QTest::newRow("Vault page") << 1;
    }
    // Files open their sheets one after the other. A folder and a named pipe cannot be read:
    // each is refused at once, before a secret is asked for it.
    void eitherDropAreaHandsFilesOver()
    {
        QFETCH(int, area);
        platform::Canvas* canvas = area == 0 ? window->canEncDrop1 : window->canEncDrop2;
        window->tp1->setValue(area);
        QVERIFY(canvas->acceptDrops());
        QTemporaryDir folder;
        // Both files are empty, as only their names matter: report.pdf has to reach the encrypt
        // sheet and old.q73Enc the decrypt sheet. Each is closed when its QFile goes out of scope.
        for (const char* name : {"report.pdf", "old.q73Enc"}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(folder.path()).mkdir("photos"));
        // Opening a named pipe for reading normally blocks until something writes to it, so a
        // program that simply tried to open it would hang here. mkfifo() returns 0 on success.
        QVERIFY(::mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0600) == 0);
        QMimeData data;
        // The two unreadable entries come first, so both warnings must have been given by the time
        // the first sheet is open. The drag and drop events keep only a pointer to this data,
        // which therefore has to outlive them.
        data.setUrls({QUrl::fromLocalFile(folder.filePath("photos")),
                      QUrl::fromLocalFile(folder.filePath("pipe")),
                      QUrl::fromLocalFile(folder.filePath("report.pdf")),
                      QUrl::fromLocalFile(folder.filePath("old.q73Enc"))});
        // A drop goes to the control that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas, &drop);
        QVERIFY(drop.isAccepted());

        // Waits with the event loop running, since the sheet may open only after the drop has been
        // delivered.
        QTRY_COMPARE(openSheets<wEncryptSheet>().size(), 1);
        QCOMPARE(responder->texts(), QStringList(2, "WARNING:|Problem Opening File for READ ..."));
        QCOMPARE(openSheets<wEncryptSheet>().first()->file(), folder.filePath("report.pdf"));
        // The second file has to wait its turn while the first sheet is open.
        QVERIFY(openSheets<wDecryptSheet>().isEmpty());
        // Dismissing the first sheet must not drop the remaining file: its decrypt sheet is
        // expected next.
        openSheets<wEncryptSheet>().first()->reject();
        QTRY_COMPARE(openSheets<wDecryptSheet>().size(), 1);
        QCOMPARE(openSheets<wDecryptSheet>().first()->file(), folder.filePath("old.q73Enc"));
        openSheets<wDecryptSheet>().first()->reject();
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it; without that include the program would not link.
VOSKEL_TEST_MAIN(TestItemEncryption)
#include "tst_itemencryption.moc"
