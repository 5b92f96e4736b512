#include "E2ESupport.h"

#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

// The pad and the main program side by side in one program folder, on an X server of
// their own: the real hot key brings up the pad, and a note saved from it becomes an
// Inbox task of the main program's database.
class TestE2EPad : public QObject, public E2ESupport::Session
{
    Q_OBJECT

    // The main program's settings name the database beside the programs.
    void writeSettings() const
    {
        QFile settings(programs.filePath("Voskelpro_GeneralSettings.q73"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        const QString url =
            QUrl::fromLocalFile(programs.filePath("Voskelpro_DB")).toString(QUrl::FullyEncoded);
        settings.write(("<pReserved1></pReserved1>\n<pReserved2></pReserved2>\n"
                        "<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pLastDB>[SQLite] " +
                        url +
                        "</pLastDB>\n<pFennarseDB></pFennarseDB>\n"
                        "<p2ColourGrid>TRUE</p2ColourGrid>\n<pDocsPath></pDocsPath>\n"
                        "<pSaveWindowSettings>TRUE</pSaveWindowSettings>\n"
                        "<pHideToolbar>FALSE</pHideToolbar>\n")
                           .toUtf8());
    }

    // The pad window, brought up by the hot key once the pad's grab is in.
    QString bringUpThePad() const
    {
        QString window;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                run("xdotool", {"key", "shift+alt+Return"});
                window = run("xdotool", {"search", "--onlyvisible", "--name", "^NanoVoskel$"});
                return !window.isEmpty();
            },
            30000));
        return window.section('\n', 0, 0);
    }

    // Clicks Save to the Inbox: the first of the three buttons, anchored to the bottom right.
    void saveToTheInbox(const QString& window) const
    {
        const QString geometry = run("xdotool", {"getwindowgeometry", "--shell", window});
        int width = 0, height = 0;
        for (const QString& line : geometry.split('\n')) {
            if (line.startsWith("WIDTH="))
                width = line.mid(6).toInt();
            if (line.startsWith("HEIGHT="))
                height = line.mid(7).toInt();
        }
        QVERIFY(width >= 470 && height >= 351);
        click(window, width - 32, height - 148);
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!E2ESupport::hasXTools())
            QSKIP("Xvfb and xdotool are needed");
        QVERIFY(open());
    }

    void cleanupTestCase() { close(); }

    void hotKeyBringsUpThePadAndItsNoteReachesTheInbox()
    {
        QFile settings(programs.filePath("Voskelpro_GeneralSettings.q73"));
        writeSettings();
        const QByteArray before = [&] {
            QFile f(settings.fileName());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        QProcess main;
        start(main, "Voskelpro");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(programs.filePath("Voskelpro_Cache.q73")), 30000);
        QProcess pad;
        start(pad, "NanoVoskel");

        // The pad starts without a window; the hot key brings it up once its grab is in.
        const QString window = bringUpThePad();
        QVERIFY2(came(window, "NanoVoskel", pad), "NanoVoskel");

        type(window, "Note from the pad's hot key");
        saveToTheInbox(window);

        QTRY_COMPARE_WITH_TIMEOUT(
            query(programs.filePath("Voskelpro_DB"),
                  "SELECT tdo_information || '|' || tdo_urgency || '|' || tdo_active FROM "
                  "bas_tdo_main WHERE tdo_title LIKE '% < NanoVoskel'"),
            QString("Note from the padhEx27s hot key|Inbox|1"), 30000);
        // The pad closes once the task is stored, keeping an empty note; it keeps running.
        QTRY_VERIFY_WITH_TIMEOUT(
            run("xdotool", {"search", "--onlyvisible", "--name", "^NanoVoskel$"}).isEmpty(), 20000);
        QCOMPARE(pad.state(), QProcess::Running);
        QFile autoSave(programs.filePath("Nano_Auto_Save.txt"));
        QVERIFY(autoSave.open(QIODevice::ReadOnly));
        QCOMPARE(autoSave.readAll(), QByteArray());
        // Its place is kept in the main program's cache, under its own name.
        QCOMPARE(query(programs.filePath("Voskelpro_Cache.q73"),
                       "SELECT win_width >= 470 FROM csh_win_main WHERE win_name = 'NanoVoskel'"),
                 QString("1"));
        // The pad never rewrites the main program's settings file.
        QFile after(settings.fileName());
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);

        E2ESupport::terminate(pad);
        E2ESupport::terminate(main);
    }

    // The pad started while another program held the database says so once; a note sent
    // after the other program let go is stored.
    void padStartedUnderALockStoresANoteSentAfterIt()
    {
        writeSettings();
        const QString database = programs.filePath("Voskelpro_DB");
        // The pad keeps its place in the main program's cache, which a first start makes.
        if (!QFile::exists(programs.filePath("Voskelpro_Cache.q73"))) {
            QProcess main;
            start(main, "Voskelpro");
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(programs.filePath("Voskelpro_Cache.q73")),
                                     30000);
            E2ESupport::terminate(main);
        }
        QProcess holder;
        QVERIFY(E2ESupport::holdDatabase(holder, database));
        QProcess pad;
        start(pad, "NanoVoskel");
        // Before the hot key the pad shows no window: what shows is its connect's warning.
        QString warning;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(warning = run("xdotool", {"search", "--onlyvisible", "--class", "NanoVoskel"}))
                 .isEmpty(),
            30000);
        warning = warning.section('\n', 0, 0);
        QVERIFY(E2ESupport::letGo(holder));
        keys(warning, {"Return"});
        QTRY_VERIFY_WITH_TIMEOUT(
            run("xdotool", {"search", "--onlyvisible", "--class", "NanoVoskel"}).isEmpty(), 20000);

        const QString window = bringUpThePad();
        QVERIFY2(came(window, "NanoVoskel", pad), "NanoVoskel");
        type(window, "Sent after the lock");
        saveToTheInbox(window);
        QTRY_COMPARE_WITH_TIMEOUT(
            query(database, "SELECT count(*) FROM bas_tdo_main WHERE tdo_information = 'Sent "
                            "after the lock' AND tdo_urgency = 'Inbox'"),
            QString("1"), 30000);
        // Stored, the pad closes, and nothing else was said.
        QTRY_VERIFY_WITH_TIMEOUT(
            run("xdotool", {"search", "--onlyvisible", "--class", "NanoVoskel"}).isEmpty(), 20000);
        E2ESupport::terminate(pad);
    }
};

QTEST_GUILESS_MAIN(TestE2EPad)
#include "tst_e2e_pad.moc"
