#include "E2ESupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>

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

    // Whether the program has put in its SIGTERM handler; before that the signal ends it.
    static bool catchesTerm(const QProcess& program)
    {
        QFile status(QString("/proc/%1/status").arg(program.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("SigCgt:"))
                return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
        }
        return false;
    }

    // A normal quit, so that a sanitized build reports what it found and fails the test.
    static void stop(QProcess& program)
    {
        QTRY_VERIFY_WITH_TIMEOUT(catchesTerm(program), 20000);
        program.terminate();
        QVERIFY2(program.waitForFinished(30000), "the program did not quit");
        const bool clean = program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
        // The whole report (a sanitizer's, say) goes to the log; a test message is cut short.
        if (!clean)
            std::fputs(program.readAllStandardError().constData(), stderr);
        QVERIFY2(clean, qPrintable(program.program() + (program.exitStatus() == QProcess::NormalExit
                                                            ? " ended with code "
                                                            : " crashed with signal ") +
                                   QString::number(program.exitCode())));
    }

    static QString query(const QString& database, const QString& sql)
    {
        QProcess sqlite;
        sqlite.start("sqlite3", {database, sql});
        sqlite.waitForFinished();
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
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
        stop(program);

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
        QTRY_COMPARE_WITH_TIMEOUT(query(database, "SELECT sys_lastupdateid FROM bas_sys_main"),
                                  QString("160"), 20000);
        stop(program);
        QCOMPARE(query(database, "SELECT count(*) FROM bas_sys_main"), QString("1"));
        QCOMPARE(query(database, "SELECT cat_category FROM bas_cat_main WHERE cat_category "
                                 "LIKE '^%' ORDER BY cat_category"),
                 QString("^ Journal\n^ Snippets"));
        QVERIFY(read(settings).contains("<pLastDB>[SQLite] file://"));
    }
};

QTEST_GUILESS_MAIN(TestE2EStartup)
#include "tst_e2e_startup.moc"
