/*
 * Drives a real main window through its widgets and checks after each action what the screen shows
 * and what the SQLite files hold. Before every test a fresh database, cache, message recorder and
 * calendar folder are built and three tasks stored; a test then prepares files or rows, calls
 * open(), picks a navigation entry and clicks, drags or saves. What is stored before open() is
 * what the window finds when it loads, so the order of those steps matters. Messages shown collect
 * in the responder, and a test that expects some must compare and clear them, because the teardown
 * fails on leftovers.
 */
#include "../data/MainDatabaseFixture.h"
#include "MainWindowDriver.h"

#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mMenu.h"
#include "mainwindow/wMain.h"
#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"
#include "platform/TabPanel.h"
#include "platform/Timer.h"

#include "controls/ActionBar.h"
#include "controls/PillButton.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QTextEdit>

#include <ctime>

namespace {

// "Now" for the calendar feeds: the last day of a year, so tomorrow is in the next one.
const QDateTime kNow(QDate(2026, 12, 31), QTime(10, 0));

// Wraps ready-made event blocks in a calendar envelope. Empty events still give a well-formed
// calendar with nothing in it, which is a different case from having no file at all.
QByteArray calendar(const QByteArray& events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Voskelpro tests//EN\r\n" + events +
           "END:VCALENDAR\r\n";
}

// Builds one event block with CRLF line ends. The times and more arguments are pasted in
// unchanged, so each must bring its own trailing CRLF. The UID is derived from the summary, so two
// events in one calendar need different summaries.
QByteArray event(const QByteArray& summary, const QByteArray& times,
                 const QByteArray& more = QByteArray())
{
    return "BEGIN:VEVENT\r\nUID:" + summary + "@tests\r\nSUMMARY:" + summary + "\r\n" + times +
           more + "END:VEVENT\r\n";
}

// Runs from 09:00 to 10:00 on the current day, so it ends exactly at kNow; the tests expect it
// among today's entries all the same.
const QByteArray kDentist = event("Dentist", "DTSTART:20261231T090000\r\nDTEND:20261231T100000\r\n",
                                  "LOCATION:Main Street\r\nDESCRIPTION:Bring card\r\n");
// An all-day event: DTEND is exclusive for dates, so 20270101 to 20270102 covers 1 January alone.
const QByteArray kNewYear =
    event("New Year", "DTSTART;VALUE=DATE:20270101\r\nDTEND;VALUE=DATE:20270102\r\n");
// Five daily occurrences from 30 December to 3 January. The first falls before today, which leaves
// four (31 December, 1, 2 and 3 January) for a list that starts today.
const QByteArray kStandup = event(
    "Standup", "DTSTART:20261230T080000\r\nDTEND:20261230T083000\r\nRRULE:FREQ=DAILY;COUNT=5\r\n");
// Starts at 23:00 today and ends at 01:00 tomorrow, so it touches both days.
const QByteArray kParty = event("Party", "DTSTART:20261231T230000\r\nDTEND:20270101T010000\r\n");
// Two weeks ahead: outside today and tomorrow, inside the next month.
const QByteArray kLater = event("Later", "DTSTART:20270115T090000\r\nDTEND:20270115T100000\r\n");

// Gives the text that rows() yields for one calendar row: first cell, second cell and tag, joined
// by bars. The tag carries the details, separated by carriage returns. The date is the start of
// the occurrence, so an event running past midnight keeps its first day in both of its rows.
QString eventRow(const QString& bullet, const QString& date, const QString& text,
                 const QString& location = QString(), const QString& notes = QString())
{
    return bullet + '|' + text + '|' + "iCal\r" + date + " :  " + text + "\rLocation: " + location +
           "\rNotes: " + notes;
}

} // namespace

// The Tasks page's tools driven as a user drives them: the calendar's events among the
// tasks, deleting tasks and headings, dragging tasks into an order, the editor's display
// defaults and style controls, and the link buttons.
class TestTaskTools : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    // Records the messages and colour requests the window raises, and answers the colour picker
    // from a queue; with nothing queued the picker counts as cancelled.
    QScopedPointer<platform::ScriptedResponder> responder;
    // Holds the two places calendars are read from: "local" and "Calendars". Neither exists until
    // writeCalendar() makes it.
    QScopedPointer<QTemporaryDir> calendars;
    // Becomes null by itself when the window is destroyed, so the teardown can delete it even
    // after a test that opened none.
    QPointer<wMain> window;

    // Headings 1 "Personal" (three tasks), 2 "Empty" (none).
    void fillDatabase()
    {
        // The insertion order gives the headings their keys, and the tasks below refer to the
        // first one by key 1.
        for (const char* name : {"Personal", "Empty"})
            db->exec("INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('Virgin', ?)",
                     {name});
        // Keys follow this order: Pay rent, Bob's plan, Call mum. The lists start out alphabetical
        // instead (Bob's plan, Call mum, Pay rent), so expectations sorted by tdo_pk and those
        // read from the screen differ in order.
        db->addTask("Pay rent", "Today", "Notes", "1");
        // Titles are stored with the apostrophe written as hEx27 and shown decoded as "Bob's
        // plan". SQL in the tests needs the stored form, list look-ups the shown one.
        db->addTask("BobhEx27s plan", "Today", "Notes", "1");
        db->addTask("Call mum", "Today", "Notes", "1");
    }

    // Opens the window with its calendar folders and its clock replaced, and remembers it for the
    // helpers that read the window member.
    wMain* open()
    {
        // The paths are captured by value because the window keeps the factory and may call it
        // after this function has returned.
        const QString local = calendars->filePath("local");
        const QString program = calendars->filePath("Calendars");
        return window = MainWindowDriver::open([local, program](wMain* w) {
                   w->m_newCalendarStore = [local, program] {
                       return std::make_unique<platform::CalendarStore>(local, program);
                   };
                   // A fixed clock keeps "today" and "tomorrow" the same on whatever day the tests
                   // run.
                   w->m_now = [] { return kNow; };
               });
    }

    // Writes a calendar below the temporary folder; the path's first part decides which of the two
    // sources it belongs to. The file is closed on return, so it is complete before a window
    // opened afterwards reads it.
    void writeCalendar(const QString& relativePath, const QByteArray& content) const
    {
        const QString path = calendars->filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // Ends the whole run. A failed QVERIFY in a helper would merely return from the helper and
        // let the test carry on without its calendar.
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        file.write(content);
    }

    void pick(const QString& entry) const { MainWindowDriver::pick(window, entry); }

    // Flattens each row from the given one on to "cell 0|cell 1|tag". Passing the number of task
    // rows as the start leaves just the calendar rows that follow them.
    QStringList rows(const platform::ListBox* list, int from = 0) const
    {
        QStringList result;
        for (int row = from; row < list->rowCount(); ++row)
            result << list->cell(row, 0) + '|' + list->cell(row, 1) + '|' +
                          list->rowTag(row).toString();
        return result;
    }

    // The second column as shown, from top to bottom, so the result tells the order of the rows as
    // well as their presence.
    QStringList titles() const
    {
        QStringList result;
        for (int row = 0; row < window->lstItems->rowCount(); ++row)
            result << window->lstItems->cell(row, 1);
        return result;
    }

    // Gives -1 when no row has this title, which tests use to check that a row is still there.
    int taskRow(const QString& title) const { return titles().indexOf(title); }

    // The title goes straight into the SQL literal, so pass the stored spelling: "BobhEx27s plan",
    // not "Bob's plan", whose apostrophe would end the literal.
    QString keyOf(const QString& storedTitle) const
    {
        return db->value("SELECT tdo_pk FROM bas_tdo_main WHERE tdo_title = '" + storedTitle + "'");
    }

    // Selects by shown title through the list, so the window loads the task into the editor as it
    // does for a user's choice.
    void selectTask(const QString& title) const { window->lstItems->setListIndex(taskRow(title)); }

    // A point in viewport coordinates, which is why the mouse events go to the viewport and not to
    // the list. It lies in column 1, clear of the check box in column 0.
    QPoint rowCentre(const platform::ListBox* list, int row) const
    {
        return list->visualRect(list->model()->index(row, 1)).center();
    }

    // The user drags a row to another place, then moves the pointer out of the list.
    void drag(platform::ListBox* list, int from, int to) const
    {
        // The pointer travels in two steps, by way of the middle row. From 0 to 2 it passes row 1;
        // from 2 to 1 the division gives row 1 for both steps.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowCentre(list, from));
        QTest::mouseMove(list->viewport(), rowCentre(list, (from + to) / 2));
        QTest::mouseMove(list->viewport(), rowCentre(list, to));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rowCentre(list, to));
        // sendEvent delivers at once, so the list has handled the pointer's departure before
        // drag() returns and the caller can check the stored order straight away.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(list, &leave);
    }

    // Reads the stored display defaults from the cache file itself, past the window, as
    // "font|size|text colour|background". The result is empty if the row is missing.
    QString cacheRow() const
    {
        return MainDatabaseFixture::rowsOf(db->folder.filePath("Voskelpro_Cache.q73"),
                                           "SELECT mta_fontname, mta_fontsize, mta_fcolour, "
                                           "mta_bcolour FROM csh_mta_main WHERE mta_id = 1")
            .value(0);
    }

    QColor editorColour(QPalette::ColorRole role) const
    {
        return window->edtItem->palette().color(role);
    }

    QColor titleColour(QPalette::ColorRole role) const
    {
        return window->edtTitle->palette().color(role);
    }

private Q_SLOTS:
    // Runs once, before the first test. Both settings are static and so hold for every window
    // opened later.
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
    }

    // Runs before every data row too, so no row sees what an earlier one stored.
    void init()
    {
        // The fixture comes first because the cache database lives in its folder and
        // fillDatabase() writes through it.
        db.reset(new MainDatabaseFixture);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        responder.reset(new platform::ScriptedResponder);
        calendars.reset(new QTemporaryDir);
        // The application object outlives each test, so an unsaved-changes mark left by the last
        // one has to be taken off here.
        App()->SETpDirtyWindow(false);
        fillDatabase();
    }

    void cleanup()
    {
        // A message no test accounted for is a failure, with its text in the report. This is why
        // tests call responder->clear() once they have compared what they expected.
        QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join(" / ")));
        // The window goes before the responder, the calendar folder and the database it works
        // with.
        delete window;
        // Objects released with deleteLater() are destroyed now, while the things they may still
        // use exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        calendars.reset();
        db.reset();
    }

    // A null QByteArray means that no file is written for that source. Heading rows have two empty
    // cells and carry their words in the tag, hence the leading "||".
    void calendarRows_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("localCalendar");
        QTest::addColumn<QByteArray>("programCalendar");
        QTest::addColumn<QStringList>("expected"); // the rows after the task rows
        const QString dentist = "Dentist  [09:00] - [10:00]";
        const QString newYear = "New Year  [00:00] - [00:00]";
        const QString party = "Party  [23:00] - [01:00]";
        const QString standup = "Standup  [08:00] - [08:30]";
        // Tomorrow's heading is missing when tomorrow has no events.
        QTest::newRow("single event today")
            << "Today" << calendar(kDentist) << QByteArray()
            << QStringList{"||iCal [1] Entries Shown for Today",
                           eventRow("•", "31/12/2026", dentist, "Main Street", "Bring card")};
        // Today's heading stays, with a count of 0, when only tomorrow has events. The bullet also
        // changes, from "•" for today to "~" for tomorrow.
        QTest::newRow("all-day event tomorrow only")
            << "Today" << QByteArray() << calendar(kNewYear)
            << QStringList{"||iCal [0] Entries Shown for Today",
                           "||iCal [1] Entries Shown for Tomorrow",
                           eventRow("~", "01/01/2027", newYear)};
        // One event is counted under both days, and its second row still shows the start date
        // 31/12/2026.
        QTest::newRow("across midnight")
            << "Today" << calendar(kParty) << QByteArray()
            << QStringList{"||iCal [1] Entries Shown for Today", eventRow("•", "31/12/2026", party),
                           "||iCal [1] Entries Shown for Tomorrow",
                           eventRow("~", "31/12/2026", party)};
        // Each row shows the date of its own occurrence, not the series' first day, 30 December.
        QTest::newRow("recurring, today and tomorrow")
            << "Today" << QByteArray() << calendar(kStandup)
            << QStringList{
                   "||iCal [1] Entries Shown for Today", eventRow("•", "31/12/2026", standup),
                   "||iCal [1] Entries Shown for Tomorrow", eventRow("~", "01/01/2027", standup)};
        // Four occurrences from today on plus the one later event make 5. The two sources are
        // merged into one list in date order, and the occurrence of 30 December is left out as
        // past.
        QTest::newRow("recurring, next month")
            << "Next" << calendar(kStandup) << calendar(kLater)
            << QStringList{"||iCal [5] Entries Shown for the Next Month",
                           eventRow("~", "31/12/2026", standup),
                           eventRow("~", "01/01/2027", standup),
                           eventRow("~", "02/01/2027", standup),
                           eventRow("~", "03/01/2027", standup),
                           eventRow("~", "15/01/2027", "Later  [09:00] - [10:00]")};
        // The next-month list starts with today, but marks today's event with "~" like the others
        // and has one heading for the whole span.
        QTest::newRow("next month takes today's too")
            << "Next" << calendar(kDentist + kNewYear) << QByteArray()
            << QStringList{"||iCal [2] Entries Shown for the Next Month",
                           eventRow("~", "31/12/2026", dentist, "Main Street", "Bring card"),
                           eventRow("~", "01/01/2027", newYear)};
        // Both files exist and can be read, yet no heading appears when neither day has an event.
        QTest::newRow("none in the window")
            << "Today" << calendar(kLater) << calendar(QByteArray()) << QStringList();
        QTest::newRow("no calendars") << "Next" << QByteArray() << QByteArray() << QStringList();
        // The length has to be given, since QByteArray would otherwise stop at the first zero
        // byte: 16 bytes of text, three control bytes and the literal's closing zero make 20. The
        // good calendar beside it must still be shown.
        QTest::newRow("unreadable file skipped")
            << "Today" << QByteArray("not a calendar\r\n\0\1\2", 20) << calendar(kDentist)
            << QStringList{"||iCal [1] Entries Shown for Today",
                           eventRow("•", "31/12/2026", dentist, "Main Street", "Bring card")};
    }

    void calendarRows()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, localCalendar);
        QFETCH(QByteArray, programCalendar);
        QFETCH(QStringList, expected);
        // isNull() and not isEmpty() tells "no file" from "a file with little in it".
        if (!localCalendar.isNull())
            writeCalendar("local/abc123/calendar.ics", localCalendar);
        if (!programCalendar.isNull())
            writeCalendar("Calendars/shared.ics", programCalendar);
        // Gives the "Next" list one task of its own; the "Today" list keeps the three from
        // fillDatabase().
        db->addTask("Sketch logo", "Next", "Notes", "1");
        wMain* w = open();
        pick(entry);
        const int taskRows = entry == "Today" ? 3 : 1;
        // The number in the column heading counts tasks alone, so the calendar rows below must not
        // raise it.
        QCOMPARE(w->lstItems->heading(1), QString("Tasks [%1]").arg(taskRows));
        QCOMPARE(rows(w->lstItems, taskRows), expected);
        // Calendar rows are recognised by their tag, so no task's tag may pass for one.
        for (int row = 0; row < taskRows; ++row)
            QVERIFY(!wMain::isCalendarTag(w->lstItems->rowTag(row)));
    }

    // With a calendar row selected a task's box stores nothing, so it shows nothing either:
    // a later save of that task must not store a tick the user saw go unstored.
    void aTickBesideACalendarRowIsNeverStoredLater()
    {
        writeCalendar("Calendars/shared.ics", calendar(kDentist));
        wMain* w = open();
        pick("Today");
        // The row is looked up by the text in column 1, which includes the times.
        const int calendarRow =
            MainWindowDriver::rowOf(w->lstItems, "Dentist  [09:00] - [10:00]", 1);
        QVERIFY(calendarRow >= 0);
        w->lstItems->setListIndex(calendarRow);
        // The window now regards a calendar entry as the selected item, which is the state in
        // which a tick on a task must have no effect.
        QVERIFY(w->pIcalEntry);
        const QString key = keyOf("Call mum");
        // Clicks the box of a row that is not the selected one. Both the box and the stored value
        // have to stay off.
        MainWindowDriver::clickCheckBox(w->lstItems, taskRow("Call mum"));
        QVERIFY(!w->lstItems->cellCheck(taskRow("Call mum"), 0));
        QCOMPARE(db->value("SELECT tdo_complete FROM bas_tdo_main WHERE tdo_pk = " + key),
                 QString("0"));

        // Loading the task and saving it writes its tick as the list shows it, so a tick left on
        // the screen would reach the database here.
        selectTask("Call mum");
        QCOMPARE(w->edtPK->text(), key);
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QCOMPARE(db->value("SELECT tdo_complete FROM bas_tdo_main WHERE tdo_pk = " + key),
                 QString("0"));
        QVERIFY(!w->lstItems->cellCheck(taskRow("Call mum"), 0));
    }

    void deletingATask()
    {
        wMain* w = open();
        pick("Personal");
        const QString key = keyOf("Call mum");
        selectTask("Call mum");
        // Remove acts on the task loaded in the editor, so the selection has to come first.
        w->abItems->RemoveButtonPressed();
        QCOMPARE(titles(), QStringList({"Bob's plan", "Pay rent"}));
        QVERIFY(db->rows("SELECT tdo_pk FROM bas_tdo_main WHERE tdo_pk = " + key).isEmpty());
        QCOMPARE(w->lstItems->heading(0), QString("^"));
        QCOMPARE(w->lstItems->heading(1), QString("Tasks [2]"));
        // The navigation counts follow.
        QCOMPARE(w->lst1st->cell(MainWindowDriver::rowOf(w->lst1st, "Today"), 1), QString("[2]"));
        // Editor key, status line and selection are all emptied, which leaves the next press
        // without a target.
        QVERIFY(w->edtPK->text().isEmpty());
        QVERIFY(w->sttInfo->text().isEmpty());
        QCOMPARE(w->lstItems->listIndex(), -1);

        // The deleted task is no longer in the editor: a second press deletes nothing.
        w->abItems->RemoveButtonPressed();
        QCOMPARE(db->value("SELECT count(*) FROM bas_tdo_main"), QString("2"));
    }

    // The ongoing tasks have a list box of their own, but the same Remove button serves both
    // lists. Only the list that held the task loses a row, and its heading count follows.
    void deletingFromTheOngoingList()
    {
        db->addTask("A ongoing", "Ongoing");
        const QString key = QString::number(db->addTask("B ongoing", "Ongoing"));
        wMain* w = open();
        // Row 1 is "B ongoing", since the list starts out in title order.
        w->lstOngoing->setListIndex(1);
        QCOMPARE(w->edtPK->text(), key);
        w->abItems->RemoveButtonPressed();
        QCOMPARE(w->lstOngoing->rowCount(), 1);
        QCOMPARE(w->lstOngoing->cell(0, 1), QString("A ongoing"));
        QCOMPARE(w->lstOngoing->heading(1), QString("Ongoing Items [1]"));
        QVERIFY(db->rows("SELECT tdo_pk FROM bas_tdo_main WHERE tdo_pk = " + key).isEmpty());
    }

    // An empty message list means that the press is refused without a word; the test still checks
    // that nothing was deleted.
    void refusedDeletes_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("calendar row")
            << "calendar"
            << QStringList{"INFORMATION:|You Cannot Delete iCal Entries in Voskel ..."};
        QTest::newRow("attachment")
            << "attachment" << QStringList{"WARNING:|Cannot Delete:  Attachments Exist ..."};
        QTest::newRow("sticky") << "sticky" << QStringList();
        QTest::newRow("nothing chosen") << "nothing" << QStringList();
        // A task picked whose load failed leaves another task in the editor.
        QTest::newRow("editor holds another task") << "other task" << QStringList();
    }

    // Sets up one obstacle per data row, presses Remove and expects all three tasks to remain.
    void refusedDeletes()
    {
        QFETCH(QString, situation);
        QFETCH(QStringList, messages);
        writeCalendar("Calendars/shared.ics", calendar(kDentist));
        const QString key = keyOf("Pay rent");
        // The attachment is tied to the task by putting the task's key in doc_hdr_pk.
        if (situation == "attachment")
            db->exec("INSERT INTO bas_doc_main (doc_updguid, doc_hdr_pk, doc_date, doc_directory, "
                     "doc_viewname, doc_source) VALUES ('Virgin', ?, 'now', 'file:///x', 'x', 1)",
                     {key.toInt()});
        if (situation == "sticky")
            db->exec("UPDATE bas_tdo_main SET tdo_sticky = 1 WHERE tdo_pk = " + key);
        wMain* w = open();
        pick("Today");
        // A task is loaded first and then the last row, the calendar event, is selected. The press
        // has to go by the selected row and spare the task that was loaded before.
        if (situation == "calendar") {
            selectTask("Pay rent");
            w->lstItems->setListIndex(w->lstItems->rowCount() - 1);
        } else if (situation == "other task") {
            // Selecting an inactive task loads nothing, so the list points at "Pay rent" while the
            // editor keeps "Call mum". The row is made active again before the press, so it is the
            // mismatch between list and editor that has to stop the deletion, not a missing row.
            selectTask("Call mum");
            db->exec("UPDATE bas_tdo_main SET tdo_active = 0 WHERE tdo_pk = " + key);
            selectTask("Pay rent");
            QCOMPARE(w->edtPK->text(), keyOf("Call mum"));
            db->exec("UPDATE bas_tdo_main SET tdo_active = 1 WHERE tdo_pk = " + key);
        } else if (situation != "nothing") {
            selectTask("Pay rent");
        }
        w->abItems->RemoveButtonPressed();
        QCOMPARE(responder->texts(), messages);
        responder->clear();
        // Counting the rows covers every task, including the one that was in the editor instead of
        // the chosen one.
        QCOMPARE(db->value("SELECT count(*) FROM bas_tdo_main"), QString("3"));
        QVERIFY(taskRow("Pay rent") >= 0);
        QVERIFY(w->sttInfo->text() != "Record Deleted ...");
    }

    // A task deleted elsewhere since it was loaded is not reported as deleted.
    void deletingATaskAlreadyGone()
    {
        // The row vanishes behind the window's back after loading. The delete then affects no row,
        // which has to be reported as an error, and the list keeps showing the task.
        wMain* w = open();
        pick("Personal");
        selectTask("Pay rent");
        db->exec("DELETE FROM bas_tdo_main WHERE tdo_title = 'Pay rent'");
        w->abItems->RemoveButtonPressed();
        QCOMPARE(w->sttInfo->text(), QString("An Error Occurred Deleting the Item ..."));
        QVERIFY(taskRow("Pay rent") >= 0);
    }

    void deletingHeadings_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("in use") << "Personal" << false
                                << QStringList{"WARNING:|Cannot Delete Headings while Associated "
                                               "Items Exist ..."};
        QTest::newRow("empty") << "Empty" << true << QStringList();
    }

    // Checks a heading's fate in each place that shows it: the table, the navigation list and the
    // heading pop-up must agree.
    void deletingHeadings()
    {
        QFETCH(QString, heading);
        QFETCH(bool, deleted);
        QFETCH(QStringList, messages);
        wMain* w = open();
        pick(heading);
        // Headings are removed with the navigation's own bar, adMain; abItems belongs to the
        // tasks.
        w->adMain->RemoveButtonPressed();
        QCOMPARE(responder->texts(), messages);
        responder->clear();
        const QString stored =
            db->value("SELECT count(*) FROM bas_hdr_main WHERE hdr_heading = '" + heading + "'");
        QCOMPARE(stored, QString(deleted ? "0" : "1"));
        QStringList navigation;
        for (int row = 0; row < w->lst1st->rowCount(); ++row)
            navigation << w->lst1st->cell(row, 0);
        QCOMPARE(navigation.contains(heading), !deleted);
        QCOMPARE(w->popupHEADING->findText(heading) >= 0, !deleted);
        QCOMPARE(w->lst1st->cell(0, 1), QString("[0]")); // recounted
        if (deleted) {
            QVERIFY(w->sttInfo->text().isEmpty());
        } else {
            // A refusal leaves the text set at the start of the check in the status line, while a
            // deletion clears it.
            QCOMPARE(w->sttInfo->text(), QString("Checking ..."));
            QCOMPARE(titles(), QStringList({"Bob's plan", "Call mum", "Pay rent"}));
        }
    }

    // Only the heading the navigation list selects is deleted, and only once its tasks could
    // be checked.
    void headingDeleteGuards_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("another entry selected") << "another entry";
        QTest::newRow("check cannot run") << "check fails";
        QTest::newRow("name look-up cannot read") << "look-up fails";
    }

    // The heading "Empty" has no tasks and could be deleted, so if it survives it is the guard
    // under test that kept it.
    void headingDeleteGuards()
    {
        QFETCH(QString, situation);
        wMain* w = open();
        pick("Empty");
        // Renaming the column makes the query for the heading's tasks invalid. A check that failed
        // must not be taken for one that found no tasks. In the last case the fault setting makes
        // the look-up of the name fail as on a locked database.
        if (situation == "another entry")
            pick("Inbox");
        else if (situation == "check fails")
            db->exec("ALTER TABLE bas_tdo_main RENAME COLUMN tdo_hdr_pk TO tdo_hdr_moved");
        else
            platform::SqlConnection::setStatementFault(1);
        w->adMain->RemoveButtonPressed();
        // The fault setting is static and would reach later statements, so it is switched off
        // right after the press.
        platform::SqlConnection::setStatementFault(0);
        QCOMPARE(db->value("SELECT count(*) FROM bas_hdr_main WHERE hdr_heading = 'Empty'"),
                 QString("1"));
        if (situation == "look-up fails") {
            QCOMPARE(responder->texts(),
                     QStringList{"WARNING:|Warning:  Could Not Connect to Database (14) ...\n"
                                 "Code: 5  Message: DATABASE IS LOCKED"});
            responder->clear();
            QCOMPARE(w->sttInfo->text(), QString("An Error Occurred Deleting the Heading ..."));
        }
        // The message starts with the name of the routine whose query failed, which shows that the
        // check for tasks was the step that stopped the deletion.
        if (situation == "check fails") {
            QCOMPARE(responder->shown.size(), 1);
            QVERIFY(responder->shown.first().text.startsWith(
                "Invalid SQL ...\nmDatabase_SQLite.fFetchItemsByHeading"));
            responder->clear();
            QCOMPARE(w->sttInfo->text(), QString("An Error Occurred Deleting the Heading ..."));
        }
    }

    void headingRemoveWithoutADatabase()
    {
        MainDatabaseFixture::setLastDB("");
        wMain* w = open();
        // The failure is told in the status line alone; no message box opens.
        w->adMain->RemoveButtonPressed();
        QCOMPARE(w->sttInfo->text(), QString("An Error Occurred Deleting the Heading ..."));
        QVERIFY(responder->shown.isEmpty());
    }

    // Each kind of list stores its order in a column of its own, so a task can stand in a
    // different place in each of them.
    void reorderByDrag_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("column");
        QTest::newRow("urgency") << "Today"
                                 << "tdo_srt_urgency";
        QTest::newRow("type") << "Notes"
                              << "tdo_srt_type";
        QTest::newRow("all tasks") << "HEADINGS"
                                   << "tdo_srt_allhdg";
        QTest::newRow("heading") << "Personal"
                                 << "tdo_srt_idvhdg";
    }

    // Drags the first row to the end and checks the screen, the column for this list, the other
    // three columns and the list as built anew.
    void reorderByDrag()
    {
        QFETCH(QString, entry);
        QFETCH(QString, column);
        wMain* w = open();
        pick(entry);
        QCOMPARE(titles(), QStringList({"Bob's plan", "Call mum", "Pay rent"}));
        drag(w->lstItems, 0, 2);
        QCOMPARE(titles(), QStringList({"Call mum", "Pay rent", "Bob's plan"}));
        const QStringList sorts{"tdo_srt_urgency", "tdo_srt_type", "tdo_srt_allhdg",
                                "tdo_srt_idvhdg"};
        // The new order Call mum, Pay rent, Bob's plan gives the positions 0, 1 and 2; read by key
        // that is Pay rent 1, Bob's plan 2, Call mum 0.
        QCOMPARE(db->rows("SELECT tdo_title, " + column + " FROM bas_tdo_main ORDER BY tdo_pk"),
                 QStringList({"Pay rent|1", "BobhEx27s plan|2", "Call mum|0"}));
        // count() of a column skips nulls, so 0 means that no task got a position in a list that
        // was not touched.
        for (const QString& other : sorts) {
            if (other != column)
                QCOMPARE(db->value("SELECT count(" + other + ") FROM bas_tdo_main"), QString("0"));
        }
        // Leaving the entry and coming back fills the list from the database, so this order is the
        // stored one and not what the drag left on screen.
        pick("Inbox");
        pick(entry);
        QCOMPARE(titles(), QStringList({"Call mum", "Pay rent", "Bob's plan"}));
    }

    // The ongoing list shares the urgency column with the urgency lists. Moving the third row to
    // the top gives C 0, A 1 and B 2.
    void reorderTheOngoingList()
    {
        db->addTask("A ongoing", "Ongoing");
        db->addTask("B ongoing", "Ongoing");
        db->addTask("C ongoing", "Ongoing");
        wMain* w = open();
        drag(w->lstOngoing, 2, 0);
        QCOMPARE(db->rows("SELECT tdo_title, tdo_srt_urgency FROM bas_tdo_main WHERE tdo_urgency "
                          "= 'Ongoing' ORDER BY tdo_pk"),
                 QStringList({"A ongoing|1", "B ongoing|2", "C ongoing|0"}));
        // Reloading the lists shows that the order comes from the stored positions.
        w->sRefreshWindow();
        QStringList order;
        for (int row = 0; row < w->lstOngoing->rowCount(); ++row)
            order << w->lstOngoing->cell(row, 1);
        QCOMPARE(order, QStringList({"C ongoing", "A ongoing", "B ongoing"}));
    }

    // Rows of no one kind of list (search results) keep their order on screen only; a lost
    // connection warns once, for the reorder, and the list goes back to the order still stored.
    void reorderGuards_data()
    {
        // The shown column is the order expected after the drop: the dragged one for search
        // results, the former one when nothing could be stored.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("warnings");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("search results")
            << "search" << 0 << QStringList({"Call mum", "Pay rent", "Bob's plan"});
        QTest::newRow("lost connection")
            << "lost" << 1 << QStringList({"Bob's plan", "Call mum", "Pay rent"});
    }

    void reorderGuards()
    {
        QFETCH(QString, situation);
        QFETCH(int, warnings);
        QFETCH(QStringList, shown);
        wMain* w = open();
        pick("Personal");
        // The dragged row is picked before: the press picks no other task, which could not
        // be read either.
        w->lstItems->setListIndex(0);
        // Without a sort column there is nowhere to store positions. In the other case the
        // database file is moved away while the window is open, so the write cannot connect.
        if (situation == "search")
            w->pItemsSortColumn = 0; // as the quick search leaves it
        else
            QVERIFY(QFile::rename(db->path, db->path + ".gone"));
        drag(w->lstItems, 0, 2);
        QCOMPARE(responder->shown.size(), warnings);
        if (warnings)
            QVERIFY(responder->shown.first().text.startsWith(
                "Warning:  Could Not Connect to Database (3) ..."));
        responder->clear();
        // The file has to be back before the query below and before the fixture is taken down.
        if (situation == "lost")
            QVERIFY(QFile::rename(db->path + ".gone", db->path));
        // In both situations no position is stored, whatever the screen shows.
        QCOMPARE(db->value("SELECT count(*) FROM bas_tdo_main WHERE tdo_srt_idvhdg IS NOT NULL"),
                 QString("0"));
        QCOMPARE(titles(), shown);
    }

    // A drop writes the positions of the rows that moved and no others: the first drop
    // places every row, the next one only the two rows it swapped.
    void reorderWritesOnlyMovedRows()
    {
        // The trigger notes the key of each updated task, so the test can tell which rows were
        // written and not just what they hold now.
        db->exec("CREATE TABLE sort_writes (pk INTEGER)");
        db->exec("CREATE TRIGGER count_sort_writes AFTER UPDATE ON bas_tdo_main BEGIN "
                 "INSERT INTO sort_writes VALUES (new.tdo_pk); END");
        wMain* w = open();
        pick("Personal");
        drag(w->lstItems, 0, 2);
        // No task had a position yet, so all three differ from their new place and are written.
        QCOMPARE(db->value("SELECT count(*) FROM sort_writes"), QString("3"));
        db->exec("DELETE FROM sort_writes");
        // The list stands at Call mum, Pay rent, Bob's plan. Moving the last row to the middle
        // swaps the last two, while Call mum keeps position 0 and must not appear in the log.
        drag(w->lstItems, 2, 1);
        QCOMPARE(titles(), QStringList({"Call mum", "Bob's plan", "Pay rent"}));
        QCOMPARE(db->rows("SELECT pk FROM sort_writes ORDER BY pk"),
                 QStringList({keyOf("Pay rent"), keyOf("BobhEx27s plan")}));
        QCOMPARE(db->rows("SELECT tdo_title, tdo_srt_idvhdg FROM bas_tdo_main ORDER BY tdo_pk"),
                 QStringList({"Pay rent|2", "BobhEx27s plan|1", "Call mum|0"}));
    }

    // A new order is stored whole or not at all: when another program holds the database,
    // or one row cannot be written, the stored order stays exactly as it was, the user is
    // told, and the list shows the stored order again with the same task selected.
    void reorderIsAllOrNone_data()
    {
        // Runs both lists against both failures, four cases in all.
        QTest::addColumn<bool>("ongoing");
        QTest::addColumn<QString>("failure");
        for (const bool ongoing : {false, true}) {
            for (const char* failure : {"held lock", "refused row"})
                QTest::addRow("%s, %s", ongoing ? "ongoing list" : "task list", failure)
                    << ongoing << QString(failure);
        }
    }

    void reorderIsAllOrNone()
    {
        QFETCH(bool, ongoing);
        QFETCH(QString, failure);
        // These tasks go under the second heading, so the list for "Personal" keeps its three rows
        // and either list has exactly three to reorder.
        for (const char* title : {"A ongoing", "B ongoing", "C ongoing"})
            db->addTask(title, "Ongoing", "Plans", "2");
        wMain* w = open();
        platform::ListBox* list = ongoing ? w->lstOngoing : w->lstItems;
        if (!ongoing)
            pick("Personal");
        // A first order, stored.
        drag(list, 0, 2);
        const QStringList before = MainWindowDriver::cells(list, 1);
        const QString stored = "SELECT tdo_pk, tdo_srt_urgency, tdo_srt_type, tdo_srt_allhdg, "
                               "tdo_srt_idvhdg, tdo_updguid FROM bas_tdo_main ORDER BY tdo_pk";
        // The snapshot takes in all four position columns and tdo_updguid, so even the mark of who
        // last changed a row must be unaltered.
        const QStringList storedBefore = db->rows(stored);
        QVERIFY(db->value("SELECT count(*) FROM bas_tdo_main WHERE tdo_srt_urgency IS NOT NULL "
                          "OR tdo_srt_idvhdg IS NOT NULL") == "3");

        // The row about to be dragged is the one in the editor already: pressing it reads
        // nothing while the database is held.
        list->setListIndex(2);
        platform::SqlConnection holder(db->path);
        // The timeout is static, so the former value is kept to be put back after the drag.
        const int busyTimeout = platform::SqlConnection::busyTimeout();
        if (failure == "held lock") {
            // An exclusive transaction on a second connection shuts out the window's reads and
            // writes. The short timeout makes the drop fail soon instead of waiting out the usual
            // delay.
            QVERIFY(holder.connect() && holder.execute("BEGIN EXCLUSIVE"));
            platform::SqlConnection::setBusyTimeout(50);
        } else {
            // The row that ends last is refused, after the others have been written.
            db->exec("CREATE TRIGGER refuse_one BEFORE UPDATE ON bas_tdo_main WHEN old.tdo_pk = " +
                     list->rowTag(1).toString() + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        }
        drag(list, 2, 0);
        platform::SqlConnection::setBusyTimeout(busyTimeout);
        // Releases the lock before the test reads the tables again.
        holder.rollback();
        QCOMPARE(responder->shown.size(), 1);
        QVERIFY(responder->shown.first().text.startsWith(
            "Warning:  Could Not Connect to Database (3) ..."));
        responder->clear();
        QCOMPARE(db->rows(stored), storedBefore);
        QCOMPARE(MainWindowDriver::cells(list, 1), before);
        // The dragged task is back in row 2 and still the selected one.
        QCOMPARE(list->cell(list->listIndex(), 1), before.at(2));
    }

    // Expects the look of a cache nobody has changed: Verdana 10, black on pale yellow, the same
    // for title and text.
    void displayDefaultsOnOpening()
    {
        wMain* w = open();
        QCOMPARE(w->edtItem->font(), platform::Fonts::font("Verdana", 10));
        QCOMPARE(editorColour(QPalette::Text), QColor(Qt::black));
        QCOMPARE(editorColour(QPalette::Base), QColor(0xFF, 0xFE, 0xB9));
        QCOMPARE(titleColour(QPalette::Text), QColor(Qt::black));
        QCOMPARE(titleColour(QPalette::Base), QColor(0xFF, 0xFE, 0xB9));
        QCOMPARE(w->popupFONTSIZE->text(), QString("10"));
        // Verdana is not installed: the pop-up shows the font that stands in for it.
        QCOMPARE(w->popupFONTNAME->text(), w->edtItem->font().family());
        QCOMPARE(w->popupFONTNAMEV->text(), w->edtVItem->font().family());
    }

    // Stored display defaults that cannot be read: each takes its fallback value, so that
    // what the user types shows; the values beside it are used as stored.
    void unreadableDisplayDefaults_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        // Two colour columns with three bad values each. The bad value is a bare word, malformed
        // hex digits or a negative number.
        for (const QVariant& colour : {QVariant("notacolour"), QVariant("#zz"), QVariant(-1)}) {
            for (const char* column : {"mta_fcolour", "mta_bcolour"})
                QTest::addRow("%s %s", column, qPrintable(colour.toString())) << column << colour;
        }
        QTest::newRow("size below zero") << "mta_fontsize" << QVariant("-5");
        // More than a 32-bit int can hold, so a careless conversion could turn it into some other
        // size.
        QTest::newRow("size beyond any screen") << "mta_fontsize" << QVariant(99999999999LL);
        QTest::newRow("no size") << "mta_fontsize" << QVariant();
        QTest::newRow("no font") << "mta_fontname" << QVariant();
    }

    // Stores a readable look that differs from the fallbacks in every column, then spoils one
    // column, so a fallback used for a good column would show.
    void unreadableDisplayDefaults()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        const QStringList columns{"mta_fontname", "mta_fontsize", "mta_fcolour", "mta_bcolour"};
        QStringList look{"Monaco", "22", "&h102030", "&hA0B0C0"};
        platform::SqlConnection cache(db->folder.filePath("Voskelpro_Cache.q73"));
        QVERIFY(cache.connect());
        QVERIFY(cache.execute("UPDATE csh_mta_main SET mta_fontname = ?, mta_fontsize = ?, "
                              "mta_fcolour = ?, mta_bcolour = ?",
                              {look[0], look[1], look[2], look[3]}));
        QVERIFY(cache.execute("UPDATE csh_mta_main SET " + column + " = ?", {stored}));
        const int field = columns.indexOf(column);
        // From here on, look is what the editors should show. With mta_fontsize spoiled it is
        // Monaco, 10, &h102030, &hA0B0C0: one fallback and three stored values.
        look[field] = QStringList{"Verdana", "10", "&h000000", "&hFFFEB9"}.at(field);

        wMain* w = open();
        const QFont font = platform::Fonts::font(look[0], look[1].toInt());
        for (const QTextEdit* editor : {w->edtItem, w->edtVItem})
            QCOMPARE(editor->font(), font);
        // The pop-ups show the font the editors draw with, not what could not be read.
        for (const auto& [fonts, sizes] : {std::pair{w->popupFONTNAME, w->popupFONTSIZE},
                                           std::pair{w->popupFONTNAMEV, w->popupFONTSIZEV}}) {
            // QFontInfo gives the family actually drawn, which may differ from the one asked for
            // if that is not installed.
            QCOMPARE(fonts->text(), QFontInfo(font).family());
            QCOMPARE(sizes->text(), look[1]);
        }
        for (const QWidget* control : std::initializer_list<const QWidget*>{
                 w->edtItem, w->edtTitle, w->edtVItem, w->edtVTitle}) {
            QCOMPARE(control->palette().color(QPalette::Text),
                     mCodebaseStd::fStringToColor(look[2]));
            QCOMPARE(control->palette().color(QPalette::Base),
                     mCodebaseStd::fStringToColor(look[3]));
        }
    }

    // The menu commands act on the page shown; the other editor keeps its look.
    void displayDefaultsCommands_data()
    {
        // Page 0 is Tasks, 1 the Vault and 2 My Life, where the commands do nothing and leave the
        // status line empty.
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QString>("stored"); // "" for the row as created
        QTest::addColumn<QString>("status");
        // The row as created spells its background &hfffEB9, while a command writes capitals,
        // &hFFFEB9. The difference in case therefore tells an untouched row from one rewritten
        // with the same colour.
        const QString created = "Verdana|10|&h000000|&hfffEB9";
        // Reset goes to dark grey on white, which is not the black on yellow of a new cache.
        const QString resetRow = "Verdana|10|&h333333|&hFFFFFF";
        QTest::newRow("reset on Tasks") << 0 << true << resetRow << "Display Settings Reset ...";
        QTest::newRow("reset on Vault") << 1 << true << resetRow << "Display Settings Reset ...";
        QTest::newRow("reset on My Life") << 2 << true << created << "";
        QTest::newRow("update on Tasks") << 0 << false << "font|14|&h000000|&hFFFEB9"
                                         << "Default Display Settings Updated ...";
        QTest::newRow("update on Vault") << 1 << false << "font|14|&h000000|&hFFFEB9"
                                         << "Default Display Settings Updated ...";
        QTest::newRow("update on My Life") << 2 << false << created << "";
    }

    void displayDefaultsCommands()
    {
        QFETCH(int, page);
        QFETCH(bool, reset);
        QFETCH(QString, stored);
        QFETCH(QString, status);
        wMain* w = open();
        // Both editors are set to 14, so an update from either page stores 14 and an untouched row
        // still says 10.
        for (platform::PopupMenu* sizes : {w->popupFONTSIZE, w->popupFONTSIZEV})
            sizes->setListIndex(sizes->findText("14"));
        w->tp1->setValue(page);
        // Emptied so that any text found later comes from the command.
        w->sttInfo->clear();
        if (reset)
            w->_OptionsResetDisplayValuestoDefault_Action();
        else
            w->_OptionsUpdateDisplayDefaultswithCurrentValues_Action();
        // The stored font stays as stored while its stand-in is shown and nobody picked another.
        QCOMPARE(cacheRow(), QString(stored).replace("font", "Verdana"));
        QCOMPARE(w->sttInfo->text(), status);
        const QColor resetText(0x33, 0x33, 0x33);
        const QColor taskText = w->edtItem->palette().color(QPalette::Text);
        const QColor vaultText = w->edtVItem->palette().color(QPalette::Text);
        // Only a reset on the editor's own page changes its text colour; an update stores the look
        // without altering it.
        QCOMPARE(taskText, reset && page == 0 ? resetText : QColor(Qt::black));
        QCOMPARE(vaultText, reset && page == 1 ? resetText : QColor(Qt::black));
        QCOMPARE(w->edtVTitle->palette().color(QPalette::Text), vaultText);
    }

    void updateDisplayDefaults()
    {
        wMain* w = open();
        w->tp1->setValue(0);
        w->popupFONTSIZE->setListIndex(w->popupFONTSIZE->findText("14"));
        // Queued before the click, because the swatch asks for a colour as soon as it is pressed.
        responder->colours.enqueue(QColor(0x12, 0xAB, 0xCD));
        w->ColourF->onMouseDown(3, 3);
        responder->clear();
        w->_OptionsUpdateDisplayDefaultswithCurrentValues_Action();
        QCOMPARE(cacheRow(), QString("Verdana|14|&h12ABCD|&hFFFEB9"));
        QCOMPARE(w->sttInfo->text(), QString("Default Display Settings Updated ..."));

        // A heading picked later shows what was stored.
        w->edtItem->setFont(QFont());
        pick("Personal");
        QCOMPARE(w->edtItem->font().pixelSize(), 14);
        QCOMPARE(editorColour(QPalette::Text), QColor(0x12, 0xAB, 0xCD));
    }

    void displayDefaultsNotStored_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("reset") << true;
        QTest::newRow("update") << false;
    }

    // A trigger in the cache refuses each update, so the command fails while reading still works.
    // The user gets a warning, no success text, and the row keeps even its original letter case.
    void displayDefaultsNotStored()
    {
        QFETCH(bool, reset);
        wMain* w = open();
        platform::SqlConnection cache(db->folder.filePath("Voskelpro_Cache.q73"));
        QVERIFY(cache.connect());
        // Code 19 in the expected message is SQLite's constraint error, which RAISE(ABORT)
        // produces.
        QVERIFY(cache.execute("CREATE TRIGGER refuse BEFORE UPDATE ON csh_mta_main BEGIN "
                              "SELECT RAISE(ABORT, 'refused'); END"));
        w->tp1->setValue(0);
        w->sttInfo->clear();
        if (reset)
            w->_OptionsResetDisplayValuestoDefault_Action();
        else
            w->_OptionsUpdateDisplayDefaultswithCurrentValues_Action();
        QCOMPARE(responder->texts(),
                 QStringList({"WARNING:|Warning:  Could Not Connect to Local Cache (6) ...\n"
                              "Code: 19\nMessage: REFUSED"}));
        responder->clear();
        QVERIFY(w->sttInfo->text().isEmpty());
        QCOMPARE(cacheRow(), QString("Verdana|10|&h000000|&hfffEB9"));
    }

    void fontAndSizeChoices()
    {
        wMain* w = open();
        QStringList sizes;
        for (int row = 0; row < w->popupFONTSIZE->listCount(); ++row)
            sizes << w->popupFONTSIZE->list(row);
        QCOMPARE(sizes, QStringList({"8", "9", "10", "12", "14", "18", "20", "22", "24", "30", "34",
                                     "36", "40", "44", "46", "48", "50"}));
        // One entry per installed family, in the database's order; the choice of the last entry
        // below relies on that.
        QCOMPARE(w->popupFONTNAME->listCount(), QFontDatabase::families().size());

        const QFont titleFont = w->edtTitle->font();
        w->popupFONTSIZE->setListIndex(w->popupFONTSIZE->findText("36"));
        QCOMPARE(w->edtItem->font().pixelSize(), 36);
        const QString family = QFontDatabase::families().constLast();
        // Changing the family must keep the size chosen just before, and neither choice may touch
        // the title's font.
        w->popupFONTNAME->setListIndex(w->popupFONTNAME->listCount() - 1);
        QCOMPARE(w->edtItem->font().family(), family);
        QCOMPARE(w->edtItem->font().pixelSize(), 36);
        QCOMPARE(w->edtTitle->font(), titleFont);
    }

    void colourSwatches_data()
    {
        QTest::addColumn<bool>("vault");
        QTest::addColumn<bool>("textSwatch");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("text colour") << false << true << true;
        QTest::newRow("background") << false << false << true;
        QTest::newRow("cancelled") << false << true << false;
        QTest::newRow("vault text colour") << true << true << true;
        QTest::newRow("vault background") << true << false << true;
    }

    // One test body serves four swatches: the flags select page and colour, and with them the
    // palette role, Text or Base.
    void colourSwatches()
    {
        QFETCH(bool, vault);
        QFETCH(bool, textSwatch);
        QFETCH(bool, confirmed);
        wMain* w = open();
        platform::Canvas* swatch = vault ? (textSwatch ? w->ColourFV : w->ColourBV)
                                         : (textSwatch ? w->ColourF : w->ColourB);
        QTextEdit* editor = vault ? w->edtVItem : w->edtItem;
        QLineEdit* title = vault ? w->edtVTitle : w->edtTitle;
        const QPalette::ColorRole role = textSwatch ? QPalette::Text : QPalette::Base;
        const QColor before = editor->palette().color(role);
        const QColor red(Qt::red);
        // With nothing queued the picker is cancelled, and both fields must keep the colour they
        // had.
        if (confirmed)
            responder->colours.enqueue(red);
        QTest::mouseClick(swatch, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(responder->colourRequests.size(), 1);
        // The picker starts from white, whatever colour is in use.
        QCOMPARE(responder->colourRequests.first().initial, QColor(Qt::white));
        QCOMPARE(
            responder->colourRequests.first().prompt,
            QString(textSwatch ? "Select a Text Colour ..." : "Select a Background Colour ..."));
        const QColor expected = confirmed ? red : before;
        QCOMPARE(editor->palette().color(role), expected);
        QCOMPARE(title->palette().color(role), expected);
        // The swatch is drawn with a black edge and filled with the colour in use, so one corner
        // pixel and one inner pixel are enough to check both.
        const QImage look = swatch->grab().toImage();
        QCOMPARE(QColor(look.pixel(0, 0)), QColor(Qt::black));
        QCOMPARE(QColor(look.pixel(10, 10)), expected);
    }

    void highlightBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("bold") << "B";
        QTest::newRow("underline") << "U";
        QTest::newRow("italic") << "I";
    }

    void highlightBoxes()
    {
        QFETCH(QString, box);
        // The tasks start plain, so a style found later was put there by a box.
        db->exec("UPDATE bas_tdo_main SET tdo_bold = 0, tdo_underline = 0");
        wMain* w = open();
        pick("Personal");
        QCheckBox* check = box == "B" ? w->chk_Bold : box == "U" ? w->chk_Underline : w->chk_Italic;
        // Reads the one style that the box under test controls, from the title cell of a task row.
        const auto styled = [&](int row) {
            platform::ListBox* list = w->lstItems;
            return box == "B"   ? list->cellBold(row, 1)
                   : box == "U" ? list->cellUnderline(row, 1)
                                : list->cellItalic(row, 1);
        };
        // With no task selected the box takes the tick but has no row to style.
        QTest::mouseClick(check, Qt::LeftButton);
        QVERIFY(check->isChecked());
        for (int row = 0; row < 3; ++row)
            QVERIFY(!styled(row));

        // Selecting the task brings its own setting, off, into the box, so the next click ticks it
        // again. Call mum is row 1 of the alphabetical list, and the rows on either side must stay
        // plain.
        selectTask("Call mum");
        QTest::mouseClick(check, Qt::LeftButton);
        QVERIFY(styled(1));
        QVERIFY(!styled(0) && !styled(2));
        QTest::mouseClick(check, Qt::LeftButton);
        QVERIFY(!styled(1));

        // The Vault page's box styles the title cell of the vault list, its column 0.
        QCheckBox* vaultCheck = box == "B"   ? w->chk_BoldV
                                : box == "U" ? w->chk_UnderlineV
                                             : w->chk_ItalicV;
        platform::ListBox* vaultList = w->lstVItems;
        for (const QString& title : QStringList{"First", "Second"})
            vaultList->addRow({title});
        {
            // The row is selected without signals, so nothing reacts to the selection and the box
            // alone does the work. These two rows exist on screen only.
            const QSignalBlocker asCodeDoes(vaultList);
            vaultList->setListIndex(1);
        }
        QTest::mouseClick(vaultCheck, Qt::LeftButton);
        const auto vaultStyled = [&](int row) {
            return box == "B"   ? vaultList->cellBold(row, 0)
                   : box == "U" ? vaultList->cellUnderline(row, 0)
                                : vaultList->cellItalic(row, 0);
        };
        QVERIFY(vaultStyled(1) && !vaultStyled(0));
        // The Vault box must leave the task list alone, although a task is still selected there.
        QVERIFY(!styled(0) && !styled(1) && !styled(2));
    }

    void viewVaultButton_data()
    {
        QTest::addColumn<QString>("link"); // "none", "zero", "existing", "deleted"
        QTest::newRow("never linked") << "none";
        QTest::newRow("link removed") << "zero";
        QTest::newRow("linked") << "existing";
        QTest::newRow("linked item deleted") << "deleted";
    }

    // The vault item exists in each case; what varies is the link the task stores: null, 0 or the
    // item's key.
    void viewVaultButton()
    {
        QFETCH(QString, link);
        const qint64 vaultKey = db->addVaultItem("DoehEx27s passport");
        QVariant stored;
        if (link == "zero")
            stored = 0;
        else if (link != "none")
            stored = vaultKey;
        db->exec("UPDATE bas_tdo_main SET tdo_vau_pk = ? WHERE tdo_title = 'Pay rent'", {stored});
        // Deleted after the link was stored, so the task points at a key that no longer exists.
        if (link == "deleted")
            db->exec("DELETE FROM bas_vau_main");
        wMain* w = open();
        pick("Personal");
        selectTask("Pay rent");
        QTest::mouseClick(w->pilVAV, Qt::LeftButton, {}, w->pilVAV->rect().center());
        // A link to a deleted item still counts as linked: the Vault page opens without a message,
        // but its list stays empty.
        const bool linked = link == "existing" || link == "deleted";
        if (!linked) {
            QCOMPARE(responder->texts(),
                     QStringList({"This Task is Not Attached to a Vault Item ...|"}));
            responder->clear();
        }
        QCOMPARE(w->tp1->value(), linked ? 1 : 0);
        QCOMPARE(rows(w->lstVDummy),
                 link == "existing" ? QStringList({"Doe's passport||" + QString::number(vaultKey)})
                                    : QStringList());
        if (link == "existing")
            QCOMPARE(w->lstVDummy->listIndex(), 0);
        // Following the link does not unload the task from the editor.
        QCOMPARE(w->edtTitle->text(), QString("Pay rent"));
    }
};

int main(int argc, char** argv)
{
    // Event times are shown in the local zone and the locale's short formats.
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library read the zone just set; it has to happen before any time is converted.
    tzset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Created before the application object and, being declared first, destroyed after it.
    TestHome home;
    Voskelpro app(argc, argv);
    TestTaskTools test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tasktools.moc"
