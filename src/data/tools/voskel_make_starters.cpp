// Makes the starter databases that the first run moves into the user's Documents folder:
// Voskelpro_DB with the main schema and its default records, and an empty FennarCRM_DB
// with the contact table the contact picker reads. Each file is written under a
// temporary name and renamed into place, so a failed run leaves no half-made file.

#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "data/mDatabase_SQLiteSchema.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"
#include "platform/UrlPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>

namespace {

bool fail(const QString& text)
{
    std::fprintf(stderr, "voskel_make_starters: %s\n", qPrintable(text));
    return false;
}

bool makeMainDatabase(const QString& path)
{
    // The seeding works on the file the database setting names; the settings file that
    // this needs lives in a scratch folder.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail(QStringLiteral("no scratch folder"));
    platform::ProgramFolder::setPath(scratch.path());
    mCodebaseStd::sSetFileNameConstants();
    const QString url = platform::UrlPath::fromLocalFile(path);
    mGeneralSettings::sSavePrefs({}, {}, QStringLiteral("FALSE"), QStringLiteral("[SQLite] ") + url,
                                 {}, QStringLiteral("FALSE"), {}, QStringLiteral("FALSE"),
                                 QStringLiteral("FALSE"));

    platform::ScriptedResponder messages;
    const bool made = mDatabase_SQLiteSchema::fCreateDBIfNotExists(url) &&
                      mDatabase_SQLiteSchema::fCreateDefaultRecords();
    platform::ProgramFolder::setPath(QString());
    if (!made || !messages.shown.isEmpty())
        return fail(messages.texts().join(QLatin1Char('\n')));
    return true;
}

bool makeContactDatabase(const QString& path)
{
    platform::SqlConnection db(path);
    if (!db.createDatabase() || !db.begin() ||
        !db.execute(QStringLiteral(
            "CREATE TABLE bas_con_main (con_pk INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
            "con_first_name VARCHAR, con_last_name VARCHAR, con_company_name VARCHAR, "
            "con_email VARCHAR, con_type VARCHAR)")) ||
        !db.commit()) {
        return fail(db.errorMessage());
    }
    return true;
}

bool makeInPlace(const QString& folder, const QString& name, bool (*make)(const QString&))
{
    const QString target = QDir(folder).filePath(name);
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    if (!make(partial)) {
        QFile::remove(partial);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(partial.toStdString(), target.toStdString(), error);
    if (error) {
        QFile::remove(partial);
        return fail(QString::fromStdString(error.message()));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        fail(QStringLiteral("usage: voskel_make_starters <folder>"));
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const bool made = makeInPlace(folder, QStringLiteral("Voskelpro_DB"), makeMainDatabase) &&
                      makeInPlace(folder, QStringLiteral("FennarCRM_DB"), makeContactDatabase);
    return made ? 0 : 1;
}
