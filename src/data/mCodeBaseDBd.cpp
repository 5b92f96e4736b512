/*
 * Passes the program's database calls on to the SQLite back end when the database setting names
 * that type. Most functions first ask sqliteSelected(), which reads the setting afresh and stores
 * it in App(), and then forward their arguments and return the back end's answer as it is. With
 * another type they touch no database and return a neutral value such as false, 0 or an empty
 * Rows. The statement runner works differently: it opens its own connection and runs its list as
 * one transaction.
 */
#include "mCodeBaseDBd.h"

#include "core/Voskelpro.h"
#include "core/mCodebaseStd.h"
#include "data/mDatabase_SQLite.h"
#include "data/mDatabase_SQLiteSchema.h"
#include "platform/SqlConnection.h"

#include <algorithm>

namespace mCodeBaseDBd {
namespace {

// The brackets are part of the value and letter case is not: "[sqlite]" matches, "SQLite" without
// brackets does not.
bool isSQLite(const QString& databaseType)
{
    return databaseType.compare(QLatin1String("[SQLite]"), Qt::CaseInsensitive) == 0;
}

// The back end follows the database setting as it stands at each call.
bool sqliteSelected()
{
    // Stores the type as well as testing it, so functions that look just at App()'s value see what
    // the latest call here left there.
    App()->SETpDatabaseType(mCodebaseStd::fDBTypeFromLastDB());
    return isSQLite(App()->GETpDatabaseType());
}

} // namespace

bool fConnectDB()
{
    return fConnectLastDB();
}

// False also stands for another database type, in which case no connection is tried.
bool fConnectLastDB()
{
    if (!sqliteSelected())
        return false;
    return mDatabase_SQLite::fConnectSQLite();
}

// With another type the back end is not asked and the database reads as not busy.
bool fLastDBBusy()
{
    return sqliteSelected() && mDatabase_SQLite::fLastDBBusy();
}

bool fCreateDefaultRecords()
{
    if (!sqliteSelected())
        return false;
    return mDatabase_SQLiteSchema::fCreateDefaultRecords();
}

// As in the other deletes returning bool, false may mean that no delete was tried because another
// type is set.
bool fDeleteCategory(qint32 key)
{
    if (!sqliteSelected())
        return false;
    return mDatabase_SQLite::fDeleteCategory(key);
}

bool fDeleteHeading(qint32 key)
{
    if (!sqliteSelected())
        return false;
    return mDatabase_SQLite::fDeleteHeading(key);
}

bool fDeleteItem(qint32 key)
{
    if (!sqliteSelected())
        return false;
    return mDatabase_SQLite::fDeleteItem(key);
}

bool fDeleteVItem(qint32 key)
{
    if (!sqliteSelected())
        return false;
    return mDatabase_SQLite::fDeleteVItem(key);
}

// The empty Rows given for another type is not a failure: failed() is false, as no read was made.
// Callers of the fetches here therefore treat it like a read without rows and have no error to
// tell.
Rows fFetchAllCategorysNotCARET()
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchAllCategorysNotCARET();
}

Rows fFetchAllHeadings()
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchAllHeadings();
}

// The columns choice goes through unchanged. A caller that passes Columns::List must not expect
// the fields a list does not show.
Rows fFetchAllItems(Columns columns)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchAllItems(columns);
}

Rows fFetchAllVItems(Columns columns)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchAllVItems(columns);
}

Rows fFetchCategoryByCategory(const QString& category)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchCategoryByCategory(category);
}

Rows fFetchCategoryChartData()
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchCategoryChartData();
}

Rows fFetchHeadingByHeading(const QString& heading)
{
    if (!sqliteSelected())
        return {};
    // The back end spells this name with a small "by", so a case-sensitive search for the function
    // here misses it.
    return mDatabase_SQLite::fFetchHeadingbyHeading(heading);
}

Rows fFetchHeadingsChartData()
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchHeadingsChartData();
}

Rows fFetchItemByTitle(const QString& title)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchItemByTitle(title);
}

// Takes a result that was already fetched, so it does not ask for the database type: a failure can
// still be reported after the setting has changed.
bool fFetchFailed(const Rows& rows, int warningNumber)
{
    return mDatabase_SQLite::fFetchFailed(rows, warningNumber);
}

bool fDisplayFailed(const Rows& rows)
{
    return mDatabase_SQLite::fDisplayFailed(rows);
}

// The heading key is text here, while fCountItemsByHeadingPK() takes the same kind of key as a
// number.
Rows fFetchItemsByHeading(const QString& headingKey, Columns columns)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchItemsByHeading(headingKey, columns);
}

Rows fFetchItemsByQSearch(const QString& search)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchItemsByQSearch(search);
}

Rows fFetchItemsByType(const QString& type, Columns columns)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchItemsByType(type, columns);
}

Rows fFetchItemsByUrgency(const QString& urgency, Columns columns)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchItemsByUrgency(urgency, columns);
}

Rows fFetchVItemByTitle(const QString& title)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchVItemByTitle(title);
}

Rows fFetchVItemsByCategory(const QString& categoryKey, Columns columns)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchVItemsByCategory(categoryKey, columns);
}

Rows fFetchVItemsByQSearch(const QString& search)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchVItemsByQSearch(search);
}

// For the inserts here, 0 is also the answer when another type is set and nothing was written, so
// it must not be used as a key.
qint32 fInsertCategory(const QString& updGuid, const QString& category)
{
    if (!sqliteSelected())
        return 0;
    return mDatabase_SQLite::fInsertCategory(updGuid, category);
}

qint32 fInsertHeading(const QString& updGuid, const QString& heading)
{
    if (!sqliteSelected())
        return 0;
    return mDatabase_SQLite::fInsertHeading(updGuid, heading);
}

qint32 fInsertItem(const TaskRecord& task)
{
    if (!sqliteSelected())
        return 0;
    return mDatabase_SQLite::fInsertItem(task);
}

// Besides a key, the result can be a negative code such as kVaultCategoryGone (-3), passed on
// unchanged. A caller that tests just for 0 would take -3 for a key.
qint32 fInsertVItem(const VaultRecord& item)
{
    if (!sqliteSelected())
        return 0;
    return mDatabase_SQLite::fInsertVItem(item);
}

// The record's updGuid must still hold the token that was loaded with the row, because the update
// compares it with the stored one.
qint32 fUpdateItem(const TaskRecord& task)
{
    if (!sqliteSelected())
        return 0;
    return mDatabase_SQLite::fUpdateItem(task);
}

qint32 fUpdateVItem(const VaultRecord& item)
{
    if (!sqliteSelected())
        return 0;
    return mDatabase_SQLite::fUpdateVItem(item);
}

Rows fFetchItemListDataByPK(qint32 key)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchItemListDataByPK(key);
}

Rows fFetchVItemListDataByPK(qint32 key)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchVItemListDataByPK(key);
}

Rows fFetchItemListDataByPKs(const QList<qint32>& keys)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchItemListDataByPKs(keys);
}

Rows fFetchVItemListDataByPKs(const QList<qint32>& keys)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchVItemListDataByPKs(keys);
}

// With another type this returns before the step is passed on, so neither apply nor takeBack runs
// and the files stay as they are.
qint32 fInsertAttachRecord(const QString& updGuid, const QString& header, qint32 ownerKey,
                           const QString& date, const QString& directory, const QString& viewName,
                           const QString& diskName, const QString& freeText, qint32 source,
                           const FileStep* step)
{
    if (!sqliteSelected())
        return 0;
    return mDatabase_SQLite::fInsertAttachRecord(updGuid, header, ownerKey, date, directory,
                                                 viewName, diskName, freeText, source, step);
}

Rows fFetchAllAttachmentsByHeader(qint32 ownerKey, qint32 source)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchAllAttachmentsByHeader(ownerKey, source);
}

Rows fFetchAttachmentByPK(qint32 key)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchAttachmentByPK(key);
}

// The step is handed on as a pointer along with the delete. A return of 0 for another type means
// that neither the record nor the files were touched.
qint32 fDeleteAttachmentRecord(qint32 key, const QString& directory, const FileStep* step)
{
    if (!sqliteSelected())
        return 0;
    return mDatabase_SQLite::fDeleteAttachmentRecord(key, directory, step);
}

Rows fFetchAllAttachments()
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchAllAttachments();
}

Rows fFetchCARETCategories()
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchCARETCategories();
}

// The sort value comes before the key. Both are qint32, so swapped arguments would compile and
// address the wrong row.
qint32 fUpdateItemSortsByPK(qint32 sortValue, qint32 key, qint32 which)
{
    if (!sqliteSelected())
        return 0;
    return mDatabase_SQLite::fUpdateItemSortsByPK(sortValue, key, which);
}

qint32 fUpdateVaultSortsByPK(qint32 sortValue, qint32 key, qint32 which)
{
    if (!sqliteSelected())
        return 0;
    return mDatabase_SQLite::fUpdateVaultSortsByPK(sortValue, key, which);
}

// Takes the whole list in one call and hands it on in the order given, where
// fUpdateItemSortsByPK() takes a single key with its value.
qint32 fUpdateItemSorts(const QList<qint32>& keys, qint32 which)
{
    if (!sqliteSelected())
        return 0;
    return mDatabase_SQLite::fUpdateItemSorts(keys, which);
}

qint32 fUpdateVaultSorts(const QList<qint32>& keys, qint32 which)
{
    if (!sqliteSelected())
        return 0;
    return mDatabase_SQLite::fUpdateVaultSorts(keys, which);
}

Rows fFetchAllMyRecords()
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchAllMyRecords();
}

Rows fFetchMyByTitle(const QString& title)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchMyByTitle(title);
}

// An empty sortOrder is passed on as empty and not turned into 0, so the back end can tell "no
// order given" from an order of 0. The token comes first and the key last.
qint32 fUpdateMy(const QString& loadedToken, const QString& title, const QString& description,
                 std::optional<qint32> sortOrder, const QString& dateUpdated, qint32 key)
{
    if (!sqliteSelected())
        return 0;
    return mDatabase_SQLite::fUpdateMy(loadedToken, title, description, sortOrder, dateUpdated,
                                       key);
}

// Same argument order as the other single sort updates: value first, then key.
qint32 fUpdateMySortByPK(qint32 sortValue, qint32 key)
{
    if (!sqliteSelected())
        return 0;
    return mDatabase_SQLite::fUpdateMySortByPK(sortValue, key);
}

qint32 fUpdateMySorts(const QList<qint32>& keys)
{
    if (!sqliteSelected())
        return 0;
    return mDatabase_SQLite::fUpdateMySorts(keys);
}

// Takes the key as text, unlike fFetchVItemListDataByPK(), which takes a number.
Rows fFetchVItemByPK(const QString& key)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchVItemByPK(key);
}

Rows fFetchItemByPK(const QString& key)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchItemByPK(key);
}

Rows fFetchVItemNameByPK(const QString& key)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchVItemNameByPK(key);
}

Rows fFetchItemByVauPK(const QString& vaultKey)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchItemByVauPK(vaultKey);
}

// Value first, then mode: the reverse of P2Counts::value(), which takes the mode first. Both are
// strings, so the compiler does not notice a swap.
qint32 fCountItemsByP2(const QString& value, const QString& mode)
{
    if (!sqliteSelected())
        return 0;
    return mDatabase_SQLite::fCountItemsByP2(value, mode);
}

// Another type gives an empty optional here, not 0, so a caller can tell that nothing was counted
// from a heading that has no items.
std::optional<qint32> fCountItemsByHeadingPK(qint32 headingKey)
{
    if (!sqliteSelected())
        return std::nullopt;
    return mDatabase_SQLite::fCountItemsByHeadingPK(headingKey);
}

qint32 fCountVaultItemsByP2(const QString& value, const QString& mode)
{
    if (!sqliteSelected())
        return 0;
    return mDatabase_SQLite::fCountVaultItemsByP2(value, mode);
}

// The default P2Counts for another type has no entries, missing at 0 and failed false, so value()
// answers 0 for each entry and no failure is reported.
P2Counts fCountItemsByP2All()
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fCountItemsByP2All();
}

// For another type both halves are defaults: the counts read as 0, and urgencyTasks has no rows
// and has not failed.
TaskOverview fFetchTaskOverview(const QString& urgency)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchTaskOverview(urgency);
}

P2Counts fCountVaultItemsByP2All()
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fCountVaultItemsByP2All();
}

Rows fFetchSpecificCategory(const QString& category)
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchSpecificCategory(category);
}

Rows fFetchAllVItems4Export()
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchAllVItems4Export();
}

Rows fFetchAllCategories4Export()
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchAllCategories4Export();
}

bool fCreateDBIfNotExist(const QString& urlPath)
{
    // Looks at the type App() already holds and does not read the setting again, so that type must
    // have been set before this call.
    if (!isSQLite(App()->GETpDatabaseType()))
        return false;
    return mDatabase_SQLiteSchema::fCreateDBIfNotExists(urlPath);
}

// Has three outcomes: true, false, or an empty optional from the back end. Testing the optional
// itself asks whether there is an answer, not what it is; another type gives a definite false.
std::optional<bool> fIsMainDatabase(const QString& urlPath)
{
    if (!isSQLite(App()->GETpDatabaseType()))
        return false;
    return mDatabase_SQLiteSchema::fIsMainDatabase(urlPath);
}

bool f_SQL_Standard_Execute_Return_Boo(const QString& statement, bool tell)
{
    // Wrapping the statement in a list selects the other overload, so a single statement gets the
    // same transaction and failure handling.
    return f_SQL_Standard_Execute_Return_Boo(QStringList{statement}, tell);
}

// Runs the statements in order on one connection, all or nothing. If the second of three fails,
// the third is not run and the first is not committed. An empty list passes all_of, so an empty
// transaction is committed and the result is true. There is no check of the database type here.
bool f_SQL_Standard_Execute_Return_Boo(const QStringList& statements, bool tell)
{
    platform::SqlConnection db;
    // Each link runs just when the one before it succeeded, so the commit is reached after every
    // statement has run.
    if (mDatabase_SQLite::openConnection(db) && db.beginImmediate() &&
        std::all_of(statements.begin(), statements.end(),
                    [&db](const QString& statement) { return db.execute(statement); }) &&
        db.commit())
        return true;
    // Reached from any failed link, including a connection that did not open or a refused commit.
    // With tell false the write is rolled back without a message; otherwise abandonWrite() handles
    // it.
    if (tell)
        mDatabase_SQLite::abandonWrite(db, 3);
    else
        db.rollback();
    return false;
}

Rows fFetchSchemaParts()
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchSchemaParts();
}

Rows fFetchSystemRecords()
{
    if (!sqliteSelected())
        return {};
    return mDatabase_SQLite::fFetchSystemRecords();
}

// Keeps two cases apart: another database type counts as 0, while a read that failed gives an
// empty optional.
std::optional<qint32> fCountSys()
{
    if (!sqliteSelected())
        return 0;
    Rows rows = mDatabase_SQLite::fCountSys();
    // Must come before the rows are used: with strict reads on, reaching into a failed result
    // without asking first stops the program.
    if (rows.failed())
        return std::nullopt;
    // Stays 0 when the query gives no row. With several rows the last one would win, since each
    // pass overwrites the value; a single row holding 4 returns 4.
    qint32 count = 0;
    for (rows->moveFirst(); !rows->eof(); rows->moveNext())
        count = rows->field(1).toInt();
    return count;
}

} // namespace mCodeBaseDBd
