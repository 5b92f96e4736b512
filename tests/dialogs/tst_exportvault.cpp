/*
 * Runs the vault export window between two SQLite databases: the fixture's main one and a target
 * file that already holds one category. A test adds its items first, opens the window through the
 * menu command, queues a folder for the Select button and clicks Export. It then reads the target
 * over a connection apart from the window and takes the user messages from the responder. init()
 * has the databases and three source categories in place before the main window opens.
 */
#include "DialogTestSupport.h"

#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mHelpMenuBar.h"
#include "core/mMenu.h"
#include "dialogs/DialogOpeners.h"
#include "dialogs/wExportVault.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"

#include <QDesktopServices>
#include <QDir>
#include <QPushButton>
#include <QUrl>

// The export of the vault into the vault product's database: what the lists show, what the
// target holds afterwards, and that a failed export leaves the target as it was.
class TestExportVault : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    QPointer<wMain> window;
    QString targetFolder;
    QString targetPath;
    // Filled by openUrl(); onlineManual() empties it before it triggers the menu item.
    QList<QUrl> opened;

    // Builds the two tables the export writes to. The existing category has key 40, so SQLite
    // numbers the next ones 41, 42 and 43, clearly apart from the source keys 1 to 3. Its sort
    // order 1 is a trap: exported categories carry their source key there, so finding the new key
    // of category 1 by sort order alone could give 40 instead of 41. A failure aborts the run,
    // since a QVERIFY in a helper would only return from the helper.
    void makeTarget() const
    {
        QDir().mkpath(targetFolder);
        platform::SqlConnection target(targetPath);
        if (!target.createDatabase() ||
            !target.execute("CREATE TABLE bas_vau_main (vau_pk INTEGER PRIMARY KEY, vau_updguid "
                            "VARCHAR, vau_cat_pk INTEGER, vau_crm_pk INTEGER, vau_dateinserted "
                            "VARCHAR, vau_dateupdated VARCHAR, vau_sticky INTEGER, vau_user "
                            "VARCHAR, vau_title VARCHAR, vau_metadata VARCHAR, vau_data VARCHAR, "
                            "vau_extra VARCHAR)") ||
            !target.execute("CREATE TABLE bas_cat_main (cat_pk INTEGER PRIMARY KEY, cat_updguid "
                            "VARCHAR, cat_category VARCHAR, cat_sortorder INTEGER)") ||
            // The vault product's own category, whose sort order equals a main-database key.
            !target.execute("INSERT INTO bas_cat_main (cat_pk, cat_updguid, cat_category, "
                            "cat_sortorder) VALUES (40, 'Own', 'Own Category', 1)"))
            qFatal("cannot make the target");
    }

    // Gives one string per row with the columns joined by '|', such as "40|Own|Own Category|1";
    // the tests pick single columns out with section(), counting from 0.
    QStringList target(const QString& sql) const
    {
        return MainDatabaseFixture::rowsOf(targetPath, sql);
    }

    wExportVault* openExport() const
    {
        mMenu::instance()->dispatch("UtilitiesExportVaultItemsforKessowin");
        return wExportVault::instance();
    }

    // The answer has to be queued before the click, because the selection is made while click()
    // runs. An empty folder stands for a cancelled selection.
    void chooseTarget(wExportVault* w, const QString& folder) const
    {
        responder->fileNames.enqueue(folder);
        w->pbSelect->click();
    }

    // In lstExport the tests read column 8 for the title, 10 for the prepared body and 11 for the
    // key an item received in the target. In lstCategory column 1 is the guid and 2 the name.
    QStringList column(const platform::ListBox* list, int column) const
    {
        QStringList cells;
        for (int row = 0; row < list->rowCount(); ++row)
            cells << list->cell(row, column);
        return cells;
    }

public Q_SLOTS:
    // Stands in for the web browser.
    void openUrl(const QUrl& url) { opened << url; }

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
        targetFolder = db->folder.filePath("Kessowin Folder");
        targetPath = targetFolder + "/Kessowin_DB";
        makeTarget();
        responder.reset(new platform::ScriptedResponder);
        // The insertion order fixes the keys: Work is 1, Home 2 and the journal category below 3.
        // addItems() and the expected sort orders rely on these numbers.
        for (const char* name : {"Work", "Home"})
            db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('G', ?)",
                     {name});
        // The missing guid must appear as an empty cell, not as some text for NULL.
        db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES (NULL, '^ Journal')");
        window = MainWindowDriver::open();
    }

    void cleanup()
    {
        delete window;
        // Carries out pending deleteLater() calls before the responder and database go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    // Must run before openExport() in tests that expect items in the lists.
    void addItems() const
    {
        // B is inserted before A, so B has source key 1 and A key 2, which tells title order from
        // key order. The bodies cover plain text, text already marked as encrypted, an empty one
        // and a single letter; category 99 does not exist.
        const struct
        {
            const char* title;
            const char* category;
            const char* body;
        } items[] = {{"B itemhEx27s", "2", "plainhEx3B text é"},
                     {"A item", "1", "***encrypted***\rQUJD"},
                     {"C item", "1", ""},
                     {"D orphan", "99", "x"}};
        for (const auto& item : items) {
            const qint64 key = db->addVaultItem(item.title, item.category);
            // The guid is built from the source key, so an exported row can be traced back: the A
            // item carries T2.
            db->exec("UPDATE bas_vau_main SET vau_information = ?, vau_contact_pk = 7, "
                     "vau_sticky = 1, vau_metadata = 'Verdana,12', vau_updguid = 'T' || vau_pk "
                     "WHERE vau_pk = ?",
                     {item.body, key});
        }
    }

    // Items by title with their bodies prepared, categories by key, and the counts in the title.
    void lists()
    {
        addItems();
        wExportVault* w = openExport();
        QCOMPARE(w->windowTitle(), QString("Vault Records: 4   Category Records: 3"));
        QCOMPARE(column(w->lstExport, 8),
                 QStringList({"A item", "B itemhEx27s", "C item", "D orphan"}));
        // The marked body passes unchanged and the empty one stays empty. The others become Base64
        // of their UTF-8 bytes: "x" is the byte 0x78, which gives "eA==".
        QCOMPARE(column(w->lstExport, 10),
                 QStringList({"***encrypted***\rQUJD",
                              QString::fromLatin1(QString("plainhEx3B text é").toUtf8().toBase64()),
                              "", "eA=="}));
        QCOMPARE(w->lstExport->rowTag(0).toString(), w->lstExport->cell(0, 0));
        // Key order, which here differs from alphabetical order.
        QCOMPARE(column(w->lstCategory, 2), QStringList({"Work", "Home", "^ Journal"}));
        QCOMPARE(column(w->lstCategory, 1), QStringList({"G", "G", ""}));
        QVERIFY(!w->pbExport->isEnabled());
    }

    // One export: every item and category, the items linked to their own new categories.
    void exportWritesAll()
    {
        addItems();
        wExportVault* w = openExport();
        chooseTarget(w, targetFolder);
        QVERIFY(w->pbExport->isEnabled());
        w->pbExport->click();
        QCOMPARE(responder->texts(), QStringList{"INFORMATION:|Export Complete ..."});
        // Over the export window, not the main one.
        QCOMPARE(responder->shown.first().parent, w);

        // The existing category is untouched, and each new one keeps its source key as sort order:
        // Home, key 2 in the source, becomes 42 with sort order 2.
        QCOMPARE(target("SELECT cat_pk, cat_updguid, cat_category, cat_sortorder FROM "
                        "bas_cat_main ORDER BY cat_pk"),
                 QStringList(
                     {"40|Own|Own Category|1", "41|G|Work|1", "42|G|Home|2", "43||^ Journal|3"}));
        const QStringList items =
            target("SELECT vau_pk, vau_updguid, vau_cat_pk, vau_crm_pk, vau_dateinserted, "
                   "vau_dateupdated, vau_sticky, vau_user, vau_title, vau_metadata, vau_data FROM "
                   "bas_vau_main ORDER BY vau_pk");
        QCOMPARE(items.size(), 4);
        // Items are numbered in the list's title order, so A gets key 1 in the target although its
        // source key is 2. Its category 1 has been translated to 41, and the contact key 7 is
        // copied as it is.
        QCOMPARE(items.at(0), QString("1|T2|41|7|2024/01/02 03:04:05|N/A|1|Single|A item|"
                                      "Verdana,12|***encrypted***\rQUJD"));
        // Section 2 is the category and section 8 the title. B belonged to category 2, hence 42.
        QCOMPARE(items.at(1).section('|', 2, 2) + "|" + items.at(1).section('|', 8, 8),
                 QString("42|B itemhEx27s"));
        QCOMPARE(items.at(2).section('|', 2, 2), QString("41"));
        // An item whose category was not written goes in without one.
        QCOMPARE(items.at(3).section('|', 2, 2), QString("0"));
        // After a successful export the list shows the keys given in the target.
        QCOMPARE(column(w->lstExport, 11), QStringList({"1", "2", "3", "4"}));

        // A second export appends everything again.
        w->pbExport->click();
        // Four items twice make 8; the existing category plus twice three makes 7.
        QCOMPARE(target("SELECT count(*) FROM bas_vau_main"), QStringList{"8"});
        QCOMPARE(target("SELECT count(*) FROM bas_cat_main"), QStringList{"7"});
    }

    void failedExportLeavesTarget_data()
    {
        // Both triggers refuse a row that is not the first of its list: C is the third item, Home
        // the second category. RAISE(ABORT) undoes only the failing statement, so the rows written
        // before it disappear only if the export rolls back its whole transaction.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a vault item") << "CREATE TRIGGER refuse BEFORE INSERT ON bas_vau_main WHEN "
                                         "NEW.vau_title = 'C item' BEGIN SELECT RAISE(ABORT, "
                                         "'full'); END";
        QTest::newRow("a category") << "CREATE TRIGGER refuse BEFORE INSERT ON bas_cat_main WHEN "
                                       "NEW.cat_category = 'Home' BEGIN SELECT RAISE(ABORT, "
                                       "'full'); END";
    }

    // A write that fails leaves the target as it was and says so; no success is shown.
    void failedExportLeavesTarget()
    {
        QFETCH(QString, refusal);
        addItems();
        {
            // The trigger is stored in the database file and so also acts on the window's own
            // connection. The block ends this connection's life before the export starts.
            platform::SqlConnection target(targetPath);
            QVERIFY(target.connect());
            QVERIFY(target.execute(refusal));
        }
        wExportVault* w = openExport();
        chooseTarget(w, targetFolder);
        w->pbExport->click();
        QCOMPARE(responder->texts().size(), 1);
        QVERIFY2(responder->texts().first().startsWith(
                     "WARNING:|Export Aborted with Error: Nothing Was Exported ..."),
                 qPrintable(responder->texts().first()));
        // The trigger raises 'full', but the message shows the database's error text in capitals.
        QVERIFY(responder->texts().first().contains("FULL"));
        QCOMPARE(responder->shown.first().parent, w);
        QCOMPARE(target("SELECT count(*) FROM bas_vau_main"), QStringList{"0"});
        // The one row left is the target's own category.
        QCOMPARE(target("SELECT count(*) FROM bas_cat_main"), QStringList{"1"});
        // No item may show a target key for a row that was rolled back.
        QCOMPARE(column(w->lstExport, 11), QStringList({"", "", "", ""}));
    }

    // Held by another program: the export waits, then fails whole.
    void targetLockedElsewhere()
    {
        addItems();
        wExportVault* w = openExport();
        chooseTarget(w, targetFolder);
        platform::SqlConnection other(targetPath);
        // SQLite admits one writer at a time, so this open transaction keeps the export from
        // writing until the rollback below.
        QVERIFY(other.connect() && other.beginImmediate());
        QVERIFY(other.execute("INSERT INTO bas_cat_main (cat_category) VALUES ('held')"));
        w->pbExport->click();
        // value(0) gives an empty string when there is no message, so the check fails instead of
        // reading past the end of the list.
        QVERIFY(responder->texts().value(0).startsWith("WARNING:|Export Aborted"));
        other.rollback();
        QCOMPARE(target("SELECT count(*) FROM bas_vau_main"), QStringList{"0"});
    }

    void noTargetNoExport_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("cancelled") << "";
        QTest::newRow("no Kessowin_DB") << "empty";
    }

    // Export stays disabled and no file is made; a good choice before is undone by a bad one.
    void noTargetNoExport()
    {
        QFETCH(QString, folder);
        wExportVault* w = openExport();
        chooseTarget(w, targetFolder);
        QVERIFY(w->pbExport->isEnabled());
        const QString chosen = folder.isEmpty() ? QString() : db->folder.filePath(folder);
        if (!chosen.isEmpty())
            QDir().mkpath(chosen);
        chooseTarget(w, chosen);
        // A cancelled selection keeps the earlier target, so Export stays enabled; a folder
        // without the database file disables it.
        QCOMPARE(w->pbExport->isEnabled(), chosen.isEmpty());
        // SQLite can create a missing file when it opens a database, so merely probing the folder
        // could have left one behind.
        QVERIFY(!QFile::exists(db->folder.filePath("empty/Kessowin_DB")));
        QVERIFY(responder->shown.isEmpty());
    }

    // Categories without items: nothing is written and nothing said.
    void noItemsNothingWritten()
    {
        wExportVault* w = openExport();
        QCOMPARE(w->windowTitle(), QString("Vault Records: 0   Category Records: 3"));
        chooseTarget(w, targetFolder);
        w->pbExport->click();
        QVERIFY(responder->shown.isEmpty());
        // Only the target's own category is there; the three source categories were not written on
        // their own.
        QCOMPARE(target("SELECT count(*) FROM bas_cat_main"), QStringList{"1"});
    }

    // Help > Online Manual of the window's own bar opens the contact manager's manual; the
    // window answers no About.
    void onlineManual()
    {
        wExportVault* w = openExport();
        QCOMPARE(w->menuBar->item("HelpOnlineManual")->text(), QString("Online Manual"));
        QVERIFY(!w->menuBar->item("HelpAbout"));
        // The handler applies to the whole application and to every https address, and calls the
        // slot by its name.
        QDesktopServices::setUrlHandler("https", this, "openUrl");
        opened.clear();
        w->menuBar->item("HelpOnlineManual")->trigger();
        // Unset before the comparison, because a failing QCOMPARE returns at once and would leave
        // the handler pointing at this object.
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(opened, QList<QUrl>{QUrl("https://www.corvanelabs.com/fennarcrm/manual/")});
    }
};

VOSKEL_TEST_MAIN(TestExportVault)
#include "tst_exportvault.moc"
