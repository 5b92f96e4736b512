#include "CalendarStore.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <libical/ical.h>

#include <algorithm>
#include <memory>

namespace platform {
namespace {

struct ComponentDeleter
{
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

constexpr qint64 secondsPerDay = 24 * 60 * 60;

// How an event's times are anchored: all-day dates, floating wall-clock times, or times with
// a zone (UTC or TZID), which are real instants.
enum class Anchor
{
    AllDay,
    Floating,
    Instant
};

// libical reports each occurrence's start as seconds since the epoch: the real instant for
// times with a zone, the wall-clock value read as UTC for floating times and dates.
qint64 asSeconds(const icaltimetype& time)
{
    return icaltime_as_timet_with_zone(time,
                                       time.zone ? time.zone : icaltimezone_get_utc_timezone());
}

QDateTime wallClock(qint64 seconds)
{
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return QDateTime(utc.date(), utc.time(), Qt::LocalTime);
}

QDate dateOf(const icaltimetype& time)
{
    return QDate(time.year, time.month, time.day);
}

// What the expansion of one VEVENT needs in libical's callback.
struct Expansion
{
    icalcomponent* event;
    Anchor anchor;
    qint64 length;         // days for all-day events, seconds otherwise
    QSet<qint64> replaced; // occurrences that a separate component with RECURRENCE-ID stands for
    QDateTime windowStart;
    QDateTime windowEnd;
    QList<CalendarStore::Event>* found;
};

void addOccurrence(icalcomponent*, icaltime_span* span, void* data)
{
    const Expansion& x = *static_cast<const Expansion*>(data);
    if (x.replaced.contains(span->start))
        return;

    QDateTime start;
    QDateTime end;
    switch (x.anchor) {
    case Anchor::AllDay:
        start = wallClock(span->start);
        end = QDateTime(start.date().addDays(x.length), QTime(0, 0), Qt::LocalTime);
        break;
    case Anchor::Floating:
        start = wallClock(span->start);
        end = wallClock(span->start + x.length);
        break;
    case Anchor::Instant:
        start = QDateTime::fromSecsSinceEpoch(span->start, Qt::LocalTime);
        end = QDateTime::fromSecsSinceEpoch(span->start + x.length, Qt::LocalTime);
        break;
    }

    // An event that has no length counts on the instant it starts.
    const bool inWindow = start < x.windowEnd && (end > x.windowStart || start >= x.windowStart);
    if (!inWindow)
        return;

    x.found->append({QString::fromUtf8(icalcomponent_get_summary(x.event)), start, end,
                     QString::fromUtf8(icalcomponent_get_location(x.event)),
                     QString::fromUtf8(icalcomponent_get_description(x.event))});
}

ComponentPtr readCalendar(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    ComponentPtr calendar(icalparser_parse_string(text.constData()));
    if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT)
        return {};
    return calendar;
}

QString uidOf(icalcomponent* event)
{
    return QString::fromUtf8(icalcomponent_get_uid(event));
}

// Occurrences moved or changed on their own, by UID: the master's expansion leaves them out.
QHash<QString, QSet<qint64>> replacedOccurrences(icalcomponent* calendar)
{
    QHash<QString, QSet<qint64>> replaced;
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        icalproperty* id = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
        if (id)
            replaced[uidOf(event)].insert(
                asSeconds(icalproperty_get_datetime_with_component(id, event)));
    }
    return replaced;
}

// libical 3.0 expands an RDATE that carries a TZID as if it were UTC: state those in UTC first.
void putRecurrenceDatesInUtc(icalcomponent* event)
{
    for (icalproperty* rdate = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); rdate;
         rdate = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaltimetype time = icalproperty_get_datetime_with_component(rdate, event);
        if (icaltime_is_null_time(time) || !time.zone || icaltime_is_utc(time))
            continue;
        icalproperty_remove_parameter_by_kind(rdate, ICAL_TZID_PARAMETER);
        icalproperty_set_rdate(rdate,
                               {icaltime_convert_to_zone(time, icaltimezone_get_utc_timezone()),
                                icalperiodtype_null_period()});
    }
}

void addEvents(icalcomponent* calendar, const QDateTime& start, const QDateTime& end,
               QList<CalendarStore::Event>& found)
{
    const QHash<QString, QSet<qint64>> replaced = replacedOccurrences(calendar);

    // libical compares floating times and dates as if they were UTC; a day's margin on each
    // side keeps every zone's events, and addOccurrence filters them exactly.
    icaltimezone* utc = icaltimezone_get_utc_timezone();
    const icaltimetype from =
        icaltime_from_timet_with_zone(start.toSecsSinceEpoch() - secondsPerDay, 0, utc);
    const icaltimetype to =
        icaltime_from_timet_with_zone(end.toSecsSinceEpoch() + secondsPerDay, 0, utc);

    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        const icaltimetype dtstart = icalcomponent_get_dtstart(event);
        if (icaltime_is_null_time(dtstart))
            continue;
        // DTEND and DURATION together leave no end: the event then has no length.
        icaltimetype dtend = icalcomponent_get_dtend(event);
        if (icaltime_is_null_time(dtend))
            dtend = dtstart;

        Expansion x{event, Anchor::Instant, 0, {}, start, end, &found};
        if (icaltime_is_date(dtstart)) {
            x.anchor = Anchor::AllDay;
            x.length = dateOf(dtstart).daysTo(dateOf(dtend));
        } else {
            x.anchor = dtstart.zone ? Anchor::Instant : Anchor::Floating;
            x.length = asSeconds(dtend) - asSeconds(dtstart);
        }
        if (!icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
            x.replaced = replaced.value(uidOf(event));
        putRecurrenceDatesInUtc(event);

        icalcomponent_foreach_recurrence(event, from, to, addOccurrence, &x);
    }
}

} // namespace

CalendarStore::CalendarStore()
    : CalendarStore(QDir::homePath() + QStringLiteral("/.local/share/evolution/calendar"),
                    ProgramFolder::filePath(QStringLiteral("Calendars")))
{
}

CalendarStore::CalendarStore(const QString& localCalendarsFolder,
                             const QString& programCalendarsFolder)
    : m_localCalendarsFolder(localCalendarsFolder), m_programCalendarsFolder(programCalendarsFolder)
{
}

QStringList CalendarStore::calendars() const
{
    QStringList files;
    const QDir local(m_localCalendarsFolder);
    for (const QString& name : local.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString file = local.filePath(name + QStringLiteral("/calendar.ics"));
        if (QFileInfo(file).isFile())
            files << file;
    }
    const QDir program(m_programCalendarsFolder);
    for (const QString& name :
         program.entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name))
        files << program.filePath(name);
    return files;
}

QList<CalendarStore::Event> CalendarStore::events(const QDateTime& start, const QDateTime& end,
                                                  const QStringList& calendars) const
{
    QList<Event> found;
    for (const QString& file : calendars) {
        if (const ComponentPtr calendar = readCalendar(file))
            addEvents(calendar.get(), start, end, found);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Event& a, const Event& b) { return a.start < b.start; });
    return found;
}

} // namespace platform
