/*
 * Tests the functions that insert, update, sort and delete rows in the main SQLite database,
 * comparing whole dumped rows with expected text, so a value in the wrong column or an unwanted
 * side effect shows. The tests start from a stored database state holding one row of each kind,
 * and data-driven ones carry the write itself as a callable column. Two recorders watch what a
 * writer does besides its return value: one collects the messages shown, the other the update
 * tokens handed to the window. Probes inside the database layer let a test throw, or start a rival
 * save, in the middle of a write. Whatever a test changes in probes or timeout is undone after it,
 * so the order of tests does not matter.
 */
#include "MainDatabaseFixture.h"

#include "data/UpdateTokenSink.h"
#include "data/mCodeBaseDBd.h"
#include "data/mDatabase_SQLite.h"
#include "platform/ScriptedResponder.h"

#include <functional>
#include <stdexcept>
#include <utility>

using namespace mCodeBaseDBd;

using Write = std::function<qint32()>;
// Lets a callable be stored in a test data column and fetched again with QFETCH, which both go
// through Qt's meta-type system.
Q_DECLARE_METATYPE(Write)

namespace {

// Read during static initialisation, before a test can lower the timeout, so cleanup() has the
// original value to put back.
const int kBusyTimeout = platform::SqlConnection::busyTimeout();

// Shown when the token a save was prepared with no longer matches the one in the row; the writer
// then returns -2. It is distinct from connectionWarning(), which goes with a database error.
const QString kRefused = "WARNING:|Your Update Was Not Accepted ... This Record Has Been "
                         "Altered Elsewhere ...";

// Builds the full text expected for a database error. The number tells the kind of write: 1 for
// heading and category inserts, 2 for the other inserts, 3 for updates, 14 for deletes. With 3 and
// "Code: 5  Message: DATABASE IS LOCKED" the text has "(3) ..." on its first line and the code and
// message on the second.
QString connectionWarning(int number, const QString& codeAndMessage)
{
    return QString("WARNING:|Warning:  Could Not Connect to Database (%1) ...\n").arg(number) +
           codeAndMessage;
}

// Stands in for the main window's token fields.
class TokenFields : public UpdateTokenSink
{
public:
    // Registers itself as the current sink, so a test only has to create the object for the
    // writers' tokens to land in it.
    TokenFields() { setCurrent(this); }
    void setUpdGUID(const QString& token) override { handed << "task " + token; }
    void setVUpdGuid(const QString& token) override { handed << "vault " + token; }
    void setMyUpdGUID(const QString& token) override { handed << "my " + token; }
    // Tokens in the order they arrived, each prefixed with the field it was meant for, such as
    // "task 1234". A token sent to the wrong field therefore fails the comparison as surely as a
    // wrong token.
    QStringList handed;
};

// Every field differs from its neighbours, so values that trade columns show.
TaskRecord newTask()
{
    // The key of 77 is there to be ignored: the first insert into an empty table is expected to
    // give key 1. The heading key, in contrast, must name an existing heading to be stored.
    TaskRecord task;
    task.key = 77;
    task.updGuid = "Virgin";
    task.encrypted = 2;
    task.active = 1;
    task.user = "Single";
    task.dateInserted = "2024/01/02 03:04:05";
    task.dateUpdated = "N/A";
    task.metadata = "Verdana,12,&h333333,&hFEFFF2";
    task.information = "hEx27texthEx27";
    task.priority = 20;
    task.headingKey = "1";
    task.type = "Notes";
    task.urgency = "Inbox";
    task.title = "Title";
    task.contactKey = 11;
    task.contactName = "Ann";
    task.sticky = 3;
    task.bold = 4;
    task.italic = 5;
    task.underline = 6;
    task.complete = 7;
    task.vaultKey = 9;
    return task;
}

// Category "1" must exist before this item is inserted, otherwise the writer refuses it with
// kVaultCategoryGone. As with the task, the key of 77 does not reach the row.
VaultRecord newVaultItem()
{
    VaultRecord item;
    item.key = 77;
    item.updGuid = "Virgin";
    item.encrypted = 2;
    item.user = "Single";
    item.dateInserted = "2024/01/02 03:04:05";
    item.dateUpdated = "N/A";
    item.metadata = "meta";
    item.information = "secret";
    item.categoryKey = "1";
    item.title = "Card";
    item.contactKey = 5;
    item.contactName = "Ann";
    item.sticky = 6;
    item.bold = 7;
    item.italic = 8;
    item.underline = 9;
    item.attachMain = 10;
    return item;
}

// Returns the key of the new row, or -1 on failure. Having no parameters, it can be used directly
// as a Write in the data tables.
qint32 insertTask()
{
    return fInsertItem(newTask());
}

qint32 insertVaultItem()
{
    return fInsertVItem(newVaultItem());
}

// The update carries a day of making of its own, which must not reach the row.
qint32 updateTask(const QString& token, qint32 key = 1, const QString& title = "New title")
{
    // Nearly every value differs from those in newTask(), so a column the update missed keeps its
    // old value and shows. The token must match the row's for the save to be accepted.
    TaskRecord task;
    task.key = key;
    task.updGuid = token;
    task.encrypted = 12;
    task.active = 13;
    task.user = "Shared";
    task.dateInserted = "1999/09/09 09:09:09";
    task.dateUpdated = "2025/06/07 08:09:10";
    task.metadata = "meta";
    task.information = "new text";
    task.priority = 30;
    // Heading 4 is not among the rows set up for each test. Unless a test adds it, the task ends
    // up filed under no heading, though the update still succeeds.
    task.headingKey = "4";
    task.type = "Plans";
    task.urgency = "Next";
    task.title = title;
    task.contactKey = 21;
    task.contactName = "Bob";
    task.sticky = 14;
    task.bold = 15;
    task.italic = 16;
    task.underline = 17;
    task.complete = 18;
    task.vaultKey = 19;
    return fUpdateItem(task);
}

// Saves over row 1 unless told otherwise. The category stays "1" because the update is refused
// when its category is gone; the other values differ from newVaultItem() so that a skipped column
// shows.
qint32 updateVaultItem(const QString& token, qint32 key = 1, const QString& title = "New card")
{
    VaultRecord item;
    item.key = key;
    item.updGuid = token;
    item.encrypted = 12;
    item.user = "Shared";
    item.dateInserted = "1999/09/09 09:09:09";
    item.dateUpdated = "2025/06/07 08:09:10";
    item.metadata = "meta2";
    item.information = "new secret";
    item.categoryKey = "1";
    item.title = title;
    item.contactKey = 18;
    item.contactName = "Cy";
    item.sticky = 13;
    item.bold = 14;
    item.italic = 15;
    item.underline = 16;
    item.attachMain = 17;
    return fUpdateVItem(item);
}

// Unlike the task and vault updates, this writer takes loose arguments, with the token first and
// the row key last.
qint32 updateMyPage(const QString& token, qint32 key = 1, const QString& title = "My Mission")
{
    return fUpdateMy(token, title, "To learn", 4, "2025/06/07 08:09:10", key);
}

} // namespace

// Qt Test runs initTestCase() once, then init() and cleanup() around each test function and each
// of its data rows. Tests can therefore rely on exact keys: row 1 exists in every table filled by
// addOneOfEach(), and the next insert into the task, vault, heading, category or attachment table
// gets key 2.
class TestDataWrite : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    // Every message is recorded, so none can hold a test up.
    QScopedPointer<platform::ScriptedResponder> responder;
    // Made anew for each test, so the number of tokens handed out can be checked without counting
    // those of earlier tests.
    QScopedPointer<TokenFields> fields;

    // The heading and the category first: the task and the vault item are filed under them.
    void addOneOfEach()
    {
        // The expected key of 1 also requires the tables to be empty, so a test that calls this
        // must restore the "empty" state first.
        QCOMPARE(fInsertHeading("Virgin", "Personal"), 1);
        QCOMPARE(fInsertCategory("Virgin", "Passwords"), 1);
        QCOMPARE(insertTask(), 1);
        QCOMPARE(insertVaultItem(), 1);
        QVERIFY(mDatabase_SQLiteSchema::fCreateMyRecords());
        // The two 1s are different things: the first is the key of the task the file hangs on, the
        // last the source, which keeps it apart from attachments of a vault item with the same
        // key.
        QCOMPARE(fInsertAttachRecord("Virgin", "Title", 1, "2024/01/02 03:04:05",
                                     "file:///docs/a.pdf", "a.pdf", "a1.pdf", "", 1),
                 1);
    }

    // The rows of every table but one.
    QStringList allRows(const QString& except = {}) const
    {
        // The table's name goes in before its rows, so equal rows in two tables cannot be mistaken
        // for each other and an empty table still leaves a trace. Comparing two such lists, taken
        // before and after, shows whether a write touched anything.
        QStringList all;
        for (const char* table : {"bas_tdo_main", "bas_vau_main", "bas_myy_main", "bas_hdr_main",
                                  "bas_cat_main", "bas_doc_main"}) {
            // Called without an argument, this leaves no table out. A test that expects one table
            // to change names it here and checks that table separately.
            if (table != except)
                all << table << db->rows(QString("SELECT * FROM ") + table);
        }
        return all;
    }

private Q_SLOTS:
    // Prepares the two states that tests return to. "empty" must be kept before the rows go in,
    // and "one of each" after, since init() restores the latter for each test.
    void initTestCase()
    {
        // Hides the member of the same name, which is not set until init(). It goes out of scope
        // at the end of this function, before the first test gets its own responder.
        platform::ScriptedResponder responder;
        db.reset(new MainDatabaseFixture);
        db->keep("empty");
        addOneOfEach();
        db->keep("one of each");
        QVERIFY(responder.shown.isEmpty());
    }

    // Restoring the rows before each test undoes whatever the previous one wrote, including
    // deleted rows and replaced tokens.
    void init()
    {
        responder.reset(new platform::ScriptedResponder);
        db->restore("one of each");
        fields.reset(new TokenFields);
    }

    // Runs after a failed test too, which is why the resets are here and not at the end of the
    // tests. The probe in racingSaves() refers to local variables of that test and must not be
    // called once it has returned.
    void cleanup()
    {
        mDatabase_SQLite::setConnectionProbe({});
        mDatabase_SQLite::setTokenCheckProbe({});
        // racingSaves() shortens the timeout for the whole process, so without this later tests
        // would give up early on a lock.
        platform::SqlConnection::setBusyTimeout(kBusyTimeout);
        responder.reset();
    }

    void insertsStoreEachValueInItsColumn()
    {
        // init() has already put one row in each table, so addOneOfEach() would get key 2 here.
        // Going back to "empty" makes it get 1 again.
        db->restore("empty");
        addOneOfEach();
        // A second insert of the same task makes a second row: neither the repeated token nor the
        // record's own key of 77 stands in the way.
        QCOMPARE(insertTask(), 2);
        QVERIFY(responder->shown.isEmpty());
        // The six nulls are the file name and the five sort columns, which the insert leaves
        // unset. The vault key 9 comes after them because it is the last column of the table.
        QCOMPARE(db->rows("SELECT * FROM bas_tdo_main WHERE tdo_pk = 1"),
                 QStringList({"1|Virgin|2|1|Single|2024/01/02 03:04:05|N/A|Verdana,12,&h333333,"
                              "&hFEFFF2|hEx27texthEx27|20|1|Notes|Inbox|Title|11|Ann|3|4|5|6|7|"
                              "<null>|<null>|<null>|<null>|<null>|<null>|9"}));
        // Keys held as text stay text; flags and numbers are integers.
        QCOMPARE(db->value("SELECT typeof(tdo_hdr_pk) || typeof(tdo_priority) || "
                           "typeof(tdo_vau_pk) FROM bas_tdo_main WHERE tdo_pk = 1"),
                 "textintegerinteger");
        // The three trailing nulls are columns the insert does not fill. The category key 1 is
        // stored because addOneOfEach() created that category first.
        QCOMPARE(db->rows("SELECT * FROM bas_vau_main"),
                 QStringList({"1|Virgin|2|Single|2024/01/02 03:04:05|N/A|meta|secret|1|Card|5|"
                              "Ann|6|7|8|9|10|<null>|<null>|<null>"}));
        QCOMPARE(db->rows("SELECT * FROM bas_doc_main"),
                 QStringList({"1|Virgin|Title|1|2024/01/02 03:04:05|file:///docs/a.pdf|a.pdf|"
                              "a1.pdf||1"}));
        // A row dump prints the number 1 and the text "1" alike, so the storage type has to be
        // asked for separately.
        QCOMPARE(db->value("SELECT typeof(doc_hdr_pk) || typeof(doc_source) FROM bas_doc_main"),
                 "integerinteger");
        QCOMPARE(db->rows("SELECT * FROM bas_hdr_main"), QStringList({"1|Virgin|Personal"}));
        QCOMPARE(db->rows("SELECT * FROM bas_cat_main"), QStringList({"1|Virgin|Passwords"}));
    }

    // Text that looks like SQL or markup, or holds control characters, is stored as given in
    // every text column of every writer, and changes no statement; as a heading key it names
    // no row, so the task is filed under none.
    void hostileTextIsStoredAsGiven_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("closing quote") << "x'); DROP TABLE bas_vau_main; --";
        QTest::newRow("double quotes") << "\" OR \"1\"=\"1";
        QTest::newRow("statement after a semicolon") << "a; DELETE FROM bas_tdo_main; /*";
        QTest::newRow("LIKE wildcards and a backslash") << "100% _done_ \\";
        // The length of 6 is needed because the text holds a NUL: without it the conversion would
        // stop after "a" and the case would test nothing.
        QTest::newRow("NUL and line breaks") << QString::fromUtf8("a\0b\r\nc", 6);
        QTest::newRow("markup") << "<b>bold</b> &amp; <script>x</script>";
        QTest::newRow("right-to-left mark and emoji") << QString::fromUtf8("\u202Eabc \U0001F600");
        // The same kind of spelling as in newTask()'s information. The writers must neither
        // convert it nor add to it.
        QTest::newRow("stored-form spellings") << "hEx27 hEx22 hEx3B";
    }

    void hostileTextIsStoredAsGiven()
    {
        QFETCH(QString, text);
        // Taken before the writes, to prove at the end that the text did not act on existing rows
        // or drop a table.
        const QStringList before = allRows();
        // Each column gets its own mark, so two that trade places show.
        int mark = 0;
        // Appends a running number to the text. The task's eleven fields get 1 to 11, the vault
        // item's eight get 12 to 19, and the ten loose values get 20 to 29.
        const auto next = [&] { return text + QString::number(++mark); };
        TaskRecord task = newTask();
        // The heading key gets hostile text as well. It then names no heading, which is why an
        // empty value is expected for tdo_hdr_pk further down.
        for (QString* field : {&task.updGuid, &task.user, &task.dateInserted, &task.dateUpdated,
                               &task.metadata, &task.information, &task.headingKey, &task.type,
                               &task.urgency, &task.title, &task.contactName})
            *field = next();
        VaultRecord item = newVaultItem();
        // A vault item is written only under a category that exists.
        item.categoryKey = "1";
        for (QString* field : {&item.updGuid, &item.user, &item.dateInserted, &item.dateUpdated,
                               &item.metadata, &item.information, &item.title, &item.contactName})
            *field = next();
        // Values in a braced list are evaluated from left to right, so the marks follow the index:
        // other[0] ends in 20 and other[9] in 29.
        const QStringList other{next(), next(), next(), next(), next(), next(), next(),
                                next(), next(), next()};
        // Each of the five tables written to holds one row from init(), so a result of 2 proves
        // that exactly the next key was given out.
        QCOMPARE(fInsertItem(task), 2);
        QCOMPARE(fInsertVItem(item), 2);
        QCOMPARE(fInsertHeading(other[0], other[1]), 2);
        QCOMPARE(fInsertCategory(other[2], other[3]), 2);
        // The free text is passed without a mark, so it is stored exactly as listed in the data
        // table, with nothing after its last character.
        QCOMPARE(fInsertAttachRecord(other[4], other[5], 1, other[6], other[7], other[8],
                                     other[9], text, 1),
                 2);
        QVERIFY(responder->shown.isEmpty());

        // Reads the named columns of a fetched row. If the fetch found nothing, each column yields
        // "<no row>", so the comparison fails with a readable difference instead of reading a row
        // that is not there.
        const auto fields = [](const Rows& rows, const QStringList& columns) {
            QStringList values;
            for (const QString& column : columns)
                values << (rows.found() ? rows->field(column).toString() : QString("<no row>"));
            return values;
        };
        // Read back through the fetch functions, not with plain SQL, so the text has to survive
        // the way out as well as the way in.
        QCOMPARE(fields(fFetchItemByPK("2"),
                        {"tdo_updguid", "tdo_user", "tdo_dateinserted", "tdo_dateupdated",
                         "tdo_metadata", "tdo_information", "tdo_hdr_pk", "tdo_type",
                         "tdo_urgency", "tdo_title", "tdo_contact_name"}),
                 QStringList({task.updGuid, task.user, task.dateInserted, task.dateUpdated,
                              task.metadata, task.information, QString(), task.type,
                              task.urgency, task.title, task.contactName}));
        QCOMPARE(fields(fFetchVItemByPK("2"), {"vau_updguid", "vau_user", "vau_dateinserted",
                                               "vau_dateupdated", "vau_metadata", "vau_information",
                                               "vau_cat_pk", "vau_title", "vau_contact_name"}),
                 QStringList({item.updGuid, item.user, item.dateInserted, item.dateUpdated,
                              item.metadata, item.information, "1", item.title, item.contactName}));
        // The hostile text is the search term here, so the lookup must also treat it as plain
        // data. LIKE wildcards or quotes acting as syntax would find another row or none.
        QCOMPARE(fields(fFetchHeadingByHeading(other[1]), {"hdr_updguid", "hdr_heading"}),
                 other.mid(0, 2));
        QCOMPARE(fields(fFetchCategoryByCategory(other[3]), {"cat_updguid", "cat_category"}),
                 other.mid(2, 2));
        // The seven columns are selected in the order of the insert's arguments, so other[4] to
        // other[9] followed by the bare text give the expected row when joined.
        QCOMPARE(db->rows("SELECT doc_updguid, doc_header, doc_date, doc_directory, "
                          "doc_viewname, doc_diskname, doc_freetext FROM bas_doc_main "
                          "WHERE doc_pk = 2"),
                 QStringList{(other.mid(4) << text).join('|')});
        // Every other row is as it was.
        QStringList after = allRows();
        // Drops the rows this test added, which all have key 2. A row with key 2 that was there
        // before is kept, so that it is still compared.
        after.removeIf(
            [&](const QString& row) { return row.startsWith("2|") && !before.contains(row); });
        QCOMPARE(after, before);
    }

    void writeThatFailsRollsBackAndWarns_data()
    {
        // The columns hold the write, the table and the statement to refuse, the value returned on
        // failure and the number in the warning. Writers that return a key or a count fail with
        // -1; those that return a bool fail with false, cast to 0.
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("warning");
        // Taking the parameter as Write converts each lambda before it is streamed. The stored
        // type then matches the declared column, which a bare lambda's own type would not.
        auto row = [](const char* name, Write write, const char* table, const char* event,
                      int failure, int warning) {
            QTest::newRow(name) << write << table << event << failure << warning;
        };
        row(
            "heading insert", [] { return fInsertHeading("Virgin", "X"); }, "bas_hdr_main",
            "INSERT", -1, 1);
        row(
            "category insert", [] { return fInsertCategory("Virgin", "X"); }, "bas_cat_main",
            "INSERT", -1, 1);
        row("task insert", insertTask, "bas_tdo_main", "INSERT", -1, 2);
        row("vault insert", insertVaultItem, "bas_vau_main", "INSERT", -1, 2);
        row(
            "attachment insert",
            [] { return fInsertAttachRecord("Virgin", "h", 1, "d", "u", "v", "n", "", 0); },
            "bas_doc_main", "INSERT", -1, 2);
        row(
            "task update", [] { return updateTask("Virgin"); }, "bas_tdo_main", "UPDATE", -1, 3);
        row(
            "vault update", [] { return updateVaultItem("Virgin"); }, "bas_vau_main", "UPDATE", -1,
            3);
        row(
            "my update", [] { return updateMyPage("Virgin"); }, "bas_myy_main", "UPDATE", -1, 3);
        row(
            "task sort", [] { return fUpdateItemSortsByPK(5, 1, 2); }, "bas_tdo_main", "UPDATE", -1,
            3);
        row(
            "vault sort", [] { return fUpdateVaultSortsByPK(5, 1, 1); }, "bas_vau_main", "UPDATE",
            -1, 3);
        // The cast turns the bool result into the qint32 a Write returns, so false is compared as
        // 0.
        row(
            "task delete", [] { return qint32(fDeleteItem(1)); }, "bas_tdo_main", "DELETE", 0, 14);
        row(
            "vault delete", [] { return qint32(fDeleteVItem(1)); }, "bas_vau_main", "DELETE", 0,
            14);
        row(
            "heading delete", [] { return qint32(fDeleteHeading(1)); }, "bas_hdr_main", "DELETE", 0,
            14);
        row(
            "category delete", [] { return qint32(fDeleteCategory(1)); }, "bas_cat_main", "DELETE",
            0, 14);
        // The location must be the one addOneOfEach() stored. With another one no record matches,
        // and the result would be 0 without a warning instead of -1 with one.
        row(
            "attachment delete", [] { return fDeleteAttachmentRecord(1, "file:///docs/a.pdf"); },
            "bas_doc_main", "DELETE", -1, 14);
        row(
            "attachment folder relocation",
            [] {
                return qint32(mDatabase_SQLite::sUpdateAttachDirectory({{1, "file:///x/"}}));
            },
            "bas_doc_main", "UPDATE", 0, 3);
    }

    // A write that fails is reported with the error the database gave, and nothing stays.
    void writeThatFailsRollsBackAndWarns()
    {
        QFETCH(Write, write);
        QFETCH(QString, table);
        QFETCH(QString, event);
        QFETCH(int, failure);
        QFETCH(int, warning);
        // The state to return to is recorded before the refusal is set up, so the later comparison
        // covers the write alone.
        const QStringList before = allRows();
        db->refuse(table, event);
        fields->handed.clear();

        QCOMPARE(write(), failure);
        // Exactly one message is expected: no second warning, and not the refusal meant for an
        // outdated token. The database's own text appears in capitals.
        QCOMPARE(responder->texts(),
                 QStringList({connectionWarning(warning, "Code: 19  Message: WRITE REFUSED")}));
        QCOMPARE(allRows(), before);
        // A token handed over after a rollback would leave the window with one the row does not
        // have, and its next save would be refused.
        QVERIFY(fields->handed.isEmpty());
    }

    // The same writes must fail in the same way here, so the table is shared; the columns for
    // table and event are simply not fetched.
    void writeToUnreachableDatabaseWarns_data() { writeThatFailsRollsBackAndWarns_data(); }

    void writeToUnreachableDatabaseWarns()
    {
        QFETCH(Write, write);
        QFETCH(int, failure);
        QFETCH(int, warning);
        // Points the writers at a file that does not exist beside the real one. SQLite reports
        // this as code 14, cannot open.
        MainDatabaseFixture::setLastDB("[SQLite] " + db->url + "-gone");
        QCOMPARE(write(), failure);
        QCOMPARE(responder->texts(),
                 QStringList({connectionWarning(
                     warning, "Code: 14  Message: UNABLE TO OPEN DATABASE FILE")}));
        // SQLite can create a missing file on opening. A writer that did so would leave an empty
        // database behind and hide that the real one is out of reach.
        QVERIFY(!QFile::exists(db->path + "-gone"));
    }

    void writersLetExceptionsThrough()
    {
        // The probe throws from inside the writer. One insert, one update and one delete are
        // tried, and each must pass the exception to its caller without turning it into a warning
        // or a failure value.
        mDatabase_SQLite::setConnectionProbe([] { throw std::runtime_error("probe"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, insertTask());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, updateTask("Virgin"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, fDeleteItem(1));
        QVERIFY(responder->shown.isEmpty());
    }

    void tokenRule_data()
    {
        // The tokens for the task and the vault item differ from the stored "Virgin" in letter
        // case only. The last column is the prefix that TokenFields records for that kind of row.
        QTest::addColumn<Write>("update");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::newRow("task") << Write([] { return updateTask("virgin"); }) << "bas_tdo_main"
                              << "task";
        QTest::newRow("vault item")
            << Write([] { return updateVaultItem("VIRGIN"); }) << "bas_vau_main"
            << "vault";
        QTest::newRow("my page") << Write([] { return updateMyPage("Virgin"); }) << "bas_myy_main"
                                 << "my";
    }

    // Accepted in any letter case; the row and the window get the same fresh token.
    void tokenRule()
    {
        QFETCH(Write, update);
        QFETCH(QString, table);
        QFETCH(QString, field);
        // The three letters after "bas_" prefix the table's columns: "bas_tdo_main" gives "tdo",
        // hence "tdo_updguid" and "tdo_pk".
        const QString tokenColumn = table.mid(4, 3) + "_updguid";
        const QString keyColumn = table.mid(4, 3) + "_pk";
        const QString select =
            QString("SELECT %1 FROM %2 WHERE %3 = 1").arg(tokenColumn, table, keyColumn);

        QCOMPARE(update(), 1);
        const QString token = db->value(select);
        bool isNumber = false;
        // The fresh token must be a whole number that fits an int; the text "Virgin" left in place
        // would fail here.
        token.toInt(&isNumber);
        QVERIFY2(isNumber, qPrintable(token));
        QCOMPARE(fields->handed, QStringList({field + " " + token}));
        QVERIFY(responder->shown.isEmpty());

        // A save prepared on the row as it was before is refused and changes nothing.
        const QStringList before = allRows();
        // The callable still carries the token it was built with, which the first save has just
        // replaced. Running it again therefore acts like a second editor that loaded the row
        // earlier.
        QCOMPARE(update(), -2);
        QCOMPARE(allRows(), before);
        QCOMPARE(fields->handed.size(), 1);
        // My page adds a second message with the outdated token and the one now in the row, in
        // that order.
        if (field == "my")
            QCOMPARE(responder->texts(), QStringList({kRefused, "pk: Virgin  -  " + token + "|"}));
        else
            QCOMPARE(responder->texts(), QStringList({kRefused}));
    }

    void racingSaves_data()
    {
        // Both saves use the token "Virgin" and so have equal claims. The title "Rival" marks the
        // second one's text, so it can be searched for in the table.
        QTest::addColumn<Write>("first");
        QTest::addColumn<Write>("second");
        QTest::addColumn<QString>("table");
        QTest::newRow("task") << Write([] { return updateTask("Virgin"); })
                              << Write([] { return updateTask("Virgin", 1, "Rival"); })
                              << "bas_tdo_main";
        QTest::newRow("vault item") << Write([] { return updateVaultItem("Virgin"); })
                                    << Write([] { return updateVaultItem("Virgin", 1, "Rival"); })
                                    << "bas_vau_main";
        QTest::newRow("my page") << Write([] { return updateMyPage("Virgin"); })
                                 << Write([] { return updateMyPage("Virgin", 1, "Rival"); })
                                 << "bas_myy_main";
    }

    // Two connections save the same row on the same token: the second starts once the first
    // has passed its check. Only one gets through and nothing it wrote is overwritten.
    void racingSaves()
    {
        QFETCH(Write, first);
        QFETCH(Write, second);
        QFETCH(QString, table);
        // Both saves run on one thread, so the first cannot finish while the second waits for its
        // lock. A longer timeout would only delay the expected failure.
        platform::SqlConnection::setBusyTimeout(50);
        qint32 secondResult = 0;
        bool started = false;
        // Called inside the first save, after its token check and before that save is complete,
        // which is the moment when a second save could do harm.
        mDatabase_SQLite::setTokenCheckProbe([&] {
            // Lets only the first call through. Otherwise the rival save, or the later retry,
            // could start another save from its own token check.
            if (std::exchange(started, true))
                return;
            secondResult = second();
        });
        QCOMPARE(first(), 1);
        // A result of -1 is a database error, not the -2 of an outdated token: the rival is
        // stopped by the lock, which SQLite reports as code 5.
        QCOMPARE(secondResult, -1);
        QCOMPARE(responder->texts(),
                 QStringList({connectionWarning(3, "Code: 5  Message: DATABASE IS LOCKED")}));
        const QStringList saved = db->rows("SELECT * FROM " + table);
        QVERIFY(!saved.join("").contains("Rival"));

        // Tried again once the first is through, it is refused by the token.
        QCOMPARE(second(), -2);
        QCOMPARE(db->rows("SELECT * FROM " + table), saved);
        // One token was handed over, for the save that went through; neither failed attempt may
        // replace it.
        QCOMPARE(fields->handed.size(), 1);
    }

    void filedUnderAParentThatExists_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("refused");
        const auto task = [](bool insert, const QString& headingKey) {
            // Captures by value, since the callable runs in the test long after these parameters
            // are gone.
            return Write([=] {
                TaskRecord record = newTask();
                // Only the update uses this key, to reach row 1; the insert gets a new one. The
                // token "Virgin" from newTask() matches the stored row, so the update is not
                // refused for that reason.
                record.key = 1;
                record.headingKey = headingKey;
                return insert ? fInsertItem(record) : fUpdateItem(record);
            });
        };
        const auto vaultItem = [](bool insert, const QString& categoryKey) {
            return Write([=] {
                VaultRecord record = newVaultItem();
                record.key = 1;
                record.categoryKey = categoryKey;
                return insert ? fInsertVItem(record) : fUpdateVItem(record);
            });
        };
        const QString taskQuery = "SELECT tdo_hdr_pk FROM bas_tdo_main WHERE tdo_pk = %1";
        const QString vaultQuery = "SELECT vau_cat_pk FROM bas_vau_main WHERE vau_pk = %1";
        // Key 2 is "Work", which stays, and key 3 is "Gone", which the test removes before it
        // writes. Inserts and updates must follow the same rule, so each case is run for both.
        for (bool insert : {true, false}) {
            const QString how = insert ? "insert" : "update";
            QTest::addRow("task %s, heading", qPrintable(how))
                << task(insert, "2") << taskQuery << "2" << false;
            QTest::addRow("task %s, heading removed", qPrintable(how))
                << task(insert, "3") << taskQuery << "" << false;
            QTest::addRow("task %s, no heading", qPrintable(how))
                << task(insert, "") << taskQuery << "" << false;
            QTest::addRow("vault %s, category", qPrintable(how))
                << vaultItem(insert, "2") << vaultQuery << "2" << false;
            // The only case that is refused. Having no category at all, as in the next row, is
            // accepted.
            QTest::addRow("vault %s, category removed", qPrintable(how))
                << vaultItem(insert, "3") << vaultQuery << "" << true;
            QTest::addRow("vault %s, no category", qPrintable(how))
                << vaultItem(insert, "") << vaultQuery << "" << false;
        }
    }

    // A task or vault item is filed under a heading or category only while it exists, looked
    // up in the write's own transaction: a removed heading leaves the task under none, a
    // removed category leaves the vault item unwritten, which its writer says apart from a
    // failure, without a warning.
    void filedUnderAParentThatExists()
    {
        QFETCH(Write, write);
        QFETCH(QString, query);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        // Key 1 is taken in both tables by addOneOfEach(), so "Work" gets 2 and "Gone" gets 3, the
        // numbers used in the data table.
        for (const char* name : {"Work", "Gone"})
            QVERIFY(fInsertHeading("Virgin", name) > 0 && fInsertCategory("Virgin", name) > 0);
        QVERIFY(fDeleteHeading(3) && fDeleteCategory(3));
        const QStringList before = allRows();
        const qint32 key = write();
        if (refused) {
            // The refusal has its own return value, so a caller can tell it from a database error;
            // no row changes and no message is shown.
            QCOMPARE(key, kVaultCategoryGone);
            QCOMPARE(allRows(), before);
        } else {
            QVERIFY(key > 0);
            // The result works as a key in both cases: an insert returns the new key, 2, and an
            // update returns the number of rows written, 1, which is also the key of the row it
            // changed.
            QCOMPARE(db->value(query.arg(key)), stored);
        }
        QVERIFY(responder->shown.isEmpty());
    }

    void acceptedUpdateWritesItsColumnsOnly()
    {
        // The heading the task's update files it under.
        db->exec("INSERT INTO bas_hdr_main (hdr_pk, hdr_updguid, hdr_heading) "
                 "VALUES (4, 'Virgin', 'Work')");
        // Fills the columns an update must leave alone with values that all differ, so one that
        // was cleared or swapped can be told from the rest.
        db->exec("UPDATE bas_tdo_main SET tdo_srt_idvhdg = 1, tdo_srt_allhdg = 2, "
                 "tdo_srt_urgency = 3, tdo_srt_type = 4, tdo_srt_fennar = 5, "
                 "tdo_rtffilename = 'r'");
        QCOMPARE(updateTask("Virgin"), 1);
        const QString token = db->value("SELECT tdo_updguid FROM bas_tdo_main");
        // The day of making is still 2024/01/02, not the 1999 date the update carries, while the
        // date of change is the new one. The file name "r" and the sorts 1 to 5 are untouched, and
        // the vault key has become 19.
        QCOMPARE(db->rows("SELECT * FROM bas_tdo_main"),
                 QStringList({"1|" + token +
                              "|12|13|Shared|2024/01/02 03:04:05|2025/06/07 08:09:10|meta|new text|"
                              "30|4|Plans|Next|New title|21|Bob|14|15|16|17|18|r|1|2|3|4|5|19"}));
        QCOMPARE(updateVaultItem("Virgin"), 1);
        const QString vaultToken = db->value("SELECT vau_updguid FROM bas_vau_main");
        // Here too the 1999 date is dropped, and the last three columns remain null.
        QCOMPARE(db->rows("SELECT * FROM bas_vau_main"),
                 QStringList({"1|" + vaultToken +
                              "|12|Shared|2024/01/02 03:04:05|2025/06/07 08:09:10|meta2|"
                              "new secret|1|New card|18|Cy|13|14|15|16|17|<null>|<null>|<null>"}));
        QCOMPARE(updateMyPage("Virgin"), 1);
        QCOMPARE(db->rows("SELECT * FROM bas_myy_main WHERE myy_pk = 1"),
                 QStringList({"1|" + db->value("SELECT myy_updguid FROM bas_myy_main") +
                              "|My Mission|To learn|4|2025/06/07 08:09:10"}));
        QVERIFY(responder->shown.isEmpty());
    }

    void tokenEdgeCases_data()
    {
        // "<null>" in the stored column stands for a database NULL, which tokenEdgeCases() puts in
        // its place. A result of 1 means accepted, -2 refused.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<int>("result");
        QTest::newRow("cleared editor against a token") << "Virgin"
                                                        << "" << -2;
        QTest::newRow("cleared editor against no token") << "<null>"
                                                         << "" << 1;
        QTest::newRow("cleared editor against empty token") << ""
                                                            << "" << 1;
        QTest::newRow("negative token") << "-512"
                                        << "-512" << 1;
        // Tokens may be negative numbers, and the sign is part of the comparison: 512 does not
        // pass for -512.
        QTest::newRow("sign matters") << "-512"
                                      << "512" << -2;
    }

    void tokenEdgeCases()
    {
        QFETCH(QString, stored);
        QFETCH(QString, loaded);
        QFETCH(int, result);
        // No WHERE is needed, as the table holds a single task. An empty QVariant is bound as
        // NULL.
        db->exec("UPDATE bas_tdo_main SET tdo_updguid = ?",
                 {stored == "<null>" ? QVariant() : QVariant(stored)});
        QCOMPARE(updateTask(loaded), result);
        // A refusal shows one message and an accepted save shows none.
        QCOMPARE(responder->shown.size(), result == -2 ? 1 : 0);
    }

    void freshTokenNeverRepeatsTheOneItReplaces()
    {
        // Saves within one second, and a stored token the clock has not reached yet.
        const QString now = QString::number(mCodebaseStd::fCreateGUID());
        // The row gets a token the program could have made at this very moment. A save that took
        // its token from the clock alone could produce the same one again.
        db->exec("UPDATE bas_tdo_main SET tdo_updguid = ?", {now});
        QStringList tokens{now};
        for (int save = 0; save < 3; ++save) {
            QCOMPARE(updateTask(tokens.last()), 1);
            tokens << db->value("SELECT tdo_updguid FROM bas_tdo_main");
        }
        // The list holds the starting token and one from each of three saves. The set has four
        // entries only if no token occurred twice.
        QCOMPARE(QSet<QString>(tokens.begin(), tokens.end()).size(), tokens.size());
        // A save prepared after the first of them is refused after the later ones.
        QCOMPARE(updateTask(tokens.at(1)), -2);
        QCOMPARE(responder->texts(), QStringList({kRefused}));
    }

    void missingRowIsNotUpdated()
    {
        // A missing row gives 0, apart from -1 for an error and -2 for an outdated token. It is
        // not treated as a conflict, so there is no message and no token for the window.
        const QStringList before = allRows();
        QCOMPARE(updateTask("Virgin", 99), 0);
        QCOMPARE(updateVaultItem("Virgin", 99), 0);
        QCOMPARE(updateMyPage("Virgin", 99), 0);
        QCOMPARE(fUpdateItemSortsByPK(1, 99, 1), 0);
        QCOMPARE(fUpdateVaultSortsByPK(1, 99, 1), 0);
        // This writer reports success as a bool, and a key that matches no record does not count
        // as a failure.
        QVERIFY(mDatabase_SQLite::sUpdateAttachDirectory({{99, "file:///elsewhere/"}}));
        QCOMPARE(allRows(), before);
        QVERIFY(responder->shown.isEmpty());
        QVERIFY(fields->handed.isEmpty());
    }

    void sortWrites_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("sortColumns");
        // Each row packs the query and the expected values into one string, divided by the first
        // '|'. The token is selected last to show that sorting does not replace it, so an editor
        // opened before the sort can still save.
        const QString tasks = "SELECT tdo_srt_urgency, tdo_srt_type, tdo_srt_allhdg, "
                              "tdo_srt_idvhdg, tdo_updguid FROM bas_tdo_main";
        const QString vault = "SELECT vau_srt_allcat, vau_srt_idvcat, vau_updguid FROM "
                              "bas_vau_main";
        // The arguments are the new sort value, the row's key and the list it belongs to. For
        // tasks, lists 1 to 4 write urgency, type, all headings and single heading; 3 differs from
        // key and list, so a mix-up shows in most rows.
        QTest::newRow("urgency") << Write([] { return fUpdateItemSortsByPK(3, 1, 1); })
                                 << tasks + "|3|<null>|<null>|<null>|Virgin";
        QTest::newRow("type") << Write([] { return fUpdateItemSortsByPK(3, 1, 2); })
                              << tasks + "|<null>|3|<null>|<null>|Virgin";
        QTest::newRow("all tasks") << Write([] { return fUpdateItemSortsByPK(3, 1, 3); })
                                   << tasks + "|<null>|<null>|3|<null>|Virgin";
        QTest::newRow("heading") << Write([] { return fUpdateItemSortsByPK(3, 1, 4); })
                                 << tasks + "|<null>|<null>|<null>|3|Virgin";
        // A list number with no column changes nothing, yet the write still returns 1.
        QTest::newRow("unknown task list") << Write([] { return fUpdateItemSortsByPK(3, 1, 5); })
                                           << tasks + "|<null>|<null>|<null>|<null>|Virgin";
        QTest::newRow("all vault items")
            << Write([] { return fUpdateVaultSortsByPK(3, 1, 1); }) << vault + "|3|<null>|Virgin";
        QTest::newRow("category") << Write([] { return fUpdateVaultSortsByPK(3, 1, 2); })
                                  << vault + "|<null>|3|Virgin";
        QTest::newRow("unknown vault list") << Write([] { return fUpdateVaultSortsByPK(3, 1, 3); })
                                            << vault + "|<null>|<null>|Virgin";
    }

    void sortWrites()
    {
        QFETCH(Write, write);
        QFETCH(QString, sortColumns);
        QCOMPARE(write(), 1);
        // Section 0 is the query, which contains no '|' itself, and everything from section 1 on
        // is the expected row. For "urgency" that leaves "3|<null>|<null>|<null>|Virgin".
        const QString query = sortColumns.section('|', 0, 0);
        QCOMPARE(db->value(query), sortColumns.section('|', 1));
        QVERIFY(responder->shown.isEmpty());
    }

    void deletes_data()
    {
        QTest::addColumn<Write>("remove");
        QTest::addColumn<QString>("table");
        QTest::newRow("task") << Write([] { return qint32(fDeleteItem(1)); }) << "bas_tdo_main";
        QTest::newRow("vault item")
            << Write([] { return qint32(fDeleteVItem(1)); }) << "bas_vau_main";
        QTest::newRow("heading") << Write([] { return qint32(fDeleteHeading(1)); })
                                 << "bas_hdr_main";
        QTest::newRow("category") << Write([] { return qint32(fDeleteCategory(1)); })
                                  << "bas_cat_main";
    }

    // Only the row goes; what refers to it stays. Keys that match nothing are no error.
    void deletes()
    {
        QFETCH(Write, remove);
        QFETCH(QString, table);
        // All tables except the one deleted from. Deleting heading 1, for example, must leave the
        // task's stored heading key as it was.
        const QStringList others = allRows(table);
        QCOMPARE(remove(), 1);
        QCOMPARE(db->value("SELECT count(*) FROM " + table), "0");
        QCOMPARE(allRows(table), others);
        // The row is already gone, and deleting it again still counts as success. The key -1 on
        // the next line matches nothing either.
        QCOMPARE(remove(), 1);
        QVERIFY(fDeleteItem(-1));
        QCOMPARE(allRows(table), others);
        QVERIFY(responder->shown.isEmpty());
    }

    void attachmentDelete_data()
    {
        QTest::addColumn<qint32>("key");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<qint32>("result");
        // Both the key and the location must match the stored record. The second row fails on the
        // key, the third on the location, and either gives 0.
        QTest::newRow("the record as read") << 1 << "file:///docs/a.pdf" << 1;
        QTest::newRow("record gone") << 7 << "file:///docs/a.pdf" << 0;
        QTest::newRow("record names another file") << 1 << "file:///docs/other.pdf" << 0;
    }

    // An attachment record goes only while it still names the file its caller read in it;
    // the file step runs only with its delete. Another program may have deleted the record,
    // and attached another file of that name, in the meantime.
    void attachmentDelete()
    {
        QFETCH(qint32, key);
        QFETCH(QString, directory);
        QFETCH(qint32, result);
        const QStringList others = allRows("bas_doc_main");
        QList<qint32> stepKeys;
        // Notes the key it is called with and returns true to report that the file step succeeded,
        // so the delete can go through.
        const FileStep step{[&](qint32 stepKey, const QString&) {
                                stepKeys << stepKey;
                                return true;
                            },
                            [] {}};
        QCOMPARE(fDeleteAttachmentRecord(key, directory, &step), result);
        // The step must have run exactly once, with the record's key, when the record was deleted,
        // and not at all when nothing matched. Otherwise a file still in use could be touched.
        QCOMPARE(stepKeys, result > 0 ? QList<qint32>{key} : QList<qint32>());
        QCOMPARE(allRows("bas_doc_main"), others);
        QCOMPARE(db->value("SELECT count(*) FROM bas_doc_main"), result > 0 ? "0" : "1");
        QVERIFY(responder->shown.isEmpty());
    }

    void attachmentRecords()
    {
        // This record and the next share header key 1 with the one already there, and only the
        // source, 0 or 1, tells them apart.
        QCOMPARE(fInsertAttachRecord("Virgin", "Card", 1, "d", "file:///docs/b.txt", "B.txt",
                                     "b1.txt", "", 0),
                 2);
        QCOMPARE(fInsertAttachRecord("Virgin", "Title", 1, "d", "file:///docs/c.txt", "A.txt",
                                     "c1.txt", "", 1),
                 3);
        auto names = [](const Rows& rows) {
            return rows.failed() ? QStringList{"failed"} : MainDatabaseFixture::dump(*rows);
        };
        // "A.txt" is expected first although it was attached after "a.pdf", so the list is not in
        // the order of attaching. Ignoring case would put the two the other way round.
        QCOMPARE(names(fFetchAllAttachmentsByHeader(1, 1)),
                 QStringList({"A.txt|d|file:///docs/c.txt|3",
                              "a.pdf|2024/01/02 03:04:05|file:///docs/a.pdf|1"}));
        // Only 1 selects records with source 1; the other values tried here all give those with
        // source 0.
        for (qint32 vaultSource : {0, 2, -1})
            QCOMPARE(names(fFetchAllAttachmentsByHeader(1, vaultSource)),
                     QStringList({"B.txt|d|file:///docs/b.txt|2"}));
        QCOMPARE(names(fFetchAllAttachmentsByHeader(2, 1)), QStringList());
        QCOMPARE(fFetchAllAttachments()->recordCount(), 3);

        const QStringList others = db->rows("SELECT * FROM bas_doc_main WHERE doc_pk <> 2");
        // Only the location is replaced, and with the text exactly as given. The names shown and
        // used on disk stay as they were.
        QVERIFY(mDatabase_SQLite::sUpdateAttachDirectory({{2, "file:///moved/b.txt"}}));
        QCOMPARE(db->rows("SELECT * FROM bas_doc_main WHERE doc_pk = 2"),
                 QStringList({"2|Virgin|Card|1|d|file:///moved/b.txt|B.txt|b1.txt||0"}));
        QCOMPARE(db->rows("SELECT * FROM bas_doc_main WHERE doc_pk <> 2"), others);
        QVERIFY(responder->shown.isEmpty());

        // The records are pointed elsewhere all together: one refused leaves every one.
        const QStringList before = allRows();
        // Refuses the change for record 3 only. RAISE(ABORT) undoes just the failing statement, so
        // if records 1 and 2 were written before it, they go back only when all three share one
        // transaction that is rolled back.
        db->exec("CREATE TRIGGER refuse_third BEFORE UPDATE ON bas_doc_main WHEN OLD.doc_pk = 3 "
                 "BEGIN SELECT RAISE(ABORT, 'write refused'); END");
        QVERIFY(!mDatabase_SQLite::sUpdateAttachDirectory(
            {{1, "file:///again/a.pdf"}, {2, "file:///again/b.txt"}, {3, "file:///again/c.txt"}}));
        QCOMPARE(responder->texts(),
                 QStringList({connectionWarning(3, "Code: 19  Message: WRITE REFUSED")}));
        QCOMPARE(allRows(), before);
    }

    void lastRowIdOnAConnectionWithoutInsertIsZero()
    {
        // SQLite keeps the last inserted row id per connection. The database holds rows, but this
        // new connection has inserted none, so 0 is expected and not a key written by another
        // connection.
        platform::SqlConnection connection(db->path);
        QVERIFY(connection.connect());
        QCOMPARE(mDatabase_SQLite::fReturnLastRowID(connection), 0);
    }
};

// Since the Q_OBJECT class is defined in a .cpp file, its generated moc code is included below,
// after the full class definition.
VOSKEL_TEST_MAIN(TestDataWrite)
#include "tst_datawrite.moc"
