#include "E2ESupport.h"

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

    QString settings() const
    {
        QFile file(programs.filePath("Voskelpro_GeneralSettings.q73"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Starts the program and waits for its main window.
    void start(QProcess& program, QString& main)
    {
        program.setProcessEnvironment(environment());
        program.setWorkingDirectory(home.path());
        program.start(programs.filePath("Voskelpro"), {});
        QVERIFY(program.waitForStarted());
        QStringList shown;
        const bool cameInTime =
            QTest::qWaitFor([&] { return !(shown = windows("Voskelpro")).isEmpty(); }, 30000);
        QVERIFY2(came(cameInTime ? shown.first() : QString(), "Voskelpro", program), "Voskelpro");
        main = shown.first();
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
        QDir().mkpath(first);
        QDir().mkpath(second);
        QVERIFY(QFile::copy(programs.filePath("Voskelpro_DB"), first + "/Voskelpro_DB"));
        QCOMPARE(
            query(first + "/Voskelpro_DB",
                  "INSERT INTO bas_tdo_main (tdo_updguid, tdo_title, tdo_urgency, tdo_active, "
                  "tdo_information) VALUES ('Virgin', 'Task of the first', 'Inbox', 1, 'text')"),
            QString());
        const auto url = [](const QString& path) {
            return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        };
        QFile file(programs.filePath("Voskelpro_GeneralSettings.q73"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("<pReserved1></pReserved1>\n<pReserved2></pReserved2>\n"
                    "<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pLastDB>[SQLite] " +
                    url(first + "/Voskelpro_DB") + "</pLastDB>\n<pFennarseDB>" +
                    url(programs.filePath("FennarCRM_DB")) +
                    "</pFennarseDB>\n<p2ColourGrid>TRUE</p2ColourGrid>\n<pDocsPath></pDocsPath>\n"
                    "<pSaveWindowSettings>FALSE</pSaveWindowSettings>\n"
                    "<pHideToolbar>FALSE</pHideToolbar>\n")
                       .toUtf8());
        file.close();
        const QString newFile = second + "/Voskelpro_DB";

        // Database > Open or Select Local Database: Select, the folder, Proceed.
        QProcess program;
        QString main;
        start(program, main);
        QStringList sheet;
        QVERIFY(pressUntil(main, {"ctrl+o"}, [&] {
            return !(sheet = windows("Select / Create New Voskelpro Database")).isEmpty();
        }));
        QStringList chooser;
        QVERIFY(pressUntil(sheet.first(), {"space"},
                           [&] { return !(chooser = windows("Find Directory")).isEmpty(); }));
        chooseFolder(chooser.first(), second);
        // Return presses Proceed once the sheet is the top-most window again.
        keys(sheet.first(), {"Return"});
        QTRY_VERIFY_WITH_TIMEOUT(settings().contains("<pLastDB>[SQLite] " + url(newFile) + "<"),
                                 20000);
        QCOMPARE(query(newFile, "SELECT count(*) FROM bas_tdo_main"), QString("0"));
        E2ESupport::quit(program, [&] { keys(main, {"ctrl+q"}); });
        if (QTest::currentTestFailed())
            return;

        // The next start connects the new database: what Quick Entry stores goes there.
        start(program, main);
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
};

QTEST_GUILESS_MAIN(TestE2EDatabase)
#include "tst_e2e_database.moc"
