#include "mCodeBaseCsh.h"

#include "core/Voskelpro.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mStoredLook.h"
#include "platform/ProgramFolder.h"
#include "platform/SqlConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace mCodeBaseCsh {
namespace {

using platform::SqlConnection;

QString cacheWarning(const QString& firstLine, const SqlConnection& db)
{
    return firstLine + QStringLiteral("\nCode: ") + QString::number(db.errorCode()) +
           QStringLiteral("\nMessage: ") + db.errorMessage().toUpper();
}

void connectionWarning(int warningNumber, const SqlConnection& db)
{
    mCodebaseStd::sDisplayWarningMessage(cacheWarning(
        QStringLiteral("Warning:  Could Not Connect to Local Cache (%1) ...").arg(warningNumber),
        db));
}

// Opens a connection of the call's own; shows the routine's connection warning on failure.
bool openConnection(SqlConnection& db, int warningNumber)
{
    db.setDatabaseFile(cacheFilePath());
    if (db.connect())
        return true;
    connectionWarning(warningNumber, db);
    return false;
}

void invalidSql(const QString& label)
{
    mCodebaseStd::sDisplayWarningMessage(QStringLiteral("Invalid SQL ...\n") + label);
}

// A read that failed: a cache another program holds (SQLite's busy and locked codes) is told
// as the routine's connection warning with that code; only a statement SQLite rejected is
// invalid SQL.
void readFailed(const SqlConnection& db, int warningNumber, const QString& label)
{
    if (db.heldElsewhere())
        connectionWarning(warningNumber, db);
    else
        invalidSql(label);
}

// Rolls back first, so the cache is free while the warning is on screen, then tells the
// error the write met.
void abandonWrite(SqlConnection& db, int warningNumber)
{
    db.rollback();
    connectionWarning(warningNumber, db);
}

bool savingWindowSettings()
{
    return mGeneralSettings::isOn(mGeneralSettings::GETpSaveWindowSettings());
}

std::optional<platform::RecordSet> fetchRows(const QString& sql, const QString& label,
                                             bool deleteBlankRows)
{
    std::optional<platform::RecordSet> result;
    try {
        SqlConnection db;
        if (!openConnection(db, 7))
            return std::nullopt;
        if (deleteBlankRows)
            SQL_s_Cache_DeleteWindowRecord(QStringLiteral("Blank"));
        result = db.select(sql);
        if (!result)
            readFailed(db, 7, label);
    } catch (...) {
    }
    return result;
}

// The look-up and the write run in one transaction, so a second writer of the same
// name cannot slip a row in between. False when the cache did not open.
bool updateWindowPosition(const QString& windowName, qint32 height, qint32 width, qint32 left,
                          qint32 top, qint32 transparency, bool keepResetRows, StoreFailure failure)
{
    SqlConnection db;
    if (!openConnection(db, 6))
        return false;
    const auto notStored = [&db, failure] {
        if (failure == StoreFailure::Told)
            abandonWrite(db, 6);
        else
            db.rollback();
    };
    if (!db.beginImmediate()) {
        notStored();
        return true;
    }
    const auto rows =
        db.select(QStringLiteral("SELECT rowid, win_transp FROM csh_win_main WHERE win_name = ?"),
                  {windowName});
    if (!rows) {
        db.rollback();
        readFailed(db, 6, QStringLiteral("SQL_f_Cache_UpdateWindowPosition"));
        return true;
    }
    if (rows->recordCount() > 0) {
        // A row that the settings viewer reset stays reset for the rest of the run.
        if (keepResetRows && App()->pDontWriteWinPosZero && rows->field(2).toInt() == 0) {
            db.rollback();
            return true;
        }
    }
    bool stored = false;
    if (rows->recordCount() > 0) {
        stored =
            db.execute(QStringLiteral("UPDATE csh_win_main SET win_height = ?, win_width = ?, "
                                      "win_left = ?, win_top = ?, win_transp = ? WHERE rowid = ") +
                           QString::number(rows->field(1).toLongLong()),
                       {height, width, left, top, transparency});
    } else {
        stored =
            db.execute(QStringLiteral("INSERT INTO csh_win_main (win_name, win_height, win_width, "
                                      "win_left, win_top, win_transp) VALUES (?, ?, ?, ?, ?, ?)"),
                       {windowName, height, width, left, top, transparency});
    }
    if (!stored || !db.commit())
        notStored();
    return true;
}

// The statements that make the cache's tables: the window rows, then the editors' display
// defaults. A cache is judged by the tables they make.
QStringList windowTable()
{
    return {QStringLiteral("CREATE TABLE csh_win_main (win_name VARCHAR(20) NOT NULL, "
                           "win_height INTEGER NOT NULL, win_width INTEGER NOT NULL,win_left "
                           "INTEGER NOT NULL, win_top INTEGER NOT NULL, win_transp INTEGER Not "
                           "Null)"),
            QStringLiteral("CREATE INDEX win_name ON csh_win_main (win_name)")};
}

QStringList cacheTables(bool withDisplayDefaults)
{
    QStringList statements = windowTable();
    if (withDisplayDefaults) {
        statements << QStringLiteral("CREATE TABLE csh_mta_main (mta_id INTEGER, mta_fontname "
                                     "VARCHAR, mta_fontsize VARCHAR, mta_fcolour VARCHAR, "
                                     "mta_bcolour VARCHAR)")
                   << QStringLiteral("CREATE INDEX mta_id ON csh_mta_main (mta_id)");
    }
    return statements;
}

// The columns of each table, by name in order.
std::optional<QHash<QString, QStringList>> columnsOf(SqlConnection& db)
{
    auto tables = db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    if (!tables)
        return std::nullopt;
    QHash<QString, QStringList> columns;
    for (tables->moveFirst(); !tables->eof(); tables->moveNext()) {
        const QString table = tables->field(1).toString();
        auto names = db.select(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"),
                               {table});
        if (!names)
            return std::nullopt;
        for (names->moveFirst(); !names->eof(); names->moveNext())
            columns[table] << names->field(1).toString();
    }
    return columns;
}

// Whether the cache lacks a table or column of those the statements make (made by another
// program, or cut short while it was being made): every read and write of it would fail.
// Extra tables harm nothing. A cache that cannot be read now (held elsewhere) is not judged.
bool lacksTables(SqlConnection& db, const QStringList& statements)
{
    SqlConnection made(QStringLiteral(":memory:"));
    bool ok = made.createDatabase();
    for (const QString& statement : statements)
        ok = ok && made.execute(statement);
    const auto wanted = ok ? columnsOf(made) : std::nullopt;
    const auto found = columnsOf(db);
    if (!wanted || !found)
        return false;
    for (auto table = wanted->cbegin(); table != wanted->cend(); ++table) {
        if (found->value(table.key()) != table.value())
            return true;
    }
    return false;
}

// A file that is no database, a damaged one (cut short, overwritten), or one without the
// tables the statements make. A file that cannot be opened at all (locked, no permission)
// is not judged here.
bool isUnsoundCache(const QString& path, const QStringList& statements)
{
    constexpr int damaged = 11;
    constexpr int notADatabase = 26;
    SqlConnection db(path);
    if (!db.connect())
        return db.errorCode() == notADatabase || db.errorCode() == damaged;
    // The cache is small: all of it is checked.
    const auto check = db.select(QStringLiteral("PRAGMA quick_check"));
    if (!check)
        return db.errorCode() == damaged;
    return check->field(1).toString() != QLatin1String("ok") || lacksTables(db, statements);
}

// A free name beside the file for keeping it.
QString asideName(const QString& path)
{
    QString aside = path + QStringLiteral(".unreadable");
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".unreadable") + QString::number(n);
    return aside;
}

// Makes the new file with its tables (and the display-defaults record) in one
// transaction; false, with the connection's error, when any step failed.
bool makeCache(SqlConnection& db, bool withDisplayDefaults)
{
    bool made = db.createDatabase() && db.begin();
    for (const QString& statement : cacheTables(withDisplayDefaults))
        made = made && db.execute(statement);
    if (made && withDisplayDefaults) {
        made = db.execute(QStringLiteral("INSERT INTO csh_mta_main (mta_id, mta_fontname, "
                                         "mta_fontsize, mta_fcolour, mta_bcolour) VALUES (?, ?, "
                                         "?, ?, ?)"),
                          {1, mStoredLook::kFontName, mStoredLook::kFontSize,
                           mStoredLook::kTextColour, mStoredLook::kBackColour});
    }
    if (made && db.commit())
        return true;
    db.rollback();
    return false;
}

// An unsound cache (judged by the tables `needed`) would keep the program from starting or
// fail every read and write: it is kept under another name, in case it holds something, and
// a new one takes its place. A missing cache is made only when `makeMissing`.
void renewCache(const QStringList& needed, bool withDisplayDefaults, bool makeMissing)
{
    const QString path = cacheFilePath();
    QString setAside;
    if (!path.isEmpty() && QFileInfo::exists(path) && isUnsoundCache(path, needed)) {
        setAside = asideName(path);
        if (!QFile::rename(path, setAside))
            setAside.clear();
    }
    if ((!path.isEmpty() && QFileInfo::exists(path)) || (setAside.isEmpty() && !makeMissing))
        return;
    SqlConnection db(path);
    if (!makeCache(db, withDisplayDefaults)) {
        // A cache without its tables would pass the connection check and fail every read
        // and write after it: the file made here goes again.
        QFile::remove(path);
        mCodebaseStd::sDisplayWarningMessage(
            cacheWarning(QStringLiteral("Warning:  Could Not Create Local Cache (2) ..."), db));
        return;
    }
    if (!setAside.isEmpty()) {
        mCodebaseStd::sDisplayWarningMessage(
            QStringLiteral("The Local Cache Could Not Be Read ...\rIt Has Been Kept as:  ") +
            QFileInfo(setAside).fileName() +
            QStringLiteral("\rA New Local Cache Has Been Made ..."));
    }
}

} // namespace

QString cacheFilePath()
{
    const QString name = mCodeBaseGlv::GETpLocalCacheFileName();
    return name.isEmpty() ? QString() : platform::ProgramFolder::filePath(name);
}

void sZQDB_CreateCacheDatabaseIfNotExist(bool withDisplayDefaults)
{
    renewCache(cacheTables(withDisplayDefaults), withDisplayDefaults, true);
}

void sZQDB_RenewUnsoundCache()
{
    renewCache(windowTable(), true, false);
}

bool fZQDB_ConnectToLocalCache()
{
    SqlConnection db(cacheFilePath());
    if (db.connect())
        return true;
    mCodebaseStd::sDisplayWarningMessage(
        cacheWarning(QStringLiteral("Warning:  Could Not Connect to Local Cache (3) ..."), db));
    return false;
}

std::optional<platform::RecordSet> SQL_f_Cache_FetchAllWindowSettings()
{
    return fetchRows(QStringLiteral("SELECT win_name,win_height,win_width,win_left,win_top,"
                                    "win_transp FROM csh_win_main"),
                     QStringLiteral("SQL_f_Cache_FetchAllWindowSettings"), true);
}

std::optional<platform::RecordSet> SQL_f_Cache_FetchMetaDataRecord()
{
    auto rows = fetchRows(QStringLiteral("SELECT * FROM csh_mta_main"),
                          QStringLiteral("SQL_f_Cache_FetchMetaDataRecord"), false);
    if (rows && rows->recordCount() == 0)
        return std::nullopt;
    return rows;
}

void SQL_s_Cache_DeleteWindowRecord(const QString& windowName)
{
    SqlConnection db;
    if (!openConnection(db, 5))
        return;
    const bool deleted =
        db.begin() &&
        (windowName.compare(QLatin1String("Blank"), Qt::CaseInsensitive) == 0
             ? db.execute(QStringLiteral("DELETE FROM csh_win_main WHERE win_name='' "))
             : db.execute(QStringLiteral("DELETE FROM csh_win_main WHERE win_name = ?"),
                          {windowName})) &&
        db.commit();
    if (!deleted)
        abandonWrite(db, 5);
}

void SQL_s_Cache_FetchWindowPosition(const QString& windowName)
{
    if (savingWindowSettings())
        fFetchWindowPositionAlways(windowName);
}

bool fFetchWindowPositionAlways(const QString& windowName)
{
    SqlConnection db;
    if (!openConnection(db, 4))
        return false;
    const auto rows =
        db.select(QStringLiteral("SELECT * FROM csh_win_main WHERE win_name = ?"), {windowName});
    if (!rows) {
        readFailed(db, 4, QStringLiteral("SQL_f_Cache_FetchWindowPosition"));
        return true;
    }
    using namespace mCodeBaseGlv;
    if (rows->recordCount() > 0) {
        SETpWinHeight(rows->field(QStringLiteral("win_height")).toInt());
        SETpWinWidth(rows->field(QStringLiteral("win_width")).toInt());
        SETpWinLeft(rows->field(QStringLiteral("win_left")).toInt());
        SETpWinTop(rows->field(QStringLiteral("win_top")).toInt());
        SETpWinTransp(rows->field(QStringLiteral("win_transp")).toInt());
    } else if (GETpWinTransp() == 0) {
        SETpWinTransp(100);
    }
    if (GETpWinLeft() == 0)
        SETpWinLeft(100);
    if (GETpWinTop() == 0)
        SETpWinTop(140);
    return true;
}

bool SQL_s_Cache_UpdateDisplayDefaults(const QString& fontName, const QString& fontSize,
                                       const QString& textColour, const QString& backColour)
{
    SqlConnection db;
    if (!openConnection(db, 6))
        return false;
    const auto rows = db.select(QStringLiteral("SELECT * FROM csh_mta_main WHERE mta_id = 1"));
    if (!rows) {
        invalidSql(QStringLiteral("SQL_f_Cache_UpdateDisplayDefaults"));
        return false;
    }
    db.begin();
    bool stored = false;
    if (rows->recordCount() > 0) {
        stored =
            db.execute(QStringLiteral("UPDATE csh_mta_main SET mta_fontname = ?, mta_fontsize = ?, "
                                      "mta_fcolour = ?, mta_bcolour = ? WHERE rowid = "
                                      "(SELECT rowid FROM csh_mta_main WHERE mta_id = 1 LIMIT 1)"),
                       {fontName, fontSize, textColour, backColour});
    } else {
        stored = db.execute(
            QStringLiteral("INSERT INTO csh_mta_main (mta_id, mta_fontname, mta_fontsize, "
                           "mta_fcolour, mta_bcolour) VALUES (1, ?, ?, ?, ?)"),
            {fontName, fontSize, textColour, backColour});
    }
    if (stored && db.commit())
        return true;
    // The statement is sound: the write itself failed (a full disk, say).
    abandonWrite(db, 6);
    return false;
}

void SQL_s_Cache_UpdateWindowPosition(const QString& windowName, qint32 height, qint32 width,
                                      qint32 left, qint32 top, qint32 transparency,
                                      StoreFailure failure)
{
    if (savingWindowSettings())
        updateWindowPosition(windowName, height, width, left, top, transparency, true, failure);
}

bool fUpdateWindowPositionAlways(const QString& windowName, qint32 height, qint32 width,
                                 qint32 left, qint32 top, qint32 transparency)
{
    return updateWindowPosition(windowName, height, width, left, top, transparency, false,
                                StoreFailure::Untold);
}

} // namespace mCodeBaseCsh
