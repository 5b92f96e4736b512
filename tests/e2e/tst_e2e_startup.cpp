#include "E2ESupport.h"

#include <QTemporaryDir>
#include <QtTest>

// Starts the real program from a fresh copy of the build's program folder, as a new user
// would, and checks what it leaves on disk.
class TestE2EStartup : public QObject
{
    Q_OBJECT

    // Starts the program with HOME in its own folder; it runs until the test ends it.
    static void start(QProcess& program, const QString& home, const QString& programs)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        env.remove("XDG_DOCUMENTS_DIR");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home);
        program.start(programs + "/Voskelpro", {});
        QVERIFY(program.waitForStarted());
    }

    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void firstRunSetsUpSettingsCacheAndFolders()
    {
        QTemporaryDir home;
        QTemporaryDir programs;
        QVERIFY(E2ESupport::copyFolder(VOSKEL_BIN_DIR, programs.path()));
        QDir(home.path()).mkpath("Documents");

        QProcess program;
        start(program, home.path(), programs.path());

        // The first-run message holds the program; by then the settings are written.
        const QString settings = programs.filePath("Voskelpro_GeneralSettings.q73");
        QTRY_VERIFY_WITH_TIMEOUT(read(settings).contains("<pLastDB>[SQLite] file://"), 20000);
        E2ESupport::terminate(program);

        const QString databases = home.path() + "/Documents/FennarCRM/Databases";
        const QByteArray text = read(settings);
        QCOMPARE(text.count('\n'), 9);
        QVERIFY(text.contains("<pLastDB>[SQLite] file://" + databases.toUtf8() + "/Voskelpro_DB</pLastDB>"));
        QVERIFY(text.contains("<pFennarseDB>file://" + databases.toUtf8() + "/FennarCRM_DB</pFennarseDB>"));
        QVERIFY(QDir(home.path() + "/Documents/FennarCRM/Documents").exists());
        QVERIFY(QFile::exists(programs.filePath("Voskelpro_Cache.q73")));
        QVERIFY(QFile::exists(databases + "/Voskelpro_DB"));
        QVERIFY(QFile::exists(databases + "/FennarCRM_DB"));
        QVERIFY(!QFile::exists(programs.filePath("Voskelpro_DB")));

        // The next start connects the moved database and brings its schema up to date.
        // No test reaches the network: the update check stays off.
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(text).replace("<pUpdateAtStartup>TRUE<", "<pUpdateAtStartup>FALSE<"));
        file.close();
        const QString database = databases + "/Voskelpro_DB";
        start(program, home.path(), programs.path());
        QTRY_COMPARE_WITH_TIMEOUT(
            E2ESupport::query(database, "SELECT sys_lastupdateid FROM bas_sys_main"),
            QString("160"), 20000);
        E2ESupport::terminate(program);
        QCOMPARE(E2ESupport::query(database, "SELECT count(*) FROM bas_sys_main"), QString("1"));
        QCOMPARE(E2ESupport::query(database,
                                   "SELECT cat_category FROM bas_cat_main WHERE cat_category "
                                   "LIKE '^%' ORDER BY cat_category"),
                 QString("^ Journal\n^ Snippets"));
        QVERIFY(read(settings).contains("<pLastDB>[SQLite] file://"));
    }
};

QTEST_GUILESS_MAIN(TestE2EStartup)
#include "tst_e2e_startup.moc"
