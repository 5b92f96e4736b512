#include "mDatabase_SQLite.h"

#include "core/Voskelpro.h"
#include "core/mCodebaseStd.h"
#include "data/UpdateTokenSink.h"
#include "platform/Messages.h"
#include "platform/UrlPath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <utility>
#include <variant>

#include <sys/stat.h>

namespace mDatabase_SQLite {
namespace {

using mCodebaseStd::sDisplayWarningMessage;
using platform::SqlConnection;
// What a statement of our own read: no value when it failed.
using Selected = std::optional<platform::RecordSet>;

// Column names with the values a writer stores in them, in stored order.
using Assignments = QList<std::pair<QString, QVariant>>;
using TokenSetter = void (UpdateTokenSink::*)(const QString&);

enum class Write
{
    Insert,
    Update
};

// A record field and the column that stores it. The token and the day the row was made
// are the insert's alone: an update checks and renews the one and keeps the other.
template <typename Record> struct FieldColumn
{
    const char* column;
    std::variant<QString Record::*, qint32 Record::*> field;
    bool insertOnly = false;
};

// The one list of a table's written columns, in stored order, that the insert and the
// update both take theirs from.
const FieldColumn<TaskRecord> kTaskColumns[] = {
    {"tdo_updguid", &TaskRecord::updGuid, true},
    {"tdo_encrypted", &TaskRecord::encrypted},
    {"tdo_active", &TaskRecord::active},
    {"tdo_user", &TaskRecord::user},
    {"tdo_dateinserted", &TaskRecord::dateInserted, true},
    {"tdo_dateupdated", &TaskRecord::dateUpdated},
    {"tdo_metadata", &TaskRecord::metadata},
    {"tdo_information", &TaskRecord::information},
    {"tdo_priority", &TaskRecord::priority},
    {"tdo_hdr_pk", &TaskRecord::headingKey},
    {"tdo_type", &TaskRecord::type},
    {"tdo_urgency", &TaskRecord::urgency},
    {"tdo_title", &TaskRecord::title},
    {"tdo_contact_pk", &TaskRecord::contactKey},
    {"tdo_contact_name", &TaskRecord::contactName},
    {"tdo_sticky", &TaskRecord::sticky},
    {"tdo_bold", &TaskRecord::bold},
    {"tdo_italic", &TaskRecord::italic},
    {"tdo_underline", &TaskRecord::underline},
    {"tdo_complete", &TaskRecord::complete},
    {"tdo_vau_pk", &TaskRecord::vaultKey},
};

const FieldColumn<VaultRecord> kVaultColumns[] = {
    {"vau_updguid", &VaultRecord::updGuid, true},
    {"vau_encrypted", &VaultRecord::encrypted},
    {"vau_user", &VaultRecord::user},
    {"vau_dateinserted", &VaultRecord::dateInserted, true},
    {"vau_dateupdated", &VaultRecord::dateUpdated},
    {"vau_metadata", &VaultRecord::metadata},
    {"vau_information", &VaultRecord::information},
    {"vau_cat_pk", &VaultRecord::categoryKey},
    {"vau_title", &VaultRecord::title},
    {"vau_contact_pk", &VaultRecord::contactKey},
    {"vau_contact_name", &VaultRecord::contactName},
    {"vau_sticky", &VaultRecord::sticky},
    {"vau_bold", &VaultRecord::bold},
    {"vau_italic", &VaultRecord::italic},
    {"vau_underline", &VaultRecord::underline},
    {"vau_attachmain", &VaultRecord::attachMain},
};

// A column that files a row under a row of another table, by that row's key held as text.
// A required parent that is gone stops the write; any other is filed under none.
struct ParentKey
{
    const char* column;
    const char* table;
    const char* keyColumn;
    bool required;
};

// A task whose heading went is listed under its urgency; a vault item has no list but its
// category's.
const ParentKey kTaskHeading{"tdo_hdr_pk", "bas_hdr_main", "hdr_pk", false};
const ParentKey kVaultCategory{"vau_cat_pk", "bas_cat_main", "cat_pk", true};

template <typename Record, std::size_t N>
Assignments assignmentsOf(const Record& record, const FieldColumn<Record> (&columns)[N],
                          Write write)
{
    Assignments assignments;
    for (const FieldColumn<Record>& column : columns) {
        if (column.insertOnly && write == Write::Update)
            continue;
        const QVariant value =
            std::visit([&record](auto field) { return QVariant(record.*field); }, column.field);
        assignments.append({QString::fromLatin1(column.column), value});
    }
    return assignments;
}

// SQLite's own code for a file that is not a database.
constexpr int kNotOurDatabase = 26;
// A look that must not hold up the window waits this long for another program's lock.
constexpr int kShortLookMs = 100;

std::function<void()> g_connectionProbe;
std::function<void()> g_tokenCheckProbe;
bool g_lastDBBusy = false;
// The last connect told that the database could not be used, and none has been made since:
// the reads that show what is stored have nothing to add until one is.
bool g_lastDBUnusable = false;

// Only a file that holds the main tables is taken: an empty file or another program's
// database is never written to, nor read as ours.
bool connectWithoutProbe(SqlConnection& db, const QString& localPath)
{
    db.setDatabaseFile(localPath);
    if (!db.connect())
        return false;
    const Selected tables = db.select(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                       "('bas_tdo_main', 'bas_vau_main', 'bas_cat_main', 'bas_hdr_main', "
                       "'bas_doc_main', 'bas_myy_main')"));
    if (!tables) {
        db.closeWithError(db.errorCode(), db.errorMessage());
        return false;
    }
    if (tables->field(1).toInt() != 6) {
        db.closeWithError(kNotOurDatabase, QStringLiteral("file is not a Voskelpro database"));
        return false;
    }
    return true;
}

bool connectTo(SqlConnection& db, const QString& localPath)
{
    if (g_connectionProbe)
        g_connectionProbe();
    return connectWithoutProbe(db, localPath);
}

// The file's identity and last change, to notice another program replacing or rewriting it.
struct FileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};

    bool operator==(const FileStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<FileStamp> stampOf(const QString& localPath)
{
    struct stat info;
    if (localPath.isEmpty() || ::stat(QFile::encodeName(localPath).constData(), &info) != 0)
        return std::nullopt;
    return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

QString settingFile()
{
    return platform::UrlPath::toLocalFile(mCodebaseStd::fFileNameFromLastDB()).value_or(QString());
}

// The main database's connection, kept open between calls so a list fill does not open the
// file and read its schema once per row. It is opened again when the database setting names
// another file or the file was replaced or changed by someone else (what a new connection
// would have seen is seen), and closed when the program quits. A call made while another
// holds it (a second save started inside the first) gets a connection of its own.
class MainConnection
{
public:
    MainConnection()
    {
        if (s_inUse) {
            m_own.emplace();
            m_db = &*m_own;
            m_connected = openConnection(*m_own);
        } else {
            if (g_connectionProbe)
                g_connectionProbe();
            m_db = &kept();
            s_inUse = true;
            const QString path = settingFile();
            const std::optional<FileStamp> stamp = stampOf(path);
            m_connected = m_db->isConnected() && path == m_db->databaseFile() && stamp && s_stamp &&
                          *stamp == *s_stamp;
            if (!m_connected) {
                s_stamp.reset();
                m_connected = connectWithoutProbe(*m_db, path);
            }
        }
        // A database that can be used again is no longer the one the last connect told of.
        if (m_connected)
            g_lastDBUnusable = false;
    }

    ~MainConnection()
    {
        if (m_own)
            return;
        // A transaction a failure left open is not carried into the next call.
        m_db->rollback();
        s_stamp = m_connected ? stampOf(m_db->databaseFile()) : std::nullopt;
        s_inUse = false;
    }

    MainConnection(const MainConnection&) = delete;
    MainConnection& operator=(const MainConnection&) = delete;

    bool connected() const { return m_connected; }
    SqlConnection& db() { return *m_db; }

private:
    static SqlConnection& kept()
    {
        static SqlConnection connection;
        static bool closedAtQuit = false;
        if (!closedAtQuit && QCoreApplication::instance()) {
            closedAtQuit = true;
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                             [] { connection.setDatabaseFile(QString()); });
        }
        return connection;
    }

    static inline bool s_inUse = false;
    static inline std::optional<FileStamp> s_stamp;

    SqlConnection* m_db = nullptr;
    std::optional<SqlConnection> m_own;
    bool m_connected = false;
};

QString connectionWarning(int number, int code, const QString& message)
{
    return QStringLiteral("Warning:  Could Not Connect to Database (%1) ...\n").arg(number) +
           fFailureReason(code, message);
}

QString connectionWarning(int number, const SqlConnection& db)
{
    return connectionWarning(number, db.errorCode(), db.errorMessage());
}

enum class FetchKind
{
    List,
    Chart,
    // The look-up of a category by name: a database that cannot be connected is told at
    // once, by the label alone.
    Lookup
};

// The rows the statement reads, perhaps none; a failure when the database cannot be reached
// or the statement fails. A statement SQLite rejects is told here ("Invalid SQL ..."); a
// database that could not be connected or was held by another program is left for the
// caller to tell, with the warning of what it then leaves undone. Charts tell a connection
// failure themselves, unless the last connect told it (see fDisplayFailed), and leave the
// statement out of their warning; a look-up tells one that is not another program's hold.
Rows fetch(const QString& label, const QString& sql, const QVariantList& values = {},
           FetchKind kind = FetchKind::List)
{
    try {
        MainConnection lease;
        SqlConnection& db = lease.db();
        if (!lease.connected()) {
            if (kind == FetchKind::Chart) {
                if (!g_lastDBUnusable)
                    sDisplayWarningMessage(connectionWarning(12, db));
                return Rows::toldFailure();
            }
            if (kind == FetchKind::Lookup && !db.heldElsewhere()) {
                sDisplayWarningMessage(QStringLiteral("Invalid SQL ...\n") + label +
                                       QLatin1Char('\n'));
                return Rows::toldFailure();
            }
            return Rows::failure(db.errorCode(), db.errorMessage());
        }
        Selected rows = db.select(sql, values);
        if (!rows) {
            if (db.heldElsewhere())
                return Rows::failure(db.errorCode(), db.errorMessage());
            sDisplayWarningMessage(
                QStringLiteral("Invalid SQL ...\n") + label +
                (kind != FetchKind::Chart ? QLatin1Char('\n') + sql : QString()));
            return Rows::rejectedStatement();
        }
        return Rows(std::move(*rows));
    } catch (...) {
        // A fetch never fails its caller: it hands over that it could not read.
        return Rows::failure(1, QStringLiteral("the read was interrupted"));
    }
}

Rows fetchLabelled(const QString& name, const QString& sql, const QVariantList& values = {})
{
    return fetch(QStringLiteral("mDatabase_SQLite.") + name, sql, values);
}

// The number of rows the statement selects; 0 when it cannot run, -1 after an exception.
qint32 countRows(const QString& sql, const QString& value)
{
    qint32 count = 0;
    try {
        MainConnection lease;
        if (lease.connected() && !sql.isEmpty()) {
            SqlConnection& db = lease.db();
            if (const Selected rows = db.select(sql, {value}))
                count = rows->recordCount();
        }
    } catch (...) {
        return -1;
    }
    return count;
}

// The mode of the rows of kTaskCountsSql that name a task of the urgency asked for.
const QString kListedMode = QStringLiteral("LISTED");

// Every task count of the navigation list from one read of the tasks: counted by heading
// key, type and urgency together first (the key with the most values first sorts quickest),
// then summed into the three groupings, which would each read the whole table again.
// The active tasks of urgency ?1 are counted one by one and also come as rows of their own
// (LISTED, key), so a list of them needs no read of the table of its own; with ?1 NULL
// there are none.
const QString kTaskCountsSql = QStringLiteral(
    "WITH grouped AS (SELECT tdo_urgency, tdo_type, tdo_hdr_pk, CASE WHEN tdo_urgency = ?1 "
    "THEN tdo_pk END AS listed, count(*) AS tasks FROM bas_tdo_main WHERE tdo_active = 1 "
    "GROUP BY tdo_hdr_pk, tdo_type, tdo_urgency, listed) "
    "SELECT 'URGENCY', tdo_urgency, sum(tasks) FROM grouped GROUP BY tdo_urgency UNION ALL "
    "SELECT 'TYPE', tdo_type, sum(tasks) FROM grouped GROUP BY tdo_type UNION ALL "
    "SELECT 'HEADING', hdr_heading, sum(tasks) FROM grouped, bas_hdr_main "
    "WHERE tdo_hdr_pk = hdr_pk GROUP BY hdr_heading UNION ALL "
    "SELECT 'LISTED', listed, 1 FROM grouped WHERE listed IS NOT NULL");

// Takes the rows of a grouped count (mode, value, count) into the counts, and the keys of
// the LISTED rows into `listed`.
void readGroups(platform::RecordSet& rows, P2Counts& counts, QList<qint32>& listed)
{
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const QString mode = rows.field(1).toString();
        if (mode == kListedMode)
            listed << rows.field(2).toInt();
        else
            counts.counts.insert({mode, rows.field(2).toString()}, rows.field(3).toInt());
    }
}

// Counts as countRows gives them, for every group of the statement's rows (mode, value,
// count). When nothing could be counted the counts say they failed (with -1 for every entry
// after an exception), so that no caller shows 0 for what it could not read.
P2Counts groupedCounts(const QString& sql, const QVariantList& values = {})
{
    P2Counts counts;
    try {
        MainConnection lease;
        Selected rows = lease.connected() ? lease.db().select(sql, values) : std::nullopt;
        if (!rows) {
            counts.failed = true;
            return counts;
        }
        QList<qint32> listed;
        readGroups(*rows, counts, listed);
    } catch (...) {
        counts.counts.clear();
        counts.missing = -1;
        counts.failed = true;
    }
    return counts;
}

enum class Filing
{
    Filed,
    Unread,
    ParentGone
};

// Run inside the write's transaction, so that nothing removes the parent row before this one
// is written: a key that names no row (any more) is stored empty, filing the row under none
// rather than under a key that names nothing, unless the parent is required.
Filing fileUnderExistingParent(SqlConnection& db, Assignments& assignments, const ParentKey* parent)
{
    if (!parent)
        return Filing::Filed;
    for (auto& [column, value] : assignments) {
        if (column != QLatin1String(parent->column) || value.toString().isEmpty())
            continue;
        const Selected row =
            db.select(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                          .arg(QLatin1String(parent->table), QLatin1String(parent->keyColumn)),
                      {value});
        if (!row)
            return Filing::Unread;
        if (row->recordCount() < 1) {
            if (parent->required)
                return Filing::ParentGone;
            value = QString();
        }
    }
    return Filing::Filed;
}

// Whether the write may go on under its parent; otherwise the transaction is ended and
// `result` says why: -1 after the warning, kVaultCategoryGone without one.
bool fParentAllowsWrite(SqlConnection& db, Assignments& assignments, const ParentKey* parent,
                        int warningNumber, qint32& result)
{
    switch (fileUnderExistingParent(db, assignments, parent)) {
    case Filing::Filed:
        return true;
    case Filing::Unread:
        abandonWrite(db, warningNumber);
        result = -1;
        return false;
    case Filing::ParentGone:
        db.rollback();
        result = kVaultCategoryGone;
        return false;
    }
    return false;
}

qint32 insertRow(int warningNumber, const QString& table, Assignments assignments,
                 const ParentKey* parent = nullptr, const FileStep* step = nullptr)
{
    MainConnection lease;
    SqlConnection& db = lease.db();
    if (!lease.connected() || !db.beginImmediate()) {
        abandonWrite(db, warningNumber);
        return -1;
    }
    if (qint32 refused = 0; !fParentAllowsWrite(db, assignments, parent, warningNumber, refused))
        return refused;
    QStringList columns;
    QStringList markers;
    QVariantList values;
    for (const auto& [column, value] : assignments) {
        columns << column;
        markers << QStringLiteral("?");
        values << value;
    }
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
    // The key is taken before the commit, by no statement of its own: every row the commit
    // stores is reported with its key, and no key is given for a row not stored.
    const qint64 key = db.execute(sql, values) ? db.lastInsertRowId() : 0;
    if (key <= 0) {
        abandonWrite(db, warningNumber);
        return -1;
    }
    if (step && !step->apply(qint32(key), db.databaseFile())) {
        db.rollback();
        return -1;
    }
    if (!db.commit()) {
        abandonWrite(db, warningNumber, step);
        return -1;
    }
    return qint32(key);
}

QString selectRowByKey(const QString& table, const QString& keyColumn, qint32 key)
{
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(table, keyColumn).arg(key);
}

// The token the clock gives, moved past the stored one when that is not older, so an
// accepted save never leaves the token it replaced (two saves within one second).
qint32 freshToken(const QString& storedToken)
{
    const qint32 now = mCodebaseStd::fCreateGUID();
    bool isNumber = false;
    const qint32 stored = storedToken.toInt(&isNumber);
    if (isNumber && now <= stored && stored < std::numeric_limits<qint32>::max())
        return stored + 1;
    return now;
}

// The token test and the write run in one write transaction, so of two saves prepared
// on the same token only the first gets through.
qint32 updateUnderToken(const QString& table, const QString& keyColumn, qint32 key,
                        const QString& tokenColumn, const QString& loadedToken,
                        Assignments assignments, TokenSetter handOver, bool showTokensWhenRefused,
                        const ParentKey* parent = nullptr)
{
    MainConnection lease;
    SqlConnection& db = lease.db();
    if (!lease.connected() || !db.beginImmediate()) {
        abandonWrite(db, 3);
        return -1;
    }
    const Selected row = db.select(selectRowByKey(table, keyColumn, key));
    // A row that could not be read may well be there: the save fails, it is not gone.
    if (!row) {
        abandonWrite(db, 3);
        return -1;
    }
    if (row->recordCount() < 1) {
        db.rollback();
        return 0;
    }
    // The token is every table's second column.
    const QString storedToken = row->field(2).toString();
    if (storedToken.compare(loadedToken, Qt::CaseInsensitive) != 0) {
        db.rollback();
        sDisplayWarningMessage(QStringLiteral("Your Update Was Not Accepted ... This Record Has "
                                              "Been Altered Elsewhere ..."));
        if (showTokensWhenRefused)
            mCodebaseStd::sDisplayPlainMessage(QStringLiteral("pk: ") + loadedToken +
                                               QStringLiteral("  -  ") + storedToken);
        return -2;
    }

    if (g_tokenCheckProbe)
        g_tokenCheckProbe();
    if (qint32 refused = 0; !fParentAllowsWrite(db, assignments, parent, 3, refused))
        return refused;
    const QString token = QString::number(freshToken(storedToken));
    QStringList sets{tokenColumn + QStringLiteral(" = ?")};
    QVariantList values{token};
    for (const auto& [column, value] : assignments) {
        sets << column + QStringLiteral(" = ?");
        values << value;
    }
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = %4")
                            .arg(table, sets.join(QStringLiteral(", ")), keyColumn)
                            .arg(key);
    if (!db.execute(sql, values) || !db.commit()) {
        abandonWrite(db, 3);
        return -1;
    }
    if (UpdateTokenSink* sink = UpdateTokenSink::current())
        (sink->*handOver)(token);
    return key;
}

// Stores a list position without looking at the update token. An empty column stores
// nothing but still answers for the row.
qint32 writeSortPosition(const QString& table, const QString& keyColumn, qint32 key,
                         const QString& column, qint32 position)
{
    MainConnection lease;
    SqlConnection& db = lease.db();
    if (!lease.connected() || !db.beginImmediate()) {
        abandonWrite(db, 3);
        return -1;
    }
    const Selected row = db.select(selectRowByKey(table, keyColumn, key));
    if (!row || row->recordCount() < 1) {
        db.rollback();
        return 0;
    }
    const bool written =
        column.isEmpty() || db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = %4")
                                           .arg(table, column, keyColumn)
                                           .arg(key),
                                       {position});
    if (!written || !db.commit()) {
        abandonWrite(db, 3);
        return -1;
    }
    return key;
}

// The keys of a list in its new order take positions 0, 1, 2 ... in one transaction: every
// row or none. A row already at its position is not written again, so a drag near the top
// of a long list writes only the rows it moved. The number of rows written; -1 after the
// warning.
qint32 writeSortPositions(const QString& table, const QString& keyColumn, const QString& column,
                          const QList<qint32>& keys)
{
    if (column.isEmpty())
        return 0;
    MainConnection lease;
    SqlConnection& db = lease.db();
    if (!lease.connected() || !db.beginImmediate()) {
        abandonWrite(db, 3);
        return -1;
    }
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE %3 = ?2 AND %2 IS NOT ?1")
                            .arg(table, column, keyColumn);
    qint32 written = 0;
    for (qint32 position = 0; position < keys.size(); ++position) {
        if (!db.execute(sql, {position, keys.at(position)})) {
            abandonWrite(db, 3);
            return -1;
        }
        written += db.changes();
    }
    if (!db.commit()) {
        abandonWrite(db, 3);
        return -1;
    }
    return written;
}

// The number of rows the statement deleted; -1 when it could not be done (after the
// warning, unless a step of the caller's refused). The step, which must stand or fall with
// the delete, runs after it inside the write, and only when a row went.
int deleteRows(const QString& sql, const QVariantList& values, qint32 key,
               const FileStep* step = nullptr)
{
    MainConnection lease;
    SqlConnection& db = lease.db();
    if (!lease.connected() || !db.beginImmediate() || !db.execute(sql, values)) {
        abandonWrite(db, 14);
        return -1;
    }
    const int deleted = db.changes();
    if (deleted == 0) {
        db.rollback();
        return 0;
    }
    if (step && !step->apply(key, db.databaseFile())) {
        db.rollback();
        return -1;
    }
    if (!db.commit()) {
        abandonWrite(db, 14, step);
        return -1;
    }
    return deleted;
}

bool deleteRow(const QString& table, const QString& keyColumn, qint32 key)
{
    return deleteRows(QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(table, keyColumn).arg(key),
                      {}, key) >= 0;
}

// The leading whole number of a text, 0 when it has none.
qint32 leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?\\d+"));
    return qint32(number.match(text).captured().trimmed().toLongLong());
}

// A list needs only each row's key, title and highlight flags.
QString taskColumns(Columns columns)
{
    return columns == Columns::List
               ? QStringLiteral("tdo_pk, tdo_title, tdo_bold, tdo_italic, tdo_underline, "
                                "tdo_complete")
               : QStringLiteral("*");
}

QString vaultColumns(Columns columns)
{
    return columns == Columns::List
               ? QStringLiteral("vau_pk, vau_title, vau_bold, vau_italic, vau_underline")
               : QStringLiteral("*");
}

// The sort column a selector names; empty for none.
QString taskSortColumn(qint32 which)
{
    static const QStringList columns{
        QStringLiteral("tdo_srt_urgency"), QStringLiteral("tdo_srt_type"),
        QStringLiteral("tdo_srt_allhdg"), QStringLiteral("tdo_srt_idvhdg")};
    return columns.value(which - 1);
}

QString vaultSortColumn(qint32 which)
{
    static const QStringList columns{QStringLiteral("vau_srt_allcat"),
                                     QStringLiteral("vau_srt_idvcat")};
    return columns.value(which - 1);
}

QString keyArray(const QList<qint32>& keys)
{
    QStringList numbers;
    numbers.reserve(keys.size());
    for (qint32 key : keys)
        numbers << QString::number(key);
    return QLatin1Char('[') + numbers.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

QString fFailureReason(int code, const QString& message)
{
    return QStringLiteral("Code: ") + QString::number(code) + QStringLiteral("  Message: ") +
           message.toUpper();
}

QString fFailureReason(const SqlConnection& db)
{
    return fFailureReason(db.errorCode(), db.errorMessage());
}

bool openConnection(SqlConnection& db)
{
    return connectTo(db, settingFile());
}

void abandonWrite(SqlConnection& db, int warningNumber, const FileStep* step)
{
    db.rollback();
    if (step)
        step->takeBack();
    sDisplayWarningMessage(connectionWarning(warningNumber, db));
}

bool fFetchFailed(const Rows& rows, int warningNumber)
{
    int code = 0;
    QString message;
    if (rows.takeUntoldFailure(code, message))
        sDisplayWarningMessage(connectionWarning(warningNumber, code, message));
    return rows.failed();
}

bool fDisplayFailed(const Rows& rows)
{
    // Until a connection is made every read fails as the connect did, which was told.
    if (g_lastDBUnusable)
        return rows.failed();
    return fFetchFailed(rows, 3);
}

void setConnectionProbe(std::function<void()> probe)
{
    g_connectionProbe = std::move(probe);
}

void setTokenCheckProbe(std::function<void()> probe)
{
    g_tokenCheckProbe = std::move(probe);
}

bool fOpenLastDBFile()
{
    g_lastDBBusy = false;
    g_lastDBUnusable = false;
    const auto path = platform::UrlPath::toLocalFile(mCodebaseStd::fFileNameFromLastDB());
    if (!path) {
        g_lastDBUnusable = true;
        sDisplayWarningMessage(QStringLiteral("Warning:  Could Not Connect to Database (5) ...\n"
                                              "The Database File May Not Exist ..."));
        return false;
    }
    if (!QFileInfo::exists(*path)) {
        g_lastDBUnusable = true;
        sDisplayWarningMessage(QStringLiteral("Warning:  Could Not Connect to Database (4) ...\n"
                                              "The Database File Does Not Exist ..."));
        return false;
    }
    SqlConnection db;
    if (connectTo(db, *path))
        return true;
    g_lastDBBusy = db.heldElsewhere();
    g_lastDBUnusable = true;
    sDisplayWarningMessage(connectionWarning(3, db));
    return false;
}

bool fLastDBBusy()
{
    return g_lastDBBusy;
}

QString fLastDBFile()
{
    return settingFile();
}

bool fConnectSQLite()
{
    Voskelpro* app = App();
    try {
        app->SETpDBConnected(fOpenLastDBFile());
    } catch (...) {
        // The caller learns only whether the database is connected.
    }
    return app->GETpDBConnected();
}

Rows fFetchAllCategorysNotCARET()
{
    return fetchLabelled(QStringLiteral("fFetchAllCategorys"),
                         QStringLiteral("SELECT cat_pk, cat_category FROM bas_cat_main WHERE "
                                        "cat_category NOT LIKE '^%' ORDER BY cat_category"));
}

Rows fFetchAllHeadings()
{
    return fetchLabelled(
        QStringLiteral("fFetchAllHeadings"),
        QStringLiteral("SELECT hdr_pk, hdr_heading FROM bas_hdr_main ORDER BY hdr_heading"));
}

Rows fFetchAllItems(Columns columns)
{
    return fetchLabelled(QStringLiteral("fFetchAllItems"),
                         QStringLiteral("SELECT %1 FROM bas_tdo_main WHERE tdo_active = 1 ORDER BY "
                                        "tdo_srt_allhdg, tdo_title")
                             .arg(taskColumns(columns)));
}

Rows fFetchAllVItems(Columns columns)
{
    return fetchLabelled(
        QStringLiteral("fFetchAllVItems"),
        QStringLiteral("SELECT %1 FROM bas_vau_main ORDER BY vau_srt_allcat, vau_title")
            .arg(vaultColumns(columns)));
}

Rows fFetchCategoryByCategory(const QString& category)
{
    return fetchLabelled(QStringLiteral("fFetchCategoryByCategory"),
                         QStringLiteral("SELECT * FROM bas_cat_main WHERE cat_category = ?"),
                         {category});
}

Rows fFetchCategoryChartData()
{
    return fetch(QStringLiteral("mDatabase_SQLite.fFetchCategoryChartData"),
                 QStringLiteral("SELECT cat_category AS LAB, count(cat_category) AS QTY "
                                "FROM bas_cat_main, bas_vau_main WHERE cat_pk = vau_cat_pk "
                                "GROUP BY cat_category ORDER BY cat_category DESC"),
                 {}, FetchKind::Chart);
}

Rows fFetchHeadingbyHeading(const QString& heading)
{
    return fetchLabelled(QStringLiteral("fFetchHeadingByHeading"),
                         QStringLiteral("SELECT * FROM bas_hdr_main WHERE hdr_heading = ?"),
                         {heading});
}

Rows fFetchHeadingsChartData()
{
    return fetch(QStringLiteral("mDatabase_SQLite.fFetchHeadingsChartData"),
                 QStringLiteral("SELECT hdr_heading AS LAB, count(hdr_heading) AS QTY "
                                "FROM bas_hdr_main, bas_tdo_main WHERE hdr_pk = tdo_hdr_pk "
                                "GROUP BY hdr_heading ORDER BY hdr_heading DESC"),
                 {}, FetchKind::Chart);
}

Rows fFetchItemByTitle(const QString& title)
{
    return fetchLabelled(
        QStringLiteral("fFetchItemByTitle"),
        QStringLiteral("SELECT * FROM bas_tdo_main WHERE tdo_title = ? AND tdo_active = 1"),
        {title});
}

Rows fFetchItemsByHeading(const QString& headingKey, Columns columns)
{
    return fetchLabelled(QStringLiteral("fFetchItemsByHeading"),
                         QStringLiteral("SELECT %1 FROM bas_tdo_main WHERE tdo_hdr_pk = ? AND "
                                        "tdo_active = 1 ORDER BY tdo_srt_idvhdg, tdo_title")
                             .arg(taskColumns(columns)),
                         {headingKey});
}

Rows fFetchItemsByQSearch(const QString& search)
{
    const QString pattern = QLatin1Char('%') + search + QLatin1Char('%');
    return fetchLabelled(QStringLiteral("fFetchItemsByQSearch"),
                         QStringLiteral("SELECT tdo_pk, tdo_title FROM bas_tdo_main WHERE "
                                        "(tdo_title LIKE ? ESCAPE '\\' OR tdo_information LIKE ? "
                                        "ESCAPE '\\') AND "
                                        "tdo_active = 1 ORDER BY tdo_priority, tdo_title"),
                         {pattern, pattern});
}

Rows fFetchItemsByType(const QString& type, Columns columns)
{
    return fetchLabelled(QStringLiteral("fFetchItemsByType"),
                         QStringLiteral("SELECT %1 FROM bas_tdo_main WHERE tdo_type = ? AND "
                                        "tdo_active = 1 ORDER BY tdo_srt_type, tdo_title")
                             .arg(taskColumns(columns)),
                         {type});
}

Rows fFetchItemsByUrgency(const QString& urgency, Columns columns)
{
    return fetchLabelled(QStringLiteral("fFetchItemsByUrgency"),
                         QStringLiteral("SELECT %1 FROM bas_tdo_main WHERE tdo_urgency = ? AND "
                                        "tdo_active = 1 ORDER BY tdo_srt_urgency, tdo_title")
                             .arg(taskColumns(columns)),
                         {urgency});
}

Rows fFetchVItemByTitle(const QString& title)
{
    return fetchLabelled(QStringLiteral("fFetchVItemByTitle"),
                         QStringLiteral("SELECT * FROM bas_vau_main WHERE vau_title = ?"), {title});
}

Rows fFetchVItemsByQSearch(const QString& search)
{
    const QString pattern = QLatin1Char('%') + search + QLatin1Char('%');
    return fetchLabelled(QStringLiteral("fFetchVItemsByQSearch"),
                         QStringLiteral("SELECT vau_pk, vau_title FROM bas_vau_main WHERE "
                                        "vau_title LIKE ? ESCAPE '\\' OR vau_information LIKE ? "
                                        "ESCAPE '\\' "
                                        "ORDER BY vau_title"),
                         {pattern, pattern});
}

Rows fFetchItemListDataByPK(qint32 key)
{
    return fetchLabelled(QStringLiteral("fFetchItemListDataByPK"),
                         QStringLiteral("SELECT tdo_bold, tdo_italic, tdo_underline, tdo_complete "
                                        "FROM bas_tdo_main WHERE tdo_pk = %1 AND tdo_active = 1")
                             .arg(key));
}

// The bound list of keys is read as a JSON array, so one statement serves any number of rows.
Rows fFetchItemListDataByPKs(const QList<qint32>& keys)
{
    return fetchLabelled(QStringLiteral("fFetchItemListDataByPK"),
                         QStringLiteral("SELECT tdo_bold, tdo_italic, tdo_underline, tdo_complete, "
                                        "tdo_pk FROM bas_tdo_main WHERE tdo_pk IN (SELECT value "
                                        "FROM json_each(?)) AND tdo_active = 1"),
                         {keyArray(keys)});
}

Rows fFetchVItemListDataByPKs(const QList<qint32>& keys)
{
    return fetchLabelled(QStringLiteral("fFetchVItemListDataByPK"),
                         QStringLiteral("SELECT vau_bold, vau_italic, vau_underline, vau_pk FROM "
                                        "bas_vau_main WHERE vau_pk IN (SELECT value FROM "
                                        "json_each(?))"),
                         {keyArray(keys)});
}

Rows fFetchVItemListDataByPK(qint32 key)
{
    return fetchLabelled(QStringLiteral("fFetchVItemListDataByPK"),
                         QStringLiteral("SELECT vau_bold, vau_italic, vau_underline FROM "
                                        "bas_vau_main WHERE vau_pk = %1")
                             .arg(key));
}

Rows fFetchAllAttachmentsByHeader(qint32 ownerKey, qint32 source)
{
    return fetchLabelled(QStringLiteral("fFetchAllAttachmentsByHeader"),
                         QStringLiteral("SELECT doc_viewname, doc_date, doc_directory, doc_pk FROM "
                                        "bas_doc_main WHERE doc_hdr_pk = %1 AND doc_source = %2 "
                                        "ORDER BY doc_viewname")
                             .arg(ownerKey)
                             .arg(source == 1 ? 1 : 0));
}

Rows fFetchAttachmentByPK(qint32 key)
{
    return fetchLabelled(QStringLiteral("fFetchAttachmentByPK"),
                         QStringLiteral("SELECT doc_directory, doc_viewname FROM bas_doc_main "
                                        "WHERE doc_pk = %1")
                             .arg(key));
}

Rows fFetchAllAttachments()
{
    return fetchLabelled(QStringLiteral("fFetchAllAttachments"),
                         QStringLiteral("SELECT * FROM bas_doc_main ORDER BY doc_viewname"));
}

Rows fFetchCARETCategories()
{
    return fetchLabelled(QStringLiteral("fFetchAllCategorys"),
                         QStringLiteral("SELECT cat_pk, cat_category FROM bas_cat_main WHERE "
                                        "cat_category LIKE '^%' ORDER BY cat_category"));
}

Rows fFetchAllMyRecords()
{
    return fetchLabelled(QStringLiteral("fFetchAllMyRecords"),
                         QStringLiteral("SELECT * FROM bas_myy_main ORDER BY myy_sortorder"));
}

Rows fFetchMyByTitle(const QString& title)
{
    return fetchLabelled(QStringLiteral("fFetchMyByTitle"),
                         QStringLiteral("SELECT * FROM bas_myy_main WHERE myy_title = ?"), {title});
}

Rows fFetchVItemByPK(const QString& key)
{
    return fetchLabelled(QStringLiteral("fFetchVItemByPK"),
                         QStringLiteral("SELECT * FROM bas_vau_main WHERE vau_pk = ?"), {key});
}

Rows fFetchItemByPK(const QString& key)
{
    return fetchLabelled(
        QStringLiteral("fFetchItemByPK"),
        QStringLiteral("SELECT * FROM bas_tdo_main WHERE tdo_pk = ? AND tdo_active = 1"), {key});
}

Rows fFetchVItemNameByPK(const QString& key)
{
    return fetchLabelled(
        QStringLiteral("fFetchVItemByPK"),
        QStringLiteral("SELECT vau_pk, vau_title FROM bas_vau_main WHERE vau_pk = %1")
            .arg(leadingNumber(key)));
}

Rows fFetchVItemsByCategory(const QString& categoryKey, Columns columns)
{
    return fetchLabelled(QStringLiteral("fFetchVItemsByCategory"),
                         QStringLiteral("SELECT %1 FROM bas_vau_main WHERE vau_cat_pk = ? "
                                        "ORDER BY vau_srt_idvcat, vau_title")
                             .arg(vaultColumns(columns)),
                         {categoryKey});
}

Rows fFetchItemByVauPK(const QString& vaultKey)
{
    return fetchLabelled(
        QStringLiteral("fFetchItemByPK"),
        QStringLiteral("SELECT * FROM bas_tdo_main WHERE tdo_vau_pk = ? AND tdo_active = 1"),
        {vaultKey});
}

Rows fFetchSpecificCategory(const QString& category)
{
    return fetch(
        QStringLiteral("mDatabase_SQLite.fFetchAllCategorys"),
        QStringLiteral("SELECT cat_pk, cat_category FROM bas_cat_main WHERE cat_category = ?"),
        {category}, FetchKind::Lookup);
}

Rows fCountSys()
{
    return fetchLabelled(QStringLiteral("fCountSys"),
                         QStringLiteral("SELECT count(*) FROM bas_sys_main"));
}

// Names no table that may be missing, so it reads on any main database.
Rows fFetchSchemaParts()
{
    return fetchLabelled(
        QStringLiteral("fFetchSchemaParts"),
        QStringLiteral(
            "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = "
            "'bas_sys_main') AS sys_table, (SELECT count(*) FROM pragma_table_info('bas_doc_main') "
            "WHERE name = 'doc_source') AS doc_source, (SELECT count(*) FROM bas_cat_main WHERE "
            "cat_category = '^ Journal') AS journal, (SELECT count(*) FROM bas_cat_main WHERE "
            "cat_category = '^ Snippets') AS snippets"));
}

// Names no column: it reads a system table of any layout.
Rows fFetchSystemRecords()
{
    return fetchLabelled(QStringLiteral("fFetchSystemRecords"),
                         QStringLiteral("SELECT * FROM bas_sys_main"));
}

Rows fFetchAllVItems4Export()
{
    return fetchLabelled(
        QStringLiteral("fFetchAllVItems"),
        QStringLiteral("SELECT vau_pk, vau_updguid, vau_cat_pk, vau_contact_pk, vau_dateinserted, "
                       "vau_dateupdated, vau_sticky, vau_user, vau_title, vau_metadata, "
                       "vau_information FROM bas_vau_main ORDER BY vau_title"));
}

Rows fFetchAllCategories4Export()
{
    return fetchLabelled(QStringLiteral("fFetchAllCategories"),
                         QStringLiteral("SELECT * FROM bas_cat_main ORDER BY cat_pk"));
}

qint32 fCountItemsByP2(const QString& value, const QString& mode)
{
    QString sql;
    if (mode.compare(QLatin1String("URGENCY"), Qt::CaseInsensitive) == 0) {
        sql = QStringLiteral(
            "SELECT tdo_pk FROM bas_tdo_main WHERE tdo_urgency = ? AND tdo_active = 1");
    } else if (mode.compare(QLatin1String("TYPE"), Qt::CaseInsensitive) == 0) {
        sql =
            QStringLiteral("SELECT tdo_pk FROM bas_tdo_main WHERE tdo_type = ? AND tdo_active = 1");
    } else if (mode.compare(QLatin1String("HEADING"), Qt::CaseInsensitive) == 0) {
        sql = QStringLiteral("SELECT tdo_pk FROM bas_tdo_main, bas_hdr_main WHERE tdo_hdr_pk = "
                             "hdr_pk AND hdr_heading = ? AND tdo_active = 1");
    }
    return countRows(sql, value);
}

// The same rows fCountItemsByP2 counts, for every urgency, type and heading name at once.
P2Counts fCountItemsByP2All()
{
    return groupedCounts(kTaskCountsSql, {QVariant()});
}

TaskOverview fFetchTaskOverview(const QString& urgency)
{
    TaskOverview overview;
    try {
        {
            MainConnection lease;
            SqlConnection& db = lease.db();
            // Both reads see the same tasks; the lease ends the read.
            Selected groups = lease.connected() && db.begin() ? db.select(kTaskCountsSql, {urgency})
                                                              : std::nullopt;
            Selected tasks;
            if (groups) {
                QList<qint32> listed;
                readGroups(*groups, overview.counts, listed);
                // In key order, as a read of the whole table meets them.
                std::sort(listed.begin(), listed.end());
                tasks = db.select(
                    QStringLiteral("SELECT ") + taskColumns(Columns::List) +
                        QStringLiteral(" FROM bas_tdo_main WHERE tdo_pk IN "
                                       "(SELECT value FROM json_each(?1)) AND tdo_urgency = ?2 "
                                       "AND tdo_active = 1 ORDER BY tdo_srt_urgency, tdo_title"),
                    {keyArray(listed), urgency});
            }
            if (tasks) {
                overview.urgencyTasks = Rows(std::move(*tasks));
                return overview;
            }
            if (!lease.connected() || db.heldElsewhere()) {
                // Neither the counts nor the list are taken from a read that did not finish.
                overview.counts = P2Counts();
                overview.counts.failed = true;
                overview.urgencyTasks = Rows::failure(db.errorCode(), db.errorMessage());
                return overview;
            }
        }
        // A statement SQLite rejects (a column a file never upgraded lacks) fails again at
        // every try: each part is read alone, as its own routine reads and tells it.
        return {fCountItemsByP2All(), fFetchItemsByUrgency(urgency, Columns::List)};
    } catch (...) {
        overview.counts = P2Counts();
        overview.counts.missing = -1;
        overview.counts.failed = true;
        overview.urgencyTasks = Rows::failure(1, QStringLiteral("the read was interrupted"));
    }
    return overview;
}

P2Counts fCountVaultItemsByP2All()
{
    return groupedCounts(
        QStringLiteral("SELECT 'HEADING', cat_category, count(*) FROM bas_vau_main, bas_cat_main "
                       "WHERE vau_cat_pk = cat_pk GROUP BY cat_category"));
}

std::optional<qint32> fCountItemsByHeadingPK(qint32 headingKey)
{
    try {
        MainConnection lease;
        SqlConnection& db = lease.db();
        if (!lease.connected())
            return std::nullopt;
        Selected rows = db.select(QStringLiteral("SELECT count(*) FROM bas_tdo_main WHERE "
                                                 "tdo_hdr_pk = ? AND tdo_active = 1"),
                                  {QString::number(headingKey)});
        if (!rows || rows->recordCount() < 1)
            return std::nullopt;
        rows->moveFirst();
        return rows->field(1).toInt();
    } catch (...) {
        return std::nullopt;
    }
}

qint32 fCountVaultItemsByP2(const QString& value, const QString& mode)
{
    QString sql;
    if (mode.compare(QLatin1String("HEADING"), Qt::CaseInsensitive) == 0) {
        sql = QStringLiteral("SELECT vau_pk FROM bas_vau_main, bas_cat_main WHERE vau_cat_pk = "
                             "cat_pk AND cat_category = ?");
    }
    return countRows(sql, value);
}

qint32 fReturnLastRowID(SqlConnection& db)
{
    const Selected rows = db.select(QStringLiteral("SELECT last_insert_rowid() AS pk"));
    if (!rows) {
        sDisplayWarningMessage(QStringLiteral("Last ROWID:  Nil Returned ..."));
        return -1;
    }
    if (rows->recordCount() < 1) {
        sDisplayWarningMessage(QStringLiteral("Last ROWID:  Error Selecting ..."));
        return -1;
    }
    return rows->field(QStringLiteral("pk")).toInt();
}

qint32 fInsertCategory(const QString& updGuid, const QString& category)
{
    return insertRow(
        1, QStringLiteral("bas_cat_main"),
        {{QStringLiteral("cat_updguid"), updGuid}, {QStringLiteral("cat_category"), category}});
}

qint32 fInsertHeading(const QString& updGuid, const QString& heading)
{
    return insertRow(
        1, QStringLiteral("bas_hdr_main"),
        {{QStringLiteral("hdr_updguid"), updGuid}, {QStringLiteral("hdr_heading"), heading}});
}

qint32 fInsertItem(const TaskRecord& task)
{
    return insertRow(2, QStringLiteral("bas_tdo_main"),
                     assignmentsOf(task, kTaskColumns, Write::Insert), &kTaskHeading);
}

qint32 fInsertVItem(const VaultRecord& item)
{
    return insertRow(2, QStringLiteral("bas_vau_main"),
                     assignmentsOf(item, kVaultColumns, Write::Insert), &kVaultCategory);
}

qint32 fInsertAttachRecord(const QString& updGuid, const QString& header, qint32 ownerKey,
                           const QString& date, const QString& directory, const QString& viewName,
                           const QString& diskName, const QString& freeText, qint32 source,
                           const FileStep* step)
{
    return insertRow(2, QStringLiteral("bas_doc_main"),
                     {{QStringLiteral("doc_updguid"), updGuid},
                      {QStringLiteral("doc_header"), header},
                      {QStringLiteral("doc_hdr_pk"), ownerKey},
                      {QStringLiteral("doc_date"), date},
                      {QStringLiteral("doc_directory"), directory},
                      {QStringLiteral("doc_viewname"), viewName},
                      {QStringLiteral("doc_diskname"), diskName},
                      {QStringLiteral("doc_freetext"), freeText},
                      {QStringLiteral("doc_source"), source}},
                     nullptr, step);
}

qint32 fUpdateItem(const TaskRecord& task)
{
    return updateUnderToken(QStringLiteral("bas_tdo_main"), QStringLiteral("tdo_pk"), task.key,
                            QStringLiteral("tdo_updguid"), task.updGuid,
                            assignmentsOf(task, kTaskColumns, Write::Update),
                            &UpdateTokenSink::setUpdGUID, false, &kTaskHeading);
}

qint32 fUpdateVItem(const VaultRecord& item)
{
    return updateUnderToken(QStringLiteral("bas_vau_main"), QStringLiteral("vau_pk"), item.key,
                            QStringLiteral("vau_updguid"), item.updGuid,
                            assignmentsOf(item, kVaultColumns, Write::Update),
                            &UpdateTokenSink::setVUpdGuid, false, &kVaultCategory);
}

qint32 fUpdateMy(const QString& loadedToken, const QString& title, const QString& description,
                 std::optional<qint32> sortOrder, const QString& dateUpdated, qint32 key)
{
    Assignments assignments{{QStringLiteral("myy_title"), title},
                            {QStringLiteral("myy_description"), description}};
    if (sortOrder)
        assignments.append({QStringLiteral("myy_sortorder"), *sortOrder});
    assignments.append({QStringLiteral("myy_dateupdated"), dateUpdated});
    return updateUnderToken(QStringLiteral("bas_myy_main"), QStringLiteral("myy_pk"), key,
                            QStringLiteral("myy_updguid"), loadedToken, assignments,
                            &UpdateTokenSink::setMyUpdGUID, true);
}

qint32 fUpdateItemSortsByPK(qint32 sortValue, qint32 key, qint32 which)
{
    return writeSortPosition(QStringLiteral("bas_tdo_main"), QStringLiteral("tdo_pk"), key,
                             taskSortColumn(which), sortValue);
}

qint32 fUpdateVaultSortsByPK(qint32 sortValue, qint32 key, qint32 which)
{
    return writeSortPosition(QStringLiteral("bas_vau_main"), QStringLiteral("vau_pk"), key,
                             vaultSortColumn(which), sortValue);
}

qint32 fUpdateItemSorts(const QList<qint32>& keys, qint32 which)
{
    return writeSortPositions(QStringLiteral("bas_tdo_main"), QStringLiteral("tdo_pk"),
                              taskSortColumn(which), keys);
}

qint32 fUpdateVaultSorts(const QList<qint32>& keys, qint32 which)
{
    return writeSortPositions(QStringLiteral("bas_vau_main"), QStringLiteral("vau_pk"),
                              vaultSortColumn(which), keys);
}

qint32 fUpdateMySortByPK(qint32 sortValue, qint32 key)
{
    return writeSortPosition(QStringLiteral("bas_myy_main"), QStringLiteral("myy_pk"), key,
                             QStringLiteral("myy_sortorder"), sortValue);
}

qint32 fUpdateMySorts(const QList<qint32>& keys)
{
    return writeSortPositions(QStringLiteral("bas_myy_main"), QStringLiteral("myy_pk"),
                              QStringLiteral("myy_sortorder"), keys);
}

bool sUpdateAttachDirectory(const QList<std::pair<qint32, QString>>& directories)
{
    if (directories.isEmpty())
        return true;
    MainConnection lease;
    SqlConnection& db = lease.db();
    if (!lease.connected() || !db.beginImmediate()) {
        abandonWrite(db, 3);
        return false;
    }
    for (const auto& [key, directory] : directories) {
        if (!db.execute(
                QStringLiteral("UPDATE bas_doc_main SET doc_directory = ? WHERE doc_pk = ?"),
                {directory, key})) {
            abandonWrite(db, 3);
            return false;
        }
    }
    if (!db.commit()) {
        abandonWrite(db, 3);
        return false;
    }
    return true;
}

bool fDeleteCategory(qint32 key)
{
    return deleteRow(QStringLiteral("bas_cat_main"), QStringLiteral("cat_pk"), key);
}

bool fDeleteHeading(qint32 key)
{
    return deleteRow(QStringLiteral("bas_hdr_main"), QStringLiteral("hdr_pk"), key);
}

bool fDeleteItem(qint32 key)
{
    return deleteRow(QStringLiteral("bas_tdo_main"), QStringLiteral("tdo_pk"), key);
}

bool fDeleteVItem(qint32 key)
{
    return deleteRow(QStringLiteral("bas_vau_main"), QStringLiteral("vau_pk"), key);
}

qint32 fDeleteAttachmentRecord(qint32 key, const QString& directory, const FileStep* step)
{
    // The row goes only while it names the file the step works on; another program may have
    // deleted it, or pointed it elsewhere, since the caller read it.
    const int deleted = deleteRows(QStringLiteral("DELETE FROM bas_doc_main WHERE doc_pk = ? AND "
                                                  "doc_directory = ?"),
                                   {key, directory}, key, step);
    return deleted > 0 ? key : deleted;
}

std::optional<QList<AttachmentRecordState>>
fAttachmentRecordsStored(const QString& databaseFile,
                         const QList<std::pair<qint32, QString>>& records)
{
    SqlConnection db;
    // Asked as the window comes up: a file another program holds is asked again later.
    db.setOwnBusyTimeout(kShortLookMs);
    if (!connectTo(db, databaseFile))
        return std::nullopt;
    QList<AttachmentRecordState> states;
    for (const auto& [key, directory] : records) {
        const Selected rows = db.select(
            QStringLiteral("SELECT (SELECT count(*) FROM bas_doc_main WHERE doc_pk = ? AND "
                           "doc_directory = ?), (SELECT count(*) FROM bas_doc_main WHERE "
                           "doc_directory = ?)"),
            {key, directory, directory});
        if (!rows || rows->eof())
            return std::nullopt;
        states.append({rows->field(1).toInt() != 0, rows->field(2).toInt() != 0});
    }
    return states;
}

} // namespace mDatabase_SQLite
