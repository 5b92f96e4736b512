/*
 * Builds SQLite databases in an older table layout and fills them with fixed rows, for tests that
 * read or convert such files. Each table's CREATE statement is a string of its own, so a caller
 * can pass any selection of them to makeEarlierProduct, which runs them in the order given and
 * then inserts the rows whose table was among them. The overload without a list makes the usual
 * full set with its indexes. Failures end the program through qFatal, so a test never goes on with
 * a half-made database.
 */
#pragma once

#include "platform/SqlConnection.h"

#include <QStringList>
#include <QtTest>

// Main databases as earlier product versions left them, with rows whose neighbouring fields
// all differ, so that a shifted or swapped column shows.
namespace OldLayouts {

// The task rows below are inserted without column names, so their 21 values follow this column
// order exactly. Adding, removing or moving a column here means changing both rows too.
inline const QString earlierTasks = QStringLiteral(
    "CREATE TABLE bas_tdo_main (tdo_pk INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL , "
    "tdo_updguid VARCHAR, tdo_encrypted INTEGER, tdo_active INTEGER, tdo_user VARCHAR, "
    "tdo_dateinserted VARCHAR, tdo_dateupdated VARCHAR, tdo_metadata VARCHAR, "
    "tdo_information VARCHAR, tdo_priority INTEGER, tdo_hdr_pk VARCHAR, tdo_type VARCHAR, "
    "tdo_urgency VARCHAR, tdo_title VARCHAR, tdo_contact_pk INTEGER, tdo_contact_name VARCHAR, "
    "tdo_sticky INTEGER, tdo_bold INTEGER, tdo_italic INTEGER, tdo_underline INTEGER, "
    "tdo_complete INTEGER)");
// Its 17 columns are also filled by position. Unlike the task table it has no active column, so
// the values after the encrypted field sit one place earlier than in a task row.
inline const QString earlierVault = QStringLiteral(
    "CREATE TABLE bas_vau_main (vau_pk INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL , "
    "vau_updguid VARCHAR, vau_encrypted INTEGER, vau_user VARCHAR, vau_dateinserted VARCHAR, "
    "vau_dateupdated VARCHAR, vau_metadata VARCHAR, vau_information VARCHAR, vau_cat_pk VARCHAR, "
    "vau_title VARCHAR, vau_contact_pk INTEGER, vau_contact_name VARCHAR, vau_sticky INTEGER, "
    "vau_bold INTEGER, vau_italic INTEGER, vau_underline INTEGER, vau_attachmain INTEGER)");
inline const QString categories =
    QStringLiteral("CREATE TABLE bas_cat_main (cat_pk INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL , "
                   "cat_updguid VARCHAR, cat_category VARCHAR)");
inline const QString headings =
    QStringLiteral("CREATE TABLE bas_hdr_main (hdr_pk INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL , "
                   "hdr_updguid VARCHAR, hdr_heading VARCHAR)");
inline const QString earlierAttachments = QStringLiteral(
    "CREATE TABLE bas_doc_main (doc_pk INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL , "
    "doc_updguid VARCHAR, doc_header VARCHAR, doc_hdr_pk INTEGER, doc_date VARCHAR, "
    "doc_directory VARCHAR, doc_viewname VARCHAR, doc_diskname VARCHAR, doc_freetext VARCHAR)");
// Left out of the default set below and given no row: a caller that wants this table passes it in
// the list and finds it empty.
inline const QString myPages = QStringLiteral(
    "CREATE TABLE bas_myy_main (myy_pk INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL , "
    "myy_updguid VARCHAR, myy_title VARCHAR, myy_description VARCHAR, myy_sortorder INTEGER, "
    "myy_dateupdated VARCHAR)");

inline void exec(platform::SqlConnection& db, const QString& sql)
{
    if (!db.execute(sql))
        qFatal("fixture statement failed: %s (%s)", qPrintable(sql), qPrintable(db.errorMessage()));
}

// The Voskel 2.2.0 layout (tables and indexes as listed) with two tasks, a vault item, a heading, a
// category and an attachment record, as far as their tables are there.
inline void makeEarlierProduct(const QString& path, const QStringList& tables)
{
    platform::SqlConnection db(path);
    if (!db.createDatabase())
        qFatal("cannot create %s", qPrintable(path));
    for (const QString& table : tables)
        exec(db, table);
    // The heading and category rows leave out their keys, so in a new table each gets 1, the value
    // the tasks and the vault item refer to. The attachment's 4 and 'Bank' match the vault item's
    // key and title.
    const QStringList rows{
        "INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('h-guid', 'Garden')",
        "INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('c-guid', 'Keys')",
        "INSERT INTO bas_tdo_main VALUES (7, 'g7', 0, 1, 'Single', '2009/01/02 03:04:05', 'N/A', "
        "'Verdana,10,&h000000,&hFFFFFF', 'Dig hEx27beds', 3, '1', 'Notes', 'Next', 'Dig', 42, "
        "'Ann', 1, 0, 1, 0, 1)",
        "INSERT INTO bas_tdo_main VALUES (9, 'g9', 0, 1, 'Single', '2009/02/03 04:05:06', "
        "'2009/03/04 05:06:07', 'Monaco,12,&h111111,&hEEEEEE', 'Seeds', 5, '1', 'Calls', "
        "'Inbox', 'Order seeds', 0, '', 0, 1, 0, 1, 0)",
        "INSERT INTO bas_vau_main VALUES (4, 'v4', 0, 'Single', '2009/01/05 06:07:08', 'N/A', "
        "'Verdana,11,&h222222,&hDDDDDD', 'PIN 1234', '1', 'Bank', 17, 'Bob', 0, 1, 0, 1, 0)",
        "INSERT INTO bas_doc_main VALUES (3, 'Virgin', 'Bank', 4, '2009/01/06 07:08:09', "
        "'file:///docs/a.pdf', 'a.pdf', 'a1.pdf', '')"};
    for (const QString& row : rows) {
        // The third word of the statement is the table name: "INSERT INTO bas_tdo_main VALUES ..."
        // gives bas_tdo_main.
        const QString table = row.section(' ', 2, 2);
        // The text must match the CREATE strings up to the bracket, single spaces included; a
        // table written differently would silently stay empty.
        if (!tables.filter("CREATE TABLE " + table + " (").isEmpty())
            exec(db, row);
    }
}

inline void makeEarlierProduct(const QString& path)
{
    // The tables come before the indexes because the list is run in order and an index needs its
    // table.
    makeEarlierProduct(path, {earlierTasks, earlierVault, categories, headings, earlierAttachments,
                              "CREATE INDEX tdo_title ON bas_tdo_main (tdo_title)",
                              "CREATE INDEX vau_title ON bas_vau_main (vau_title)",
                              "CREATE INDEX doc_pk ON bas_doc_main (doc_pk)",
                              "CREATE INDEX doc_hdr_pk ON bas_doc_main (doc_hdr_pk)"});
}

} // namespace OldLayouts
