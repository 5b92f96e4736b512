/*
 * Opens the pad's main database, inserts notes as task rows and looks up whether a task is there.
 * An insert runs as one transaction: the row goes in, the caller's optional step is applied with
 * the new row's key, and only then comes the commit. The later look-up finds a task by that key
 * and its title.
 */
#include "mDatabase_SQLite.h"

#include "core/mCodebaseStd.h"
#include "data/mDatabase_SQLite.h"
#include "pad/NanoVoskel.h"
#include "platform/SqlConnection.h"

namespace pad::mDatabase_SQLite {

bool fConnectSQLite()
{
    NanoVoskel* app = App();
    try {
        app->SETpDBConnected(::mDatabase_SQLite::fOpenLastDBFile());
    } catch (...) {
        // The caller learns only whether the database is connected.
    }
    return app->GETpDBConnected();
}

qint32 fInsertItem(const QString& updGuid, qint32 encrypted, qint32 active, const QString& user,
                   const QString& dateInserted, const QString& dateUpdated, const QString& metadata,
                   const QString& information, qint32 priority, const QString& headingKey,
                   const QString& type, const QString& urgency, const QString& title,
                   qint32 contactKey, const QString& contactName, qint32 sticky, qint32 bold,
                   qint32 italic, qint32 underline, const FileStep* step)
{
    // The column order must match the order of the values bound in execute below; a swap would
    // file data under the wrong column without an SQL error.
    static const QString sql = QStringLiteral(
        "INSERT INTO bas_tdo_main (tdo_updguid, tdo_encrypted, tdo_active, tdo_user, "
        "tdo_dateinserted, tdo_dateupdated, tdo_metadata, tdo_information, tdo_priority, "
        "tdo_hdr_pk, tdo_type, tdo_urgency, tdo_title, tdo_contact_pk, tdo_contact_name, "
        "tdo_sticky, tdo_bold, tdo_italic, tdo_underline) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    platform::SqlConnection db;
    // The insert and the commit are checked too: the pad clears a note only once its task
    // is really stored.
    if (!::mDatabase_SQLite::openConnection(db) || !db.beginImmediate() ||
        !db.execute(sql, {updGuid, encrypted, active, user, dateInserted, dateUpdated, metadata,
                          information, priority, headingKey, type, urgency, title, contactKey,
                          contactName, sticky, bold, italic, underline})) {
        ::mDatabase_SQLite::abandonWrite(db, 2);
        return -1;
    }
    // The step needs the new row's key, so it can run only after the insert. It runs before the
    // commit so that its failure can still take the row back.
    if (step && !step->apply(qint32(db.lastInsertRowId()), db.databaseFile())) {
        db.rollback();
        return -1;
    }
    // By now the step has been applied, so a failed commit hands it on as well; the failure branch
    // above comes before the step and passes none.
    if (!db.commit()) {
        ::mDatabase_SQLite::abandonWrite(db, 2, step);
        return -1;
    }
    return 77;
}

// Key and title must both match, since the key alone could belong to a different task.
std::optional<bool> fTaskStored(qint32 key, const QString& title)
{
    platform::SqlConnection db;
    std::optional<platform::RecordSet> count;
    if (::mDatabase_SQLite::openConnection(db))
        count = db.select(QStringLiteral("SELECT count(*) FROM bas_tdo_main WHERE tdo_pk = ? AND "
                                         "tdo_title = ?"),
                          {key, title});
    // A failed open and a failed query both leave count empty. Callers must keep this result apart
    // from false, which means the database was read and lacks the task.
    if (!count) {
        ::mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("Warning:  Could Not Connect to Database (3) ...\n") +
            ::mDatabase_SQLite::fFailureReason(db));
        return std::nullopt;
    }
    // A count gives one row even when nothing matches, so a missing task reads as 0.
    return count->field(1).toInt() != 0;
}

} // namespace pad::mDatabase_SQLite
