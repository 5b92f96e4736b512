/*
 * Drives the main window's Vault page against a real database and checks both what the page shows
 * and what ends up stored. One database is filled and kept once, then put back before each test,
 * so a test may change its rows freely. A test usually prepares rows, opens the window, picks a
 * category and then an item, and compares widgets, window fields and table contents. Rows that the
 * page must show when it is built have to be written before the window opens. The helpers act on
 * the window opened last, which cleanup deletes.
 */
#include "../data/MainDatabaseFixture.h"
#include "MainWindowDriver.h"

#include "controls/ActionBar.h"
#include "controls/AutoButton.h"
#include "controls/PillButton.h"
#include "core/Pictures.h"
#include "core/Voskelpro.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mGeneralSettings.h"
#include "mainwindow/wMain.h"
#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"
#include "platform/TabPanel.h"
#include "platform/UrlPath.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextEdit>

namespace {

// One row of bas_vau_main as the tests need it. rowHighlights() walks the same table again to know
// what each listed row should look like.
struct VaultItem
{
    // The title in its stored form, where hEx27, hEx22 and hEx3B stand for an apostrophe, a double
    // quote and a semicolon. The lists show the decoded form.
    const char* storedTitle;
    // Matches cat_pk, which follows the order in which fillDatabase() inserts the categories.
    int categoryKey;
    // The place within the item's own category and the place among all items. QVariant() is stored
    // as NULL, meaning never placed, and such items are listed before the placed ones.
    QVariant categorySort, allSort;
    // Stored as numbers; the value 1 switches a style on.
    int bold, italic, underline;
};

// Categories 1 "Serial Numbers", 2 "Credit Cards", 3 "Passwords", 4 "^ Snippets",
// 5 "^ Journal", 6 "Empty".
const VaultItem kItems[] = {
    {"Visa", 2, 1, 3, 0, 0, 0},
    {"Amex", 2, 0, QVariant(), 0, 0, 0},
    {"BobhEx27s hEx22cardhEx22hEx3B old", 2, QVariant(), 1, 0, 0, 0},
    {"Mail", 3, QVariant(), 0, 1, 0, 1},
    {"JNL: 2024/01/02 10:00:00", 5, 0, 2, 0, 1, 0},
    {"JNL: 2024/01/03 09:00:00", 5, 1, QVariant(), 0, 0, 0},
    {"Zebra note", 5, 2, QVariant(), 0, 0, 0},
};

// The third item's title as a user sees it. Compare lists with this form and query the table with
// the hEx form.
const QString kBob = "Bob's \"card\"; old";

} // namespace

// The Vault page driven as a user drives it: the category list with its counts and colours,
// the vault items of each kind of category row, an item loaded into the vault editor, a new
// item, the jump from a task to its vault item, removing items and categories, and the
// order the user drags the items into.
class TestVaultPage : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    // Collects the messages the window raises. A new one is made before each test, so texts()
    // holds what that test alone caused.
    QScopedPointer<platform::ScriptedResponder> responder;
    // Becomes null by itself when the window is destroyed, so cleanup() can delete it whether or
    // not a test opened one.
    QPointer<wMain> window;

    // Remembers the window for pick(), pickItem() and cleanup(). Call it once per test: a second
    // call would replace the pointer, and cleanup() would then delete just the later window.
    wMain* open() { return window = MainWindowDriver::open(); }

    // The name is bound exactly as given, so a name with quotes must be passed in its stored hEx
    // form.
    void addCategory(const QString& name) const
    {
        db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('Virgin', ?)",
                 {name});
    }

    // The order of the names fixes their keys: "Serial Numbers" gets 1 and "Empty" gets 6. The
    // numbers in kItems and in the expected results depend on it, so a new category belongs at the
    // end.
    void fillDatabase() const
    {
        for (const char* name :
             {"Serial Numbers", "Credit Cards", "Passwords", "^ Snippets", "^ Journal", "Empty"})
            addCategory(name);
        for (const VaultItem& item : kItems) {
            // The category key is bound as text, while unset sort places go in as NULL. Metadata
            // and contact name stay empty, which loadingAnItemWithoutStyleOrContact() relies on.
            db->exec("INSERT INTO bas_vau_main (vau_updguid, vau_encrypted, vau_user, "
                     "vau_dateinserted, vau_dateupdated, vau_metadata, vau_information, "
                     "vau_cat_pk, vau_title, vau_contact_pk, vau_contact_name, vau_sticky, "
                     "vau_bold, vau_italic, vau_underline, vau_attachmain, vau_srt_idvcat, "
                     "vau_srt_allcat) VALUES ('Virgin', 0, 'Single', '2024/01/02 03:04:05', "
                     "'N/A', '', 'text', ?, ?, 0, '', 0, ?, ?, ?, 0, ?, ?)",
                     {QString::number(item.categoryKey), item.storedTitle, item.bold, item.italic,
                      item.underline, item.categorySort, item.allSort});
        }
    }

    // Takes the stored title, because it is placed inside a quoted SQL string and compared with
    // the column as it stands. Titles must be unique for the key to be meaningful.
    QString keyOf(const QString& storedTitle) const
    {
        return db->value("SELECT vau_pk FROM bas_vau_main WHERE vau_title = '" + storedTitle + "'");
    }

    // Selects the row through setListIndex(), which makes the page react as it does to a user's
    // choice. A failed check leaves this helper but not the calling test, which is marked as
    // failed and runs on.
    void pick(const QString& category) const
    {
        const int row = MainWindowDriver::rowOf(window->lst2nd, category);
        QVERIFY2(row >= 0, qPrintable(category));
        window->lst2nd->setListIndex(row);
    }

    // Needs the item's category to be listed already, since it looks for the decoded title among
    // the rows now in lstVItems. Selecting the row loads the item into the editor.
    void pickItem(const QString& title) const
    {
        const int row = MainWindowDriver::rowOf(window->lstVItems, title);
        QVERIFY2(row >= 0, qPrintable(title));
        window->lstVItems->setListIndex(row);
    }

    static QStringList column(const platform::ListBox* list, int column)
    {
        return MainWindowDriver::cells(list, column);
    }

    // Joins each row's text and its key, as in "Credit Cards=2", so one comparison covers both.
    // The separator has neither and comes out as "=".
    static QStringList popupRows(const platform::PopupMenu* popup)
    {
        QStringList rows;
        for (int row = 0; row < popup->listCount(); ++row)
            rows << popup->list(row) + '=' + popup->rowTag(row).toString();
        return rows;
    }

    static QString heading(const platform::ListBox* list)
    {
        return list->heading(0);
    }

private Q_SLOTS:
    // Runs once, before the first test. The resource path must be set before pictures are loaded,
    // and the database must be complete before it is kept.
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
        // Every test starts from a copy of one filled database.
        db.reset(new MainDatabaseFixture);
        fillDatabase();
        db->keep("vault");
    }

    // Runs before each test and before each data row, so changes made for one row do not reach the
    // next.
    void init()
    {
        // Comes before any window is opened, because the page reads its categories from the
        // database while it is built.
        db->restore("vault");
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        responder.reset(new platform::ScriptedResponder);
        // The flag belongs to the application, not to the window, and would otherwise carry over.
        // countsRenewedOnActivation() needs it false to reach the path that leaves the page
        // standing.
        App()->SETpVDirtyWindow(false);
    }

    // Also runs after a failed test, so nothing here may assume that the test reached its end.
    void cleanup()
    {
        delete window;
        // Objects queued with deleteLater() are destroyed now instead of during the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Goes after the window, so a message raised while the window closes still finds a
        // responder.
        responder.reset();
    }

    void cleanupTestCase() { db.reset(); }

    void categoryListAndPopup()
    {
        wMain* w = open();
        // System categories, whose names begin with "^", come sorted under "SPECIAL"; the ordinary
        // ones come sorted under "HEADINGS". A blank row parts the two groups, which puts
        // "HEADINGS" in row 4 here.
        QCOMPARE(column(w->lst2nd, 0),
                 QStringList({"SPECIAL", "^ Journal", "^ Snippets", "", "HEADINGS", "Credit Cards",
                              "Empty", "Passwords", "Serial Numbers"}));
        // Category rows carry a count even when it is zero; the two headers and the blank row
        // carry none.
        QCOMPARE(column(w->lst2nd, 1),
                 QStringList({"", "[3]", "[0]", "", "", "[3]", "[0]", "[1]", "[0]"}));
        // Rows 0 and 4 are the two headers, the only bold ones.
        for (int row = 0; row < w->lst2nd->rowCount(); ++row)
            QCOMPARE(w->lst2nd->cellBold(row, 0), row == 0 || row == 4);
        // The popup offers categories alone: the headers are left out, and the blank row between
        // the groups remains as a separator.
        QCOMPARE(popupRows(w->popupCATEGORY),
                 QStringList({"^ Journal=5", "^ Snippets=4", "=", "Credit Cards=2", "Empty=6",
                              "Passwords=3", "Serial Numbers=1"}));
        // Opening the window chooses nothing, neither in the popup nor in the list, so the item
        // list starts empty.
        QCOMPARE(w->popupCATEGORY->listIndex(), -1);
        QCOMPARE(w->lst2nd->listIndex(), -1);
        QCOMPARE(heading(w->lstVItems), QString("Vault Items [0]"));
        QVERIFY(w->adCats->isEnabled());
    }

    // "HEADINGS" follows the system categories, however many there are; it and "SPECIAL"
    // take the header fill over the alternate row colours.
    void headerRowsAndColours_data()
    {
        QTest::addColumn<QStringList>("systemCategories");
        QTest::addColumn<QString>("grid");
        // With no system category, "HEADINGS" moves up to row 2, directly below the blank row.
        QTest::newRow("none, two colours") << QStringList() << "TRUE";
        QTest::newRow("two, plain") << QStringList{"^ Snippets", "^ Journal"} << "FALSE";
        // Lower case "true" must work like "TRUE". Three system categories also put "HEADINGS" on
        // row 5, an odd row, whereas the other two cases put it on an even one.
        QTest::newRow("three, two colours")
            << QStringList{"^ Snippets", "^ Journal", "^ Archive"} << "true";
    }

    void headerRowsAndColours()
    {
        QFETCH(QStringList, systemCategories);
        QFETCH(QString, grid);
        // Removes the two system categories of the filled database, so the test's own list alone
        // decides where "HEADINGS" goes.
        db->exec("DELETE FROM bas_cat_main WHERE cat_category LIKE '^%'");
        for (const QString& name : systemCategories)
            addCategory(name);
        // The sixth argument is the setting under test. The last database is handed back
        // unchanged, and the save comes before open() so the new window is built with it.
        mGeneralSettings::sSavePrefs({}, {}, "FALSE", mGeneralSettings::GETpLastDB(), {}, grid, {},
                                     "FALSE", "FALSE");
        wMain* w = open();
        w->tp1->setValue(1);
        // Row 0 is "SPECIAL", then come the system categories and a blank row. Two of them give 2
        // + 2 = 4.
        const int headings = int(systemCategories.size()) + 2;
        QCOMPARE(w->lst2nd->cell(headings, 0), QString("HEADINGS"));
        QCOMPARE(w->pVHeadingsRow, headings);

        const QImage look = w->lst2nd->viewport()->grab().toImage();
        // Samples one point in each row, 60 pixels across and 6 down, counting on rows 24 pixels
        // high. Row 4 is read at y = 4 * 24 + 6 = 102.
        const auto at = [&](int row) { return QColor(look.pixel(60, row * 24 + 6)); };
        const bool twoColours = grid.compare("TRUE", Qt::CaseInsensitive) == 0;
        const QColor header(0xB3, 0xB3, 0xB3);
        // Goes two rows past "HEADINGS", so both an even and an odd ordinary row are checked.
        for (int row = 0; row <= headings + 2; ++row) {
            // The header test comes first because row 0 is even and would otherwise be expected in
            // the alternate colour.
            const QColor expected = row == 0 || row == headings  ? header
                                    : twoColours && row % 2 == 0 ? App()->pAltRowColour
                                                                 : QColor(Qt::white);
            QCOMPARE(at(row), expected);
        }
    }

    void pickingACategoryRow_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("titles");
        // The key shown in the editor and the key the window remembers are checked apart, because
        // the header and blank rows clear the first and keep the second.
        QTest::addColumn<QString>("categoryKey");
        QTest::addColumn<int>("catPK");
        // The old card has no place within its category and comes first, then Amex at 0 and Visa
        // at 1.
        QTest::newRow("category") << "Credit Cards"
                                  << "Vault Items [3]" << QStringList{kBob, "Amex", "Visa"} << "2"
                                  << 2;
        // The journal goes by title in descending order and ignores the stored places. Those are
        // 0, 1 and 2 for these items, which would give exactly the reverse order.
        QTest::newRow("journal, newest first")
            << "^ Journal"
            << "Vault Items [3]"
            << QStringList{"Zebra note", "JNL: 2024/01/03 09:00:00", "JNL: 2024/01/02 10:00:00"}
            << "5" << 5;
        QTest::newRow("empty category") << "Empty"
                                        << "Vault Items [0]" << QStringList() << "6" << 6;
        // All items keep the category chosen before, so a new item goes there.
        QTest::newRow("all items")
            << "HEADINGS"
            << "All Vault Items [7]"
            << QStringList{"Amex", "JNL: 2024/01/03 09:00:00", "Zebra note", "Mail",
                           kBob,   "JNL: 2024/01/02 10:00:00", "Visa"}
            << "3" << 3;
        QTest::newRow("header row") << "SPECIAL"
                                    << "Vault Items [0]" << QStringList() << "" << 3;
        QTest::newRow("empty row") << ""
                                   << "Vault Items [0]" << QStringList() << "" << 3;
    }

    void pickingACategoryRow()
    {
        QFETCH(QString, row);
        QFETCH(QString, heading);
        QFETCH(QStringList, titles);
        QFETCH(QString, categoryKey);
        QFETCH(int, catPK);
        wMain* w = open();
        // Starts from a loaded item in category 3. This gives the editor something to lose and
        // explains the remembered 3 expected for rows that are not categories.
        pick("Passwords");
        pickItem("Mail");
        QCOMPARE(w->edtVTitle->text(), QString("Mail"));

        pick(row);
        QCOMPARE(w->pVCatName, row);
        QCOMPARE(w->pCategoryString, row);
        QCOMPARE(column(w->lstVItems, 0), titles);
        // The class name is needed because the fetched variable "heading" hides the helper of the
        // same name.
        QCOMPARE(TestVaultPage::heading(w->lstVItems), heading);
        QCOMPARE(w->edtVCategoryPK->text(), categoryKey);
        QCOMPARE(w->pCatPK, catPK);
        // With no row chosen in the popup there is no tag to read, so an empty string stands for
        // it and matches the empty key expected for the header and blank rows.
        QCOMPARE(w->popupCATEGORY->listIndex() >= 0
                     ? w->popupCATEGORY->rowTag(w->popupCATEGORY->listIndex()).toString()
                     : QString(),
                 categoryKey);
        // The editor is emptied.
        QVERIFY(w->edtVPK->text().isEmpty());
        QVERIFY(w->edtVTitle->text().isEmpty());
        // Each row must carry the key of the item it shows. The titles are encoded again first,
        // since the table holds the hEx form.
        for (int i = 0; i < titles.size(); ++i) {
            const QString stored = QString::fromUtf8(mCodebaseStd::fSQLFriendlyEncode(titles[i]));
            QCOMPARE(w->lstVItems->rowTag(i).toString(), keyOf(stored));
        }
    }

    void rowHighlights_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("categoryKey"); // 0: every item
        QTest::newRow("all items") << "HEADINGS" << 0;
        QTest::newRow("one category") << "Passwords" << 3;
        // The item in italics was inserted first of the three but is listed last, so its style
        // must follow it through the sorting.
        QTest::newRow("the journal, sorted") << "^ Journal" << 5;
    }

    void rowHighlights()
    {
        QFETCH(QString, category);
        QFETCH(int, categoryKey);
        wMain* w = open();
        pick(category);
        for (const VaultItem& item : kItems) {
            if (categoryKey && item.categoryKey != categoryKey)
                continue;
            // The row is looked up by decoded title because the order differs between the cases.
            const int row = MainWindowDriver::rowOf(
                w->lstVItems, mCodebaseStd::fSQLFriendlyDecode(item.storedTitle));
            QCOMPARE(w->lstVItems->cellBold(row, 0), item.bold == 1);
            QCOMPARE(w->lstVItems->cellItalic(row, 0), item.italic == 1);
            QCOMPARE(w->lstVItems->cellUnderline(row, 0), item.underline == 1);
        }
    }

    // Other windows mark the page for a rebuild; the rebuild empties the editor but picks no
    // category of its own.
    void rebuildOnActivationKeepsTheCategory()
    {
        wMain* w = open();
        pick("Credit Cards");
        pickItem("Visa");
        addCategory("Added");
        // Set by hand here, and set after the new category is stored, so that the rebuild on
        // activation finds it.
        App()->SETpVDirtyWindow(true);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w, &activate);
        // The rebuild has to clear the flag, or each later activation would empty the editor
        // again.
        QVERIFY(!App()->GETpVDirtyWindow());
        QVERIFY(MainWindowDriver::rowOf(w->lst2nd, "Added") > 0);
        // The rows come back with their counts.
        QCOMPARE(w->lst2nd->cell(MainWindowDriver::rowOf(w->lst2nd, "Added"), 1), QString("[0]"));
        QCOMPARE(w->lst2nd->cell(MainWindowDriver::rowOf(w->lst2nd, "Credit Cards"), 1),
                 QString("[3]"));
        // The list has no selected row after the rebuild, yet the category name, its key, the
        // popup and the listed items all still point to "Credit Cards".
        QCOMPARE(w->lst2nd->listIndex(), -1);
        QCOMPARE(w->pCategoryString, QString("Credit Cards"));
        QCOMPARE(w->edtVCategoryPK->text(), QString("2"));
        QCOMPARE(w->popupCATEGORY->rowTag(w->popupCATEGORY->listIndex()).toString(), QString("2"));
        QCOMPARE(column(w->lstVItems, 0), QStringList({kBob, "Amex", "Visa"}));
        QVERIFY(w->edtVTitle->text().isEmpty());
    }

    // Another program files a vault item while the window is in the background; coming back
    // renews the counts, so each category picked then agrees with its count. The category,
    // the item and what is typed in the editor stay as they were.
    void countsRenewedOnActivation()
    {
        wMain* w = open();
        w->tp1->setValue(1);
        pick("Credit Cards");
        pickItem("Visa");
        w->edtVItem->moveCursor(QTextCursor::End);
        // Text that exists in the editor alone, so reading the item from the database again would
        // lose it and fail the comparison below.
        w->edtVItem->insertPlainText(" typed, not saved");
        const QString typed = w->edtVItem->toPlainText();
        const int picked = w->lst2nd->listIndex();
        const int item = w->lstVItems->listIndex();

        // Written straight to the database without setting the dirty flag, so the window has only
        // its activation to go by.
        db->addVaultItem("From elsewhere", "2");
        db->addVaultItem("Also from elsewhere", "6");
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w, &activate);
        // "Credit Cards" goes from 3 to 4 and "Empty" from 0 to 1; the other counts stay.
        QCOMPARE(column(w->lst2nd, 1),
                 QStringList({"", "[3]", "[0]", "", "", "[4]", "[1]", "[1]", "[0]"}));
        QCOMPARE(w->lst2nd->listIndex(), picked);
        QCOMPARE(w->lstVItems->listIndex(), item);
        QCOMPARE(w->edtVItem->toPlainText(), typed);
        for (const QString category : {"Empty", "Passwords", "Credit Cards"}) {
            // The count is read before the category is picked, so it is the one renewed by the
            // activation and not one written by the pick.
            const QString count = w->lst2nd->cell(MainWindowDriver::rowOf(w->lst2nd, category), 1);
            pick(category);
            QCOMPARE(count, QString("[%1]").arg(w->lstVItems->rowCount()));
        }
    }

    void loadingAnItemFillsTheEditor()
    {
        const QString key = keyOf("Visa");
        // Gives each editor field a value of its own, so a field filled from the wrong column
        // shows up. The metadata holds font, size, text colour and background colour, parted by
        // commas.
        db->exec("UPDATE bas_vau_main SET vau_updguid = '7345', vau_dateupdated = "
                 "'2024/02/03 04:05:06', vau_metadata = 'DejaVu Sans Mono,18,&h112233,&h445566', "
                 "vau_information = 'PIN hEx3B hEx22xhEx22 ithEx27s', vau_contact_pk = 42, "
                 "vau_contact_name = 'Ann Lee', vau_sticky = 1, vau_bold = 0, vau_italic = 1, "
                 "vau_underline = 2 WHERE vau_pk = " +
                 key);
        const QString there = db->folder.filePath("receipt.pdf");
        // The temporary QFile closes at the end of the statement and leaves an empty file behind.
        // That is enough for "Available"; "gone.txt" gets a table row but no file.
        QFile(there).open(QIODevice::WriteOnly);
        for (const auto& [name, url] :
             {std::pair<QString, QString>{"receipt.pdf", platform::UrlPath::fromLocalFile(there)},
              {"gone.txt", platform::UrlPath::fromLocalFile(db->folder.filePath("gone.txt"))}}) {
            db->exec("INSERT INTO bas_doc_main (doc_updguid, doc_header, doc_hdr_pk, doc_date, "
                     "doc_directory, doc_viewname, doc_diskname, doc_freetext, doc_source) "
                     "VALUES ('Virgin', '', ?, '2024/05/06', ?, ?, ?, '', 0)",
                     {key.toInt(), url, name, name});
        }
        wMain* w = open();
        // Cleared beforehand, so the tick checked below can only have come from loading the item.
        w->chk_vausticky->setChecked(false);
        pick("Credit Cards");
        pickItem("Visa");

        QCOMPARE(w->pVItemSelected, key);
        // False for an item chosen in the list; jumpFromATaskToItsVaultItem() checks the opposite
        // case.
        QVERIFY(!w->pVaultItemLinked);
        QCOMPARE(w->edtVPK->text(), key);
        QCOMPARE(w->pVUpdGuid, QString("7345"));
        QCOMPARE(w->edtVDateInserted->text(), QString("2024/01/02 03:04:05"));
        QCOMPARE(w->edtVDateUpdated->text(), QString("2024/02/03 04:05:06"));
        QCOMPARE(w->edtVMetaData->text(), QString("DejaVu Sans Mono,18,&h112233,&h445566"));
        QCOMPARE(w->edtVItem->toPlainText(), QString("PIN ; \"x\" it's"));
        QCOMPARE(w->edtVCategoryPK->text(), QString("2"));
        QCOMPARE(w->edtVTitle->text(), QString("Visa"));
        QCOMPARE(w->pVContactPK, 42);
        QCOMPARE(w->sttVaultContact->text(), QString("Ann Lee"));
        QVERIFY(w->chk_vausticky->isChecked());
        QVERIFY(!w->chk_BoldV->isChecked());
        QVERIFY(w->chk_ItalicV->isChecked());
        // The stored value is 2, which does not count as on.
        QVERIFY(!w->chk_UnderlineV->isChecked());
        QCOMPARE(w->sttInfo->text(), QString("IN: 2024/01/02 03:04:05 - UP: 2024/02/03 04:05:06"));
        QCOMPARE(w->popupCATEGORY->text(), QString("Credit Cards"));
        QCOMPARE(w->popupFONTSIZEV->text(), QString("18"));
        // The digits are read as red, green and blue: &h112233 gives 0x11, 0x22, 0x33.
        QCOMPARE(w->edtVItem->palette().color(QPalette::Text), QColor(0x11, 0x22, 0x33));
        QCOMPARE(w->edtVItem->palette().color(QPalette::Base), QColor(0x44, 0x55, 0x66));
        QCOMPARE(w->edtVTitle->palette().color(QPalette::Base), QColor(0x44, 0x55, 0x66));
        // The files come sorted by name, although "receipt.pdf" was stored first.
        QCOMPARE(column(w->lstVAttach, 0), QStringList({"gone.txt", "receipt.pdf"}));
        QCOMPARE(column(w->lstVAttach, 2), QStringList({"*Unavailable*", "Available"}));
        QVERIFY(w->edtVItem->isEnabled());
        QCOMPARE(w->canLockMaster->backdrop(), *Pictures::unlock());
    }

    // An empty contact name is shown as stored; the display defaults stand in for no style.
    void loadingAnItemWithoutStyleOrContact()
    {
        wMain* w = open();
        pick("Credit Cards");
        pickItem("Amex");
        QCOMPARE(w->sttVaultContact->text(), QString());
        QCOMPARE(w->pVContactPK, 0);
        // Amex has empty metadata, so the size and the background must come from the defaults.
        QCOMPARE(w->popupFONTSIZEV->text(), QString("10"));
        QCOMPARE(w->edtVItem->palette().color(QPalette::Base), QColor(0xff, 0xfe, 0xb9));
        QCOMPARE(w->sttInfo->text(), QString("IN: 2024/01/02 03:04:05 - UP: N/A"));
    }

    void lockState_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("locked");
        // The prefix alone locks the item. The text after it may begin with a carriage return or
        // follow directly, as in the next case.
        QTest::newRow("encrypted") << "***ENCRYPTED***\rabc=" << true;
        QTest::newRow("lower case prefix") << "***encrypted***abc" << true;
        // Begins with two asterisks instead of three, so it counts as ordinary text.
        QTest::newRow("other text") << "**ENCRYPTED***" << false;
    }

    void lockState()
    {
        QFETCH(QString, text);
        QFETCH(bool, locked);
        db->exec("UPDATE bas_vau_main SET vau_information = ? WHERE vau_title = 'Amex'", {text});
        wMain* w = open();
        pick("Credit Cards");
        // Visa is loaded first because it is not locked; the locked state must then come from
        // loading Amex.
        pickItem("Visa");
        pickItem("Amex");
        QCOMPARE(w->edtVItem->isEnabled(), !locked);
        const QImage& picture = locked ? *Pictures::lock() : *Pictures::unlock();
        QCOMPARE(w->canLockV->backdrop(), picture);
        QCOMPARE(w->canLockMaster->backdrop(), picture);
        // Clearing only unlocks the text field.
        w->sNewVault();
        // sNewVault() enables the text field but leaves the picture, so after a locked item the
        // closed lock is still shown.
        QVERIFY(w->edtVItem->isEnabled());
        QCOMPARE(w->canLockMaster->backdrop(), picture);
    }

    // An item deleted elsewhere loads nothing: the editor keeps what it showed.
    void pickingAnItemGoneElsewhere()
    {
        wMain* w = open();
        pick("Credit Cards");
        pickItem("Visa");
        const QString gone = keyOf("Amex");
        // The list was filled before this, so the row for Amex is still there to be picked.
        db->exec("DELETE FROM bas_vau_main WHERE vau_pk = " + gone);
        pickItem("Amex");
        // The selection moves to the missing item while the editor and its key stay with Visa.
        // Code that acts on an item must not take the two to be equal.
        QCOMPARE(w->pVItemSelected, gone);
        QCOMPARE(w->edtVTitle->text(), QString("Visa"));
        QCOMPARE(w->edtVPK->text(), keyOf("Visa"));
        QCOMPARE(w->sttInfo->text(), QString("IN: 2024/01/02 03:04:05 - UP: N/A"));
    }

    void newItem_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("journal");
        QTest::newRow("journal") << "^ Journal" << true;
        QTest::newRow("other") << "Credit Cards" << false;
    }

    void newItem()
    {
        QFETCH(QString, category);
        QFETCH(bool, journal);
        wMain* w = open();
        // Brings the Vault page to the front; the focus checks below need visible fields.
        w->tp1->setValue(1);
        pick(category);
        // Loads the first item so that there is something for the Add button to clear.
        pickItem(w->lstVItems->cell(0, 0));
        QVERIFY(!w->edtVPK->text().isEmpty());
        Q_EMIT w->avVItems->AddButtonPressed();
        QVERIFY(w->edtVPK->text().isEmpty());
        QVERIFY(w->pVUpdGuid.isEmpty());
        QVERIFY(w->edtVItem->toPlainText().isEmpty());
        // A new item shows "None" here, unlike a loaded item with an empty contact name, which
        // shows an empty text.
        QCOMPARE(w->sttVaultContact->text(), QString("None"));
        // The new item goes into the category picked before, whose key survives the clearing.
        QCOMPARE(w->edtVCategoryPK->text(), category == "^ Journal" ? QString("5") : "2");
        QCOMPARE(w->lstVItems->listIndex(), -1);
        if (journal) {
            QVERIFY2(QRegularExpression("^JNL: \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                         .match(w->edtVTitle->text())
                         .hasMatch(),
                     qPrintable(w->edtVTitle->text()));
            // A journal entry gets its title from the current date and time, so it can be saved at
            // once and the focus goes to the text. Other items start untitled, with saving
            // disabled and the focus on the title.
            QVERIFY(w->pilVaultSave->isEnabled());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->edtVItem));
        } else {
            QVERIFY(w->edtVTitle->text().isEmpty());
            QVERIFY(!w->pilVaultSave->isEnabled());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->edtVTitle));
        }
    }

    void jumpFromATaskToItsVaultItem()
    {
        const QString key = keyOf("Mail");
        db->exec("INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('Virgin', 'Home')");
        db->exec("INSERT INTO bas_tdo_main (tdo_updguid, tdo_active, tdo_title, tdo_urgency, "
                 "tdo_hdr_pk, tdo_vau_pk) VALUES ('Virgin', 1, 'Renew', 'Next', '1', ?)",
                 {key.toInt()});
        wMain* w = open();
        w->tp1->setValue(1);
        // Lists a category other than the one Mail belongs to, so the jump has to find the item by
        // its key and not among the listed rows.
        pick("Credit Cards");
        w->tp1->setValue(0);
        MainWindowDriver::pick(w, "Next");
        // The task's title stands in column 1 of the task list, hence the extra argument.
        w->lstItems->setListIndex(MainWindowDriver::rowOf(w->lstItems, "Renew", 1));
        QTest::mouseClick(w->pilVAV, Qt::LeftButton, {}, w->pilVAV->rect().center());

        QCOMPARE(w->tp1->value(), 1);
        QCOMPARE(w->edtVPK->text(), key);
        QCOMPARE(w->edtVTitle->text(), QString("Mail"));
        QCOMPARE(w->edtVCategoryPK->text(), QString("3"));
        QCOMPARE(w->popupCATEGORY->text(), QString("Passwords"));
        // Marks that the item came from a task and not from the item list, whose rows still belong
        // to another category.
        QVERIFY(w->pVaultItemLinked);
        QCOMPARE(w->pVItemSelected, key);
        // The item list still shows the category it showed.
        QCOMPARE(column(w->lstVItems, 0), QStringList({kBob, "Amex", "Visa"}));
    }

    void copyToClipboard()
    {
        wMain* w = open();
        pick("Credit Cards");
        pickItem("Visa");
        QTest::mouseClick(w->abC2C2, Qt::LeftButton, {}, w->abC2C2->rect().center());
        // The title and the text are joined by two carriage returns.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("Visa\r\rtext"));
    }

    // A linked task, attached files and the sticky box each keep the item; nothing else does.
    void removingAVaultItem_data()
    {
        QTest::addColumn<QString>("guard");
        QTest::addColumn<QString>("message");
        QTest::newRow("free") << ""
                              << "";
        QTest::newRow("linked to a task") << "task"
                                          << "WARNING:|Cannot Delete:  A Task is Connected ...";
        QTest::newRow("files attached") << "files"
                                        << "WARNING:|Cannot Delete:  Attachments Exist ...";
        QTest::newRow("sticky") << "sticky"
                                << "";
        QTest::newRow("delete fails")
            << "fails"
            << "WARNING:|Warning:  Could Not Connect to Database (14) ...";
    }

    void removingAVaultItem()
    {
        QFETCH(QString, guard);
        QFETCH(QString, message);
        // Read before the removal, because the title can no longer be looked up once the row is
        // gone.
        const QString key = keyOf("Amex");
        if (guard == "task")
            db->exec("INSERT INTO bas_tdo_main (tdo_updguid, tdo_active, tdo_title, tdo_vau_pk) "
                     "VALUES ('Virgin', 1, 'Linked', ?)",
                     {key.toInt()});
        if (guard == "files")
            db->exec("INSERT INTO bas_doc_main (doc_updguid, doc_hdr_pk, doc_viewname, "
                     "doc_directory, doc_source) VALUES ('Virgin', ?, 'a.txt', 'file:///x', 0)",
                     {key.toInt()});
        wMain* w = open();
        pick("Credit Cards");
        pickItem("Amex");
        // Set after the item is loaded, since loading sets the box from the stored value. It is
        // the box that guards the item here; the stored vau_sticky stays 0.
        w->chk_vausticky->setChecked(guard == "sticky");
        // Refused only now, so that opening the window and loading the item work as usual and just
        // the delete fails.
        if (guard == "fails")
            db->refuse("bas_vau_main", "DELETE");
        Q_EMIT w->avVItems->RemoveButtonPressed();

        const bool removed = guard.isEmpty();
        // The sticky box stops the removal without a message, so that case expects none, like the
        // successful one. Checking the number first also makes the read of at(0) below valid.
        QCOMPARE(responder->texts().size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(responder->texts().at(0).startsWith(message),
                     qPrintable(responder->texts().at(0)));
        QCOMPARE(db->value("SELECT count(*) FROM bas_vau_main WHERE vau_pk = " + key),
                 removed ? QString("0") : QString("1"));
        QCOMPARE(column(w->lstVItems, 0),
                 removed ? QStringList({kBob, "Visa"}) : QStringList({kBob, "Amex", "Visa"}));
        // After a removal the heading, the editor and the category's count must all have followed;
        // otherwise the item stays loaded.
        if (removed) {
            QCOMPARE(w->sttInfo->text(), QString("Record Deleted ..."));
            QCOMPARE(heading(w->lstVItems), QString("Vault Items [2]"));
            QVERIFY(w->edtVPK->text().isEmpty());
            QCOMPARE(w->lst2nd->cell(MainWindowDriver::rowOf(w->lst2nd, "Credit Cards"), 1),
                     QString("[2]"));
        } else {
            QCOMPARE(w->edtVPK->text(), key);
        }
        if (guard == "fails")
            QCOMPARE(w->sttInfo->text(), QString("An Error Occurred Deleting the Item ..."));
    }

    // With no item of the list in the editor, Remove deletes nothing.
    void removeWithoutTheItemInTheEditor()
    {
        wMain* w = open();
        pick("Credit Cards");
        pickItem("Amex");
        // Changing the category empties the editor and leaves no row of the new list chosen.
        pick("Passwords");
        // Clears the sticky box, so it cannot be what keeps the items from being deleted.
        w->chk_vausticky->setChecked(false);
        Q_EMIT w->avVItems->RemoveButtonPressed();
        QCOMPARE(db->value("SELECT count(*) FROM bas_vau_main"), QString("7"));
    }

    // A category is listed and offered under its name as typed, and counted, picked and
    // removed by the name as stored.
    void categoryNamesShownAsTyped_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // The stored hEx27 is shown as an apostrophe, so "JoehEx27s" reads "Joe's".
        QTest::newRow("apostrophe") << "JoehEx27s" << "Joe's";
        QTest::newRow("quotes and semicolon") << "BobhEx27shEx3B hEx22xhEx22" << "Bob's; \"x\"";
        QTest::newRow("plain") << "Errands" << "Errands";
    }

    void categoryNamesShownAsTyped()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        addCategory(stored);
        // The category added last has the highest key.
        const QString key = db->value("SELECT max(cat_pk) FROM bas_cat_main");
        db->addVaultItem("Gate code", key);
        db->addVaultItem("Alarm code", key);
        wMain* w = open();
        const QStringList names = column(w->lst2nd, 0);
        // The stored form may appear in the list only where it equals the shown one, as "Errands"
        // does.
        QCOMPARE(names.contains(stored), stored == shown);
        const int row = names.indexOf(shown);
        // Ordinary categories begin below "HEADINGS", which is in row 4 with two system
        // categories.
        QVERIFY(row > 4);
        // The count of 2 shows that the items are found although the listed name differs from the
        // stored one.
        QCOMPARE(w->lst2nd->cell(row, 1), QString("[2]"));
        const QStringList offered = popupRows(w->popupCATEGORY);
        QCOMPARE(offered.contains(stored + '=' + key), stored == shown);
        QVERIFY(offered.contains(shown + '=' + key));

        pick(shown);
        QStringList titles = column(w->lstVItems, 0);
        // Sorted here because the order of the two items is not what this test is about.
        titles.sort();
        QCOMPARE(titles, QStringList({"Alarm code", "Gate code"}));
        QCOMPARE(heading(w->lstVItems), QString("Vault Items [2]"));
        QCOMPARE(w->edtVCategoryPK->text(), key);
        QCOMPARE(w->popupCATEGORY->text(), shown);
        // The category still holds its items, so it stays.
        Q_EMIT w->adCats->RemoveButtonPressed();
        QCOMPARE(responder->texts(),
                 QStringList{
                     "WARNING:|Cannot Delete Categories while Associated Vault Items Exist ..."});
        responder->clear();
    }

    // Only the selected ordinary category is removed, and only while it holds no items.
    void removingACategory_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("thenSelected"); // the row selected when Remove is pressed
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty category") << "Empty"
                                        << "Empty"
                                        << "Empty"
                                        << "";
        QTest::newRow("category with items")
            << "Credit Cards"
            << "Credit Cards"
            << ""
            << "WARNING:|Cannot Delete Categories while Associated Vault Items Exist ...";
        QTest::newRow("system category") << "^ Snippets"
                                         << "^ Snippets"
                                         << ""
                                         << "";
        // Picking "HEADINGS" keeps the key of "Empty" remembered, so Remove must go by the
        // selected row and not by that key.
        QTest::newRow("all items row") << "Empty"
                                       << "HEADINGS"
                                       << ""
                                       << "";
        // Here too "Empty" was the last category picked, but its row is no longer selected, so it
        // must stay.
        QTest::newRow("nothing selected") << "Empty"
                                          << ""
                                          << ""
                                          << "";
    }

    void removingACategory()
    {
        QFETCH(QString, selected);
        QFETCH(QString, thenSelected);
        QFETCH(QString, removed);
        QFETCH(QString, message);
        // A third system category moves every ordinary category one row down.
        addCategory("^ Archive");
        // Taken before the window opens; each case must end with this list less the one removed
        // name.
        const QStringList before = db->rows("SELECT cat_category FROM bas_cat_main");
        wMain* w = open();
        pick(selected);
        if (thenSelected.isEmpty())
            w->lst2nd->clearSelection();
        else
            pick(thenSelected);
        Q_EMIT w->adCats->RemoveButtonPressed();

        QStringList after = before;
        // An empty name matches no category, so the expected list stays whole in the cases that
        // remove nothing.
        after.removeAll(removed);
        QCOMPARE(db->rows("SELECT cat_category FROM bas_cat_main"), after);
        QCOMPARE(responder->texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // When nothing is removed, the empty name finds the blank row between the groups. The left
        // side is then false, as is the right.
        QCOMPARE(MainWindowDriver::rowOf(w->lst2nd, removed) < 0, !removed.isEmpty());
        if (!removed.isEmpty()) {
            QCOMPARE(w->sttInfo->text(), QString("Category Deleted ..."));
            QCOMPARE(w->lst2nd->listIndex(), -1);
            QCOMPARE(w->lstVItems->rowCount(), 0);
        }
        // A refused removal leaves the category's items listed.
        if (!message.isEmpty())
            QCOMPARE(column(w->lstVItems, 0), QStringList({kBob, "Amex", "Visa"}));
        // The counts are written afresh.
        QCOMPARE(w->lst2nd->cell(MainWindowDriver::rowOf(w->lst2nd, "Passwords"), 1),
                 QString("[1]"));
    }

    void reorderByDrag_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("sortColumn");
        QTest::newRow("category") << "Credit Cards"
                                  << "vau_srt_idvcat";
        QTest::newRow("all items") << "HEADINGS"
                                   << "vau_srt_allcat";
    }

    void reorderByDrag()
    {
        QFETCH(QString, category);
        QFETCH(QString, sortColumn);
        wMain* w = open();
        // The drag is made with the mouse, so the page has to be in front.
        w->tp1->setValue(1);
        pick(category);
        const QStringList listed = column(w->lstVItems, 0);
        MainWindowDriver::drag(w->lstVItems, 0, 2);
        QStringList expected = listed;
        // Moves the first row to the third place: old card, Amex, Visa becomes Amex, Visa, old
        // card.
        expected.move(0, 2);
        QCOMPARE(column(w->lstVItems, 0), expected);
        QVERIFY(!w->pVaultReordered);
        // Each item's place must equal its row, counted from 0, in the column that belongs to the
        // kind of list: one for a single category, the other for all items.
        for (int row = 0; row < w->lstVItems->rowCount(); ++row)
            QCOMPARE(db->value("SELECT " + sortColumn + " FROM bas_vau_main WHERE vau_pk = " +
                               w->lstVItems->rowTag(row).toString()),
                     QString::number(row));
        // Listed again, the items come in the stored order.
        pick("Passwords");
        pick(category);
        QCOMPARE(column(w->lstVItems, 0), expected);
    }

    // A drop writes the positions of the items that moved and no others.
    void reorderWritesOnlyMovedRows()
    {
        db->exec("CREATE TABLE sort_writes (pk INTEGER)");
        // Notes the key of each vault item that is updated. It is in place before the window
        // opens, so a write made while opening or listing would show up as well.
        db->exec("CREATE TRIGGER count_sort_writes AFTER UPDATE ON bas_vau_main BEGIN "
                 "INSERT INTO sort_writes VALUES (new.vau_pk); END");
        wMain* w = open();
        w->tp1->setValue(1);
        pick("Credit Cards");
        QCOMPARE(column(w->lstVItems, 0), QStringList({kBob, "Amex", "Visa"}));
        // Amex and Visa keep their stored places 0 and 1; only the old card moves.
        MainWindowDriver::drag(w->lstVItems, 0, 2);
        QCOMPARE(column(w->lstVItems, 0), QStringList({"Amex", "Visa", kBob}));
        // One entry means that one row was written, once.
        QCOMPARE(db->rows("SELECT pk FROM sort_writes"),
                 QStringList({keyOf("BobhEx27s hEx22cardhEx22hEx3B old")}));
        // The old card goes from no place to 2, while Amex and Visa still have 0 and 1.
        QCOMPARE(db->rows("SELECT vau_title, vau_srt_idvcat FROM bas_vau_main WHERE vau_cat_pk "
                          "= '2' ORDER BY vau_pk"),
                 QStringList({"Visa|1", "Amex|0", "BobhEx27s hEx22cardhEx22hEx3B old|2"}));
    }

    // A new order is stored whole or not at all: when another program holds the database,
    // or one item cannot be written, the stored order stays exactly as it was, the user is
    // told, and the list shows the stored order again with the same item selected.
    void reorderIsAllOrNone_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("failure");
        for (const char* category : {"Credit Cards", "HEADINGS"}) {
            // Two kinds of list and two kinds of failure give four cases, named for example
            // "HEADINGS, held lock".
            for (const char* failure : {"held lock", "refused row"})
                QTest::addRow("%s, %s", category, failure) << category << failure;
        }
    }

    void reorderIsAllOrNone()
    {
        QFETCH(QString, category);
        QFETCH(QString, failure);
        wMain* w = open();
        w->tp1->setValue(1);
        pick(category);
        const QStringList before = column(w->lstVItems, 0);
        // Reads both sort columns and vau_updguid, so a write to the other list's order or to the
        // update mark is noticed too.
        const QString stored = "SELECT vau_pk, vau_srt_allcat, vau_srt_idvcat, vau_updguid FROM "
                               "bas_vau_main ORDER BY vau_pk";
        const QStringList storedBefore = db->rows(stored);

        // The row about to be dragged is the one in the editor already: pressing it reads
        // nothing while the database is held.
        w->lstVItems->setListIndex(2);
        // A second connection to the same file plays the other program.
        platform::SqlConnection holder(db->path);
        // The timeout is shared by the connections, so the old value is kept to be put back after
        // the drag.
        const int busyTimeout = platform::SqlConnection::busyTimeout();
        if (failure == "held lock") {
            QVERIFY(holder.connect() && holder.execute("BEGIN EXCLUSIVE"));
            // Lets the drop give up after a short wait for the lock. The exclusive transaction is
            // already open by then.
            platform::SqlConnection::setBusyTimeout(50);
        } else {
            // The item that ends last is refused, after the others have been written.
            db->exec("CREATE TRIGGER refuse_one BEFORE UPDATE ON bas_vau_main WHEN old.vau_pk = " +
                     w->lstVItems->rowTag(1).toString() +
                     " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        }
        // In "Credit Cards" this asks for Visa at 0, the old card at 1 and Amex at 2. All three
        // places change, so refusing Amex must also undo what was written for the other two.
        MainWindowDriver::drag(w->lstVItems, 2, 0);
        // Put back before the first check, because a failed check leaves the test at once and the
        // short timeout would stay for the tests that follow.
        platform::SqlConnection::setBusyTimeout(busyTimeout);
        // Gives up the lock, which the queries below need in order to read the table.
        holder.rollback();
        QCOMPARE(responder->shown.size(), 1);
        QVERIFY(responder->shown.first().text.startsWith(
            "Warning:  Could Not Connect to Database (3) ..."));
        responder->clear();
        QCOMPARE(db->rows(stored), storedBefore);
        QCOMPARE(column(w->lstVItems, 0), before);
        // The dragged item is selected again at its old place, row 2, and not at the row where it
        // was dropped.
        QCOMPARE(w->lstVItems->cell(w->lstVItems->listIndex(), 0), before.at(2));
    }
};

// The class and its Q_OBJECT are in a source file, so the generated moc code has to be included
// here, after the class is complete.
VOSKEL_TEST_MAIN(TestVaultPage)
#include "tst_vaultpage.moc"
