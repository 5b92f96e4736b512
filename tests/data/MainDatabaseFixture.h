#pragma once

#include "TestEnvironment.h"

#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "data/Rows.h"
#include "data/mDatabase_SQLiteSchema.h"
#include "platform/SqlConnection.h"
#include "platform/UrlPath.h"

#include <QFile>
#include <QStringList>

// A new main database in a temporary program folder, named by the database setting.
// Its helpers read and write the file directly, past the code under test.
class MainDatabaseFixture
{
public:
    MainDatabaseFixture()
    {
        mCodebaseStd::sSetFileNameConstants();
        path = folder.filePath("Voskelpro_DB");
        url = platform::UrlPath::fromLocalFile(path);
        setLastDB("[SQLite] " + url);
        mDatabase_SQLiteSchema::fCreateDBIfNotExists(url);
    }

    static void setLastDB(const QString& lastDB)
    {
        mGeneralSettings::sSavePrefs({}, {}, "FALSE", lastDB, {}, "FALSE", {}, "FALSE", "FALSE");
    }

    // Names the folder as the attachments folder, beside the setting that names this file.
    void setAttachmentsFolder(const QString& localFolder) const
    {
        mGeneralSettings::sSavePrefs({}, {}, "FALSE", "[SQLite] " + url, {}, "FALSE",
                                     platform::UrlPath::fromLocalFolder(localFolder), "FALSE",
                                     "FALSE");
    }

    // A copy of the file as it is now, to start later tests from (copying is much
    // quicker than the writes that made it).
    void keep(const QString& name) const
    {
        QFile::remove(folder.filePath(name));
        if (!QFile::copy(path, folder.filePath(name)))
            qFatal("cannot keep %s", qPrintable(name));
    }

    // Puts back a kept copy, and the database setting that names this file.
    void restore(const QString& name) const
    {
        QFile::remove(path);
        if (!QFile::copy(folder.filePath(name), path))
            qFatal("cannot restore %s", qPrintable(name));
        if (mGeneralSettings::GETpLastDB() != "[SQLite] " + url)
            setLastDB("[SQLite] " + url);
    }

    // Every statement runs in its own connection, so the file is left as another
    // program would leave it.
    void exec(const QString& sql, const QVariantList& values = {}) const
    {
        platform::SqlConnection db(path);
        if (!db.connect() || !db.execute(sql, values))
            qFatal("fixture statement failed: %s (%s)", qPrintable(sql),
                   qPrintable(db.errorMessage()));
    }

    // The rows of a query, each row's fields joined by "|" (NULL reads as "<null>").
    QStringList rows(const QString& sql) const { return rowsOf(path, sql); }
    QString value(const QString& sql) const { return rows(sql).value(0); }

    static QStringList rowsOf(const QString& file, const QString& sql)
    {
        platform::SqlConnection db(file);
        auto set = db.connect() ? db.select(sql) : std::nullopt;
        if (!set)
            qFatal("fixture query failed: %s (%s)", qPrintable(sql), qPrintable(db.errorMessage()));
        return dump(*set);
    }

    static QStringList dump(platform::RecordSet set)
    {
        QStringList result;
        for (set.moveFirst(); !set.eof(); set.moveNext()) {
            QStringList fields;
            for (int i = 1; i <= set.fieldCount(); ++i)
                fields << (set.field(i).isNull() ? "<null>" : set.field(i).toString());
            result << fields.join('|');
        }
        return result;
    }

    // One field of every row, or "failed" when the fetch could not read.
    static QStringList column(const Rows& rows, const QString& name)
    {
        if (rows.failed())
            return {"failed"};
        QStringList values;
        platform::RecordSet set = *rows;
        for (set.moveFirst(); !set.eof(); set.moveNext())
            values << set.field(name).toString();
        return values;
    }

    // Makes the next write of that kind on the table fail with a message of our own.
    void refuse(const QString& table, const QString& event) const
    {
        exec(QString("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 BEGIN "
                     "SELECT RAISE(ABORT, 'write refused'); END")
                 .arg(table, event));
    }

    // A task as the task page saves it; returns its key.
    qint64 addTask(const QString& title, const QString& urgency = "Next",
                   const QString& type = "Notes", const QString& headingKey = "1",
                   int active = 1) const
    {
        exec("INSERT INTO bas_tdo_main (tdo_updguid, tdo_encrypted, tdo_active, tdo_user, "
             "tdo_dateinserted, tdo_dateupdated, tdo_title, tdo_urgency, tdo_type, tdo_hdr_pk, "
             "tdo_information, tdo_priority, tdo_bold, tdo_italic, tdo_underline, tdo_complete, "
             "tdo_vau_pk) VALUES ('Virgin', 0, ?, 'Single', '2024/01/02 03:04:05', 'N/A', ?, ?, "
             "?, ?, 'text', 10, 1, 0, 1, 0, 0)",
             {active, title, urgency, type, headingKey});
        return value("SELECT max(tdo_pk) FROM bas_tdo_main").toLongLong();
    }

    qint64 addVaultItem(const QString& title, const QString& categoryKey = "1") const
    {
        exec("INSERT INTO bas_vau_main (vau_updguid, vau_encrypted, vau_user, vau_dateinserted, "
             "vau_dateupdated, vau_title, vau_cat_pk, vau_information, vau_bold, vau_italic, "
             "vau_underline) VALUES ('Virgin', 0, 'Single', '2024/01/02 03:04:05', 'N/A', ?, ?, "
             "'text', 0, 1, 0)",
             {title, categoryKey});
        return value("SELECT max(vau_pk) FROM bas_vau_main").toLongLong();
    }

    TempProgramFolder folder;
    QString path;
    QString url;
};
