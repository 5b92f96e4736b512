#pragma once

#include "data/FileStep.h"
#include "data/ListColumns.h"
#include "data/P2Counts.h"
#include "data/Rows.h"
#include "data/TaskOverview.h"
#include "data/TaskRecord.h"
#include "data/VaultRecord.h"
#include "platform/RecordSet.h"
#include "platform/SqlConnection.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The SQLite back end of the main database. The routines share one connection to the file
// the database setting names, kept open between calls; record sets are read out whole, so
// they stay usable whatever happens to the connection. Writers return the row's key, -1 when the
// database cannot be reached or the write fails, -2 when an update is refused, 0 when
// the row to update does not exist.
namespace mDatabase_SQLite {

using Rows = ::Rows;

// The connection step on a connection of the caller's own: the file of the database
// setting, opened without creating it.
bool openConnection(platform::SqlConnection& db);
// SQLite's reason for a failure as the warnings give it below their first line:
// "Code: 13  Message: DATABASE OR DISK IS FULL".
QString fFailureReason(int code, const QString& message);
QString fFailureReason(const platform::SqlConnection& db);
// Rolls back what the call wrote, takes back the file step that went with it, and shows
// "Warning:  Could Not Connect to Database (n) ..." with the error the connection reported
// before the rollback.
void abandonWrite(platform::SqlConnection& db, int warningNumber, const FileStep* step = nullptr);
// Whether the fetch that gave the rows could not read, as against finding no row. A failure
// no warning has told yet is told now, once, as warning (n) of what the caller leaves undone:
// "Warning:  Could Not Connect to Database (n) ..." with SQLite's code and message (a
// database another program holds reads "Code: 5  Message: DATABASE IS LOCKED").
bool fFetchFailed(const Rows& rows, int warningNumber);
// As fFetchFailed with warning (3), for a read made only to show what is stored (a list, a
// search, a picker): after the last connect told that the database could not be used, and
// until a connection is made, such reads add nothing to what it told. An action that stores
// tells its own failure with fFetchFailed.
bool fDisplayFailed(const Rows& rows);
// Test seam: runs at the start of every connection step (a test makes it throw).
void setConnectionProbe(std::function<void()> probe);
// Test seam: runs after an update's token check has passed and before its write, where a
// test starts a second save on the same row.
void setTokenCheckProbe(std::function<void()> probe);

// Opens the file of the database setting once, showing warning (5), (4) or (3) when it
// cannot; whether it opened. The programs record the outcome in their own object.
bool fOpenLastDBFile();
bool fConnectSQLite();
// Whether the last fOpenLastDBFile failed only because another program held the file (SQLite's
// codes 5 and 6): the database is there and can be connected once it is free.
bool fLastDBBusy();
// The local path of the file the database setting names; empty when it names none.
QString fLastDBFile();

// Fetches: the rows read, perhaps none; a failure when the database cannot be reached or the
// statement fails (see Rows and fFetchFailed).
Rows fFetchAllCategorysNotCARET();
Rows fFetchAllHeadings();
Rows fFetchAllItems(Columns columns = Columns::All);
Rows fFetchAllVItems(Columns columns = Columns::All);
Rows fFetchCategoryByCategory(const QString& category);
Rows fFetchCategoryChartData();
Rows fFetchHeadingbyHeading(const QString& heading);
Rows fFetchHeadingsChartData();
Rows fFetchItemByTitle(const QString& title);
Rows fFetchItemsByHeading(const QString& headingKey, Columns columns = Columns::All);
// The search text is matched anywhere in the stored title or text: "%" and "_" are LIKE's
// wildcards, and a backslash makes the character after it stand for itself.
Rows fFetchItemsByQSearch(const QString& search);
Rows fFetchItemsByType(const QString& type, Columns columns = Columns::All);
Rows fFetchItemsByUrgency(const QString& urgency, Columns columns = Columns::All);
Rows fFetchVItemByTitle(const QString& title);
// The same over the vault items' titles and texts.
Rows fFetchVItemsByQSearch(const QString& search);
Rows fFetchItemListDataByPK(qint32 key);
Rows fFetchVItemListDataByPK(qint32 key);
// The flags of every listed row at once, each record ending in the row's key; rows that are
// gone (or, for tasks, no longer active) have no record.
Rows fFetchItemListDataByPKs(const QList<qint32>& keys);
Rows fFetchVItemListDataByPKs(const QList<qint32>& keys);
Rows fFetchAllAttachmentsByHeader(qint32 ownerKey, qint32 source);
// The directory (file URL) and the view name the attachment record with the key holds now.
Rows fFetchAttachmentByPK(qint32 key);
Rows fFetchAllAttachments();
Rows fFetchCARETCategories();
Rows fFetchAllMyRecords();
Rows fFetchMyByTitle(const QString& title);
Rows fFetchVItemByPK(const QString& key);
Rows fFetchItemByPK(const QString& key);
Rows fFetchVItemNameByPK(const QString& key);
Rows fFetchVItemsByCategory(const QString& categoryKey, Columns columns = Columns::All);
Rows fFetchItemByVauPK(const QString& vaultKey);
Rows fFetchSpecificCategory(const QString& category);
Rows fCountSys();
// One row: whether the system table (sys_table), the attachment source column (doc_source)
// and the system categories (journal, snippets) are there, as counts.
Rows fFetchSchemaParts();
// Every system record with every column it has.
Rows fFetchSystemRecords();
Rows fFetchAllVItems4Export();
Rows fFetchAllCategories4Export();

// Counts: 0 when nothing could be counted, -1 after an exception.
qint32 fCountItemsByP2(const QString& value, const QString& mode);
// Active tasks filed under the heading; no value when they could not be counted.
std::optional<qint32> fCountItemsByHeadingPK(qint32 headingKey);
qint32 fCountVaultItemsByP2(const QString& value, const QString& mode);
// Every entry's count at once, from one grouped query. No message.
P2Counts fCountItemsByP2All();
// The counts of fCountItemsByP2All and the rows of fFetchItemsByUrgency (key and title) from
// one read of the tasks. When the database could not be read both say they failed, untold;
// when a statement is rejected, what each gives alone, messages included.
TaskOverview fFetchTaskOverview(const QString& urgency);
P2Counts fCountVaultItemsByP2All();

// Inserts. A task whose heading key names no row is filed under none; a vault item whose
// category key names no row is not written, which its insert and update return as
// kVaultCategoryGone (VaultRecord.h). The key is looked up in the write's own transaction.
qint32 fReturnLastRowID(platform::SqlConnection& db);
qint32 fInsertCategory(const QString& updGuid, const QString& category);
qint32 fInsertHeading(const QString& updGuid, const QString& heading);
qint32 fInsertItem(const TaskRecord& task);
qint32 fInsertVItem(const VaultRecord& item);
// The file step, when given, runs in the insert's own write (see FileStep).
qint32 fInsertAttachRecord(const QString& updGuid, const QString& header, qint32 ownerKey,
                           const QString& date, const QString& directory, const QString& viewName,
                           const QString& diskName, const QString& freeText, qint32 source,
                           const FileStep* step = nullptr);

// Updates under the update-token rule; the fresh token goes to the registered sink. Heading
// and category keys as for the inserts.
qint32 fUpdateItem(const TaskRecord& task);
qint32 fUpdateVItem(const VaultRecord& item);
// Without a sort order the page keeps its place in the list.
qint32 fUpdateMy(const QString& loadedToken, const QString& title, const QString& description,
                 std::optional<qint32> sortOrder, const QString& dateUpdated, qint32 key);

// Sort positions: which 1 urgency, 2 type, 3 all tasks, 4 heading; for vault items
// 1 all items, 2 category. No token test.
qint32 fUpdateItemSortsByPK(qint32 sortValue, qint32 key, qint32 which);
qint32 fUpdateVaultSortsByPK(qint32 sortValue, qint32 key, qint32 which);
// A whole list's order: the keys in list order take positions 0, 1, 2 ... in one write,
// all or none; rows already in place are not written. The number of rows written, or -1
// after the warning (3). Same selectors.
qint32 fUpdateItemSorts(const QList<qint32>& keys, qint32 which);
qint32 fUpdateVaultSorts(const QList<qint32>& keys, qint32 which);
// A My Life page's place in its list; no token test.
qint32 fUpdateMySortByPK(qint32 sortValue, qint32 key);
// The My Life list's order, as fUpdateItemSorts stores a task list's.
qint32 fUpdateMySorts(const QList<qint32>& keys);
// Points each record (its key) to its directory, every one in one write or none; whether
// that write was committed, after the warning (3) when not. Nothing to write is no failure.
bool sUpdateAttachDirectory(const QList<std::pair<qint32, QString>>& directories);

// Deletes: true once deleted (or no such row), false when it could not be done.
bool fDeleteCategory(qint32 key);
bool fDeleteHeading(qint32 key);
bool fDeleteItem(qint32 key);
bool fDeleteVItem(qint32 key);
// Deletes the attachment record with the key while it still holds the directory (its file's
// URL); the file step, when given, runs in the delete's own write (see FileStep), so the
// record goes only with it. The key once deleted; 0 when no record has that key and
// directory (deleted or pointed elsewhere by another program), and the step was not run;
// -1 when it could not be done.
qint32 fDeleteAttachmentRecord(qint32 key, const QString& directory,
                               const FileStep* step = nullptr);

// What the database says of an attached file's record, asked by its key and directory:
// whether the key's record names the directory, and whether any record does.
struct AttachmentRecordState
{
    bool keyed = false;
    bool named = false;
};
// One short look at the file for all the records at once: another program's lock is not
// waited for. Nothing when the file cannot be read now (held, missing, not a database).
std::optional<QList<AttachmentRecordState>>
fAttachmentRecordsStored(const QString& databaseFile,
                         const QList<std::pair<qint32, QString>>& records);

} // namespace mDatabase_SQLite
