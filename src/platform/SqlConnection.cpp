/*
 * Runs SQL on one SQLite file and turns each failure into a stored code and message. Opening goes
 * through open() and then one first statement, which forces SQLite to touch the file. After that,
 * execute and select follow the same path: check the connection, pass statementAllowed, fetch the
 * kept statement from prepared, bind, step to the end, then store either the error or a cleared
 * one. The wait for locks and the fault counters are shared by all connections; the statements,
 * the error and the optional own wait belong to one.
 */
#include "SqlConnection.h"

#include "KillPoint.h"

#include <sqlite3.h>

#include <atomic>

namespace platform {
namespace {

// Long enough that the pad and the main program never fail on each other's locks.
int g_busyTimeoutMs = 5000;

// The fault seam: statements counted since it was set, and the one to fail. A test may
// watch the count from a thread of its own.
std::atomic<int> g_statementCount = 0;
std::atomic<int> g_faultAt = 0;
std::atomic<int> g_faultCode = SQLITE_BUSY;

// Statements kept per connection; past this many (keys written into the text make each
// text new) the oldest texts are let go all at once.
constexpr int kKeptStatements = 64;

// Leaves a kept statement ready for its next use, its read lock released.
struct StatementUse
{
    sqlite3_stmt* handle = nullptr;
    // Runs on every way out of execute and select, after takeError has read the message. SQLite
    // refuses to bind to a statement that was stepped and not reset, and a reset alone keeps the
    // old values.
    ~StatementUse()
    {
        if (!handle)
            return;
        sqlite3_reset(handle);
        sqlite3_clear_bindings(handle);
    }
};

// Binds the values in order to the parameters, which SQLite numbers from 1. One value too many
// makes it return false; parameters left over stay NULL. Types without a case of their own, dates
// among them, travel as their toString text.
bool bindValues(sqlite3_stmt* stmt, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        const int index = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, index);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(stmt, index, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                // The byte array dies with this block, so SQLite has to take its own copy.
                rc = sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, index, text.constData(), int(text.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

// Goes by the type stored in this row, not by the column's declaration: a bound true comes back as
// the qint64 1, and NULL as an invalid QVariant.
QVariant columnValue(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, column)));
    }
    case SQLITE_NULL:
        return {};
    default: {
        // The text is fetched before its length: the call may convert the value to UTF-8, and the
        // byte count must be that of the converted text.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    }
}

} // namespace

SqlConnection::SqlConnection(QString localPath) : m_path(std::move(localPath)) {}

SqlConnection::~SqlConnection()
{
    close();
}

void SqlConnection::setBusyTimeout(int milliseconds)
{
    g_busyTimeoutMs = milliseconds;
}

int SqlConnection::busyTimeout()
{
    return g_busyTimeoutMs;
}

int SqlConnection::waitForLocks() const
{
    return m_ownBusyTimeoutMs.value_or(g_busyTimeoutMs);
}

void SqlConnection::setStatementFault(int nth, int code)
{
    g_statementCount = 0;
    g_faultAt = nth;
    g_faultCode = code;
}

int SqlConnection::statementCount()
{
    return g_statementCount;
}

bool SqlConnection::statementAllowed()
{
    KillPoint::reached();
    // The count goes up before it is compared. With a fault at 3, statements 1 and 2 pass, the
    // third fails and the fourth passes again; with 0 the first count is already 1, so nothing
    // matches.
    if (++g_statementCount != g_faultAt)
        return true;
    setError(g_faultCode, QString::fromUtf8(sqlite3_errstr(g_faultCode)));
    return false;
}

void SqlConnection::setDatabaseFile(const QString& localPath)
{
    close();
    m_path = localPath;
}

bool SqlConnection::open(int flags)
{
    close();
    setError(SQLITE_OK, QString());
    // SQLite would take an empty name as a request for a temporary database and succeed.
    if (m_path.isEmpty()) {
        setError(SQLITE_CANTOPEN, QStringLiteral("unable to open database file"));
        return false;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(m_path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails; it holds the message and must
        // still be closed.
        if (db) {
            setError(sqlite3_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
            sqlite3_close(db);
        } else {
            setError(rc, QString::fromUtf8(sqlite3_errstr(rc)));
        }
        return false;
    }
    m_db = db;
    m_busyTimeoutMs = waitForLocks();
    sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
    // Keeps errorCode() to the primary codes that heldElsewhere compares with: an extended busy
    // code such as 517 (5 + 2 * 256) is reported as plain 5.
    sqlite3_extended_result_codes(m_db, 0);
    return true;
}

bool SqlConnection::connect()
{
    return connectWith(SQLITE_OPEN_READWRITE);
}

bool SqlConnection::connectReadOnly()
{
    return connectWith(SQLITE_OPEN_READONLY);
}

bool SqlConnection::connectWith(int flags)
{
    if (!open(flags))
        return false;
    // The first read: a file that is not a database fails here, not at the first query.
    if (!statementAllowed()) {
        close();
        return false;
    }
    if (sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        // The error is read from the open handle, so this comes before close(), which leaves the
        // stored error alone.
        takeError();
        close();
        return false;
    }
    return true;
}

void SqlConnection::closeWithError(int code, const QString& message)
{
    close();
    setError(code, message);
}

bool SqlConnection::createDatabase()
{
    if (!open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        return false;
    // SQLite creates the file lazily; a write lock makes it exist now, or fail now.
    if (!statementAllowed()) {
        close();
        return false;
    }
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        takeError();
        close();
        return false;
    }
    return true;
}

void SqlConnection::close()
{
    // The statements go before their connection: sqlite3_close_v2 would otherwise keep the
    // connection alive, file and all, until the last of them was finalized.
    for (sqlite3_stmt* statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void SqlConnection::takeError()
{
    setError(sqlite3_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void SqlConnection::setError(int code, const QString& message)
{
    m_errorCode = code;
    m_errorMessage = message;
}

sqlite3_stmt* SqlConnection::prepared(const QString& sql)
{
    // A connection kept open meets a shortened wait too.
    if (m_busyTimeoutMs != waitForLocks()) {
        m_busyTimeoutMs = waitForLocks();
        sqlite3_busy_timeout(m_db, m_busyTimeoutMs);
    }
    const QByteArray text = sql.toUtf8();
    if (sqlite3_stmt* kept = m_statements.value(text))
        return kept;
    sqlite3_stmt* handle = nullptr;
    if (sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                           &handle, nullptr) != SQLITE_OK) {
        takeError();
        sqlite3_finalize(handle);
        return nullptr;
    }
    // Reached only by a new text that did prepare. The 65th distinct text finalizes the 64 kept
    // ones and is then stored alone. No other statement is in use here, since execute and select
    // finish theirs before they return.
    if (m_statements.size() >= kKeptStatements) {
        for (sqlite3_stmt* statement : std::as_const(m_statements))
            sqlite3_finalize(statement);
        m_statements.clear();
    }
    m_statements.insert(text, handle);
    return handle;
}

bool SqlConnection::execute(const QString& sql, const QVariantList& values)
{
    if (!m_db) {
        setError(SQLITE_MISUSE, QStringLiteral("not connected"));
        return false;
    }
    if (!statementAllowed())
        return false;
    StatementUse stmt{prepared(sql)};
    if (!stmt.handle)
        return false;
    if (!bindValues(stmt.handle, values)) {
        takeError();
        return false;
    }
    int rc;
    // Rows are stepped over and dropped; the statement has done all its work only at SQLITE_DONE.
    while ((rc = sqlite3_step(stmt.handle)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        takeError();
        return false;
    }
    setError(SQLITE_OK, QString());
    return true;
}

std::optional<RecordSet> SqlConnection::select(const QString& sql, const QVariantList& values)
{
    if (!m_db) {
        setError(SQLITE_MISUSE, QStringLiteral("not connected"));
        return std::nullopt;
    }
    if (!statementAllowed())
        return std::nullopt;
    StatementUse stmt{prepared(sql)};
    if (!stmt.handle)
        return std::nullopt;
    if (!bindValues(stmt.handle, values)) {
        takeError();
        return std::nullopt;
    }
    QVector<QVariant> fields;
    int rc = sqlite3_step(stmt.handle);
    // Read after the first step: a kept statement is prepared again there when the tables
    // changed since.
    QStringList columns;
    const int columnCount = sqlite3_column_count(stmt.handle);
    for (int c = 0; c < columnCount; ++c)
        columns << QString::fromUtf8(sqlite3_column_name(stmt.handle, c));
    // The values lie row after row in one flat list: with 3 columns, column 2 of row 1 is at 1 * 3
    // + 2 = 5. A failure part way through drops the rows already read.
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt.handle)) {
        for (int c = 0; c < columnCount; ++c)
            fields.append(columnValue(stmt.handle, c));
    }
    if (rc != SQLITE_DONE) {
        takeError();
        return std::nullopt;
    }
    setError(SQLITE_OK, QString());
    return RecordSet(std::move(columns), std::move(fields));
}

bool SqlConnection::begin()
{
    return execute(QStringLiteral("BEGIN"));
}

// Takes the write lock here, so a database held elsewhere fails at this call; a plain BEGIN takes
// no lock until its first read or write.
bool SqlConnection::beginImmediate()
{
    return execute(QStringLiteral("BEGIN IMMEDIATE"));
}

bool SqlConnection::commit()
{
    return execute(QStringLiteral("COMMIT"));
}

void SqlConnection::rollback()
{
    // Autocommit is off only inside a transaction, and SQLite may have ended that itself after an
    // error. Running past execute keeps the stored error that led here, and the statement is not
    // counted by the fault seam.
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

qint64 SqlConnection::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int SqlConnection::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

} // namespace platform
