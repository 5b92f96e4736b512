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
        // The main program's settings name the database beside the programs.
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
        settings.close();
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
        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(
            (run("xdotool", {"key", "shift+alt+Return"}),
             window = run("xdotool", {"search", "--onlyvisible", "--name", "^NanoVoskel$"}),
             !window.isEmpty()),
            30000);
        window = window.section('\n', 0, 0);

        type(window, "Note from the pad's hot key");
        // Save to the Inbox: the first of the three buttons, anchored to the bottom right.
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
};

QTEST_GUILESS_MAIN(TestE2EPad)
#include "tst_e2e_pad.moc"
