/*
 * Checks CalendarStore end to end: a test writes iCalendar files into folders, builds a store over
 * them and compares the calendars it lists or the events it returns for a time window. The event
 * tests work against a fixed day, so the real date has no part in their results. Most comparisons
 * go through text lines that carry title, start, end and order together. The process-wide TZ
 * variable is shared state: main sets it before the tests run, one test changes it and cleanup
 * puts it back.
 */
#include "TestEnvironment.h"

#include "platform/CalendarStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ctime>

using platform::CalendarStore;

namespace {

// The day the tests take as "now": a Saturday in Berlin, the night before summer time begins
// there, while New York has been on summer time for three weeks.
const QDate today(2026, 3, 28);
const QByteArray berlin = "Europe/Berlin";

// Data rows store the value as int, and events() casts it back before use.
enum Window
{
    Today,
    Tomorrow,
    Next
};

// The windows the task list asks for: today, tomorrow, and the 31 days from today.
std::pair<QDateTime, QDateTime> window(Window which)
{
    // Built from a date and a clock time, this is midnight in whatever zone TZ names at the time
    // of the call. addDays keeps the clock reading, so in Berlin tomorrow runs from 00:00 on 29
    // March to 00:00 on 30 March although only 23 hours pass.
    const QDateTime midnight(today, QTime(0, 0));
    switch (which) {
    case Today:
        return {midnight, midnight.addDays(1)};
    case Tomorrow:
        return {midnight.addDays(1), midnight.addDays(2)};
    case Next:
        break;
    }
    // The last window reaches from 28 March 00:00 to 28 April 00:00.
    return {midnight, midnight.addDays(31)};
}

// The TZID is a made-up label and not a name from the system's zone list, so the offsets have to
// come from this definition. Under its rules -0400 applies from the second Sunday in March, 8
// March in 2026, until the first Sunday in November.
const QByteArray easternTime = R"(BEGIN:VTIMEZONE
TZID:Eastern Time
BEGIN:DAYLIGHT
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
DTSTART:20070311T020000
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU
END:DAYLIGHT
BEGIN:STANDARD
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
DTSTART:20071104T020000
RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU
END:STANDARD
END:VTIMEZONE
)";

// The body must be whole components, the last one ending in a line break, because the closing line
// is appended straight after it. An empty body gives a valid calendar without events.
QByteArray calendar(const QByteArray& body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Voskelpro tests//EN\r\n" + body +
           "END:VCALENDAR\r\n";
}

// Missing parent folders are created, so callers can pass nested paths. The file object closes at
// the end of the function, which puts the content on disk before a store reads it. A failed open
// records a test failure but returns from this helper only.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// One line per event: title, start and end, marked when they are not in local time.
QStringList describe(const QList<CalendarStore::Event>& events)
{
    const auto text = [](const QDateTime& time) {
        // The suffix makes a comparison fail when the clock reading is right but the time was left
        // in UTC or another zone.
        return time.toString("yyyy-MM-dd HH:mm") +
               (time.timeSpec() == Qt::LocalTime ? QString() : QString(" (not local)"));
    };
    QStringList lines;
    // Lines keep the order of the events, so comparing the lists also checks the sorting.
    for (const CalendarStore::Event& event : events)
        lines << event.title + " " + text(event.start) + " - " + text(event.end);
    return lines;
}

QList<CalendarStore::Event> eventsIn(const CalendarStore& store, Window which)
{
    const auto [start, end] = window(which);
    return store.events(start, end, store.calendars());
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table, and the slot of
// the same name without the ending runs once for each row.
class TestCalendarStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void calendarsAreTheLocalCalendarsThenTheProgramsFiles()
    {
        QTemporaryDir dir;
        const QString local = dir.filePath("evolution/calendar");
        const QString program = dir.filePath("Calendars");
        const QByteArray empty = calendar({});
        // The files are created out of order, work before system and b before a, so the sorted
        // result cannot come from creation order. The list must leave out other.ics, the folder
        // without a calendar.ics, the text file and the file in a nested folder.
        writeFile(local + "/work/calendar.ics", empty);
        writeFile(local + "/system/calendar.ics", empty);
        writeFile(local + "/system/other.ics", empty);
        QDir().mkpath(local + "/new-but-empty");
        writeFile(program + "/b.ics", empty);
        writeFile(program + "/a.ics", empty);
        writeFile(program + "/notes.txt", empty);
        writeFile(program + "/nested/c.ics", empty);

        CalendarStore store(local, program);
        QCOMPARE(store.calendars(),
                 QStringList({local + "/system/calendar.ics", local + "/work/calendar.ics",
                              program + "/a.ics", program + "/b.ics"}));
        // Folders that do not exist give an empty list.
        QCOMPARE(CalendarStore(dir.filePath("missing"), dir.filePath("missing too")).calendars(),
                 QStringList());
    }

    // The calendar written under the home folder is not removed here. It does not reach the other
    // tests, since they hand the store their own folders.
    void defaultFoldersAreTheUsersAndTheProgramsOwn()
    {
        TempProgramFolder programFolder;
        const QString local = QDir::homePath() + "/.local/share/evolution/calendar/system";
        writeFile(local + "/calendar.ics", calendar({}));
        writeFile(programFolder.filePath("Calendars/shared.ics"), calendar({}));

        QCOMPARE(
            CalendarStore().calendars(),
            QStringList({local + "/calendar.ics", programFolder.filePath("Calendars/shared.ics")}));
    }

    void events_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("window");
        QTest::addColumn<QStringList>("expected");

        const QByteArray single = R"(BEGIN:VEVENT
UID:single
SUMMARY:Dentist
DTSTART:20260328T093000
DTEND:20260328T101500
END:VEVENT
)";
        const QString dentist = "Dentist 2026-03-28 09:30 - 2026-03-28 10:15";
        QTest::newRow("single, today") << single << int(Today) << QStringList{dentist};
        QTest::newRow("single, tomorrow") << single << int(Tomorrow) << QStringList();
        QTest::newRow("single, next") << single << int(Next) << QStringList{dentist};

        // DTEND of a date is exclusive; a date without DTEND lasts one day.
        const QByteArray allDay = R"(BEGIN:VEVENT
UID:holiday
SUMMARY:Holiday
DTSTART;VALUE=DATE:20260329
DTEND;VALUE=DATE:20260330
END:VEVENT
BEGIN:VEVENT
UID:trip
SUMMARY:Trip
DTSTART;VALUE=DATE:20260326
DTEND;VALUE=DATE:20260329
END:VEVENT
BEGIN:VEVENT
UID:birthday
SUMMARY:Birthday
DTSTART;VALUE=DATE:20260410
END:VEVENT
BEGIN:VEVENT
UID:market
SUMMARY:Market
DTSTART;VALUE=DATE:20260321
DTEND;VALUE=DATE:20260322
RRULE:FREQ=WEEKLY;COUNT=3
END:VEVENT
)";
        // An event that began before the window is reported with its real start, not cut to the
        // window. The trip's exclusive end is 29 March 00:00, so it covers the 28th and is missing
        // from tomorrow.
        const QString trip = "Trip 2026-03-26 00:00 - 2026-03-29 00:00";
        const QString holiday = "Holiday 2026-03-29 00:00 - 2026-03-30 00:00";
        QTest::newRow("all-day, today")
            << allDay << int(Today)
            << QStringList{trip, "Market 2026-03-28 00:00 - 2026-03-29 00:00"};
        QTest::newRow("all-day, tomorrow") << allDay << int(Tomorrow) << QStringList{holiday};
        // Market repeats on 21 March, 28 March and 4 April; the first lies before the window and
        // COUNT=3 allows no fourth.
        QTest::newRow("all-day, next")
            << allDay << int(Next)
            << QStringList{trip, "Market 2026-03-28 00:00 - 2026-03-29 00:00", holiday,
                           "Market 2026-04-04 00:00 - 2026-04-05 00:00",
                           "Birthday 2026-04-10 00:00 - 2026-04-11 00:00"};

        // Weekly at noon in New York: 17:00 in Berlin until Berlin too moves its clocks, 18:00
        // after. One date is left out, one is added, one occurrence is moved to the Sunday.
        const QByteArray weekly = easternTime + R"(BEGIN:VEVENT
UID:choir
SUMMARY:Choir
DTSTART;TZID=Eastern Time:20260307T120000
DTEND;TZID=Eastern Time:20260307T133000
RRULE:FREQ=WEEKLY
EXDATE;TZID=Eastern Time:20260404T120000
RDATE;TZID=Eastern Time:20260401T080000
END:VEVENT
BEGIN:VEVENT
UID:choir
RECURRENCE-ID;TZID=Eastern Time:20260411T120000
SUMMARY:Choir (moved)
DTSTART;TZID=Eastern Time:20260412T040000
DTEND;TZID=Eastern Time:20260412T053000
END:VEVENT
)";
        // Noon in New York is 16:00 UTC at -0400, which is 17:00 in Berlin at +0100.
        const QString choirToday = "Choir 2026-03-28 17:00 - 2026-03-28 18:30";
        QTest::newRow("weekly, today") << weekly << int(Today) << QStringList{choirToday};
        QTest::newRow("weekly, tomorrow") << weekly << int(Tomorrow) << QStringList();
        // On 1 April 08:00 at -0400 is 12:00 UTC and 14:00 in Berlin, by then at +0200; the added
        // date takes its 90 minutes from the main event. 4 April is missing through EXDATE, and
        // the occurrence of 11 April appears only in its moved form. The next one after 25 April
        // would be 2 May, past the window's end.
        QTest::newRow("weekly, next")
            << weekly << int(Next)
            << QStringList{choirToday, "Choir 2026-04-01 14:00 - 2026-04-01 15:30",
                           "Choir (moved) 2026-04-12 10:00 - 2026-04-12 11:30",
                           "Choir 2026-04-18 18:00 - 2026-04-18 19:30",
                           "Choir 2026-04-25 18:00 - 2026-04-25 19:30"};

        // In UTC across midnight; one ending on the stroke of midnight; one that takes no
        // time at midnight.
        const QByteArray midnight = R"(BEGIN:VEVENT
UID:night
SUMMARY:Night train
DTSTART:20260328T220000Z
DTEND:20260329T003000Z
END:VEVENT
BEGIN:VEVENT
UID:late
SUMMARY:Late shift
DTSTART:20260328T231500
DTEND:20260329T000000
END:VEVENT
BEGIN:VEVENT
UID:call
SUMMARY:Call
DTSTART:20260329T000000
END:VEVENT
)";
        const QString late = "Late shift 2026-03-28 23:15 - 2026-03-29 00:00";
        // 22:00 UTC is 23:00 in Berlin. The end, 00:30 UTC, comes before the clocks change at
        // 01:00 UTC, so it still reads 01:30.
        const QString night = "Night train 2026-03-28 23:00 - 2026-03-29 01:30";
        const QString call = "Call 2026-03-29 00:00 - 2026-03-29 00:00";
        QTest::newRow("midnight, today") << midnight << int(Today) << QStringList{night, late};
        // A window includes its start and excludes its end. The call at 00:00 on the 29th
        // therefore belongs to tomorrow and not today, while the shift ending at that moment
        // belongs to today only. The night train overlaps both days and shows up in both.
        QTest::newRow("midnight, tomorrow")
            << midnight << int(Tomorrow) << QStringList{night, call};
        QTest::newRow("midnight, next") << midnight << int(Next) << QStringList{night, late, call};

        const QByteArray zoned = easternTime + R"(BEGIN:VEVENT
UID:call-ny
SUMMARY:Call New York
DTSTART;TZID=Eastern Time:20260328T090000
DTEND;TZID=Eastern Time:20260328T100000
END:VEVENT
)";
        // 09:00 at -0400 is 13:00 UTC and 14:00 in Berlin; reading the zone at its winter offset
        // would give 15:00.
        QTest::newRow("time zone, today")
            << zoned << int(Today)
            << QStringList{"Call New York 2026-03-28 14:00 - 2026-03-28 15:00"};

        // Both DTEND and DURATION: no end can be trusted, so it counts where it starts.
        const QByteArray twoEnds = R"(BEGIN:VEVENT
UID:two-ends
SUMMARY:Two ends
DTSTART:20260328T100000
DTEND:20260328T110000
DURATION:PT2H
END:VEVENT
)";
        QTest::newRow("end given twice, today")
            << twoEnds << int(Today) << QStringList{"Two ends 2026-03-28 10:00 - 2026-03-28 10:00"};

        // The task starts inside the window, so an empty result shows that it is left out for its
        // kind and not for its time.
        const QByteArray none = easternTime + R"(BEGIN:VTODO
UID:todo
SUMMARY:Not an event
DTSTART:20260328T090000
END:VTODO
)";
        QTest::newRow("no events, next") << none << int(Next) << QStringList();
    }

    void events()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, window);
        QFETCH(QStringList, expected);

        QTemporaryDir dir;
        writeFile(dir.filePath("Calendars/fixture.ics"), calendar(body));
        // The evolution folder is never created, so the fixture is the only source of events.
        const CalendarStore store(dir.filePath("evolution"), dir.filePath("Calendars"));
        QCOMPARE(describe(eventsIn(store, Window(window))), expected);
    }

    // Qt Test calls this after every test function and data row, also when a failed comparison
    // made the test return early, so a changed zone cannot leak into the next test.
    void cleanup()
    {
        qputenv("TZ", berlin);
        tzset();
    }

    // Floating times and dates read the same on the clock wherever the machine is.
    void floatingTimesKeepTheirClockInEveryZone_data()
    {
        QTest::addColumn<QByteArray>("zone");

        QTest::newRow("Berlin") << berlin;
        QTest::newRow("Los Angeles") << QByteArray("America/Los_Angeles");
        // The last two zones lie far to either side of UTC, where a detour through UTC would
        // change the date: 00:10 on 28 March in Kiritimati is 10:10 UTC on 27 March.
        QTest::newRow("Kiritimati, UTC+14") << QByteArray("Pacific/Kiritimati");
        QTest::newRow("Pago Pago, UTC-11") << QByteArray("Pacific/Pago_Pago");
    }

    void floatingTimesKeepTheirClockInEveryZone()
    {
        QFETCH(QByteArray, zone);
        // The zone has to change before the window and the store are built, since both work in
        // local time. tzset makes the C library take up the new value.
        qputenv("TZ", zone);
        tzset();

        QTemporaryDir dir;
        writeFile(dir.filePath("Calendars/floating.ics"), calendar(R"(BEGIN:VEVENT
UID:eve
SUMMARY:Eve
DTSTART:20260327T233000
DTEND:20260327T235000
END:VEVENT
BEGIN:VEVENT
UID:early
SUMMARY:Early
DTSTART:20260328T001000
DTEND:20260328T003000
END:VEVENT
BEGIN:VEVENT
UID:day
SUMMARY:Day
DTSTART;VALUE=DATE:20260328
END:VEVENT
BEGIN:VEVENT
UID:late
SUMMARY:Late
DTSTART:20260328T233000
DTEND:20260328T235000
END:VEVENT
BEGIN:VEVENT
UID:morning
SUMMARY:Morning
DTSTART:20260329T001000
DTEND:20260329T003000
END:VEVENT
)"));
        const CalendarStore store(dir.filePath("evolution"), dir.filePath("Calendars"));
        // Eve ends ten minutes before the day and Morning starts ten minutes after it, so a small
        // shift already changes the list. The expected lines are the same for every zone.
        QCOMPARE(describe(eventsIn(store, Today)),
                 QStringList({"Day 2026-03-28 00:00 - 2026-03-29 00:00",
                              "Early 2026-03-28 00:10 - 2026-03-28 00:30",
                              "Late 2026-03-28 23:30 - 2026-03-28 23:50"}));
    }

    void eventTexts()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("Calendars/texts.ics"), calendar(R"(BEGIN:VEVENT
UID:full
SUMMARY:Dentist\, Dr. Öz
LOCATION:Main Street 4\, Room 2
DESCRIPTION:Bring the card\nand the letter
DTSTART:20260328T093000
DTEND:20260328T101500
END:VEVENT
BEGIN:VEVENT
UID:bare
DTSTART:20260328T110000
END:VEVENT
)"));
        const QList<CalendarStore::Event> events =
            eventsIn(CalendarStore(dir.filePath("evolution"), dir.filePath("Calendars")), Today);
        // A failed comparison returns from the test, which keeps the indexing below within the
        // list.
        QCOMPARE(events.size(), 2);
        // The raw string passes the backslashes through to the file, so the store has to turn the
        // escaped commas and line break back into plain characters.
        QCOMPARE(events[0].title, QString("Dentist, Dr. Öz"));
        QCOMPARE(events[0].location, QString("Main Street 4, Room 2"));
        QCOMPARE(events[0].notes, QString("Bring the card\nand the letter"));
        // An event without these properties is still returned. A null and an empty string compare
        // equal here, so either passes.
        QCOMPARE(events[1].title, QString());
        QCOMPARE(events[1].location, QString());
        QCOMPARE(events[1].notes, QString());
    }

    void eventsOfSeveralCalendarsComeInStartOrder()
    {
        QTemporaryDir dir;
        const QString local = dir.filePath("evolution/calendar");
        // The later event sits in the calendar that is listed first; joining the calendars one
        // after the other would give the wrong order.
        writeFile(local + "/system/calendar.ics", calendar(R"(BEGIN:VEVENT
UID:a
SUMMARY:Late
DTSTART:20260328T180000
DTEND:20260328T190000
END:VEVENT
)"));
        writeFile(dir.filePath("Calendars/shared.ics"), calendar(R"(BEGIN:VEVENT
UID:b
SUMMARY:Early
DTSTART:20260328T080000
DTEND:20260328T090000
END:VEVENT
)"));
        const CalendarStore store(local, dir.filePath("Calendars"));
        QCOMPARE(describe(eventsIn(store, Today)),
                 QStringList({"Early 2026-03-28 08:00 - 2026-03-28 09:00",
                              "Late 2026-03-28 18:00 - 2026-03-28 19:00"}));

        // Only the calendars asked for are read.
        const auto [start, end] = window(Today);
        QCOMPARE(describe(store.events(start, end, {local + "/system/calendar.ics"})),
                 QStringList({"Late 2026-03-28 18:00 - 2026-03-28 19:00"}));
        // An empty list means no calendars, not all of them.
        QCOMPARE(store.events(start, end, {}).size(), 0);
    }

    void unreadableCalendarIsSkipped_data()
    {
        QTest::addColumn<QByteArray>("content");

        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("plain text") << QByteArray("Shopping list: milk, bread\n");
        // The length is given because the data contains zero bytes; without it the array would end
        // at the first one.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        QTest::newRow("contacts") << QByteArray(
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nEND:VCARD\r\n");
    }

    void unreadableCalendarIsSkipped()
    {
        QFETCH(QByteArray, content);

        QTemporaryDir dir;
        // The name sorts before b-good.ics, so the bad file comes first in the list and must not
        // stop the good one from being read.
        writeFile(dir.filePath("Calendars/a-bad.ics"), content);
        writeFile(dir.filePath("Calendars/b-good.ics"), calendar(R"(BEGIN:VEVENT
UID:good
SUMMARY:Dentist
DTSTART:20260328T093000
DTEND:20260328T101500
END:VEVENT
)"));
        const CalendarStore store(dir.filePath("evolution"), dir.filePath("Calendars"));
        QCOMPARE(describe(eventsIn(store, Today)),
                 QStringList({"Dentist 2026-03-28 09:30 - 2026-03-28 10:15"}));
    }

    void calendarGoneBeforeReadingIsSkipped()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("Calendars/good.ics"), calendar(R"(BEGIN:VEVENT
UID:good
SUMMARY:Dentist
DTSTART:20260328T093000
DTEND:20260328T101500
END:VEVENT
)"));
        const CalendarStore store(dir.filePath("evolution"), dir.filePath("Calendars"));
        const auto [start, end] = window(Today);
        // gone.ics was never written, and its path is passed directly because calendars() lists
        // what it finds on disk. This stands for a file deleted between listing and reading.
        QCOMPARE(
            store
                .events(start, end,
                        {dir.filePath("Calendars/gone.ics"), dir.filePath("Calendars/good.ics")})
                .size(),
            1);
    }
};

int main(int argc, char** argv)
{
    // Local times in the tests are Berlin's, whatever the machine's zone.
    qputenv("TZ", berlin);
    // Comes before the application and the tests exist, so local times are Berlin's from the
    // start.
    tzset();
    // Declared before the application, so it is destroyed after it.
    TestHome home;
    Voskelpro app(argc, argv);
    TestCalendarStore test;
    // The result is the number of failed tests, which makes the exit status zero only when all
    // pass.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_calendarstore.moc"
