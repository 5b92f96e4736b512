#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Starts the real program from a fresh copy of the build's program folder, as a new user
// would, and checks what it leaves on disk.
class TestE2EStartup : public QObject
{
    Q_OBJECT

    static bool copyFolder(const QString& from, const QString& to)
    {
        QDir().mkpath(to);
        QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = to + source.mid(from.size());
            if (it.fileInfo().isDir()) {
                QDir().mkpath(target);
            } else if (!QFile::copy(source, target)) {
                return false;
            }
        }
        return true;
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
        QVERIFY(copyFolder(VOSKEL_BIN_DIR, programs.path()));
        QDir(home.path()).mkpath("Documents");

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
        env.remove("XDG_DOCUMENTS_DIR");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home.path());
        program.start(programs.filePath("Voskelpro"), {});
        QVERIFY(program.waitForStarted());

        // The first-run message holds the program; by then the settings are written.
        const QString settings = programs.filePath("Voskelpro_GeneralSettings.q73");
        QTRY_VERIFY_WITH_TIMEOUT(read(settings).contains("<pLastDB>[SQLite] file://"), 20000);
        program.kill();
        program.waitForFinished();

        const QString databases = home.path() + "/Documents/FennarCRM/Databases";
        const QByteArray text = read(settings);
        QCOMPARE(text.count('\n'), 9);
        QVERIFY(text.contains("<pLastDB>[SQLite] file://" + databases.toUtf8() + "/Voskelpro_DB</pLastDB>"));
        QVERIFY(text.contains("<pFennarseDB>file://" + databases.toUtf8() + "/FennarCRM_DB</pFennarseDB>"));
        QVERIFY(QDir(home.path() + "/Documents/FennarCRM/Documents").exists());
        QVERIFY(QFile::exists(programs.filePath("Voskelpro_Cache.q73")));
        if (QFile::exists(QString(VOSKEL_BIN_DIR) + "/Voskelpro_DB")) {
            QVERIFY(QFile::exists(databases + "/Voskelpro_DB"));
            QVERIFY(!QFile::exists(programs.filePath("Voskelpro_DB")));
        }
    }
};

QTEST_GUILESS_MAIN(TestE2EStartup)
#include "tst_e2e_startup.moc"
