#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// Read-only access to the user's calendars: iCalendar files read with libical. Each file is
// one calendar: the user's local calendars (~/.local/share/evolution/calendar/*/calendar.ics)
// and every *.ics file in the Calendars folder beside the program. Nothing is ever written.
class CalendarStore
{
public:
    struct Event
    {
        QString title;
        // Local time; an all-day event runs from 00:00 of its first day to 00:00 after its last.
        QDateTime start;
        QDateTime end;
        QString location;
        QString notes;
    };

    // The user's local calendars and the Calendars folder beside the program.
    CalendarStore();
    // Tests point the store at folders of their own: a folder whose subfolders each hold a
    // calendar.ics, and a folder of *.ics files.
    CalendarStore(const QString& localCalendarsFolder, const QString& programCalendarsFolder);

    // The files of every calendar found, local calendars first, each group by name.
    QStringList calendars() const;

    // The events of the given calendars that overlap [start, end) (one of no length: that
    // starts in it), each occurrence of a recurring event on its own, by start time. A file
    // that cannot be read or parsed is skipped.
    QList<Event> events(const QDateTime& start, const QDateTime& end,
                        const QStringList& calendars) const;

private:
    QString m_localCalendarsFolder;
    QString m_programCalendarsFolder;
};

} // namespace platform
