#pragma once

#include "data/FileStep.h"
#include "data/ListColumns.h"
#include "data/P2Counts.h"
#include "data/Rows.h"
#include "data/TaskOverview.h"
#include "data/TaskRecord.h"
#include "data/VaultRecord.h"
#include "platform/RecordSet.h"

#include <QString>

#include <functional>
#include <optional>

// The way every window reaches the main database. Each routine takes the back end from
// the tag of the database setting at the time of the call and hands the call on to the
// routine of the same name there; with no back end selected (no database set) it
// returns a read without rows, False or 0 and shows nothing.
namespace mCodeBaseDBd {

using Rows = ::Rows;

bool fConnectDB();
bool fConnectLastDB();
// Whether the last connect failed only because another program held the database.
bool fLastDBBusy();
// Works on the given file URL path, with the back end the caller selected beforehand.
bool fCreateDBIfNotExist(const QString& urlPath);
// True when the file at the URL path is a main database of this system, for the back end
// the caller selected beforehand; nothing when another program holds it (told).
std::optional<bool> fIsMainDatabase(const QString& urlPath);
bool fCreateDefaultRecords();
bool fDeleteCategory(qint32 key);
bool fDeleteHeading(qint32 key);
bool fDeleteItem(qint32 key);
bool fDeleteVItem(qint32 key);
Rows fFetchAllCategorysNotCARET();
Rows fFetchAllHeadings();
Rows fFetchAllItems(Columns columns = Columns::All);
Rows fFetchAllVItems(Columns columns = Columns::All);
Rows fFetchCategoryByCategory(const QString& category);
Rows fFetchCategoryChartData();
Rows fFetchHeadingByHeading(const QString& heading);
Rows fFetchHeadingsChartData();
Rows fFetchItemByTitle(const QString& title);
// Whether the fetch that gave the rows could not read, as against finding no row; a failure
// not yet told is told now as warning (n) of what the caller leaves undone. Without a
// database there was no read to fail.
bool fFetchFailed(const Rows& rows, int warningNumber);
// The same for a read made only to show what is stored: a database the last connect told
// could not be used is not told again by each list, search and picker that reads it.
bool fDisplayFailed(const Rows& rows);
Rows fFetchItemsByHeading(const QString& headingKey, Columns columns = Columns::All);
// The search text is matched anywhere in the stored title or text: "%" and "_" are LIKE's
// wildcards, and a backslash makes the character after it stand for itself.
Rows fFetchItemsByQSearch(const QString& search);
Rows fFetchItemsByType(const QString& type, Columns columns = Columns::All);
Rows fFetchItemsByUrgency(const QString& urgency, Columns columns = Columns::All);
Rows fFetchVItemByTitle(const QString& title);
Rows fFetchVItemsByCategory(const QString& categoryKey, Columns columns = Columns::All);
// The same over the vault items' titles and texts.
Rows fFetchVItemsByQSearch(const QString& search);
qint32 fInsertCategory(const QString& updGuid, const QString& category);
qint32 fInsertHeading(const QString& updGuid, const QString& heading);
qint32 fInsertItem(const TaskRecord& task);
// The vault writers return kVaultCategoryGone (VaultRecord.h), writing nothing, when the
// item's category is gone by the time it is written.
qint32 fInsertVItem(const VaultRecord& item);
qint32 fUpdateItem(const TaskRecord& task);
qint32 fUpdateVItem(const VaultRecord& item);
Rows fFetchItemListDataByPK(qint32 key);
Rows fFetchVItemListDataByPK(qint32 key);
// The flags of every listed row at once, each record ending in the row's key.
Rows fFetchItemListDataByPKs(const QList<qint32>& keys);
Rows fFetchVItemListDataByPKs(const QList<qint32>& keys);
// The file steps go with the records: see mDatabase_SQLite. Without a database they are not
// run.
qint32 fInsertAttachRecord(const QString& updGuid, const QString& header, qint32 ownerKey,
                           const QString& date, const QString& directory, const QString& viewName,
                           const QString& diskName, const QString& freeText, qint32 source,
                           const FileStep* step = nullptr);
Rows fFetchAllAttachmentsByHeader(qint32 ownerKey, qint32 source);
Rows fFetchAttachmentByPK(qint32 key);
qint32 fDeleteAttachmentRecord(qint32 key, const QString& directory,
                               const FileStep* step = nullptr);
Rows fFetchAllAttachments();
Rows fFetchCARETCategories();
qint32 fUpdateItemSortsByPK(qint32 sortValue, qint32 key, qint32 which);
qint32 fUpdateVaultSortsByPK(qint32 sortValue, qint32 key, qint32 which);
qint32 fUpdateItemSorts(const QList<qint32>& keys, qint32 which);
qint32 fUpdateVaultSorts(const QList<qint32>& keys, qint32 which);
Rows fFetchAllMyRecords();
Rows fFetchMyByTitle(const QString& title);
// Without a sort order the page keeps its place in the list.
qint32 fUpdateMy(const QString& loadedToken, const QString& title, const QString& description,
                 std::optional<qint32> sortOrder, const QString& dateUpdated, qint32 key);
qint32 fUpdateMySortByPK(qint32 sortValue, qint32 key);
// The My Life list's order in one write, all or none; -1 after the warning (3).
qint32 fUpdateMySorts(const QList<qint32>& keys);
Rows fFetchVItemByPK(const QString& key);
Rows fFetchItemByPK(const QString& key);
Rows fFetchVItemNameByPK(const QString& key);
Rows fFetchItemByVauPK(const QString& vaultKey);
qint32 fCountItemsByP2(const QString& value, const QString& mode);
// Active tasks filed under the heading; no value when they could not be counted (no
// database set, no connection, a failed query). No message.
std::optional<qint32> fCountItemsByHeadingPK(qint32 headingKey);
qint32 fCountVaultItemsByP2(const QString& value, const QString& mode);
// Every entry's count at once, from one grouped query; nothing counted with no back end.
P2Counts fCountItemsByP2All();
// Those counts and the list rows of one urgency's tasks, read together.
TaskOverview fFetchTaskOverview(const QString& urgency);
P2Counts fCountVaultItemsByP2All();
// Runs one statement that returns no rows on the database setting's file, whatever the
// back end; False when the file cannot be opened or the statement fails, after the warning (3)
// with SQLite's code unless the caller tells the failure itself (tell false).
bool f_SQL_Standard_Execute_Return_Boo(const QString& statement, bool tell = true);
// The same for statements that belong together: one transaction, all or none.
bool f_SQL_Standard_Execute_Return_Boo(const QStringList& statements, bool tell = true);
Rows fFetchSpecificCategory(const QString& category);
// The number of system records; no value when they cannot be counted.
std::optional<qint32> fCountSys();
// What the start-up's schema steps look for, in one row (see mDatabase_SQLite).
Rows fFetchSchemaParts();
Rows fFetchSystemRecords();
Rows fFetchAllVItems4Export();
Rows fFetchAllCategories4Export();

} // namespace mCodeBaseDBd
