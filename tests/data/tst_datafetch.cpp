/*
 * Exercises the read side of the data layer against a real SQLite main database: which rows a
 * fetch gives and in what order, what the counts give, and how a failure is told. One sample
 * database is built once, kept under a name and restored before each test row, so the keys in the
 * expected values follow from the insertion order in addSampleData. A fetch returns Rows that are
 * found, none or failed, and fFetchFailed then answers whether it failed and shows a warning if
 * none was shown yet. Failures come from a throwing connection probe, a statement fault, a real
 * lock, a missing file or altered tables.
 */
#include "MainDatabaseFixture.h"

#include "data/mCodeBaseDBd.h"
#include "data/mDatabase_SQLite.h"
#include "platform/ScriptedResponder.h"

#include <QFile>
#include <QScopeGuard>
#include <QSet>

#include <functional>
#include <stdexcept>

using namespace mCodeBaseDBd;

using Fetch = std::function<Rows()>;
// QtTest keeps data table cells as QVariant, so the function type must be known to the meta-type
// system before addColumn and QFETCH can use it. The macro has to stand at global scope, outside
// the anonymous namespace.
Q_DECLARE_METATYPE(Fetch)

namespace {

// How a fetch tells a database it cannot reach.
enum Unreachable
{
    // The fetch shows nothing itself; the failure is told when the caller asks fFetchFailed.
    LeftToCaller,
    // The fetch shows the connection warning itself, with its own number 12, so fFetchFailed adds
    // nothing.
    ChartWarning,
    // The fetch shows "Invalid SQL" with its label and an empty statement line, although the cause
    // is the missing database.
    LabelOnly
};

// Holds both kinds of quote, a semicolon, both LIKE wildcards and non-ASCII letters. Pasted into a
// statement, the apostrophe would end the literal; used as a pattern, the % and _ would match
// other text.
const QString kOdd = "O'Brien; \"Q\" 100%_Ünïcødé 日本";

} // namespace

class TestDataFetch : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    // Every message is recorded, so none can hold a test up.
    QScopedPointer<platform::ScriptedResponder> responder;

    // Rows take their keys in insertion order from 1, and the tests use those keys as plain
    // numbers. Adding or moving a row here shifts the expected values throughout the class.
    void addSampleData()
    {
        // Headings get keys 1 Personal, 2 ideas and 3 kOdd. The odd name goes in as a bound value,
        // so the stored text is exactly the constant.
        db->exec("INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES "
                 "('Virgin', 'Personal'), ('Virgin', 'ideas'), ('Virgin', ?)",
                 {kOdd});
        // Categories get keys 1 Passwords, 2 ^ Journal, 3 banking and 4 Cards. The leading caret
        // is what separates the system category from the user ones in the fetches below.
        db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('Virgin', "
                 "'Passwords'), (NULL, '^ Journal'), ('Virgin', 'banking'), ('Virgin', 'Cards')");
        // The arguments are title, urgency, type and heading key. The titles "alpha" and "Alpha"
        // differ by case alone, which shows whether a fetch compares and sorts with or without
        // case.
        db->addTask("Bravo", "Inbox", "Notes", "1");
        db->addTask("alpha", "Inbox", "Plans", "1");
        db->addTask("Alpha", "Inbox", "Notes", "2");
        // The last argument 0 makes the task inactive. It still uses up key 4, which is why Echo
        // is 5.
        db->addTask("Gone", "Inbox", "Notes", "1", 0);
        db->addTask("Echo", "Next", "Notes", "1");
        // Gives alpha the urgency place 1 and Alpha the place 2, the reverse of their order by
        // title, while Bravo stays unplaced.
        db->exec("UPDATE bas_tdo_main SET tdo_srt_urgency = tdo_pk - 1 WHERE tdo_pk IN (2, 3)");
        // Places Echo within its type and ties it to vault item 2, the one task that the fetch by
        // vault item should find.
        db->exec("UPDATE bas_tdo_main SET tdo_srt_type = 1, tdo_vau_pk = 2 WHERE tdo_pk = 5");
        // Places Bravo in the list of all tasks alone. It therefore comes last there but still
        // first within its heading, which shows that the two lists sort by different columns.
        db->exec("UPDATE bas_tdo_main SET tdo_srt_allhdg = 3 WHERE tdo_pk = 1");
        // Puts text outside the title of task 2, so that a quick search for "NOTE X" can match it
        // by its information alone.
        db->exec("UPDATE bas_tdo_main SET tdo_priority = 5, tdo_information = 'Note x' "
                 "WHERE tdo_pk = 2");
        // Vault items get keys 1 Zulu, 2 yankee and 3 Xray; the second argument is the category
        // key.
        db->addVaultItem("Zulu", "1");
        db->addVaultItem("yankee", "1");
        db->addVaultItem("Xray", "4");
        // Zulu is placed in the list of all items and yankee, in the next statement, within its
        // category. Each list so ends with a different item, and a fetch using the wrong sort
        // column gives the wrong order.
        db->exec("UPDATE bas_vau_main SET vau_srt_allcat = 1 WHERE vau_pk = 1");
        db->exec("UPDATE bas_vau_main SET vau_srt_idvcat = 1 WHERE vau_pk = 2");
        // The NULL sort order checks that an unplaced page comes before the placed ones: My
        // Values, then My Focus at 1, then My Mission at 2.
        db->exec("INSERT INTO bas_myy_main (myy_updguid, myy_title, myy_sortorder) VALUES "
                 "('Virgin', 'My Mission', 2), ('Virgin', 'My Values', NULL), "
                 "('Virgin', 'My Focus', 1)");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once for the class. The filled database is kept as "sample", and init goes back to
        // that copy, so tests may delete rows, drop tables or remove the file.
        db.reset(new MainDatabaseFixture);
        addSampleData();
        db->keep("sample");
    }

    // QtTest calls this before each test function and, for data-driven ones, before each row, so
    // no row sees the changes or messages of the one before.
    void init()
    {
        responder.reset(new platform::ScriptedResponder);
        db->restore("sample");
    }

    void cleanup()
    {
        // QtTest runs cleanup even when a check has failed and left the test early. Without this
        // line a throwing probe set by that test would stay in place for the next one.
        mDatabase_SQLite::setConnectionProbe({});
        responder.reset();
    }

    // Each row names a fetch, the column to read from its result and the values expected in order.
    // An empty list means that the fetch read the table and matched nothing, which is not a
    // failure.
    void filtersAndOrder_data()
    {
        QTest::addColumn<Fetch>("fetch");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("expected");
        // Unplaced rows (no sort value) come first, then by title; capitals sort first.
        QTest::newRow("all tasks") << Fetch([] { return fFetchAllItems(); }) << "tdo_title"
                                   << QStringList{"Alpha", "Echo", "alpha", "Bravo"};
        // Bravo has no urgency place and leads, then alpha at 1 and Alpha at 2. By title alone
        // Alpha would come before alpha.
        QTest::newRow("urgency") << Fetch([] { return fFetchItemsByUrgency("Inbox"); })
                                 << "tdo_title" << QStringList{"Bravo", "alpha", "Alpha"};
        // The stored value is "Inbox", so the lower-case form matches nothing: this filter
        // respects case.
        QTest::newRow("urgency none")
            << Fetch([] { return fFetchItemsByUrgency("inbox"); }) << "tdo_title" << QStringList{};
        QTest::newRow("type") << Fetch([] { return fFetchItemsByType("Notes"); }) << "tdo_title"
                              << QStringList{"Alpha", "Bravo", "Echo"};
        // Heading 1 holds tasks 1, 2, 4 and 5; the inactive task 4 is left out. The rest go by
        // title with capitals first, giving Bravo, Echo, alpha.
        QTest::newRow("heading") << Fetch([] { return fFetchItemsByHeading("1"); }) << "tdo_title"
                                 << QStringList{"Bravo", "Echo", "alpha"};
        QTest::newRow("heading without tasks")
            << Fetch([] { return fFetchItemsByHeading("3"); }) << "tdo_title" << QStringList{};
        QTest::newRow("task title is exact")
            << Fetch([] { return fFetchItemByTitle("Alpha"); }) << "tdo_pk" << QStringList{"3"};
        QTest::newRow("inactive task title")
            << Fetch([] { return fFetchItemByTitle("Gone"); }) << "tdo_pk" << QStringList{};
        // The search ignores case, and both titles come back although they differ in case. Their
        // order, key 2 before key 3, is also the reverse of the capitals-first order of the other
        // lists.
        QTest::newRow("quick search any case")
            << Fetch([] { return fFetchItemsByQSearch("ALPHA"); }) << "tdo_title"
            << QStringList{"alpha", "Alpha"};
        QTest::newRow("quick search text")
            << Fetch([] { return fFetchItemsByQSearch("NOTE X"); }) << "tdo_pk" << QStringList{"2"};
        // The underscore is left as a LIKE wildcard for one character, so "_LPH" finds both
        // spellings.
        QTest::newRow("quick search underscore")
            << Fetch([] { return fFetchItemsByQSearch("_LPH"); }) << "tdo_title"
            << QStringList{"alpha", "Alpha"};
        // An empty search text matches all active tasks, not none. Keys 2, 3, 1, 5 are alpha,
        // Alpha, Bravo, Echo, a title order that ignores case.
        QTest::newRow("quick search empty") << Fetch([] { return fFetchItemsByQSearch(""); })
                                            << "tdo_pk" << QStringList{"2", "3", "1", "5"};
        QTest::newRow("task by key")
            << Fetch([] { return fFetchItemByPK("3"); }) << "tdo_title" << QStringList{"Alpha"};
        QTest::newRow("inactive task by key")
            << Fetch([] { return fFetchItemByPK("4"); }) << "tdo_title" << QStringList{};
        QTest::newRow("task list flags") << Fetch([] { return fFetchItemListDataByPK(1); })
                                         << "tdo_underline" << QStringList{"1"};
        QTest::newRow("inactive task flags")
            << Fetch([] { return fFetchItemListDataByPK(4); }) << "tdo_bold" << QStringList{};
        QTest::newRow("tasks of a vault item")
            << Fetch([] { return fFetchItemByVauPK("2"); }) << "tdo_title" << QStringList{"Echo"};
        QTest::newRow("all vault items") << Fetch([] { return fFetchAllVItems(); }) << "vau_title"
                                         << QStringList{"Xray", "yankee", "Zulu"};
        QTest::newRow("vault category") << Fetch([] { return fFetchVItemsByCategory("1"); })
                                        << "vau_title" << QStringList{"Zulu", "yankee"};
        QTest::newRow("vault title is exact")
            << Fetch([] { return fFetchVItemByTitle("zulu"); }) << "vau_pk" << QStringList{};
        QTest::newRow("vault quick search") << Fetch([] { return fFetchVItemsByQSearch("ULU"); })
                                            << "vau_title" << QStringList{"Zulu"};
        QTest::newRow("vault by key")
            << Fetch([] { return fFetchVItemByPK("2"); }) << "vau_title" << QStringList{"yankee"};
        // The key arrives as text and its leading digits count: "2abc" reads item 2. The next row
        // shows that an empty key finds no item and is not a failure.
        QTest::newRow("vault name by leading number")
            << Fetch([] { return fFetchVItemNameByPK("2abc"); }) << "vau_title"
            << QStringList{"yankee"};
        QTest::newRow("vault name by empty key")
            << Fetch([] { return fFetchVItemNameByPK(""); }) << "vau_title" << QStringList{};
        QTest::newRow("vault list flags")
            << Fetch([] { return fFetchVItemListDataByPK(1); }) << "vau_italic" << QStringList{"1"};
        // The export goes by title alone and ignores the places: Xray, Zulu, yankee, so keys 3, 1,
        // 2. The list of all items above puts Zulu last because of its place.
        QTest::newRow("vault export") << Fetch([] { return fFetchAllVItems4Export(); }) << "vau_pk"
                                      << QStringList{"3", "1", "2"};
        QTest::newRow("headings") << Fetch([] { return fFetchAllHeadings(); }) << "hdr_heading"
                                  << QStringList{kOdd, "Personal", "ideas"};
        QTest::newRow("heading by name")
            << Fetch([] { return fFetchHeadingByHeading(kOdd); }) << "hdr_pk" << QStringList{"3"};
        QTest::newRow("heading by other case")
            << Fetch([] { return fFetchHeadingByHeading("personal"); }) << "hdr_pk"
            << QStringList{};
        QTest::newRow("user categories")
            << Fetch([] { return fFetchAllCategorysNotCARET(); }) << "cat_category"
            << QStringList{"Cards", "Passwords", "banking"};
        QTest::newRow("system categories") << Fetch([] { return fFetchCARETCategories(); })
                                           << "cat_category" << QStringList{"^ Journal"};
        QTest::newRow("category by name") << Fetch([] { return fFetchCategoryByCategory("Cards"); })
                                          << "cat_updguid" << QStringList{"Virgin"};
        // The export keeps the insertion order and includes the caret category, unlike the user
        // category list above.
        QTest::newRow("category export")
            << Fetch([] { return fFetchAllCategories4Export(); }) << "cat_category"
            << QStringList{"Passwords", "^ Journal", "banking", "Cards"};
        QTest::newRow("specific category")
            << Fetch([] { return fFetchSpecificCategory("^ Journal"); }) << "cat_pk"
            << QStringList{"2"};
        QTest::newRow("specific category missing")
            << Fetch([] { return fFetchSpecificCategory("^ Snippets"); }) << "cat_pk"
            << QStringList{};
        // The smaller count comes first here: ideas has one task and Personal four. The odd
        // heading has no tasks and so gets no bar.
        QTest::newRow("heading chart") << Fetch([] { return fFetchHeadingsChartData(); }) << "LAB"
                                       << QStringList{"ideas", "Personal"};
        // Personal counts tasks 1, 2, 4 and 5. Task 4 is inactive, so this figure is one higher
        // than the 3 that fCountItemsByP2 gives for the same heading.
        QTest::newRow("heading chart counts inactive tasks")
            << Fetch([] { return fFetchHeadingsChartData(); }) << "QTY" << QStringList{"1", "4"};
        // Passwords holds two vault items and Cards one, so the larger count leads, the opposite
        // of the heading chart. Categories without items are absent.
        QTest::newRow("category chart") << Fetch([] { return fFetchCategoryChartData(); }) << "LAB"
                                        << QStringList{"Passwords", "Cards"};
        QTest::newRow("category chart counts")
            << Fetch([] { return fFetchCategoryChartData(); }) << "QTY" << QStringList{"2", "1"};
        QTest::newRow("my life pages") << Fetch([] { return fFetchAllMyRecords(); }) << "myy_title"
                                       << QStringList{"My Values", "My Focus", "My Mission"};
        QTest::newRow("my life page") << Fetch([] { return fFetchMyByTitle("My Focus"); })
                                      << "myy_sortorder" << QStringList{"1"};
    }

    void filtersAndOrder()
    {
        QFETCH(Fetch, fetch);
        QFETCH(QString, field);
        QFETCH(QStringList, expected);
        const Rows rows = fetch();
        // Compares the column in row order, so a wrong sort fails as surely as a wrong filter.
        QCOMPARE(MainDatabaseFixture::column(rows, field), expected);
        // Rows or none, the fetch read: no failure to tell.
        QVERIFY(!fFetchFailed(rows, 2));
        QVERIFY(responder->shown.isEmpty());
    }

    // Fields are also read by position, so their number and order are part of what a fetch
    // promises. The title stands at index 10 in a full vault record but at 9 in the export; an
    // index from one must not be used on the other.
    void allColumnsComeInStoredOrder()
    {
        const Rows task = fFetchItemByPK("3");
        QVERIFY(task.found());
        QCOMPARE(task->fieldCount(), 28);
        QCOMPARE(task->field(14).toString(), QString("Alpha"));
        const Rows item = fFetchVItemByPK("1");
        QCOMPARE(item->field(10).toString(), QString("Zulu"));
        const Rows exported = fFetchAllVItems4Export();
        QCOMPARE(exported->fieldCount(), 11);
        QCOMPARE(exported->field(9).toString(), QString("Xray"));
    }

    // The rows must stay readable after another fetch and after the delete of a task they contain.
    // Bravo, key 1, is deleted and is still the last row of the earlier result.
    void recordSetOutlivesLaterCalls()
    {
        Rows first = fFetchAllItems();
        QVERIFY(fFetchAllVItems().found());
        QVERIFY(fDeleteItem(1));
        QCOMPARE(MainDatabaseFixture::column(first, "tdo_pk"), QStringList({"3", "5", "2", "1"}));
    }

    // The value is an entry's name and the mode says which column it is matched against. For vault
    // items the mode "HEADING" stands for the category, hence Passwords gives 0 tasks but 2 vault
    // items.
    void counts_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("tasks");
        QTest::addColumn<int>("vaultItems");
        QTest::newRow("urgency") << "Inbox"
                                 << "URGENCY" << 3 << 0;
        QTest::newRow("mode in small letters") << "Inbox"
                                               << "urgency" << 3 << 0;
        QTest::newRow("value is exact") << "inbox"
                                        << "URGENCY" << 0 << 0;
        QTest::newRow("type") << "Notes"
                              << "TYPE" << 3 << 0;
        QTest::newRow("heading") << "Personal"
                                 << "HEADING" << 3 << 0;
        QTest::newRow("category") << "Passwords"
                                  << "HEADING" << 0 << 2;
        QTest::newRow("odd name") << kOdd << "HEADING" << 1 << 1;
        // Passwords does have two vault items, so the 0 comes from the mode not being known, and
        // it is quiet.
        QTest::newRow("unknown mode") << "Passwords"
                                      << "CATEGORY" << 0 << 0;
    }

    void counts()
    {
        QFETCH(QString, value);
        QFETCH(QString, mode);
        QFETCH(int, tasks);
        QFETCH(int, vaultItems);
        // Heading key 3 is kOdd, and the category inserted next gets key 5, which the vault item
        // refers to. This gives the "odd name" row one task and one vault item, and leaves the
        // other rows' values alone.
        db->addTask("Odd", "Later", "Goals", "3");
        db->exec("INSERT INTO bas_cat_main (cat_category) VALUES (?)", {kOdd});
        db->addVaultItem("Odd", "5");
        QCOMPARE(fCountItemsByP2(value, mode), tasks);
        QCOMPARE(fCountVaultItemsByP2(value, mode), vaultItems);
        QVERIFY(responder->shown.isEmpty());
    }

    // Tells apart two quiet outcomes: an exception gives -1, while a missing table or a missing
    // database file gives 0. Callers that treat 0 as "no entries" cannot see the second kind.
    void countsThatCannotCount()
    {
        mDatabase_SQLite::setConnectionProbe([] { throw std::runtime_error("probe"); });
        QCOMPARE(fCountItemsByP2("Inbox", "URGENCY"), -1);
        QCOMPARE(fCountVaultItemsByP2("Passwords", "HEADING"), -1);
        mDatabase_SQLite::setConnectionProbe({});

        db->exec("DROP TABLE bas_hdr_main");
        QCOMPARE(fCountItemsByP2("Personal", "HEADING"), 0);
        MainDatabaseFixture::setLastDB("[SQLite] " + db->url + "-gone");
        QCOMPARE(fCountItemsByP2("Inbox", "URGENCY"), 0);
        QVERIFY(responder->shown.isEmpty());
    }

    // The navigation lists count every entry with one grouped query: each entry's count is
    // still what its own count gives, on a database where every entry counts differently.
    void groupedCountsEqualEachEntrysCount()
    {
        // A second heading of the same name, with key 4. The final count of 14 for Personal is
        // made of 3 active sample tasks, 4 under key 4 and 7 more under key 1.
        db->exec("INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('Virgin', "
                 "'Personal')");
        db->exec("INSERT INTO bas_cat_main (cat_category) VALUES (?)", {kOdd});
        // Each tuple is urgency, type, heading key and number of copies. The copies differ so that
        // a count given to the wrong entry shows. "Today" and "today" must stay apart, and the
        // heading keys "" and "9" match no heading, so those tasks count by urgency without
        // counting under a heading.
        const QList<std::tuple<const char*, const char*, const char*, int>> tasks{
            {"Today", "Calls", "2", 2},     {"today", "Goals", "3", 1},
            {"Every Day", "Goals", "4", 4}, {"Whenever", "Pockets", "", 5},
            {"Ongoing", "", "9", 6},        {"Next", "Calls", "1", 7}};
        int made = 0;
        for (const auto& [urgency, type, heading, copies] : tasks) {
            for (int i = 0; i < copies; ++i)
                db->addTask(QString("Task %1").arg(++made), urgency, type, heading);
        }
        // Inactive, so it must raise none of the counts for Today, Calls or ideas.
        db->addTask("Gone too", "Today", "Calls", "2", 0);
        for (int i = 0; i < 3; ++i)
            db->addVaultItem(QString("Odd %1").arg(i), "5");
        db->addVaultItem("Cards item", "4");

        const P2Counts taskCounts = fCountItemsByP2All();
        const P2Counts vaultCounts = fCountVaultItemsByP2All();
        // Urgencies, types, headings and categories are mixed on purpose and tried in each mode.
        // Most pairs do not belong together, and those, like "Missing" and "Ideas", must give 0 in
        // both ways of counting.
        const QStringList entries{"Inbox", "Every Day", "Today", "today", "Next", "Whenever",
                                  "Ongoing", "Calls", "Goals", "Notes", "Plans", "Pockets",
                                  "Personal", "ideas", "Ideas", kOdd, "Passwords", "^ Journal",
                                  "banking", "Cards", "Missing"};
        QSet<int> distinct;
        for (const QString& mode : QStringList{"URGENCY", "TYPE", "HEADING"}) {
            for (const QString& entry : entries) {
                QCOMPARE(taskCounts.value(mode, entry), fCountItemsByP2(entry, mode));
                distinct << taskCounts.value(mode, entry);
            }
        }
        for (const QString& entry : entries)
            QCOMPARE(vaultCounts.value("HEADING", entry), fCountVaultItemsByP2(entry, "HEADING"));
        // Two headings named "Personal" count together, as the entry's own count does.
        QCOMPARE(taskCounts.value("HEADING", "Personal"), 14);
        // Guards the test itself: if most counts were equal, mixed-up entries would pass unseen.
        // The urgencies alone give eight values, 0, 1, 2, 3, 4, 5, 6 and 8.
        QVERIFY(distinct.size() >= 8);
        QVERIFY(responder->shown.isEmpty());

        // Nothing countable and an exception give what each entry's count gives.
        mDatabase_SQLite::setConnectionProbe([] { throw std::runtime_error("probe"); });
        // The whole result is marked as failed, so looking up an entry gives -1 and not the 0 of
        // an absent one.
        QCOMPARE(fCountItemsByP2All().value("URGENCY", "Inbox"), -1);
        QCOMPARE(fCountVaultItemsByP2All().value("HEADING", "Passwords"), -1);
        mDatabase_SQLite::setConnectionProbe({});
        db->exec("DROP TABLE bas_hdr_main");
        // The urgency needs no heading table, yet it reads 0 as well, because the grouped query
        // takes in the headings.
        QCOMPARE(fCountItemsByP2All().value("URGENCY", "Inbox"), 0);
        QVERIFY(responder->shown.isEmpty());
    }

    // The Tasks page reads its counts and the ongoing list together, in one read of the
    // tasks: each is still what its own read gives, ties in the list's order included, and
    // what each gives alone when a statement of the shared read is rejected.
    void overviewIsWhatItsPartsGive()
    {
        // The new tasks get keys 6 to 11. The two named Kilo tie on title, Lima is given a place
        // and so comes last, and the inactive and lower-case tasks must stay out of the list.
        db->addTask("Kilo", "Ongoing", "Calls", "2");
        db->addTask("Alpha", "Ongoing", "", "9");
        db->addTask("Kilo", "Ongoing", "Goals", "1");
        db->addTask("Lima", "Ongoing", "Calls", "3");
        db->addTask("Gone", "Ongoing", "Calls", "1", 0);
        db->addTask("Small letters", "ongoing", "Calls", "1");
        db->exec("UPDATE bas_tdo_main SET tdo_srt_urgency = 1 WHERE tdo_title = 'Lima'");
        // Flags that differ from each other and from the other rows, so a swap shows.
        db->exec("UPDATE bas_tdo_main SET tdo_bold = 0, tdo_italic = 1, tdo_underline = 0, "
                 "tdo_complete = 1 WHERE tdo_pk = 8");
        // Turns a result into comparable text. A failed one becomes the single word "failed", so
        // it cannot pass for an empty list.
        const auto listed = [](const Rows& rows) {
            return rows.failed() ? QStringList{"failed"} : MainDatabaseFixture::dump(*rows);
        };
        // The list's own fetch sets the standard for the shared read. The fields are key, title,
        // bold, italic, underline and complete; the Kilo tie is settled by key, 6 before 8.
        const QStringList ongoing = listed(fFetchItemsByUrgency("Ongoing", Columns::List));
        QCOMPARE(ongoing, QStringList({"7|Alpha|1|0|1|0", "6|Kilo|1|0|1|0", "8|Kilo|0|1|0|1",
                                       "9|Lima|1|0|1|0"}));

        TaskOverview overview = fFetchTaskOverview("Ongoing");
        QCOMPARE(listed(overview.urgencyTasks), ongoing);
        const P2Counts counts = fCountItemsByP2All();
        QCOMPARE(overview.counts.counts, counts.counts);
        QCOMPARE(overview.counts.missing, 0);
        QCOMPARE(overview.counts.value("URGENCY", "Ongoing"), 4);
        // Kilo 6, Lima 9 and "Small letters" 11 make three. The last has the urgency "ongoing",
        // which keeps it out of the list but not out of its type's count.
        QCOMPARE(overview.counts.value("TYPE", "Calls"), 3);
        // An urgency without tasks gives an empty list, not a failed one, and the counts do not
        // depend on which urgency was asked for.
        QCOMPARE(listed(fFetchTaskOverview("Every Day").urgencyTasks), QStringList{});
        QCOMPARE(fFetchTaskOverview("Every Day").counts.counts, counts.counts);

        mDatabase_SQLite::setConnectionProbe([] { throw std::runtime_error("probe"); });
        overview = fFetchTaskOverview("Ongoing");
        QVERIFY(overview.counts.failed);
        QCOMPARE(overview.counts.value("URGENCY", "Inbox"), -1);
        QCOMPARE(listed(overview.urgencyTasks), QStringList{"failed"});
        mDatabase_SQLite::setConnectionProbe({});
        // When the database is held by another program, neither is taken from a read that did
        // not finish: both say they failed, and nothing is told yet.
        for (int nth : {1, 2}) {
            // Fails the first and then the second statement of the shared read. Whichever is hit,
            // both parts must fail together, so that a list and counts from different moments are
            // not mixed.
            platform::SqlConnection::setStatementFault(nth);
            overview = fFetchTaskOverview("Ongoing");
            platform::SqlConnection::setStatementFault(0);
            QVERIFY(overview.counts.failed);
            QCOMPARE(listed(overview.urgencyTasks), QStringList{"failed"});
            // Rejected is kept for a statement that SQLite finds wrong. A held database is failed
            // but not rejected, which is why no "Invalid SQL" appears.
            QVERIFY(!overview.urgencyTasks.rejected());
            QVERIFY(responder->shown.isEmpty());
        }
        // A statement SQLite rejects gives each part as its own read gives it: a list whose
        // sort column is missing is told as its fetch tells it, the counts read all the same;
        // counts that cannot be read are quiet, the list read all the same.
        db->exec("ALTER TABLE bas_tdo_main RENAME COLUMN tdo_srt_urgency TO tdo_srt_moved");
        overview = fFetchTaskOverview("Ongoing");
        QCOMPARE(overview.counts.counts, counts.counts);
        QVERIFY(overview.urgencyTasks.rejected());
        QCOMPARE(responder->texts().size(), 1);
        QVERIFY(responder->texts().first().startsWith(
            "WARNING:|Invalid SQL ...\nmDatabase_SQLite.fFetchItemsByUrgency\nSELECT "));
        // The earlier warning has to go, or the check below that the failed counts are quiet could
        // not hold.
        responder->clear();
        db->exec("ALTER TABLE bas_tdo_main RENAME COLUMN tdo_srt_moved TO tdo_srt_urgency");
        db->exec("ALTER TABLE bas_hdr_main RENAME COLUMN hdr_heading TO hdr_name");
        overview = fFetchTaskOverview("Ongoing");
        QVERIFY(overview.counts.failed);
        QCOMPARE(listed(overview.urgencyTasks), ongoing);
        QVERIFY(responder->shown.isEmpty());
    }

    // Texts that would break out of a quoted literal, act as a pattern or be damaged by a wrong
    // encoding.
    void storedTextIsMatchedExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes and semicolon") << "a'b\"c;d";
        QTest::newRow("statement-like") << "x'); DROP TABLE bas_hdr_main; --";
        QTest::newRow("wildcards") << "100%_done";
        QTest::newRow("non-ASCII") << "Ünïcødé 日本 ✓";
    }

    // Each text is inserted through the data layer, then looked up by that same text, and finally
    // read back with plain SQL. The last step catches a change that the insert and the look-up
    // would both make.
    void storedTextIsMatchedExactly()
    {
        QFETCH(QString, text);
        const qint32 heading = fInsertHeading("Virgin", text);
        const qint32 category = fInsertCategory("Virgin", text);
        QCOMPARE(MainDatabaseFixture::column(fFetchHeadingByHeading(text), "hdr_pk"),
                 QStringList{QString::number(heading)});
        QCOMPARE(MainDatabaseFixture::column(fFetchCategoryByCategory(text), "cat_category"), QStringList{text});
        QCOMPARE(MainDatabaseFixture::column(fFetchSpecificCategory(text), "cat_pk"),
                 QStringList{QString::number(category)});
        QCOMPARE(
            db->value(
                QString("SELECT hdr_heading FROM bas_hdr_main WHERE hdr_pk = %1").arg(heading)),
            text);
        // Three sample headings and the new one. It also proves that the statement-like text was
        // stored as a value, since the table is still there.
        QCOMPARE(db->value("SELECT count(*) FROM bas_hdr_main"), "4");
        QVERIFY(responder->shown.isEmpty());
    }

    // "100%" means 100 followed by anything, so "Rate 1000 sure" matches too. The % of the search
    // text is not escaped.
    void percentInSearchIsAWildcard()
    {
        db->addTask("Rate 100% sure");
        db->addTask("Rate 1000 sure");
        QCOMPARE(MainDatabaseFixture::column(fFetchItemsByQSearch("100%"), "tdo_title"),
                 QStringList({"Rate 100% sure", "Rate 1000 sure"}));
    }

    // Shared by the three failure tests below. The label is the routine name that the warning
    // carries, which need not be the name of the fetch: the fetch by vault item, for example,
    // reports fFetchItemByPK. Changing such a label changes what the user reads.
    void fetchFailures_data()
    {
        QTest::addColumn<Fetch>("fetch");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("unreachable");
        // Adds the common prefix to the label and stores the enum as an int, since the column is
        // declared as int.
        auto row = [](const char* name, Fetch fetch, const QString& label,
                      Unreachable unreachable = LeftToCaller) {
            QTest::newRow(name) << fetch << "mDatabase_SQLite." + label << int(unreachable);
        };
        row(
            "all categories not caret", [] { return fFetchAllCategorysNotCARET(); },
            "fFetchAllCategorys");
        row(
            "all headings", [] { return fFetchAllHeadings(); }, "fFetchAllHeadings");
        row(
            "all items", [] { return fFetchAllItems(); }, "fFetchAllItems");
        row(
            "all vault items", [] { return fFetchAllVItems(); }, "fFetchAllVItems");
        row(
            "category by name", [] { return fFetchCategoryByCategory("a"); },
            "fFetchCategoryByCategory");
        row(
            "category chart", [] { return fFetchCategoryChartData(); }, "fFetchCategoryChartData",
            ChartWarning);
        row(
            "heading by name", [] { return fFetchHeadingByHeading("a"); },
            "fFetchHeadingByHeading");
        row(
            "heading chart", [] { return fFetchHeadingsChartData(); }, "fFetchHeadingsChartData",
            ChartWarning);
        row(
            "item by title", [] { return fFetchItemByTitle("a"); }, "fFetchItemByTitle");
        row(
            "items by heading", [] { return fFetchItemsByHeading("1"); }, "fFetchItemsByHeading");
        row(
            "items by search", [] { return fFetchItemsByQSearch("a"); }, "fFetchItemsByQSearch");
        row(
            "items by type", [] { return fFetchItemsByType("a"); }, "fFetchItemsByType");
        row(
            "items by urgency", [] { return fFetchItemsByUrgency("a"); }, "fFetchItemsByUrgency");
        row(
            "vault item by title", [] { return fFetchVItemByTitle("a"); }, "fFetchVItemByTitle");
        row(
            "vault items by search", [] { return fFetchVItemsByQSearch("a"); },
            "fFetchVItemsByQSearch");
        row(
            "item list data", [] { return fFetchItemListDataByPK(1); }, "fFetchItemListDataByPK");
        row(
            "vault list data", [] { return fFetchVItemListDataByPK(1); },
            "fFetchVItemListDataByPK");
        row(
            "attachments of owner", [] { return fFetchAllAttachmentsByHeader(1, 1); },
            "fFetchAllAttachmentsByHeader");
        row(
            "all attachments", [] { return fFetchAllAttachments(); }, "fFetchAllAttachments");
        row(
            "system categories", [] { return fFetchCARETCategories(); }, "fFetchAllCategorys");
        row(
            "my life pages", [] { return fFetchAllMyRecords(); }, "fFetchAllMyRecords");
        row(
            "my life page", [] { return fFetchMyByTitle("a"); }, "fFetchMyByTitle");
        row(
            "vault item by key", [] { return fFetchVItemByPK("1"); }, "fFetchVItemByPK");
        row(
            "item by key", [] { return fFetchItemByPK("1"); }, "fFetchItemByPK");
        row(
            "vault name by key", [] { return fFetchVItemNameByPK("1"); }, "fFetchVItemByPK");
        row(
            "vault items by category", [] { return fFetchVItemsByCategory("1"); },
            "fFetchVItemsByCategory");
        row(
            "items by vault item", [] { return fFetchItemByVauPK("1"); }, "fFetchItemByPK");
        // The one fetch in this table that names its routine when the database cannot be reached,
        // and it does so without a statement.
        row(
            "specific category", [] { return fFetchSpecificCategory("a"); }, "fFetchAllCategorys",
            LabelOnly);
        row(
            "vault export", [] { return fFetchAllVItems4Export(); }, "fFetchAllVItems");
        row(
            "category export", [] { return fFetchAllCategories4Export(); }, "fFetchAllCategories");
    }

    // Tables without their columns: the statement fails and the warning names the routine.
    void fetchFailures()
    {
        QFETCH(Fetch, fetch);
        QFETCH(QString, label);
        QFETCH(int, unreachable);
        // The sample file is replaced by a new database whose tables exist but have the single
        // column x. The connection therefore succeeds, and the failure comes from the statement.
        QFile::remove(db->path);
        platform::SqlConnection empty(db->path);
        QVERIFY(empty.createDatabase());
        for (const char* table : {"bas_tdo_main", "bas_vau_main", "bas_cat_main", "bas_hdr_main",
                                  "bas_doc_main", "bas_myy_main"})
            QVERIFY(empty.execute(QString("CREATE TABLE %1 (x)").arg(table)));

        const Rows rows = fetch();
        QVERIFY(rows.failed());
        // A failure, told once: by the fetch's own warning.
        QVERIFY(fFetchFailed(rows, 2));
        // Still one message after the fetch and fFetchFailed: the second saw that the failure was
        // told and stayed quiet.
        QCOMPARE(responder->shown.size(), 1);
        const QStringList lines = responder->texts().constFirst().split('\n');
        QCOMPARE(lines.mid(0, 2).join('\n'), "WARNING:|Invalid SQL ...\n" + label);
        // The chart warnings end after the label; the others add the statement as a third line.
        if (unreachable == ChartWarning)
            QCOMPARE(lines.size(), 2);
        else
            QVERIFY(lines.size() == 3 && lines.last().startsWith("SELECT "));
    }

    void unreachableDatabase_data() { fetchFailures_data(); }

    // Only the charts and the category look-up say so; every other fetch gives nothing
    // silently. Asked whether the fetch failed, the data layer says yes, and tells a failure
    // not yet told once, as the caller's warning.
    void unreachableDatabase()
    {
        QFETCH(Fetch, fetch);
        QFETCH(QString, label);
        QFETCH(int, unreachable);
        // The path points to a file that does not exist; the sample itself is left as it is.
        MainDatabaseFixture::setLastDB("[SQLite] " + db->url + "-gone");
        const Rows rows = fetch();
        QVERIFY(rows.failed());
        const QString told = "WARNING:|Warning:  Could Not Connect to Database (%1) ...\nCode: "
                             "14  Message: UNABLE TO OPEN DATABASE FILE";
        // The number in brackets tells who spoke: 12 is the charts' own warning, while the 2
        // further down is the one passed to fFetchFailed.
        const QStringList byFetch = unreachable == ChartWarning ? QStringList{told.arg(12)}
                                    : unreachable == LabelOnly
                                        ? QStringList{"WARNING:|Invalid SQL ...\n" + label + '\n'}
                                        : QStringList{};
        QCOMPARE(responder->texts(), byFetch);
        // Asked twice on purpose: the answer stays yes both times, but the message is shown once
        // at most.
        QVERIFY(fFetchFailed(rows, 2));
        QVERIFY(fFetchFailed(rows, 2));
        QCOMPARE(responder->texts(), byFetch.isEmpty() ? QStringList{told.arg(2)} : byFetch);
        // SQLite creates a missing file when it opens one with its default flags. A fetch must not
        // leave an empty database behind at a mistyped path.
        QVERIFY(!QFile::exists(db->path + "-gone"));
    }

    void exceptionGivesNothing_data() { fetchFailures_data(); }

    void exceptionGivesNothing()
    {
        QFETCH(Fetch, fetch);
        // The exception must not leave the fetch. It becomes a failed result without a message,
        // which fFetchFailed then tells with code 1 and the number it was given.
        mDatabase_SQLite::setConnectionProbe([] { throw std::runtime_error("probe"); });
        const Rows rows = fetch();
        QVERIFY(rows.failed());
        QVERIFY(responder->shown.isEmpty());
        QVERIFY(fFetchFailed(rows, 1));
        QCOMPARE(responder->texts(),
                 QStringList{"WARNING:|Warning:  Could Not Connect to Database (1) ...\nCode: "
                             "1  Message: THE READ WAS INTERRUPTED"});
    }

    // The first row uses a real lock, the others a simulated fault. The first two must look the
    // same to the caller, which shows that the simulated fault stands in well for the lock.
    void heldDatabase_data()
    {
        QTest::addColumn<bool>("realLock");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("another program holds it") << true << 5 << "DATABASE IS LOCKED";
        QTest::newRow("statement fault") << false << 5 << "DATABASE IS LOCKED";
        QTest::newRow("table locked") << false << 6 << "DATABASE TABLE IS LOCKED";
    }

    // A statement that meets a database another program holds is sound: the fetch fails
    // without "Invalid SQL", and the caller tells it once, with SQLite's code and message.
    void heldDatabase()
    {
        QFETCH(bool, realLock);
        QFETCH(int, code);
        QFETCH(QString, message);
        QVERIFY(fFetchAllHeadings().found());
        platform::SqlConnection otherProgram(db->path);
        const int busyTimeout = platform::SqlConnection::busyTimeout();
        // The timeout and the fault are static settings shared by all connections. A failed check
        // returns from the test at once, so the guard is what puts them back.
        const auto restore = qScopeGuard([&] {
            platform::SqlConnection::setBusyTimeout(busyTimeout);
            platform::SqlConnection::setStatementFault(0);
        });
        // Keeps the wait for the lock short in the row where another connection really holds it.
        platform::SqlConnection::setBusyTimeout(50);
        if (realLock)
            QVERIFY(otherProgram.connect() && otherProgram.execute("BEGIN EXCLUSIVE"));
        else
            platform::SqlConnection::setStatementFault(1, code);
        // A held database is neither found nor none. Code that tested none alone would miss the
        // failure, and code that took "not found" for "empty" would hide it.
        const Rows rows = fFetchItemsByUrgency("Inbox");
        QVERIFY(rows.failed() && !rows.found() && !rows.none());
        QVERIFY(responder->shown.isEmpty());
        QVERIFY(fFetchFailed(rows, 3));
        QVERIFY(fFetchFailed(rows, 3));
        QCOMPARE(responder->texts(),
                 QStringList{QString("WARNING:|Warning:  Could Not Connect to Database (3) "
                                     "...\nCode: %1  Message: %2")
                                 .arg(code)
                                 .arg(message)});

        // With the lock and the fault gone, the same fetch succeeds. The earlier failure must not
        // stick to later results, so the message count stays at one.
        otherProgram.rollback();
        platform::SqlConnection::setStatementFault(0);
        const Rows again = fFetchItemsByUrgency("Inbox");
        QVERIFY(again.found());
        QVERIFY(!fFetchFailed(again, 3));
        QCOMPARE(responder->texts().size(), 1);
    }

    // The seam fails the statement it names and no other, and counts each one run.
    void statementFaultCountsAndFailsOneStatement()
    {
        const auto restore = qScopeGuard([] { platform::SqlConnection::setStatementFault(0); });
        QVERIFY(fFetchAllItems().found());
        // Setting a fault also restarts the count, and 0 sets none. The fetch before it is thus
        // not counted, and the next one gives 1 rather than 2.
        platform::SqlConnection::setStatementFault(0);
        QVERIFY(fFetchAllItems().found());
        const int one = platform::SqlConnection::statementCount();
        QCOMPARE(one, 1);
        // The second statement from here fails and the third succeeds again, so a fault is used up
        // once it has struck. The failed statement is counted as well, which makes the total 3.
        platform::SqlConnection::setStatementFault(2);
        QVERIFY(fFetchAllHeadings().found());
        QVERIFY(fFetchAllItems().failed());
        QVERIFY(fFetchAllItems().found());
        QCOMPARE(platform::SqlConnection::statementCount(), 3);
    }

    // A category that does not exist is a quiet, valid answer; a database that cannot be reached
    // is a failure with a warning. "^ Journal" exists in the sample, so its failure comes from the
    // path alone.
    void specificCategoryKeepsEmptyAnswerButNotAMissingDatabase()
    {
        const auto none = fFetchSpecificCategory("No Such Category");
        QVERIFY(none.none());
        QVERIFY(responder->shown.isEmpty());

        MainDatabaseFixture::setLastDB("[SQLite] " + db->url + "-gone");
        QVERIFY(fFetchSpecificCategory("^ Journal").failed());
        QCOMPARE(responder->texts(),
                 QStringList{"WARNING:|Invalid SQL ...\nmDatabase_SQLite.fFetchAllCategorys\n"});
    }
};

// The test class is declared in a source file, so the moc output has to be included here. Without
// it the meta-object that Q_OBJECT declares would have no definition, and QtTest finds the test
// slots through that object.
VOSKEL_TEST_MAIN(TestDataFetch)
#include "tst_datafetch.moc"
