#include "E2ESupport.h"
#include "FullDisk.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

// The real program on an X server of its own, driven by its keys as a user would: a database
// created from the Database menu is the one in use, also after the program is quit and
// started again with the same home folder.
class TestE2EDatabase : public QObject, public E2ESupport::Session
{
    Q_OBJECT

    // The visible windows of that exact title.
    QStringList windows(const QString& title) const
    {
        const QString found =
            run("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"});
        return found.isEmpty() ? QStringList() : found.split('\n');
    }

    // The program's visible windows other than those given.
    QStringList programWindows(const QStringList& except) const
    {
        QStringList found =
            run("xdotool", {"search", "--onlyvisible", "--class", "Voskelpro"}).split('\n');
        found.removeAll(QString());
        for (const QString& window : except)
            found.removeAll(window);
        return found;
    }

    QString settings() const
    {
        QFile file(programs.filePath("Voskelpro_GeneralSettings.q73"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Starts the program of the folder and waits for its main window.
    void start(QProcess& program, QString& main, const QString& folder)
    {
        program.setProcessEnvironment(environment());
        program.setWorkingDirectory(home.path());
        program.start(QDir(folder).filePath("Voskelpro"), {});
        QVERIFY(program.waitForStarted());
        QStringList shown;
        const bool cameInTime =
            QTest::qWaitFor([&] { return !(shown = windows("Voskelpro")).isEmpty(); }, 30000);
        QVERIFY2(came(cameInTime ? shown.first() : QString(), "Voskelpro", program), "Voskelpro");
        main = shown.first();
    }

    static QString url(const QString& path)
    {
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    }

    // The settings file of the program folder, naming the database (no update check: no test
    // reaches the network).
    static void writeSettings(const QString& folder, const QString& database)
    {
        QFile file(QDir(folder).filePath("Voskelpro_GeneralSettings.q73"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("<pReserved1></pReserved1>\n<pReserved2></pReserved2>\n"
                    "<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pLastDB>[SQLite] " +
                    url(database) + "</pLastDB>\n<pFennarseDB>" +
                    url(QDir(folder).filePath("FennarCRM_DB")) +
                    "</pFennarseDB>\n<p2ColourGrid>TRUE</p2ColourGrid>\n<pDocsPath></pDocsPath>\n"
                    "<pSaveWindowSettings>FALSE</pSaveWindowSettings>\n"
                    "<pHideToolbar>FALSE</pHideToolbar>\n")
                       .toUtf8());
    }

    // A database of its own in the home folder, holding one task.
    QString databaseWithATask(const QString& folderName, const QString& title) const
    {
        const QString folder = home.filePath(folderName);
        QDir().mkpath(folder);
        const QString database = folder + "/Voskelpro_DB";
        QFile::copy(programs.filePath("Voskelpro_DB"), database);
        const QString inserted =
            query(database, "INSERT INTO bas_tdo_main (tdo_updguid, tdo_title, tdo_urgency, "
                            "tdo_active, tdo_information) VALUES ('Virgin', '" +
                                title + "', 'Inbox', 1, 'text')");
        return inserted.isEmpty() ? database : QString();
    }

    // Database > Open or Select Local Database: Select, the folder, then Return, which presses
    // Proceed once the sheet is the top-most window again. The sheet's window; empty when it
    // or its chooser did not come.
    QString proceedInto(const QString& main, const QString& folder)
    {
        QStringList sheet;
        if (!pressUntil(main, {"ctrl+o"}, [&] {
                return !(sheet = windows("Select / Create New Voskelpro Database")).isEmpty();
            }))
            return QString();
        QStringList chooser;
        if (!pressUntil(sheet.first(), {"space"},
                        [&] { return !(chooser = windows("Find Directory")).isEmpty(); }))
            return QString();
        chooseFolder(chooser.first(), folder);
        keys(sheet.first(), {"Return"});
        return sheet.first();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!E2ESupport::hasXTools())
            QSKIP("Xvfb and xdotool are needed");
        QVERIFY(open());
    }

    void cleanupTestCase() { close(); }

    void newDatabaseStaysInUseAfterARestart()
    {
        // The first database holds one task; the settings name it (no update check: no test
        // reaches the network).
        const QString first = home.path() + "/First";
        const QString second = home.path() + "/Second Folder";
        QDir().mkpath(second);
        QCOMPARE(databaseWithATask("First", "Task of the first"), first + "/Voskelpro_DB");
        writeSettings(programs.path(), first + "/Voskelpro_DB");
        const QString newFile = second + "/Voskelpro_DB";

        QProcess program;
        QString main;
        start(program, main, programs.path());
        QVERIFY(!proceedInto(main, second).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(settings().contains("<pLastDB>[SQLite] " + url(newFile) + "<"),
                                 20000);
        QCOMPARE(query(newFile, "SELECT count(*) FROM bas_tdo_main"), QString("0"));
        E2ESupport::quit(program, [&] { keys(main, {"ctrl+q"}); });
        if (QTest::currentTestFailed())
            return;

        // The next start connects the new database: what Quick Entry stores goes there.
        start(program, main, programs.path());
        QStringList entry;
        QVERIFY(pressUntil(main, {"ctrl+k"},
                           [&] { return (entry = windows("Voskelpro")).size() > 1; }));
        entry.removeAll(main);
        type(entry.first(), "Typed after the restart");
        keys(entry.first(), {"ctrl+s"});
        QTRY_COMPARE_WITH_TIMEOUT(query(newFile, "SELECT tdo_information || '|' || tdo_urgency "
                                                 "FROM bas_tdo_main"),
                                  QString("Typed after the restart|Inbox"), 20000);
        QCOMPARE(query(first + "/Voskelpro_DB", "SELECT tdo_title FROM bas_tdo_main"),
                 QString("Task of the first"));
        E2ESupport::quit(program, [&] { keys(main, {"ctrl+q"}); });
        QVERIFY(settings().contains("<pLastDB>[SQLite] " + url(newFile) + "<"));
    }

    // The program folder (a disk of its own) fills up while the program runs. Choosing another
    // database then cannot be stored: the user is told why, and the program goes on, on the
    // database it had, with its settings file whole and the sheet still open to try again.
    void fullProgramFolderKeepsTheProgramAndItsSettings()
    {
        const QString database = databaseWithATask("In Use", "Task in use");
        QVERIFY(!database.isEmpty());
        const QString chosen = home.filePath("Chosen Folder");
        QDir().mkpath(chosen);
        // The program, its pictures and its starters, and room for its files.
        const QStringList shipped{"Voskelpro", "Voskelpro_DB", "FennarCRM_DB"};
        qint64 size = 1 << 20;
        QDirIterator each(programs.path(), QDir::Files, QDirIterator::Subdirectories);
        while (each.hasNext()) {
            each.next();
            if (shipped.contains(each.fileName()) || each.filePath().contains("/Resources/"))
                size += each.fileInfo().size() + 4096;
        }
        QTemporaryDir mountPoint;
        FullDisk disk(FullDisk::SmallTmpfs, mountPoint.path(), size);
        if (!disk.skipReason().isEmpty())
            QSKIP(qPrintable(disk.skipReason()));
        const QString folder = disk.path();
        for (const QString& name : shipped)
            QVERIFY(QFile::copy(programs.filePath(name), QDir(folder).filePath(name)));
        QVERIFY(E2ESupport::copyFolder(programs.filePath("Resources"), folder + "/Resources"));
        writeSettings(folder, database);
        QFile settingsFile(QDir(folder).filePath("Voskelpro_GeneralSettings.q73"));
        QVERIFY(settingsFile.open(QIODevice::ReadOnly));
        const QByteArray settings = settingsFile.readAll();
        settingsFile.close();

        QProcess program;
        QString main;
        start(program, main, folder);
        auto end = qScopeGuard([&] {
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished();
            }
        });
        disk.fill(0);

        const QStringList sheet{proceedInto(main, chosen)};
        QVERIFY(!sheet.first().isEmpty());
        // The message: a window of the program's other than the main window and the sheet.
        QStringList message;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(message = programWindows(QStringList{main, sheet.first()})).isEmpty(), 30000);
        qInfo("message box \"%s\"", qPrintable(run("xdotool", {"getwindowname", message.first()})));
        keys(message.first(), {"Return"});
        QTRY_VERIFY_WITH_TIMEOUT(programWindows(QStringList{main, sheet.first()}).isEmpty(), 20000);

        // The program runs on, the sheet open over its window.
        QVERIFY2(!program.waitForFinished(2000), qPrintable(whatCame(program)));
        QCOMPARE(windows("Select / Create New Voskelpro Database"), sheet);
        QVERIFY(settingsFile.open(QIODevice::ReadOnly));
        QCOMPARE(settingsFile.readAll(), settings);
        settingsFile.close();
        QVERIFY(!QFile::exists(chosen + "/Voskelpro_DB"));
        QCOMPARE(query(database, "SELECT tdo_title FROM bas_tdo_main"), QString("Task in use"));

        // Escape closes the sheet; the program quits as it should.
        keys(sheet.first(), {"Escape"});
        QTRY_VERIFY_WITH_TIMEOUT(windows("Select / Create New Voskelpro Database").isEmpty(),
                                 20000);
        E2ESupport::quit(program, [&] { keys(main, {"ctrl+q"}); });
        QVERIFY(settingsFile.open(QIODevice::ReadOnly));
        QCOMPARE(settingsFile.readAll(), settings);
    }
};

QTEST_GUILESS_MAIN(TestE2EDatabase)
#include "tst_e2e_database.moc"
