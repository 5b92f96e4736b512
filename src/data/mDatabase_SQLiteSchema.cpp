/*
 * Builds the main database from one list of CREATE statements, and uses the same list to recognise
 * an existing database and to answer for a table's columns, so a changed statement takes effect in
 * all three. Creating and judging a file work on the URL passed in. Seeding works on the file the
 * database setting names, so that setting must already point to the new file when the default
 * records are added.
 */
#include "mDatabase_SQLiteSchema.h"

#include "core/mCodebaseStd.h"
#include "data/mDatabase_SQLite.h"
#include "platform/SqlConnection.h"
#include "platform/UrlPath.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace mDatabase_SQLiteSchema {
namespace {

using platform::SqlConnection;

// The texts are parsed as well as executed, so their form matters: "CREATE TABLE", the name and
// the opening bracket stand one space apart, and the closing bracket is the last character. A type
// such as DECIMAL(10,2) would be split in two by fColumnDeclarations. Indexes follow the tables
// because SQLite refuses an index on a table that does not exist yet.
const QStringList& creationStatements()
{
    static const QStringList statements{
        QStringLiteral(
            "CREATE TABLE bas_tdo_main (tdo_pk INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL , "
            "tdo_updguid VARCHAR, tdo_encrypted INTEGER, tdo_active INTEGER, tdo_user VARCHAR, "
            "tdo_dateinserted VARCHAR, tdo_dateupdated VARCHAR, tdo_metadata VARCHAR, "
            "tdo_information VARCHAR, tdo_priority INTEGER, tdo_hdr_pk VARCHAR, tdo_type VARCHAR, "
            "tdo_urgency VARCHAR, tdo_title VARCHAR, tdo_contact_pk INTEGER, "
            "tdo_contact_name VARCHAR, tdo_sticky INTEGER, tdo_bold INTEGER, tdo_italic INTEGER, "
            "tdo_underline INTEGER, tdo_complete INTEGER, tdo_rtffilename VARCHAR(100), "
            "tdo_srt_idvhdg INTEGER, tdo_srt_allhdg INTEGER, tdo_srt_urgency INTEGER, "
            "tdo_srt_type INTEGER, tdo_srt_fennar INTEGER, tdo_vau_pk INTEGER)"),
        QStringLiteral(
            "CREATE TABLE bas_vau_main (vau_pk INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL , "
            "vau_updguid VARCHAR, vau_encrypted INTEGER, vau_user VARCHAR, "
            "vau_dateinserted VARCHAR, vau_dateupdated VARCHAR, vau_metadata VARCHAR, "
            "vau_information VARCHAR, vau_cat_pk VARCHAR, vau_title VARCHAR, "
            "vau_contact_pk INTEGER, vau_contact_name VARCHAR, vau_sticky INTEGER, "
            "vau_bold INTEGER, vau_italic INTEGER, vau_underline INTEGER, vau_attachmain INTEGER, "
            "vau_srt_idvcat INTEGER, vau_srt_allcat INTEGER, vau_srt_fennar INTEGER)"),
        QStringLiteral(
            "CREATE TABLE bas_cat_main (cat_pk INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL , "
            "cat_updguid VARCHAR, cat_category VARCHAR)"),
        QStringLiteral(
            "CREATE TABLE bas_hdr_main (hdr_pk INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL , "
            "hdr_updguid VARCHAR, hdr_heading VARCHAR)"),
        QStringLiteral(
            "CREATE TABLE bas_doc_main (doc_pk INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL , "
            "doc_updguid VARCHAR, doc_header VARCHAR, doc_hdr_pk INTEGER, doc_date VARCHAR, "
            "doc_directory VARCHAR, doc_viewname VARCHAR, doc_diskname VARCHAR, "
            "doc_freetext VARCHAR, doc_source INTEGER)"),
        QStringLiteral(
            "CREATE TABLE bas_myy_main (myy_pk INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL , "
            "myy_updguid VARCHAR, myy_title VARCHAR, myy_description VARCHAR, "
            "myy_sortorder INTEGER, myy_dateupdated VARCHAR)"),
        QStringLiteral("CREATE INDEX tdo_title ON bas_tdo_main (tdo_title)"),
        QStringLiteral("CREATE INDEX vau_title ON bas_vau_main (vau_title)"),
        QStringLiteral("CREATE INDEX doc_pk ON bas_doc_main (doc_pk)"),
        QStringLiteral("CREATE INDEX doc_hdr_pk ON bas_doc_main (doc_hdr_pk)")};
    return statements;
}

// Adds the rows with token "Virgin" when the table holds none; warning (6) when the
// database cannot be reached or written.
bool seedTable(const QString& table, const QString& tokenColumn, const QString& nameColumn,
               const QStringList& names)
{
    SqlConnection db;
    // The write lock is taken before the rows are counted. Otherwise another program could seed
    // the table between the count and the inserts, and the names would be there twice.
    if (!mDatabase_SQLite::openConnection(db) || !db.beginImmediate()) {
        mDatabase_SQLite::abandonWrite(db, 6);
        return false;
    }
    const auto rows = db.select(QStringLiteral("SELECT * FROM ") + table);
    if (!rows) {
        mDatabase_SQLite::abandonWrite(db, 6);
        return false;
    }
    // One row of any kind is enough to leave the table alone, so a default the user deleted stays
    // away while other rows remain. A table emptied completely is filled again.
    if (rows->recordCount() == 0) {
        // SQL parameters can stand for values only, so the table and column names go into the
        // text; they come from the constants below. Columns not named here stay NULL.
        const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                   .arg(table, tokenColumn, nameColumn);
        for (const QString& name : names) {
            // A failure at the second name also takes back the first, which leaves the table empty
            // and lets a later call seed it in full.
            if (!db.execute(insert, {QStringLiteral("Virgin"), name})) {
                mDatabase_SQLite::abandonWrite(db, 6);
                return false;
            }
        }
    }
    // Reached with nothing inserted too: the commit then just ends the transaction and gives up
    // the write lock.
    if (!db.commit()) {
        mDatabase_SQLite::abandonWrite(db, 6);
        return false;
    }
    return true;
}

} // namespace

bool fCreateDBIfNotExists(const QString& urlPath)
{
    const QString path = platform::UrlPath::toLocalFile(urlPath).value_or(QString());
    // Existence alone counts here, whatever the file holds; fIsMainDatabase is the test of its
    // contents.
    if (!path.isEmpty() && QFileInfo::exists(path))
        return true;

    SqlConnection db(path);
    bool created = db.createDatabase() && db.begin();
    // After the first failure the && skips the remaining statements, and since all run in one
    // transaction, tables already made are not committed.
    for (const QString& statement : creationStatements())
        created = created && db.execute(statement);
    if (created && db.commit())
        return true;

    db.rollback();
    mCodebaseStd::sDisplayWarningMessage(
        QStringLiteral("Warning:  Could Not Create Database (2) ...\n") +
        mDatabase_SQLite::fFailureReason(db));
    // Leave no half-made database behind to be taken for a good one next time.
    if (db.isConnected())
        QFile::remove(path);
    return false;
}

std::optional<bool> fIsMainDatabase(const QString& urlPath)
{
    const auto path = platform::UrlPath::toLocalFile(urlPath);
    SqlConnection db(path.value_or(QString()));
    const auto tables =
        path && db.connect()
            ? db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))
            : std::nullopt;
    // A held file has to be told apart from an unsuitable one: its tables are unknown, so the
    // answer is nothing rather than false. Nothing was written; abandonWrite is called for its
    // warning.
    if (!tables && db.heldElsewhere()) {
        mDatabase_SQLite::abandonWrite(db, 3);
        return std::nullopt;
    }
    // No local path, no connection or an unreadable table list ends here as a plain false, without
    // a message.
    if (!tables)
        return false;
    QStringList present;
    for (platform::RecordSet rows = *tables; !rows.eof(); rows.moveNext())
        present << rows.field(1).toString();
    // Captures bas_cat_main from "CREATE TABLE bas_cat_main (cat_pk ...". The index statements do
    // not match and are passed over, so a missing index does not fail the test, nor do differing
    // columns or extra tables.
    static const QRegularExpression tableName(QStringLiteral("^CREATE TABLE (\\w+)"));
    for (const QString& statement : creationStatements()) {
        const QRegularExpressionMatch match = tableName.match(statement);
        if (match.hasMatch() && !present.contains(match.captured(1), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

bool fCreateDefaultRecords()
{
    // Each result is stored first, because joining the calls with && would leave the later tables
    // unseeded after one failure. Each call has its own transaction, so what one seeded stays when
    // another fails.
    const bool headings = fCreateHeadingRecords();
    const bool categories = fCreateCategoryRecords();
    const bool pages = fCreateMyRecords();
    return headings && categories && pages;
}

// In a table that never held a row the keys follow the list: 1 Personal, 2 Ideas, 3 Business.
// AUTOINCREMENT does not reuse keys, so reseeding an emptied table gives higher ones.
bool fCreateHeadingRecords()
{
    return seedTable(
        QStringLiteral("bas_hdr_main"), QStringLiteral("hdr_updguid"),
        QStringLiteral("hdr_heading"),
        {QStringLiteral("Personal"), QStringLiteral("Ideas"), QStringLiteral("Business")});
}

bool fCreateCategoryRecords()
{
    return seedTable(QStringLiteral("bas_cat_main"), QStringLiteral("cat_updguid"),
                     QStringLiteral("cat_category"),
                     {QStringLiteral("Serial Numbers"), QStringLiteral("Credit Cards"),
                      QStringLiteral("Passwords")});
}

bool fCreateMyRecords()
{
    return seedTable(
        QStringLiteral("bas_myy_main"), QStringLiteral("myy_updguid"), QStringLiteral("myy_title"),
        {QStringLiteral("My Mission"), QStringLiteral("My Values"), QStringLiteral("My Thoughts"),
         QStringLiteral("My Inspiration"), QStringLiteral("My Focus")});
}

QString fTableStatement(const QString& table)
{
    // The closing " (" makes the whole name count: "bas_tdo" does not find bas_tdo_main. Unlike
    // the test in fIsMainDatabase, this match is case-sensitive.
    const QString start = QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (");
    for (const QString& statement : creationStatements()) {
        if (statement.startsWith(start))
            return statement;
    }
    return QString();
}

QStringList fColumnDeclarations(const QString& table)
{
    const QString statement = fTableStatement(table);
    // The first bracket opens the column list; later ones, as in VARCHAR(100), belong to a type.
    // For "T (a, b)" the size is 8 and open is 2, so 4 characters from position 3 are kept: "a,
    // b". An unknown table gives an empty statement, hence -1 and an empty list.
    const qsizetype open = statement.indexOf(QLatin1Char('('));
    if (open < 0)
        return {};
    // No declaration holds a comma of its own.
    QStringList declarations =
        statement.mid(open + 1, statement.size() - open - 2).split(QLatin1Char(','));
    for (QString& declaration : declarations)
        declaration = declaration.trimmed();
    return declarations;
}

} // namespace mDatabase_SQLiteSchema
