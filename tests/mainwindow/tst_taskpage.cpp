/*
 * Runs the main window's task page against a fresh database for each test and compares what the
 * widgets show with what is stored. The init slot builds the database fixture and the message
 * responder, then stores the sample headings and tasks; a test may add its own rows before it
 * opens the window. The helpers read the window through a shared pointer, so open() has to come
 * before them. Picking a navigation entry fills the task list, selecting a task there fills the
 * editor, and the checks follow that path. Messages collect in the responder, and cleanup fails a
 * test that leaves one there, so a test that provokes a message must check and clear it.
 */
#include "../data/MainDatabaseFixture.h"
#include "MainWindowDriver.h"

#include "controls/ActionBar.h"
#include "core/Pictures.h"
#include "core/Voskelpro.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mMenu.h"
#include "data/mCodeBaseDBd.h"
#include "mainwindow/wMain.h"
#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/TabPanel.h"
#include "platform/Timer.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTextEdit>

namespace {

// One sample row: only the columns that differ between the sample tasks are here, and
// fillDatabase() supplies the same constants for the rest.
struct Task
{
    // The title as the database holds it, with quotes, apostrophes and semicolons written as hEx
    // codes. The lists show the decoded form, so a test encodes a shown title before it compares
    // it with this.
    const char* storedTitle;
    const char* urgency;
    const char* type;
    // The key of a heading as text, or empty for a task filed under none. The keys follow from the
    // order in which fillDatabase() inserts the headings.
    const char* headingKey;
    // Integers rather than booleans, so that a row can store values other than 0 and 1. "Odd
    // flags" stores bold 2 and complete 5, and both must show as off because only 1 turns a mark
    // on.
    int active, bold, italic, underline, complete;
};

// Headings 1 "Personal", 2 "Ideas", 3 "Business", 4 "Today", 5 "collect".
const Task kTasks[] = {
    {"Buy milk", "Inbox", "", "", 1, 0, 0, 0, 0},
    {"BobhEx27s hEx22planhEx22hEx3B draft", "Inbox", "Plans", "2", 1, 1, 0, 1, 0},
    {"Pay rent", "Today", "Calls", "1", 1, 0, 1, 0, 1},
    {"Renew passport", "Every Day", "Goals", "1", 1, 0, 0, 0, 0},
    {"Sketch logo", "Next", "Notes", "3", 1, 0, 0, 0, 0},
    {"Tidy garden", "Whenever", "Pockets", "", 1, 0, 0, 0, 0},
    {"Read book", "Ongoing", "Notes", "2", 1, 0, 0, 0, 0},
    {"Old task", "Today", "Calls", "1", 0, 1, 1, 1, 1},
    {"Odd flags", "Next", "", "3", 1, 2, 0, 0, 5},
};

// The second sample title as a list shows it: in the stored text hEx27 stands for the apostrophe,
// hEx22 for the double quote and hEx3B for the semicolon.
const QString kBob = "Bob's \"plan\"; draft";

} // namespace

// The Tasks page driven as a user drives it: the navigation list with its counts, the task
// list of each kind of entry with its highlights and completion marks, the classification
// pop-ups, and a task loaded into the editor and its hidden record fields.
class TestTaskPage : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    // Collects the messages the program shows, so that tests can compare their texts and cleanup
    // can insist that none is left over.
    QScopedPointer<platform::ScriptedResponder> responder;
    // A QPointer turns null when its window is destroyed, so cleanup can delete through it even if
    // a test opened no window.
    QPointer<wMain> window;

    // Stores the five headings and nine tasks that the expected counts and lists below are worked
    // out from. A change to a sample row shifts those numbers in several tests.
    void fillDatabase()
    {
        // The order matters: in an empty table these inserts get the keys 1 to 5, and the sample
        // tasks and many checks use those numbers literally.
        for (const char* name : {"Personal", "Ideas", "Business", "Today", "collect"})
            db->exec("INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('Virgin', ?)",
                     {name});
        // The bound values follow the order of the question marks, not that of the struct: active,
        // heading key, type, urgency, title, then the four flags. "Old task" is stored with active
        // 0, so it must be absent from every list and count.
        for (const Task& t : kTasks) {
            db->exec("INSERT INTO bas_tdo_main (tdo_updguid, tdo_encrypted, tdo_active, tdo_user, "
                     "tdo_dateinserted, tdo_dateupdated, tdo_metadata, tdo_information, "
                     "tdo_priority, tdo_hdr_pk, tdo_type, tdo_urgency, tdo_title, "
                     "tdo_contact_pk, tdo_contact_name, tdo_sticky, tdo_bold, tdo_italic, "
                     "tdo_underline, tdo_complete, tdo_vau_pk) VALUES ('Virgin', 0, ?, 'Single', "
                     "'2024/01/02 03:04:05', 'N/A', '', 'text', 20, ?, ?, ?, ?, 0, '', 0, ?, ?, "
                     "?, ?, NULL)",
                     {t.active, t.headingKey, t.type, t.urgency, t.storedTitle, t.bold, t.italic,
                      t.underline, t.complete});
        }
    }

    // Keeps the window for the helpers as well as returning it. The lists are filled on opening,
    // so rows stored earlier are there at once, while later ones need a new pick or an activation.
    wMain* open() { return window = MainWindowDriver::open(); }

    // Ends the run when the name is missing, so that a caller never goes on with row -1. The
    // sample names hold "Today" twice, once as an urgency and once as a heading, so a test that
    // wants the heading addresses it by position.
    int navigationRow(const QString& text) const
    {
        const int row = MainWindowDriver::rowOf(window->lst1st, text);
        if (row < 0)
            qFatal("no navigation row %s", qPrintable(text));
        return row;
    }

    void pick(const QString& entry) const { MainWindowDriver::pick(window, entry); }

    // Reads column 1, the decoded title; column 0 holds the completion box.
    QStringList taskTitles() const
    {
        QStringList titles;
        for (int row = 0; row < window->lstItems->rowCount(); ++row)
            titles << window->lstItems->cell(row, 1);
        return titles;
    }

    // Expects the stored form of the title, because the text is placed straight between quotes in
    // the statement. An apostrophe as typed would end the literal early, whereas its encoded form
    // contains no quote.
    QString keyOf(const QString& storedTitle) const
    {
        return db->value("SELECT tdo_pk FROM bas_tdo_main WHERE tdo_title = '" + storedTitle + "'");
    }

    // A task with every column set; values given replace the defaults. Returns its key.
    QString addTask(const QVariantMap& values) const
    {
        // The defaults give a loadable task: active, filed under heading 2 "Ideas", type "Plans"
        // and urgency "Today". Several tests check these values without setting them, among them
        // the update identifier and the two dates.
        QVariantMap row{{"tdo_updguid", "3911254321"},
                        {"tdo_encrypted", 0},
                        {"tdo_active", 1},
                        {"tdo_user", "Single"},
                        {"tdo_dateinserted", "2024/01/02 03:04:05"},
                        {"tdo_dateupdated", "2024/02/03 04:05:06"},
                        {"tdo_metadata", ""},
                        {"tdo_information", "text"},
                        {"tdo_priority", 20},
                        {"tdo_hdr_pk", "2"},
                        {"tdo_type", "Plans"},
                        {"tdo_urgency", "Today"},
                        {"tdo_title", "Loaded"},
                        {"tdo_contact_pk", 0},
                        {"tdo_contact_name", ""},
                        {"tdo_sticky", 0},
                        {"tdo_bold", 0},
                        {"tdo_italic", 0},
                        {"tdo_underline", 0},
                        {"tdo_complete", 0},
                        {"tdo_vau_pk", QVariant()}};
        // Inserting one map into another replaces the values of equal keys, so a caller names only
        // what differs. A null variant, as for tdo_vau_pk, is bound as NULL.
        row.insert(values);
        // A QMap hands out its keys and its values in the same sorted key order, so the column
        // names line up with the values bound below without being listed twice.
        const QStringList columns = row.keys();
        db->exec("INSERT INTO bas_tdo_main (" + columns.join(", ") + ") VALUES (" +
                     QStringList(columns.size(), "?").join(", ") + ")",
                 row.values());
        // The new row is taken to be the one with the highest key, which holds because keys rise
        // with each insert and nothing is inserted in between.
        return db->value("SELECT max(tdo_pk) FROM bas_tdo_main");
    }

    // Finds the row by its tag, which holds the task's key as text. Rows are looked up afresh
    // instead of being remembered, because a task's position depends on which entry was picked and
    // on the other titles in the list.
    int taskRow(const QString& key) const
    {
        for (int row = 0; row < window->lstItems->rowCount(); ++row) {
            if (window->lstItems->rowTag(row).toString() == key)
                return row;
        }
        // qFatal does not return, so no value is needed after it.
        qFatal("no task row %s", qPrintable(key));
    }

    // The user's click on a task in the list.
    void clickTask(const QString& key) const
    {
        // The order counts: visualRect() is relative to what is scrolled into view, so the row
        // must be brought into the viewport before its centre is worked out, or the click would
        // land outside the list.
        const QModelIndex cell = window->lstItems->model()->index(taskRow(key), 1);
        window->lstItems->scrollTo(cell);
        QTest::mouseClick(window->lstItems->viewport(), Qt::LeftButton, {},
                          window->lstItems->visualRect(cell).center());
        QCOMPARE(window->lstItems->listIndex(), taskRow(key));
    }

    // The user's click on a row's completion box, once the row has been seen.
    void clickCompletionBox(int row) const
    {
        MainWindowDriver::clickCheckBox(window->lstItems, row);
    }

    // Lists all tasks and loads the one with this key.
    void load(const QString& key) const
    {
        // A group header lists all active tasks, so the wanted one is found whatever heading, type
        // or urgency it has. Selecting its row is what loads it into the editor. An inactive task
        // would end the run in taskRow().
        pick("URGENCY");
        window->lstItems->setListIndex(taskRow(key));
    }

    // The caption over the titles, which carries the number of tasks listed, for example "Tasks
    // [2]".
    QString listHeading() const { return window->lstItems->heading(1); }

private Q_SLOTS:
    // Runs once before the first test, since the picture folder and the platform setting are the
    // same for all tests.
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
    }

    void init()
    {
        // The fixture has to exist before fillDatabase() at the end, which writes through it.
        // Every test gets its own, so keys start again from 1 and no row survives from an earlier
        // test.
        db.reset(new MainDatabaseFixture);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        responder.reset(new platform::ScriptedResponder);
        // This flag belongs to the application object, which outlives each window, so a value left
        // by the previous test has to be taken back here.
        App()->SETpDirtyWindow(false);
        fillDatabase();
    }

    void cleanup()
    {
        // A message nobody expected fails the test. Tests that do expect one call clear() on the
        // responder after checking it.
        QVERIFY(responder->shown.isEmpty());
        // The window goes first, then the objects it has scheduled for deletion, and only then the
        // responder and the database, so that anything run during their destruction still finds
        // both.
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    void navigationListWithCounts()
    {
        // Set beforehand so that the check further down proves that opening the window resets the
        // flag.
        App()->SETpDirtyWindow(true);
        wMain* w = open();
        // Counts follow the sample rows: "Notes" has "Sketch logo" and "Read book", so [2];
        // "Calls" has "Pay rent" but not the inactive "Old task", so [1]. No task is filed under
        // heading 4, yet the heading "Today" shows [1], the count of the urgency of that name.
        // "Ongoing" has no row here, as it has a list of its own.
        const QStringList expected{
            "Inbox|[2]",    "|",           "URGENCY|", "Every Day|[1]", "Today|[1]",    "Next|[2]",
            "Whenever|[1]", "|",           "TYPES|",   "Calls|[1]",     "Goals|[1]",    "Notes|[2]",
            "Plans|[1]",    "Pockets|[1]", "|",        "HEADINGS|",     "Business|[2]", "Ideas|[2]",
            "Personal|[2]", "Today|[1]",   "collect|"};
        QStringList rows;
        for (int row = 0; row < w->lst1st->rowCount(); ++row)
            rows << w->lst1st->cell(row, 0) + "|" + w->lst1st->cell(row, 1);
        QCOMPARE(rows, expected);
        // Rows 2, 8 and 15 are the group headers URGENCY, TYPES and HEADINGS; these three alone
        // are bold. The blank rows before them are 1, 7 and 14.
        for (int row = 0; row < w->lst1st->rowCount(); ++row)
            QCOMPARE(w->lst1st->cellBold(row, 0), row == 2 || row == 8 || row == 15);
        QVERIFY(!App()->GETpDirtyWindow());
        QCOMPARE(w->lst1st->listIndex(), -1);

        // A rebuild on activation brings the counts back with the rows.
        App()->SETpDirtyWindow(true);
        // Sent directly to the window, so the handler has finished when sendEvent() returns and
        // the checks can follow at once.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w, &activate);
        QVERIFY(!App()->GETpDirtyWindow());
        QCOMPARE(w->lst1st->cell(0, 1), QString("[2]"));
        QCOMPARE(w->lst1st->rowCount(), expected.size());
    }

    // A file never upgraded lacks a sort column: the statement of the ongoing list is
    // rejected. That is told once, as the list fetch tells it, and the navigation list comes
    // with its counts all the same; trying again at each activation would only say it again.
    // A save, which reads the ongoing list again, tells it as that fetch does too, never as a
    // connection that failed.
    void navigationListWhenTheFileRejectsAStatement()
    {
        // Must happen before the window opens, so that the very first fill already meets the
        // missing column.
        db->exec("ALTER TABLE bas_tdo_main DROP COLUMN tdo_srt_urgency");
        wMain* w = open();
        // Lets work queued during opening run, so that a message shown late is also in the number
        // checked next.
        QCoreApplication::processEvents();
        // Only the beginning of the message is fixed. The rest comes from the database and is
        // checked just for the name of the missing column.
        const QString rejected =
            "WARNING:|Invalid SQL ...\nmDatabase_SQLite.fFetchItemsByUrgency\n";
        QCOMPARE(responder->texts().size(), 1);
        QVERIFY2(responder->texts().first().startsWith(rejected),
                 qPrintable(responder->texts().first()));
        QVERIFY(responder->texts().first().contains("tdo_srt_urgency"));
        // Emptied here so that the check after the activation sees new messages only.
        responder->clear();
        // Reads the list anew at each call, so that the same comparison serves before and after
        // the activation.
        const auto navigation = [w] {
            QStringList rows;
            for (int row = 0; row < w->lst1st->rowCount(); ++row)
                rows << w->lst1st->cell(row, 0) + "|" + w->lst1st->cell(row, 1);
            return rows;
        };
        const QStringList expected{
            "Inbox|[2]",    "|",           "URGENCY|", "Every Day|[1]", "Today|[1]",    "Next|[2]",
            "Whenever|[1]", "|",           "TYPES|",   "Calls|[1]",     "Goals|[1]",    "Notes|[2]",
            "Plans|[1]",    "Pockets|[1]", "|",        "HEADINGS|",     "Business|[2]", "Ideas|[2]",
            "Personal|[2]", "Today|[1]",   "collect|"};
        QCOMPARE(navigation(), expected);
        // The rejected statement leaves the ongoing list empty although "Read book" is stored as
        // ongoing; the navigation list is not affected.
        QCOMPARE(w->lstOngoing->rowCount(), 0);

        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w, &activate);
        QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join('\n')));
        QCOMPARE(navigation(), expected);

        pick("Personal");
        // The save needs a loaded task: the first one under "Personal" is selected, its text is
        // replaced, and the save goes through the menu as a user's would.
        w->lstItems->setListIndex(0);
        w->edtItem->setPlainText("revised");
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        // The task is written in spite of the rejected list statement; exactly one row holds the
        // new text.
        QCOMPARE(db->value("SELECT count(*) FROM bas_tdo_main WHERE tdo_information = 'revised'"),
                 QString("1"));
        QCOMPARE(responder->texts().size(), 1);
        QVERIFY2(responder->texts().first().startsWith(rejected),
                 qPrintable(responder->texts().first()));
        responder->clear();
    }

    // The pad files a task while the window is in the background; coming back renews the
    // counts, so each list picked then agrees with its count. The user's place stays as it was.
    void countsRenewedOnActivation()
    {
        // Thirty more headings make 51 rows, which is more than the list can show at once. Without
        // them the scroll bar would have no range and keeping its position would prove nothing.
        db->exec("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 30) "
                 "INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) "
                 "SELECT 'Virgin', 'Extra ' || x FROM n");
        wMain* w = open();
        pick("Personal");
        w->lstItems->setListIndex(0);
        w->edtItem->moveCursor(QTextCursor::End);
        // Leaves unsaved text in the editor, so that a reload of the task during activation would
        // show as lost typing.
        w->edtItem->insertPlainText(" typed, not saved");
        const QString typed = w->edtItem->toPlainText();
        QScrollBar* scroll = w->lst1st->verticalScrollBar();
        QVERIFY(scroll->maximum() > 0);
        // One step short of the end, so that a rebuild that jumps to the top or to the very bottom
        // is noticed either way.
        scroll->setValue(scroll->maximum() - 1);
        QCOMPARE(w->lst1st->cell(navigationRow("Inbox"), 1), QString("[2]"));

        // Written to the database behind the window's back. This one task raises three counts from
        // 2 to 3: the urgency "Inbox", the type "Notes" and heading 1, "Personal".
        db->addTask("From the pad", "Inbox", "Notes", "1");
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w, &activate);
        QCOMPARE(w->lst1st->cell(navigationRow("Inbox"), 1), QString("[3]"));
        QCOMPARE(w->lst1st->listIndex(), navigationRow("Personal"));
        QCOMPARE(scroll->value(), scroll->maximum() - 1);
        QCOMPARE(w->lstItems->listIndex(), 0);
        QCOMPARE(w->edtItem->toPlainText(), typed);
        for (const QString entry : {"Inbox", "Notes", "Personal"}) {
            // Read before the pick, so that it is the number the activation produced and not one
            // renewed by the pick itself.
            const QString count = w->lst1st->cell(navigationRow(entry), 1);
            pick(entry);
            QCOMPARE(count, QString("[%1]").arg(w->lstItems->rowCount()));
        }
    }

    void navigationListWithoutHeadings_data()
    {
        QTest::addColumn<bool>("databaseSet");
        QTest::newRow("empty database") << true;
        QTest::newRow("no database set") << false;
    }

    // Without headings the list ends at the HEADINGS row, which leaves 16 rows. Both cases expect
    // the same list: with no database set, the counts are zeros rather than blanks.
    void navigationListWithoutHeadings()
    {
        QFETCH(bool, databaseSet);
        db->exec("DELETE FROM bas_tdo_main");
        db->exec("DELETE FROM bas_hdr_main");
        if (!databaseSet)
            MainDatabaseFixture::setLastDB("");
        wMain* w = open();
        QCOMPARE(w->lst1st->rowCount(), 16);
        for (int row = 0; row < 16; ++row) {
            // Ten rows carry a count: "Inbox", four urgencies and five types. The other six are
            // the three group headers and the three blank rows, whose count cell stays empty.
            const bool counted =
                !w->lst1st->cell(row, 0).isEmpty() && row != 2 && row != 8 && row != 15;
            QCOMPARE(w->lst1st->cell(row, 1), QString(counted ? "[0]" : ""));
        }
    }

    // The setting is given once in capitals and once in small letters, as both spellings may be
    // stored.
    void navigationColours_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("twoColours");
        QTest::newRow("two-colour grid") << "TRUE" << true;
        QTest::newRow("plain") << "false" << false;
    }

    void navigationColours()
    {
        QFETCH(QString, grid);
        QFETCH(bool, twoColours);
        // Has to precede the opening of the window, which reads the preference. The path of the
        // current database is handed back unchanged, so that saving does not lose it.
        mGeneralSettings::sSavePrefs({}, {}, "FALSE", mGeneralSettings::GETpLastDB(), {}, grid, {},
                                     "FALSE", "FALSE");
        wMain* w = open();
        const QImage look = w->lst1st->viewport()->grab().toImage();
        // Samples one background pixel per row, taking rows as 24 pixels high and the list as
        // unscrolled: row 2 is read at y = 2 * 24 + 6 = 54.
        const auto at = [&](int row) { return QColor(look.pixel(60, row * 24 + 6)); };
        QCOMPARE(at(0) == App()->pAltRowColour, twoColours);
        QCOMPARE(at(1), QColor(Qt::white));
        // Group headers are grey in both modes. Rows 2 and 8 are even and row 15 is odd, so the
        // grey is shown to win over the alternation; the even blank row 14 still alternates.
        for (int row : {2, 8, 15})
            QCOMPARE(at(row), QColor(0xB3, 0xB3, 0xB3));
        QCOMPARE(at(14) == App()->pAltRowColour, twoColours);
    }

    void pickingAnEntryListsItsTasks_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("field"); // the hidden field the entry sets
        QTest::addColumn<QString>("value");
        // The eight active tasks in title order; "Old task" is inactive and therefore missing.
        const QStringList all{kBob,        "Buy milk",       "Odd flags",   "Pay rent",
                              "Read book", "Renew passport", "Sketch logo", "Tidy garden"};
        QTest::newRow("inbox") << "Inbox"
                               << "Tasks [2]" << QStringList{kBob, "Buy milk"} << "edtUrgency"
                               << "Inbox";
        QTest::newRow("urgency") << "Today"
                                 << "Tasks [1]" << QStringList{"Pay rent"} << "edtUrgency"
                                 << "Today";
        QTest::newRow("urgency next")
            << "Next"
            << "Tasks [2]" << QStringList{"Odd flags", "Sketch logo"} << "edtUrgency"
            << "Next";
        QTest::newRow("type") << "Notes"
                              << "Tasks [2]" << QStringList{"Read book", "Sketch logo"} << "edtType"
                              << "Notes";
        // A group header is no urgency of its own: it lists everything and leaves the urgency
        // field empty.
        QTest::newRow("group header") << "URGENCY"
                                      << "All Tasks [8]" << all << "edtUrgency"
                                      << "";
        QTest::newRow("heading") << "Ideas"
                                 << "Tasks [2]" << QStringList{kBob, "Read book"} << "edtHeadingPK"
                                 << "2";
        // This name is treated specially. Although a heading with key 5 is stored under it,
        // picking it lists all tasks and sets no heading key.
        QTest::newRow("heading named collect") << "collect"
                                               << "All Tasks [8]" << all << "edtHeadingPK"
                                               << "";
        // A blank row lists the tasks filed under no heading, which among the samples are "Buy
        // milk" and "Tidy garden".
        QTest::newRow("blank row")
            << ""
            << "Tasks [2]" << QStringList{"Buy milk", "Tidy garden"} << "edtHeadingPK"
            << "";
    }

    void pickingAnEntryListsItsTasks()
    {
        QFETCH(QString, entry);
        QFETCH(QString, heading);
        QFETCH(QStringList, titles);
        QFETCH(QString, field);
        QFETCH(QString, value);
        wMain* w = open();
        // Emptied first, so that a value found afterwards was put there by the pick and not by the
        // opening of the window.
        for (QLineEdit* hidden : {w->edtUrgency, w->edtType, w->edtHeadingPK})
            hidden->clear();
        pick(entry);
        QCOMPARE(w->pHeadingString, entry);
        QCOMPARE(listHeading(), heading);
        QCOMPARE(taskTitles(), titles);
        for (int row = 0; row < titles.size(); ++row) {
            // The list shows decoded titles, so each is encoded again to find its stored row.
            // Comparing the tags with the keys makes sure that a title and the task behind it
            // belong together.
            const QString stored = mCodebaseStd::fSQLFriendlyEncode(titles.at(row));
            QCOMPARE(w->lstItems->rowTag(row).toString(), keyOf(stored));
        }
        QCOMPARE(w->findChild<QLineEdit*>(field)->text(), value);
        // Listing tasks selects none of them, so the editor is not loaded by a pick.
        QCOMPARE(w->lstItems->listIndex(), -1);
    }

    // The user's click on a heading; a later pick of a name no heading carries keeps the
    // heading found last.
    void clickingAHeading()
    {
        wMain* w = open();
        const int row = navigationRow("Personal");
        QTest::mouseClick(w->lst1st->viewport(), Qt::LeftButton, {},
                          w->lst1st->visualRect(w->lst1st->model()->index(row, 0)).center());
        QCOMPARE(taskTitles(), QStringList({"Pay rent", "Renew passport"}));
        QCOMPARE(w->pHdrPK, 1);
        QCOMPARE(w->edtHeadingPK->text(), QString("1"));
        pick("");
        QCOMPARE(w->pHdrPK, 1);
        // The field and the number part ways here: the field is emptied for the blank row, while
        // the number still holds the heading clicked before.
        QCOMPARE(w->edtHeadingPK->text(), QString());
    }

    // A heading named like an urgency lists that urgency's tasks and files new ones there.
    void headingNamedLikeAnUrgency()
    {
        wMain* w = open();
        // Row 19 of 21, the second "Today". It is addressed from the end because a search by name
        // could stop at the urgency of the same name in row 4.
        w->lst1st->setListIndex(w->lst1st->rowCount() - 2);
        QCOMPARE(w->pHeadingString, QString("Today"));
        // No task has heading key 4, so "Pay rent" can only have come from its urgency.
        QCOMPARE(taskTitles(), QStringList({"Pay rent"}));
        QCOMPARE(w->edtUrgency->text(), QString("Today"));
    }

    // Compares each row of the full list with its sample, then clears flags in the database and
    // fills the list again, to show that marks are taken from the stored values and do not stick
    // to the row.
    void highlightsAndCompletionMarks()
    {
        wMain* w = open();
        pick("URGENCY");
        for (int row = 0; row < w->lstItems->rowCount(); ++row) {
            const QString stored = mCodebaseStd::fSQLFriendlyEncode(taskTitles().at(row));
            // Each listed title comes from the samples, so the search always finds one and the
            // result can be dereferenced.
            const Task& t = *std::find_if(std::begin(kTasks), std::end(kTasks),
                                          [&](const Task& k) { return stored == k.storedTitle; });
            const QString where = taskTitles().at(row);
            // Compared with 1 and not with "not zero": the bold 2 and complete 5 of "Odd flags"
            // must leave that row plain and unticked.
            QVERIFY2(w->lstItems->cellBold(row, 1) == (t.bold == 1), qPrintable(where));
            QVERIFY2(w->lstItems->cellItalic(row, 1) == (t.italic == 1), qPrintable(where));
            QVERIFY2(w->lstItems->cellUnderline(row, 1) == (t.underline == 1), qPrintable(where));
            QVERIFY2(w->lstItems->cellCheck(row, 0) == (t.complete == 1), qPrintable(where));
        }

        // Flags stored as 0 turn the styles off at the next fill.
        db->exec("UPDATE bas_tdo_main SET tdo_bold = 0, tdo_underline = 0, tdo_complete = 0");
        // Another entry is picked in between so that returning to URGENCY is a change of selection
        // and fills the list again.
        pick("Inbox");
        pick("URGENCY");
        // Row 0 is Bob's task, stored bold and underlined until the update above; "Pay rent" in
        // the next check had been complete.
        QVERIFY(!w->lstItems->cellBold(0, 1) && !w->lstItems->cellUnderline(0, 1));
        QVERIFY(!w->lstItems->cellCheck(taskTitles().indexOf("Pay rent"), 0));
    }

    // What a list shows, row by row as the stored rows and the per-row flag reads give it:
    // title, key, the styles a stored 0 or 1 sets (other values leave the row as it is) and
    // the completion mark.
    QStringList expectedRows(const mCodeBaseDBd::Rows& rows) const
    {
        QStringList expected;
        // Works from the keys alone and fetches title and flags again for each, so the expected
        // text does not depend on the list-filling code under test.
        for (const QString& key : MainDatabaseFixture::column(rows, "tdo_pk")) {
            // The word "failed" in place of a key ends the rows, so nothing is looked up for it.
            if (key == "failed")
                break;
            const auto task = mCodeBaseDBd::fFetchItemByPK(key);
            const auto flags = mCodeBaseDBd::fFetchItemListDataByPK(key.toInt());
            // Positions 1 to 4 are bold, italic, underline and complete. A stored 2 or 5 counts as
            // off, since a freshly filled row starts plain: flags 2, 0, 5, 1 give "0|0|0|1".
            const auto flag = [&](int position) {
                const int value = flags->field(position).toInt();
                return value == 1 ? "1" : "0";
            };
            expected << QStringList{mCodebaseStd::fSQLFriendlyDecode(
                                        task->field("tdo_title").toString()),
                                    key,
                                    flag(1),
                                    flag(2),
                                    flag(3),
                                    flag(4)}
                            .join('|');
        }
        return expected;
    }

    // Writes the rows in the same form as expectedRows(), title, key and four flags joined by
    // bars, so that the two lists compare as text. The styles are read from the title column and
    // the tick from column 0.
    static QStringList shownRows(const platform::ListBox* list)
    {
        QStringList shown;
        for (int row = 0; row < list->rowCount(); ++row) {
            const auto on = [](bool set) { return set ? "1" : "0"; };
            shown << QStringList{list->cell(row, 1), list->rowTag(row).toString(),
                                 on(list->cellBold(row, 1)), on(list->cellItalic(row, 1)),
                                 on(list->cellUnderline(row, 1)), on(list->cellCheck(row, 0))}
                         .join('|');
        }
        return shown;
    }

    void listFillsShowTheStoredRowsAndFlags_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("inbox") << "Inbox" << "tdo_urgency" << "Inbox";
        QTest::newRow("urgency") << "Today" << "tdo_urgency" << "Today";
        QTest::newRow("type") << "Calls" << "tdo_type" << "Calls";
        QTest::newRow("heading") << "Personal" << "tdo_hdr_pk" << "1";
        // An empty field name selects the fetch of all tasks.
        QTest::newRow("all tasks") << "HEADINGS" << "" << "";
        // An empty entry means that nothing is picked: the separate ongoing list, filled on
        // opening, is checked instead.
        QTest::newRow("ongoing list") << "" << "tdo_urgency" << "Ongoing";
    }

    // Every task a list shows carries distinct flags, so rows that trade flags fail.
    void listFillsShowTheStoredRowsAndFlags()
    {
        QFETCH(QString, entry);
        QFETCH(QString, field);
        QFETCH(QString, value);
        // Seven different combinations. The last stores 2 and 5, values that are neither off nor
        // on, to check that they set no style.
        const QList<QList<int>> flags{{1, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 0}, {1, 1, 0, 1},
                                      {0, 1, 1, 0}, {1, 0, 1, 1}, {2, 0, 5, 1}};
        int made = 0;
        for (const char* urgency : {"Today", "Ongoing", "Inbox"}) {
            for (const QList<int>& f : flags) {
                // The braces evaluate their items from left to right, so the title's ++made takes
                // effect before the type and heading use the number. Task 1 becomes "Calls" under
                // heading 1, task 2 "Goals" under heading 1, and task 3 "Calls" under heading 3.
                // The title must stay first for this to hold.
                addTask({{"tdo_title", QString("%1 task %2").arg(urgency).arg(++made)},
                         {"tdo_urgency", urgency},
                         {"tdo_type", made % 2 ? "Calls" : "Goals"},
                         {"tdo_hdr_pk", made % 3 ? "1" : "3"},
                         {"tdo_bold", f.at(0)},
                         {"tdo_italic", f.at(1)},
                         {"tdo_underline", f.at(2)},
                         {"tdo_complete", f.at(3)}});
            }
        }
        wMain* w = open();
        platform::ListBox* list = entry.isEmpty() ? w->lstOngoing : w->lstItems;
        if (!entry.isEmpty())
            pick(entry);
        // Runs the fetch that belongs to the entry, so rows are expected in the order the database
        // returns them and not in one worked out here.
        const auto rows = field.isEmpty()            ? mCodeBaseDBd::fFetchAllItems()
                          : field == "tdo_urgency"   ? mCodeBaseDBd::fFetchItemsByUrgency(value)
                          : field == "tdo_type"      ? mCodeBaseDBd::fFetchItemsByType(value)
                                                     : mCodeBaseDBd::fFetchItemsByHeading(value);
        const QStringList expected = expectedRows(rows);
        // Guards against two empty lists comparing equal. Each urgency has seven added tasks
        // besides the samples, so no case falls below this.
        QVERIFY(expected.size() >= 7);
        QCOMPARE(shownRows(list), expected);
        QVERIFY(responder->shown.isEmpty());
    }

    // The count column is wide enough for five digits: "[99999]" is drawn whole, as wide
    // as the text drawn on its own.
    void countColumnShowsFiveDigitsWhole()
    {
        wMain* w = open();
        platform::ListBox* list = w->lst1st;
        list->setCell(0, 1, "[99999]");
        // Drawn once first: the list places its columns when its scroll bar shows.
        list->viewport()->grab();
        // The cell in viewport coordinates, used both to cut it out of the list and to size the
        // comparison image.
        const QRect cell(list->columnViewportPosition(1), list->rowViewportPosition(0),
                         list->columnWidth(1), list->rowHeight(0));
        const QImage shown = list->viewport()->grab(cell).toImage();
        // Twice the size of the cell in each direction, so that the reference text has room and
        // cannot be cut off itself.
        QImage alone(cell.size() * 2, QImage::Format_RGB32);
        alone.fill(Qt::white);
        {
            // The painter lives in its own block because it must be finished with the image before
            // the pixels are read.
            QPainter g(&alone);
            g.setFont(list->font());
            g.setPen(Qt::black);
            g.drawText(4, cell.height() - 4, "[99999]");
        }
        // The leftmost to the rightmost column holding ink, in the text's band.
        const auto inkWidth = [](const QImage& image) {
            // The starting values are crossed on purpose: the first dark pixel replaces both. With
            // ink from x = 4 to x = 43 the result is 43 - 4 + 1 = 40; an image without ink gives a
            // negative width.
            int left = image.width();
            int right = -1;
            for (int y = 2; y < image.height() - 2; ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (qGray(image.pixel(x, y)) < 128) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            return right - left + 1;
        };
        // Makes sure that the reference really holds text, as two blank images would otherwise
        // agree. Comparing widths and not positions leaves open where in its cell the list places
        // the text.
        QVERIFY(inkWidth(alone) > 20);
        QCOMPARE(inkWidth(shown), inkWidth(alone));
    }

    void classificationPopupsCopyTheChosenTag_data()
    {
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("value");
        // "Ongoing" can be chosen here although the navigation list has no row for it, while
        // "Inbox" is not offered. The leading blank lets the user take the classification away.
        const QStringList urgencies{"", "Every Day", "Ongoing", "Today", "Next", "Whenever"};
        const QStringList types{"", "Calls", "Goals", "Notes", "Plans", "Pockets"};
        QTest::newRow("urgency Ongoing")
            << "popupURGENCY"
            << "edtUrgency" << urgencies << urgencies << 2 << "Ongoing";
        QTest::newRow("urgency blank") << "popupURGENCY"
                                       << "edtUrgency" << urgencies << urgencies << 0 << "";
        QTest::newRow("type Plans") << "popupTYPE"
                                    << "edtType" << types << types << 4 << "Plans";
        QTest::newRow("type blank") << "popupTYPE"
                                    << "edtType" << types << types << 0 << "";
        // For urgencies and types the tag equals the text; for headings it is the key. "Ideas" is
        // therefore row 1 but writes "2".
        QTest::newRow("heading Ideas")
            << "popupHEADING"
            << "edtHeadingPK" << QStringList{"Business", "Ideas", "Personal", "Today", "collect"}
            << QStringList{"3", "2", "1", "4", "5"} << 1 << "2";
    }

    void classificationPopupsCopyTheChosenTag()
    {
        QFETCH(QString, popup);
        QFETCH(QString, field);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, tags);
        QFETCH(int, choice);
        QFETCH(QString, value);
        wMain* w = open();
        auto* chooser = w->findChild<platform::PopupMenu*>(popup);
        auto* hidden = w->findChild<QLineEdit*>(field);
        QStringList seenRows, seenTags;
        for (int row = 0; row < chooser->listCount(); ++row) {
            seenRows << chooser->list(row);
            seenTags << chooser->rowTag(row).toString();
        }
        QCOMPARE(seenRows, rows);
        QCOMPARE(seenTags, tags);

        // A marker value, so that the blank choice is seen to write an empty text rather than to
        // leave the field alone.
        hidden->setText("before");
        // Moves to a different row first, so that the choice tested is a real change even when the
        // pop-up already stood on it.
        chooser->setListIndex(choice == 0 ? 1 : 0);
        chooser->setListIndex(choice);
        QCOMPARE(hidden->text(), value);
        // Taking the selection away must not touch the field: it keeps the value chosen last.
        chooser->setListIndex(-1);
        QCOMPARE(hidden->text(), value);
    }

    // A heading is listed and offered under its name as typed, and counted, picked, chosen
    // and removed by the name as stored.
    void headingNamesShownAsTyped_data()
    {
        // In the plain case both forms are equal, so the stored text may appear in the lists. In
        // the other two its appearance would mean that it was not decoded.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("apostrophe") << "JoehEx27s" << "Joe's";
        QTest::newRow("quotes and semicolon") << "BobhEx27shEx3B hEx22xhEx22" << "Bob's; \"x\"";
        QTest::newRow("plain") << "Errands" << "Errands";
    }

    void headingNamesShownAsTyped()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        db->exec("INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('Virgin', ?)",
                 {stored});
        const QString key = db->value("SELECT max(hdr_pk) FROM bas_hdr_main");
        for (const char* title : {"Wash car", "Post letter"})
            addTask({{"tdo_title", title}, {"tdo_hdr_pk", key}});
        wMain* w = open();
        const QStringList names = MainWindowDriver::cells(w->lst1st);
        QCOMPARE(names.contains(stored), stored == shown);
        const int row = names.indexOf(shown);
        // Row 15 is the HEADINGS header, so the name must stand below it, among the headings.
        QVERIFY(row > 15);
        QCOMPARE(w->lst1st->cell(row, 1), QString("[2]"));
        QStringList offered;
        for (int row = 0; row < w->popupHEADING->listCount(); ++row)
            offered << w->popupHEADING->list(row);
        QCOMPARE(offered.contains(stored), stored == shown);
        QVERIFY(offered.contains(shown));

        // The entry is picked by its typed name, yet tasks, count and key must be found through
        // the encoded name in the database.
        pick(shown);
        QStringList titles = taskTitles();
        // Sorted because the order of the two tasks is not what is tested here.
        titles.sort();
        QCOMPARE(titles, QStringList({"Post letter", "Wash car"}));
        QCOMPARE(listHeading(), QString("Tasks [2]"));
        QCOMPARE(w->edtHeadingPK->text(), key);
        QCOMPARE(w->popupHEADING->text(), shown);
        // The heading still holds its tasks, so it stays.
        w->adMain->RemoveButtonPressed();
        QCOMPARE(responder->texts(),
                 QStringList{"WARNING:|Cannot Delete Headings while Associated Items Exist ..."});
        responder->clear();
    }

    // The pop-ups show the classification of the entry picked.
    void popupsFollowThePickedEntry()
    {
        wMain* w = open();
        pick("Today");
        QCOMPARE(w->popupURGENCY->text(), QString("Today"));
        pick("Calls");
        QCOMPARE(w->popupTYPE->text(), QString("Calls"));
        pick("Ideas");
        QCOMPARE(w->popupHEADING->text(), QString("Ideas"));
    }

    // A new heading takes its place in name order; the heading chosen stays the task's.
    void headingPopupFollowsTheDatabase()
    {
        wMain* w = open();
        // Row 1 is "Ideas", key 2. "Chores" will take row 1 after the rebuild, so a selection
        // remembered by position would switch the task to heading 6.
        w->popupHEADING->setListIndex(1);
        QCOMPARE(w->edtHeadingPK->text(), QString("2"));
        db->exec("INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('Virgin', 'Chores')");
        w->sBuildHeadings();
        QStringList rows;
        for (int row = 0; row < w->popupHEADING->listCount(); ++row)
            rows << w->popupHEADING->list(row) + "=" + w->popupHEADING->rowTag(row).toString();
        QCOMPARE(rows, QStringList({"Business=3", "Chores=6", "Ideas=2", "Personal=1", "Today=4",
                                    "collect=5"}));
        QCOMPARE(w->edtHeadingPK->text(), QString("2"));

        // With no database set the pop-up is emptied, but the heading key of the task in the
        // editor must survive.
        MainDatabaseFixture::setLastDB("");
        w->sBuildHeadings();
        QCOMPARE(w->popupHEADING->listCount(), 0);
        QCOMPARE(w->edtHeadingPK->text(), QString("2"));
    }

    // Gives nearly every column a value of its own and then checks where each one arrives: hidden
    // fields, editor, check boxes, pop-ups, style and the window's record of the selected task.
    void loadingATaskFillsTheEditor()
    {
        const QString vaultKey = QString::number(db->addVaultItem("Bank hEx27PINhEx27"));
        const QString key = addTask({{"tdo_updguid", "3911254321"},
                                     {"tdo_encrypted", 0},
                                     {"tdo_metadata", "Monaco,12,&h000000,&hFFFFFF"},
                                     {"tdo_information", "Line onehEx3B ithEx27s hEx22finehEx22"},
                                     {"tdo_priority", 7},
                                     {"tdo_hdr_pk", "2"},
                                     {"tdo_type", "Plans"},
                                     {"tdo_urgency", "Today"},
                                     {"tdo_title", "Plan hEx22AhEx22hEx3B BobhEx27s"},
                                     {"tdo_contact_pk", 42},
                                     {"tdo_contact_name", "Jane Roe"},
                                     {"tdo_sticky", 1},
                                     {"tdo_bold", 1},
                                     {"tdo_italic", 0},
                                     {"tdo_underline", 1},
                                     {"tdo_vau_pk", vaultKey}});
        wMain* w = open();
        // Listed through its heading and loaded by a real mouse click, unlike load(), which sets
        // the selection in code.
        pick("Ideas");
        clickTask(key);

        QCOMPARE(w->edtPK->text(), key);
        QCOMPARE(w->pUpdGUID, QString("3911254321"));
        QCOMPARE(w->edtEncrypted->text(), QString("0"));
        QCOMPARE(w->edtActive->text(), QString("1"));
        QCOMPARE(w->edtUser->text(), QString("Single"));
        QCOMPARE(w->edtDateInserted->text(), QString("2024/01/02 03:04:05"));
        QCOMPARE(w->edtDateUpdated->text(), QString("2024/02/03 04:05:06"));
        QCOMPARE(w->edtMetaData->text(), QString("Monaco,12,&h000000,&hFFFFFF"));
        // The text is decoded on its way to the editor: hEx3B, hEx27 and hEx22 become the
        // semicolon, the apostrophe and the double quotes.
        QCOMPARE(w->edtItem->toPlainText(), QString("Line one; it's \"fine\""));
        QCOMPARE(w->edtPriority->text(), QString("7"));
        QCOMPARE(w->edtHeadingPK->text(), QString("2"));
        QCOMPARE(w->edtType->text(), QString("Plans"));
        QCOMPARE(w->edtUrgency->text(), QString("Today"));
        QCOMPARE(w->edtTitle->text(), QString("Plan \"A\"; Bob's"));
        QCOMPARE(w->pContactPK, 42);
        QCOMPARE(w->sttTodoContact->text(), QString("Jane Roe"));
        QCOMPARE(w->edt_VauPK->text(), vaultKey);
        // The task stores only the key of the vault item; the name shown is looked up through it
        // and decoded too.
        QCOMPARE(w->stt_VauName->text(), QString("Bank 'PIN'"));
        QVERIFY(w->chk_tdosticky->isChecked() && w->chk_Bold->isChecked());
        QVERIFY(!w->chk_Italic->isChecked() && w->chk_Underline->isChecked());
        QCOMPARE(w->sttInfo->text(), QString("IN: 2024/01/02 03:04:05 - UP: 2024/02/03 04:05:06"));
        QCOMPARE(w->popupHEADING->text(), QString("Ideas"));
        QCOMPARE(w->popupTYPE->text(), QString("Plans"));
        QCOMPARE(w->popupURGENCY->text(), QString("Today"));

        // The style string holds font name, size, text colour and background colour, separated by
        // commas. The title takes over the colours but keeps its own size of 14 pixels, not the 12
        // given here.
        QCOMPARE(w->edtItem->font(), platform::Fonts::font("Monaco", 12));
        QCOMPARE(w->edtItem->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(w->edtItem->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(w->edtTitle->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(w->edtTitle->font().pixelSize(), 14);
        QVERIFY(w->edtItem->isEnabled());
        QCOMPARE(w->canLock->backdrop(), *Pictures::unlock());
        QCOMPARE(w->canLockMaster->backdrop(), *Pictures::unlock());

        // What the window remembers about the selection: the list, the key, the row and the
        // decoded title.
        QCOMPARE(w->pItemListName, QString("Items"));
        QCOMPARE(w->pItemSelected, key);
        QCOMPARE(w->pItemRowNum, taskRow(key));
        QCOMPARE(w->pTaskListSelectedItemName, QString("Plan \"A\"; Bob's"));
        QVERIFY(!w->pIcalEntry);
    }

    // A contact name shorter than two letters, or the text that stands for no contact, is shown as
    // "None". "Jo" is the shortest name shown as it is.
    void linkLabels_data()
    {
        QTest::addColumn<QString>("contactName");
        QTest::addColumn<QString>("contactShown");
        QTest::addColumn<QString>("vaultLink"); // "none", "deleted" or "linked"
        QTest::addColumn<QString>("vaultShown");
        QTest::newRow("empty name, no link") << ""
                                             << "None"
                                             << "none"
                                             << "None";
        QTest::newRow("one letter, deleted item") << "J"
                                                  << "None"
                                                  << "deleted"
                                                  << "None";
        QTest::newRow("no contact marker") << "Associated Contact [None]"
                                           << "None"
                                           << "linked"
                                           << "Bank 'PIN'";
        QTest::newRow("two letters") << "Jo"
                                     << "Jo"
                                     << "none"
                                     << "None";
    }

    void linkLabels()
    {
        QFETCH(QString, contactName);
        QFETCH(QString, contactShown);
        QFETCH(QString, vaultLink);
        QFETCH(QString, vaultShown);
        QVariant vaultKey;
        // With no link the variant stays null and is stored as NULL. The "deleted" case uses 999,
        // a key that no vault item has in this small database.
        if (vaultLink == "linked")
            vaultKey = db->addVaultItem("Bank hEx27PINhEx27");
        else if (vaultLink == "deleted")
            vaultKey = 999;
        const QString key = addTask({{"tdo_contact_name", contactName}, {"tdo_vau_pk", vaultKey}});
        wMain* w = open();
        // Filled beforehand so that a label which loading leaves alone is noticed.
        w->sttTodoContact->setText("stale");
        w->stt_VauName->setText("stale");
        load(key);
        QCOMPARE(w->sttTodoContact->text(), contactShown);
        QCOMPARE(w->stt_VauName->text(), vaultShown);
        // The field keeps the stored key even when its item is gone and the label says "None"; a
        // null key gives an empty field.
        QCOMPARE(w->edt_VauPK->text(), vaultKey.toString());
    }

    // Each row spoils one part of the string or more. The fallbacks are Verdana, size 10, black
    // text and a pale yellow background, and a bad part must not disturb the readable ones.
    void styleStrings_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("back");
        QTest::newRow("full") << "Monaco,12,&h000000,&hFFFFFF"
                              << platform::Fonts::font("Monaco", 12) << QColor(Qt::black)
                              << QColor(Qt::white);
        QTest::newRow("small letters")
            << "Verdana,14,&hff0000,&h00fF00" << platform::Fonts::font("Verdana", 14)
            << QColor(Qt::red) << QColor(Qt::green);
        // What cannot be read takes the display defaults' fallback value, field by field.
        const QColor paleYellow(0xFF, 0xFE, 0xB9);
        QTest::newRow("font name only")
            << "Monaco" << platform::Fonts::font("Monaco", 10) << QColor(Qt::black) << paleYellow;
        QTest::newRow("colours that are none")
            << "Monaco,12,notacolour,#zz" << platform::Fonts::font("Monaco", 12)
            << QColor(Qt::black) << paleYellow;
        QTest::newRow("colours as numbers")
            << "Monaco,12,&h00fF00,-1" << platform::Fonts::font("Monaco", 12) << QColor(Qt::green)
            << paleYellow;
        // Only the size is replaced: "-5" becomes 10, while the font name before it and the two
        // colours after it are still used.
        QTest::newRow("size below zero")
            << "Monaco,-5,&hff0000,&h00fF00" << platform::Fonts::font("Monaco", 10)
            << QColor(Qt::red) << QColor(Qt::green);
        // The number is beyond the range of a 32-bit integer, so it cannot be converted and the
        // size falls back to 10.
        QTest::newRow("size beyond any screen")
            << "Monaco,99999999999,&hff0000,&h00fF00" << platform::Fonts::font("Monaco", 10)
            << QColor(Qt::red) << QColor(Qt::green);
        QTest::newRow("no font name")
            << ",14,&hff0000,&h00fF00" << platform::Fonts::font("Verdana", 14) << QColor(Qt::red)
            << QColor(Qt::green);
        // The name is kept in the editor's font even if the system has no such font. What is
        // really drawn is then a substitute, which is why the font pop-up is compared with
        // QFontInfo and not with the name.
        QTest::newRow("font not installed")
            << "Geneva,18,&hff0000,&h00fF00" << platform::Fonts::font("Geneva", 18)
            << QColor(Qt::red) << QColor(Qt::green);
    }

    void styleStrings()
    {
        QFETCH(QString, style);
        QFETCH(QFont, font);
        QFETCH(QColor, text);
        QFETCH(QColor, back);
        const QString key = addTask({{"tdo_metadata", style}});
        wMain* w = open();
        load(key);
        QCOMPARE(w->edtItem->font(), font);
        // The pop-ups show the font the editor draws with.
        QCOMPARE(w->popupFONTNAME->text(), QFontInfo(font).family());
        QCOMPARE(w->popupFONTSIZE->text(), QString::number(font.pixelSize()));
        QCOMPARE(w->edtItem->palette().color(QPalette::Text), text);
        QCOMPARE(w->edtItem->palette().color(QPalette::Base), back);
        QCOMPARE(w->edtTitle->palette().color(QPalette::Text), text);
        QCOMPARE(w->edtTitle->palette().color(QPalette::Base), back);
    }

    // The marker counts in capitals and in small letters. The last text has two asterisks in place
    // of three and must be treated as ordinary text.
    void encryptedTextLocksTheEditor_data()
    {
        QTest::addColumn<QString>("information");
        QTest::addColumn<bool>("locked");
        QTest::newRow("marker") << "***ENCRYPTED***\rQUJD" << true;
        QTest::newRow("marker in small letters") << "***encrypted***\rQUJD" << true;
        QTest::newRow("plain text") << "**ENCRYPTED** is a word" << false;
    }

    void encryptedTextLocksTheEditor()
    {
        QFETCH(QString, information);
        QFETCH(bool, locked);
        const QString key = addTask({{"tdo_information", information}});
        const QString plain = addTask({{"tdo_title", "Plain"}});
        wMain* w = open();
        load(key);
        QCOMPARE(w->edtItem->isEnabled(), !locked);
        const QImage* picture = locked ? Pictures::lock() : Pictures::unlock();
        QCOMPARE(w->canLock->backdrop(), *picture);
        QCOMPARE(w->canLockMaster->backdrop(), *picture);

        // Loading an ordinary task straight after the locked one must unlock the editor again, so
        // the state cannot carry over from task to task.
        w->lstItems->setListIndex(taskRow(plain));
        QVERIFY(w->edtItem->isEnabled());
        QCOMPARE(w->canLockMaster->backdrop(), *Pictures::unlock());
    }

    // Loaded after a task filed under "Personal", "Calls" and "Next".
    void classificationOnLoading_data()
    {
        QTest::addColumn<QString>("headingKey");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("urgency");
        QTest::addColumn<QStringList>("fields");     // heading key, type, urgency
        QTest::addColumn<QStringList>("popupTexts"); // heading, type, urgency
        QTest::addColumn<int>("headingIndex");
        // The index is the row in the heading pop-up, which offers Business, Ideas, Personal,
        // Today and collect as rows 0 to 4; -1 means that none is selected.
        QTest::newRow("filed") << "3"
                               << "Goals"
                               << "Whenever" << QStringList{"3", "Goals", "Whenever"}
                               << QStringList{"Business", "Goals", "Whenever"} << 0;
        QTest::newRow("no heading")
            << ""
            << "Goals"
            << "Next" << QStringList{"", "Goals", "Next"} << QStringList{"", "Goals", "Next"} << -1;
        // The field keeps the stored "0", but no row carries that key, so the pop-up selects
        // nothing.
        QTest::newRow("heading 0") << "0"
                                   << "Goals"
                                   << "Next" << QStringList{"0", "Goals", "Next"}
                                   << QStringList{"", "Goals", "Next"} << -1;
        // A type of a single letter is loaded as no type at all: the field is empty too, not just
        // the pop-up.
        QTest::newRow("one-letter type")
            << "1"
            << "X"
            << "Next" << QStringList{"1", "", "Next"} << QStringList{"Personal", "", "Next"} << 2;
        // A value no row offers selects none, rather than keeping the task shown before.
        QTest::newRow("inbox urgency") << "1"
                                       << "Calls"
                                       << "Inbox" << QStringList{"1", "Calls", "Inbox"}
                                       << QStringList{"Personal", "Calls", ""} << 2;
        // The sample headings have the keys 1 to 5, so 9 stands for a heading that is gone. The
        // field still shows the key while the pop-up shows none.
        QTest::newRow("removed heading") << "9"
                                         << "Calls"
                                         << "Next" << QStringList{"9", "Calls", "Next"}
                                         << QStringList{"", "Calls", "Next"} << -1;
        QTest::newRow("no urgency")
            << "1"
            << "Calls"
            << "" << QStringList{"1", "Calls", ""} << QStringList{"Personal", "Calls", ""} << 2;
    }

    void classificationOnLoading()
    {
        QFETCH(QString, headingKey);
        QFETCH(QString, type);
        QFETCH(QString, urgency);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, popupTexts);
        QFETCH(int, headingIndex);
        const QString filed =
            addTask({{"tdo_hdr_pk", "1"}, {"tdo_type", "Calls"}, {"tdo_urgency", "Next"}});
        const QString key =
            addTask({{"tdo_hdr_pk", headingKey}, {"tdo_type", type}, {"tdo_urgency", urgency}});
        wMain* w = open();
        // The first task fills all three pop-ups. The second is then selected in the same list, so
        // a pop-up that is not updated would still show "Personal", "Calls" or "Next".
        load(filed);
        w->lstItems->setListIndex(taskRow(key));
        QCOMPARE(QStringList({w->edtHeadingPK->text(), w->edtType->text(), w->edtUrgency->text()}),
                 fields);
        QCOMPARE(
            QStringList({w->popupHEADING->text(), w->popupTYPE->text(), w->popupURGENCY->text()}),
            popupTexts);
        QCOMPARE(w->popupHEADING->listIndex(), headingIndex);
    }

    // A task gone from the database leaves the one shown before in the editor.
    void missingTaskKeepsTheEditor()
    {
        const QString shown = addTask({{"tdo_title", "Shown"}});
        const QString gone = addTask({{"tdo_title", "Gone"}});
        wMain* w = open();
        load(shown);
        // Done after the list was filled: the row is still there to be selected, but the task
        // behind it can no longer be fetched.
        db->exec("UPDATE bas_tdo_main SET tdo_active = 0 WHERE tdo_pk = " + gone);
        w->lstItems->setListIndex(taskRow(gone));
        QCOMPARE(w->edtPK->text(), shown);
        QCOMPARE(w->edtTitle->text(), QString("Shown"));
        // The record of the selection moves on to the missing task, although the editor keeps the
        // earlier one.
        QCOMPARE(w->pItemSelected, gone);
        QCOMPARE(w->pItemRowNum, taskRow(gone));
    }

    // Three attachments of one task differ in two ways: whether their file exists and which source
    // number they carry. The list shows those of source 1 in name order, with a word on whether
    // the file is there.
    void attachmentsOfTheTask()
    {
        const QString key = addTask({});
        const QString present = db->folder.filePath("present.txt");
        QFile file(present);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Links the attachment to the task by storing the task's key in doc_hdr_pk, and returns
        // the key of the new row for the comparison below.
        const auto attach = [&](const QString& name, const QString& path, int source) {
            db->exec(
                "INSERT INTO bas_doc_main (doc_updguid, doc_hdr_pk, doc_date, doc_directory, "
                "doc_viewname, doc_source) VALUES ('Virgin', ?, '2024/03/04 05:06:07', ?, ?, ?)",
                {key.toInt(), platform::UrlPath::fromLocalFile(path), name, source});
            return db->value("SELECT max(doc_pk) FROM bas_doc_main");
        };
        // "b.txt" is stored before "a.txt", so the expected order can only come from sorting by
        // name. The file for "a.txt" is never created, which makes it unavailable.
        const QString b = attach("b.txt", present, 1);
        const QString a = attach("a.txt", db->folder.filePath("removed.txt"), 1);
        // Its file exists, but source 0 keeps it out of the task's list.
        attach("vault.txt", present, 0);
        wMain* w = open();
        load(key);
        QStringList rows;
        for (int row = 0; row < w->lstAttach->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 4; ++column)
                cells << w->lstAttach->cell(row, column);
            // Column 3 holds the attachment's key and the row tag the file's location in URL form,
            // so both are compared along with the visible cells.
            rows << cells.join('|') + '|' + w->lstAttach->rowTag(row).toString();
        }
        QCOMPARE(
            rows,
            QStringList({"a.txt|2024/03/04 05:06:07|*Unavailable*|" + a + '|' +
                             platform::UrlPath::fromLocalFile(db->folder.filePath("removed.txt")),
                         "b.txt|2024/03/04 05:06:07|Available|" + b + '|' +
                             platform::UrlPath::fromLocalFile(present)}));
    }

    // A calendar row is shown in the reset look and protected from the completion box.
    void calendarRowShownReadOnly()
    {
        // A locked task in Monaco 18 is loaded first, so that the plain look checked below must
        // have been set by the calendar row.
        const QString key = addTask(
            {{"tdo_information", "***ENCRYPTED***\rQUJD"}, {"tdo_metadata", "Monaco,18,,"}});
        wMain* w = open();
        load(key);
        const int row = w->lstItems->addRow({"•", "Dentist"});
        // A tag beginning with this word marks a calendar row, where a task row would have its
        // key. The text after the carriage return is shown in the editor, which reports the break
        // as a line feed.
        w->lstItems->setRowTag(row, "iCal\rDentist at 10:00");
        w->lstItems->setListIndex(row);
        QVERIFY(w->pIcalEntry);
        QCOMPARE(w->edtPK->text(), QString("•"));
        QCOMPARE(w->edtTitle->text(), QString("Dentist"));
        QCOMPARE(w->edtItem->toPlainText(), QString("iCal\nDentist at 10:00"));
        QCOMPARE(w->sttInfo->text(), QString("iCal Calendar Entry"));
        QCOMPARE(w->edtItem->font(), platform::Fonts::font("Verdana", 10));
        QCOMPARE(w->edtItem->palette().color(QPalette::Text), QColor(0x33, 0x33, 0x33));
        QCOMPARE(w->edtItem->palette().color(QPalette::Base), QColor(Qt::white));
        QVERIFY(!w->edtItem->isEnabled());
        // The update identifier still is that of the task loaded before, as a calendar row brings
        // none.
        QCOMPARE(w->pUpdGUID, QString("3911254321"));

        // The tick is not stored, so it is not shown either.
        clickCompletionBox(taskRow(key));
        // While a calendar row is shown, a click on another task's box is without effect: the
        // tick, the editor and the selection all stay as they were.
        QVERIFY(!w->lstItems->cellCheck(taskRow(key), 0));
        QCOMPARE(w->edtPK->text(), QString("•"));
        QVERIFY(w->pIcalEntry);
        QCOMPARE(w->lstItems->listIndex(), row);
    }

    // A click on a task's completion box loads that task over whatever the editor held.
    void completionBoxLoadsItsTask()
    {
        const QString first = addTask({{"tdo_title", "First"}});
        const QString second = addTask({{"tdo_title", "Second"}});
        wMain* w = open();
        load(first);
        w->edtTitle->setText("edited, not saved");
        const int row = taskRow(second);
        clickCompletionBox(row);
        QVERIFY(w->lstItems->cellCheck(row, 0));
        QCOMPARE(w->lstItems->listIndex(), row);
        QCOMPARE(w->edtPK->text(), second);
        QCOMPARE(w->edtTitle->text(), QString("Second"));
        QCOMPARE(w->pItemRowNum, row);
        QCOMPARE(w->pItemSelected, second);
    }

    // Taking the selection away changes only the list's name and the two link labels; a
    // task picked unselects the ongoing list.
    void selectionBetweenTheTwoLists()
    {
        const QString key = addTask({{"tdo_contact_name", "Jane Roe"}});
        wMain* w = open();
        load(key);
        w->lstItems->setListIndex(-1);
        QCOMPARE(w->sttTodoContact->text(), QString("None"));
        // The editor keeps the task although nothing is selected any more.
        QCOMPARE(w->edtPK->text(), key);

        w->lstOngoing->addRow({"", "Read book"});
        w->lstOngoing->setRowTag(0, keyOf("Read book"));
        w->lstOngoing->setListIndex(0);
        // Set by hand to the other list's name, so that the next check proves that picking a task
        // sets it back.
        w->pItemListName = "Ongoing";
        w->lstItems->setListIndex(taskRow(key));
        QCOMPARE(w->pItemListName, QString("Items"));
        QCOMPARE(w->lstOngoing->listIndex(), -1);
    }

    // Starting a new task clears what belonged to the one shown, such as key, title, text, links
    // and bold, but keeps heading, urgency and the sticky mark, so that a series of tasks can be
    // entered in one place.
    void newTaskKeepsTheClassification()
    {
        const QString key = addTask({{"tdo_contact_name", "Jane Roe"},
                                     {"tdo_contact_pk", 42},
                                     {"tdo_bold", 1},
                                     {"tdo_sticky", 1},
                                     {"tdo_hdr_pk", "1"}});
        wMain* w = open();
        load(key);
        // Noted before the new task is started, since both must come out unchanged at the end.
        const QFont vaultFont = w->edtVItem->font();
        const int priorityRow = w->popupPRIORITY->listIndex();
        w->tp1->setValue(0);
        w->_FileNewProperties_Action();
        // The loop names the field that failed, which a joint check of all four would not tell.
        for (QLineEdit* field : {w->edtPK, w->edtTitle, w->edtMetaData, w->edt_VauPK})
            QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
        QVERIFY(w->pUpdGUID.isEmpty() && w->edtItem->toPlainText().isEmpty());
        QCOMPARE(w->edtPriority->text(), QString("20"));
        QCOMPARE(w->sttTodoContact->text(), QString("None"));
        QCOMPARE(w->pContactPK, 0);
        QVERIFY(w->sttInfo->text().isEmpty());
        QVERIFY(!w->chk_Bold->isChecked());
        QCOMPARE(w->focusWidget(), w->edtTitle);
        QCOMPARE(w->edtHeadingPK->text(), QString("1"));
        QCOMPARE(w->edtUrgency->text(), QString("Today"));
        QVERIFY(w->chk_tdosticky->isChecked());
        // No font row carries the priority "20".
        QCOMPARE(w->popupPRIORITY->listIndex(), priorityRow);
        QCOMPARE(w->edtVItem->font(), vaultFont);
    }

    // Every task row shows its completion box once painted; a calendar row shows none.
    void completionBoxesOnTaskRowsOnly()
    {
        wMain* w = open();
        // "Next" lists two tasks, in rows 0 and 1, so the calendar row added now is row 2.
        pick("Next");
        const int calendarRow = w->lstItems->addRow({"", "Dentist"});
        // The marker is in capitals here and in mixed case in the read-only test; both spellings
        // are recognised.
        w->lstItems->setRowTag(calendarRow, "ICAL\rDentist");
        // Grabbing the viewport forces a paint, and the boxes are in place only after one.
        w->lstItems->viewport()->grab();
        QVERIFY(w->lstItems->isCellCheckBox(0, 0) && w->lstItems->isCellCheckBox(1, 0));
        QVERIFY(!w->lstItems->isCellCheckBox(calendarRow, 0));
    }
};

// The class with Q_OBJECT is declared in a source file and not in a header, so the moc output has
// to be included here, after the class it refers to.
VOSKEL_TEST_MAIN(TestTaskPage)
#include "tst_taskpage.moc"
