#include "E2ESupport.h"
#include "OldLayouts.h"

#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

// The tool and the organiser as a user meets them, on an X server of their own: a database
// of the earlier product is upgraded through the tool's window and sheets, and the organiser
// then opens it, lists its tasks and stores a tick in one of them. Both programs end through
// their Quit command.
class TestE2EUtility : public QObject, public E2ESupport::Session
{
    Q_OBJECT

    // The first visible window whose title matches, once it is there; empty if none came.
    QString window(const QString& title) const
    {
        QString found;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                found = run("xdotool", {"search", "--onlyvisible", "--name", title});
                return !found.isEmpty();
            },
            30000));
        return found.section('\n', 0, 0);
    }

    // A visible window of the program other than the one given, waiting up to timeoutMs.
    QString otherWindow(const QString& program, const QString& known, int timeoutMs = 30000) const
    {
        QString found;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                const QStringList shown =
                    run("xdotool", {"search", "--onlyvisible", "--class", program}).split('\n');
                for (const QString& id : shown) {
                    if (!id.isEmpty() && id != known)
                        found = id;
                }
                return !found.isEmpty();
            },
            timeoutMs));
        return found;
    }

    QSize sizeOf(const QString& id) const
    {
        QSize size;
        for (const QString& line : run("xdotool", {"getwindowgeometry", "--shell", id}).split('\n')) {
            if (line.startsWith("WIDTH="))
                size.setWidth(line.mid(6).toInt());
            if (line.startsWith("HEIGHT="))
                size.setHeight(line.mid(7).toInt());
        }
        return size;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!E2ESupport::hasXTools() || QStandardPaths::findExecutable("sqlite3").isEmpty())
            QSKIP("Xvfb, xdotool and sqlite3 are needed");
        QVERIFY(open());
    }

    void cleanupTestCase() { close(); }

    void toolUpgradesAnOldDatabaseThatTheOrganiserThenLists()
    {
        const QString folder = home.filePath("Old Databases");
        QVERIFY(QDir().mkpath(folder));
        const QString old = folder + "/Voskel_DB";
        OldLayouts::makeEarlierProduct(old);

        // The tool: the Voskel logon button, its sheet's Select and Proceed, then the upgrade.
        QProcess tool;
        start(tool, "VoskelUtils");
        const QString main = window("^Voskel Utilities$");
        QVERIFY2(came(main, "^Voskel Utilities$", tool), "^Voskel Utilities$");
        // The menu bar sits above the 766 x 284 content.
        const int top = sizeOf(main).height() - 284;
        QVERIFY(top >= 0);
        click(main, 694, top + 49);
        const QString sheet = window("^Select SQLite FennarCRM Database$");
        QVERIFY2(came(sheet, "^Select SQLite FennarCRM Database$", tool),
                 "^Select SQLite FennarCRM Database$");
        click(sheet, 65, 286);
        const QString chooser = window("^Find Directory$");
        QVERIFY2(came(chooser, "^Find Directory$", tool), "^Find Directory$");
        chooseFolder(chooser, folder);
        click(sheet, 312, 286);
        QTRY_VERIFY_WITH_TIMEOUT(
            run("xdotool", {"search", "--onlyvisible", "--name", "^Select SQLite"}).isEmpty(),
            20000);
        // The window takes the chosen path over when it is active again.
        run("xdotool", {"windowfocus", "--sync", main});
        click(main, 188, top + 185);
        QTRY_COMPARE_WITH_TIMEOUT(
            query(old, "SELECT count(*) FROM pragma_table_info('bas_tdo_main')"), QString("28"),
            30000);
        // The notice that ends the upgrade: the tool's one other window, with no title.
        const QString notice = otherWindow("VoskelUtils", main);
        QVERIFY2(came(notice, "the notice", tool), "the notice");
        keys(notice, {"Return"});
        QTRY_VERIFY_WITH_TIMEOUT(otherWindow("VoskelUtils", main, 0).isEmpty(), 20000);
        E2ESupport::quit(tool, [&] { keys(main, {"ctrl+q"}); });

        // The user renames the file as the notice asks; the organiser's settings name it.
        const QString upgraded = folder + "/Voskelpro_DB";
        QVERIFY(QFile::rename(old, upgraded));
        QFile settings(programs.filePath("Voskelpro_GeneralSettings.q73"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(("<pReserved1></pReserved1>\n<pReserved2></pReserved2>\n"
                        "<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pLastDB>[SQLite] " +
                        QUrl::fromLocalFile(upgraded).toString(QUrl::FullyEncoded) +
                        "</pLastDB>\n<pFennarseDB></pFennarseDB>\n"
                        "<p2ColourGrid>TRUE</p2ColourGrid>\n<pDocsPath></pDocsPath>\n"
                        "<pSaveWindowSettings>TRUE</pSaveWindowSettings>\n"
                        "<pHideToolbar>FALSE</pHideToolbar>\n")
                           .toUtf8());
        settings.close();

        // The organiser: the Inbox entry lists "Order seeds", and its tick is stored at once.
        QProcess organiser;
        start(organiser, "Voskelpro");
        const QString frame = window("^Voskelpro$");
        QVERIFY2(came(frame, "^Voskelpro$", organiser), "^Voskelpro$");
        QCOMPARE(query(upgraded, "SELECT tdo_complete FROM bas_tdo_main WHERE tdo_pk = 9"),
                 QString("0"));
        // The toolbar and menu bar sit above the 936 x 538 content; the navigation list's
        // first row is the Inbox, the task list's tick column is its first.
        const int contentTop = sizeOf(frame).height() - 538;
        QVERIFY(contentTop >= 0);
        // The window fills its lists once more a moment after it shows, which can undo an
        // early pick: the two clicks are repeated until the tick is stored.
        const auto ticked = [&] {
            return query(upgraded, "SELECT tdo_complete FROM bas_tdo_main WHERE tdo_pk = 9") ==
                   "1";
        };
        bool stored = false;
        for (int attempt = 0; attempt < 10 && !stored; ++attempt) {
            click(frame, 77, contentTop + 69);
            click(frame, 211, contentTop + 69);
            stored = QTest::qWaitFor(ticked, 3000);
        }
        QVERIFY(stored);
        E2ESupport::quit(organiser, [&] { keys(frame, {"ctrl+q"}); });
        QCOMPARE(query(upgraded, "SELECT tdo_title FROM bas_tdo_main ORDER BY tdo_pk"),
                 QString("Dig\nOrder seeds"));
    }
};

QTEST_GUILESS_MAIN(TestE2EUtility)
#include "tst_e2e_utility.moc"
