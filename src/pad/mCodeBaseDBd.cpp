/*
 * Sends the pad's connect and insert calls to the SQLite back end when the database setting names
 * it. Both routines first go through the same check, so a call with another tag ends here without
 * opening anything.
 */
#include "mCodeBaseDBd.h"

#include "core/mCodebaseStd.h"
#include "pad/NanoVoskel.h"
#include "pad/mDatabase_SQLite.h"

namespace pad::mCodeBaseDBd {
namespace {

// The tag is read afresh on each call and kept in the application object, so a changed setting
// counts from the next call. Case is ignored: "[sqlite]" passes too.
bool sqliteSelected()
{
    App()->SETpDatabaseType(::mCodebaseStd::fDBTypeFromLastDB());
    return App()->GETpDatabaseType().compare(QLatin1String("[SQLite]"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool fConnectLastDB()
{
    return sqliteSelected() && mDatabase_SQLite::fConnectSQLite();
}

qint32 fInsertItem(const QString& updGuid, qint32 encrypted, qint32 active, const QString& user,
                   const QString& dateInserted, const QString& dateUpdated, const QString& metadata,
                   const QString& information, qint32 priority, const QString& headingKey,
                   const QString& type, const QString& urgency, const QString& title,
                   qint32 contactKey, const QString& contactName, qint32 sticky, qint32 bold,
                   qint32 italic, qint32 underline, const FileStep* step)
{
    // 0 keeps "no back end" apart from the writer's -1, which follows a real attempt.
    if (!sqliteSelected())
        return 0;
    return mDatabase_SQLite::fInsertItem(updGuid, encrypted, active, user, dateInserted,
                                         dateUpdated, metadata, information, priority, headingKey,
                                         type, urgency, title, contactKey, contactName, sticky,
                                         bold, italic, underline, step);
}

} // namespace pad::mCodeBaseDBd
