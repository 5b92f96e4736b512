/*
 * Drives the main window's search field against a seeded database and compares what the lists,
 * headings and editors then show. init() builds a new database and window before each test, and
 * before each row of a data-driven one, so tests may change rows freely. The page set through tp1
 * decides where a search lands: the task list if left alone, the vault list at 1, while at 2 the
 * task list stays as it was. Many seeded titles form near-identical pairs, so a percent sign or
 * underscore acting as an SQL wildcard would add an unexpected row.
 */
#include "../data/MainDatabaseFixture.h"
#include "MainWindowDriver.h"

#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "mainwindow/wMain.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/TabPanel.h"
#include "platform/TypingLimit.h"

#include <QLineEdit>
#include <QTextEdit>

// The quick search as the user types into the search field.
class TestQuickSearch : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    // Becomes null by itself when the window is deleted, so no dangling pointer is left between
    // tests.
    QPointer<wMain> window;

    // Each row as first column|second column; an empty first column gives "|Alpha".
    QStringList taskRows() const
    {
        QStringList result;
        for (int row = 0; row < window->lstItems->rowCount(); ++row)
            result << window->lstItems->cell(row, 0) + '|' + window->lstItems->cell(row, 1);
        return result;
    }

    QString heading(int column) const { return window->lstItems->heading(column); }

    QString vaultHeading() const { return window->lstVItems->heading(0); }

    // A vault item with its own text, style and place in its category's order.
    void addVaultItem(const QString& storedTitle, const QString& text, int bold, int italic,
                      int underline) const
    {
        // The category 'Keys' must exist already, or the inner SELECT yields NULL and the item
        // belongs to no category. With n items stored, the new one gets the order values n + 10
        // and n + 20, so the stored order is the order of insertion.
        db->exec("INSERT INTO bas_vau_main (vau_updguid, vau_encrypted, vau_user, "
                 "vau_dateinserted, vau_dateupdated, vau_title, vau_cat_pk, vau_information, "
                 "vau_bold, vau_italic, vau_underline, vau_srt_idvcat, vau_srt_allcat) VALUES "
                 "('Virgin', 0, 'Single', '2024/01/02 03:04:05', 'N/A', ?, (SELECT "
                 "CAST(cat_pk AS TEXT) FROM bas_cat_main WHERE cat_category = 'Keys'), ?, ?, ?, ?, "
                 "(SELECT count(*) FROM bas_vau_main) + 10, (SELECT count(*) FROM bas_vau_main) "
                 "+ 20)",
                 {storedTitle, text, bold, italic, underline});
    }

    // Each row as title|bold italic underline.
    QStringList vaultRows() const
    {
        QStringList result;
        const platform::ListBox* list = window->lstVItems;
        for (int row = 0; row < list->rowCount(); ++row)
            result << list->cell(row, 0) + '|' + (list->cellBold(row, 0) ? 'B' : '-') +
                          (list->cellItalic(row, 0) ? 'I' : '-') +
                          (list->cellUnderline(row, 0) ? 'U' : '-');
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Both settings are static, so they are made once, before init() opens the first window.
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
    }

    void init()
    {
        db.reset(new MainDatabaseFixture);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        responder.reset(new platform::ScriptedResponder);
        // Titles and texts in their stored form; the fixture's tasks hold the text "text".
        db->addTask("BobhEx27s plan");
        // The next four titles form two pairs. As a LIKE wildcard, "100%" would also match "Rate
        // 1000 sure", and "_" would match every title.
        db->addTask("Rate 100% sure");
        db->addTask("Rate 1000 sure");
        db->addTask("my_file");
        db->addTask("myXfile");
        // hEx3B, hEx22 and hEx27 stand for the semicolon, double quote and apostrophe: this title
        // is shown as a;b and "quoted".
        db->addTask("ahEx3Bb and hEx22quotedhEx22");
        db->addTask("C:\\temp");
        db->addTask("Alpha");
        // Matches "alpha" by title, yet the expected rows leave it out: a task added with 0 as the
        // last argument must not be found.
        db->addTask("alpha gone", "Next", "Notes", "1", 0);
        db->exec("UPDATE bas_tdo_main SET tdo_priority = 5 WHERE tdo_title = 'Rate 1000 sure'");
        // Has to come before the vault items, which look up the key of 'Keys' as they are
        // inserted.
        db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('Virgin', "
                 "'Keys')");
        addVaultItem("Pin 5000", "card", 1, 0, 0);
        addVaultItem("Pin 50% off", "coupon", 0, 1, 0);
        addVaultItem("JoehEx27s key", "house", 0, 0, 1);
        addVaultItem("vault_one", "note", 1, 1, 0);
        addVaultItem("vaultXone", "note", 0, 1, 1);
        addVaultItem("xhEx3By and hEx22pinhEx22", "list", 1, 0, 1);
        addVaultItem("Bank", "account 42", 0, 0, 0);
        // Opened last, so that everything the window reads on opening is already stored.
        window = MainWindowDriver::open();
    }

    // A test passes only if no message is left in the responder; otherwise the texts are printed,
    // joined by " / ".
    void cleanup()
    {
        QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join(" / ")));
        delete window;
        // Carries out pending deleteLater() calls now, while the responder and the database still
        // exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    // Quotes, semicolons, percent signs, underscores and backslashes are found as typed.
    void tasksFound_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("lower case") << "alpha" << QStringList{"Alpha"};
        QTest::newRow("capitals") << "ALPHA" << QStringList{"Alpha"};
        QTest::newRow("apostrophe") << "b's" << QStringList{"Bob's plan"};
        QTest::newRow("double quote") << "\"quoted\"" << QStringList{"a;b and \"quoted\""};
        QTest::newRow("semicolon") << "a;b" << QStringList{"a;b and \"quoted\""};
        QTest::newRow("percent sign") << "100%" << QStringList{"Rate 100% sure"};
        QTest::newRow("percent alone") << "%" << QStringList{"Rate 100% sure"};
        QTest::newRow("underscore") << "_" << QStringList{"my_file"};
        QTest::newRow("backslash") << "c:\\t" << QStringList{"C:\\temp"};
        // By title alone "Rate 100% sure" would come first, as '%' sorts before '0'; the priority
        // of 5 puts "Rate 1000 sure" ahead of it.
        QTest::newRow("priority first")
            << "rate" << QStringList{"Rate 1000 sure", "Rate 100% sure"};
        // No title contains "tex", so these rows are found by their text. After the prioritised
        // task, titles follow in character order: capitals before small letters, and 'X' before
        // '_'.
        QTest::newRow("texts too")
            << "TEX" << QStringList{"Rate 1000 sure", "Alpha",          "Bob's plan",
                                    "C:\\temp",       "Rate 100% sure", "a;b and \"quoted\"",
                                    "myXfile",        "my_file"};
        QTest::newRow("nothing matches") << "zebra" << QStringList();
    }

    void tasksFound()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, titles);
        window->edtSearch->setText(typed);
        QStringList expected;
        // The first column of a found task must be empty, hence the leading bar.
        for (const QString& title : titles)
            expected << '|' + title;
        QCOMPARE(taskRows(), expected);
        QCOMPARE(heading(0), QString("^"));
        // The number of hits stands in the heading even when there are none: "zebra" gives "Tasks
        // [0]".
        QCOMPARE(heading(1), QString("Tasks [%1]").arg(titles.size()));
        for (int row = 0; row < window->lstItems->rowCount(); ++row)
            QVERIFY(window->lstItems->cellBold(row, 1));
    }

    // A picked result loads like any task; emptying the field empties the list for good.
    void pickingAndEmptying()
    {
        // Fills the list from an entry first, so that the check after clearing shows that this
        // earlier list does not come back.
        MainWindowDriver::pick(window, "Next");
        window->edtSearch->setText("b's");
        window->lstItems->setListIndex(0);
        QCOMPARE(window->edtTitle->text(), QString("Bob's plan"));
        window->edtSearch->clear();
        QCOMPARE(window->lstItems->rowCount(), 0);
        QCOMPARE(heading(1), QString("Tasks"));
        QCOMPARE(window->edtTitle->text(), QString("Bob's plan"));
        QCOMPARE(platform::TypingLimit::of(window->edtSearch), 20);
    }

    // Vault items are found by title or text in title order, styled as stored.
    void vaultItemsFound_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("lower case") << "bank" << QStringList{"Bank|---"};
        // Title order differs from the stored order here: "Pin 5000" was inserted first, but '%'
        // sorts before '0'.
        QTest::newRow("title order")
            << "pin" << QStringList{"Pin 50% off|-I-", "Pin 5000|B--", "x;y and \"pin\"|B-U"};
        QTest::newRow("apostrophe") << "joe's" << QStringList{"Joe's key|--U"};
        QTest::newRow("double quote") << "\"pin" << QStringList{"x;y and \"pin\"|B-U"};
        QTest::newRow("semicolon") << "x;y" << QStringList{"x;y and \"pin\"|B-U"};
        QTest::newRow("percent sign") << "50%" << QStringList{"Pin 50% off|-I-"};
        QTest::newRow("underscore") << "t_o" << QStringList{"vault_one|BI-"};
        QTest::newRow("texts too") << "OUNT 4" << QStringList{"Bank|---"};
        QTest::newRow("nothing matches") << "zebra" << QStringList();
    }

    void vaultItemsFound()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        window->tp1->setValue(1);
        window->edtSearch->setText(typed);
        QCOMPARE(vaultRows(), rows);
        QCOMPARE(vaultHeading(), QString("Vault Items [%1]").arg(rows.size()));
        // No entry was picked on the Tasks page, so any row here would mean that the search had
        // filled the wrong list.
        QCOMPARE(window->lstItems->rowCount(), 0);
    }

    // A percent sign, underscore or backslash that stands only in an item's text is found as
    // typed, and a text that merely resembles it is not.
    void vaultTextsFoundAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("percent sign") << "e 5%" << QStringList{"Tariff|---"};
        QTest::newRow("underscore") << "y a_b" << QStringList{"Code|---"};
        QTest::newRow("backslash") << "c:\\w" << QStringList{"Share|---"};
    }

    void vaultTextsFoundAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        // Each pair holds one real match and one lookalike. "e 5%" would reach "rate 50" if the
        // percent sign were a wildcard, "y a_b" would reach "key aXb", and "c:\w" would reach
        // "c:work" if the backslash were swallowed as an escape.
        addVaultItem("Tariff", "rate 5%", 0, 0, 0);
        addVaultItem("Discount", "rate 50", 0, 0, 0);
        addVaultItem("Code", "key a_b", 0, 0, 0);
        addVaultItem("Cipher", "key aXb", 0, 0, 0);
        addVaultItem("Share", "at c:\\work", 0, 0, 0);
        addVaultItem("Shared", "at c:work", 0, 0, 0);
        window->tp1->setValue(1);
        window->edtSearch->setText(typed);
        QCOMPARE(vaultRows(), rows);
    }

    // A found item loads into the vault editor; emptying the field empties the list until a
    // category is picked again, and the category keeps its stored order.
    void vaultPickingAndEmptying()
    {
        window->tp1->setValue(1);
        const int keys = MainWindowDriver::rowOf(window->lst2nd, "Keys");
        window->lst2nd->setListIndex(keys);
        const QStringList category = MainWindowDriver::cells(window->lstVItems);
        // The seven items that init() files under 'Keys'.
        QCOMPARE(category.size(), 7);
        window->edtSearch->setText("joe");
        window->lstVItems->setListIndex(0);
        QCOMPARE(window->edtVTitle->text(), QString("Joe's key"));
        QCOMPARE(window->edtVItem->toPlainText(), QString("house"));
        // Showing and loading a found item leaves the category selected, although the list no
        // longer shows that category.
        QCOMPARE(window->lst2nd->listIndex(), keys);

        window->edtSearch->clear();
        QCOMPARE(window->lstVItems->rowCount(), 0);
        QCOMPARE(vaultHeading(), QString("Vault Items"));
        QCOMPARE(window->edtVTitle->text(), QString("Joe's key"));
        // The category's row is still selected, so it is deselected first to make the next line a
        // real change of selection.
        window->lst2nd->setListIndex(-1);
        window->lst2nd->setListIndex(keys);
        QCOMPARE(MainWindowDriver::cells(window->lstVItems), category);
    }

    // Found items come from any category: a drag among them must not reorder the category.
    void vaultDragOfFoundItemsStoresNothing()
    {
        window->tp1->setValue(1);
        window->lst2nd->setListIndex(MainWindowDriver::rowOf(window->lst2nd, "Keys"));
        // Joins both order values of all items into one string of the form "10:20,11:21", so a
        // change to any single value shows.
        const QString order = "SELECT group_concat(vau_srt_idvcat || ':' || vau_srt_allcat) "
                              "FROM bas_vau_main";
        const QString stored = db->value(order);
        window->edtSearch->setText("pin");
        MainWindowDriver::drag(window->lstVItems, 0, 2);
        // The search lists "Pin 50% off", "Pin 5000" and the x;y item. With "Pin 5000" now on top,
        // the drag did move a row on screen, so the unchanged order below is not merely the result
        // of a drag that did nothing.
        QCOMPARE(MainWindowDriver::cells(window->lstVItems).first(), QString("Pin 5000"));
        QCOMPARE(db->value(order), stored);
    }

    // On the My Life page the search lists nothing.
    void searchOnTheMyLifePage()
    {
        MainWindowDriver::pick(window, "Next");
        // The count is taken before the page changes; on the Tasks page "alpha" would have
        // replaced these rows with its single hit.
        const int listed = window->lstItems->rowCount();
        window->tp1->setValue(2);
        window->edtSearch->setText("alpha");
        QCOMPARE(window->lstItems->rowCount(), listed);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it.
VOSKEL_TEST_MAIN(TestQuickSearch)
#include "tst_quicksearch.moc"
