#pragma once

#include "RecordSet.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantList>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// One SQLite connection, closed when the object goes. Text values always travel as
// bound parameters; only integer keys are ever written into statement text. Each statement
// text is prepared once per connection and kept for the next call.
class SqlConnection
{
public:
    explicit SqlConnection(QString localPath = {});
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // How long a statement waits for another connection's lock before it fails; tests
    // shorten it to meet a held lock without waiting out the full time.
    static void setBusyTimeout(int milliseconds);
    static int busyTimeout();
    // This connection's own wait in place of the common one, set before it connects: a look
    // that must never hold up the window meets a held lock at once.
    void setOwnBusyTimeout(int milliseconds) { m_ownBusyTimeoutMs = milliseconds; }

    // Test seam: counting from now, the nth statement run on any connection (1 the next one)
    // fails with the given SQLite code, as when another program holds the database; 0 sets no
    // fault. Statements are every execute, select, transaction step and the read at connect.
    static void setStatementFault(int nth, int code = 5);
    // The statements run since the last setStatementFault.
    static int statementCount();

    void setDatabaseFile(const QString& localPath);
    QString databaseFile() const { return m_path; }

    // Opens an existing file read-write (never creates one) and reads from it once,
    // so a file that is not a database fails here.
    bool connect();
    // The same for a file this program only reads: no write can reach it.
    bool connectReadOnly();
    // Opens the file, creating it when missing, and makes sure it is on disk.
    bool createDatabase();
    bool isConnected() const { return m_db != nullptr; }
    // Closes the connection and keeps the error, for a caller that finds the file is not
    // the database it wants.
    void closeWithError(int code, const QString& message);

    bool execute(const QString& sql, const QVariantList& values = {});
    // No value when the statement fails; a record set (perhaps without rows) otherwise.
    std::optional<RecordSet> select(const QString& sql, const QVariantList& values = {});

    bool begin();
    bool beginImmediate();
    bool commit();
    // Harmless when nothing is open or no transaction runs.
    void rollback();

    qint64 lastInsertRowId() const;
    int changes() const;

    int errorCode() const { return m_errorCode; }
    // The last failure was another connection holding the database (SQLite's busy and locked
    // codes): the statement is sound, the file was not free.
    bool heldElsewhere() const { return m_errorCode == 5 || m_errorCode == 6; }
    QString errorMessage() const { return m_errorMessage; }

private:
    bool open(int flags);
    bool connectWith(int flags);
    void close();
    // The kept statement for the text, ready to bind; null (error taken) when it does not
    // prepare.
    sqlite3_stmt* prepared(const QString& sql);
    void takeError();
    void setError(int code, const QString& message);
    // Counts the statement about to run; false (the error taken) when the seam fails it.
    bool statementAllowed();

    QString m_path;
    sqlite3* m_db = nullptr;
    QHash<QByteArray, sqlite3_stmt*> m_statements;
    int waitForLocks() const;

    int m_busyTimeoutMs = -1;
    std::optional<int> m_ownBusyTimeoutMs;
    int m_errorCode = 0;
    QString m_errorMessage;
};

} // namespace platform
