#include "E2ESupport.h"

#include <QImage>
#include <QRect>
#include <QUrl>
#include <QtTest>

// The real organiser on an X server of its own while another program (sqlite3 in an
// exclusive transaction, as a backup or an open shell would) holds its database for 7 s,
// longer than the organiser waits for a lock. Whatever the organiser could not read, it
// neither stores nor deletes on a guess: a heading picked during the lock files the next
// task under it or nowhere, a finished task saved during the lock stays finished, a vault
// item a task links to is not deleted, and a vault search that could not read leaves the list.
class TestE2ELock : public QObject, public E2ESupport::Session
{
    Q_OBJECT

    QString database;
    QProcess program;
    QString main;
    // Where the 936 x 538 content starts in the window, below the menu bar and the toolbar.
    int top = 0;
    // The Tasks page's Files tab, and its file list's first row, in content coordinates.
    static constexpr QPoint kFilesTab{720, 50};
    static constexpr QRect kFirstFile{480, 104, 200, 20};

    int heightOf(const QString& window) const
    {
        for (const QString& line :
             run("xdotool", {"getwindowgeometry", "--shell", window}).split('\n')) {
            if (line.startsWith("HEIGHT="))
                return line.mid(7).toInt();
        }
        return 0;
    }

    // The message boxes the organiser shows: its visible windows other than the main one.
    QStringList messageBoxes() const
    {
        QStringList boxes =
            run("xdotool", {"search", "--onlyvisible", "--class", "Voskelpro"}).split('\n');
        boxes.removeAll(QString());
        boxes.removeAll(main);
        return boxes;
    }

    // Answers every message box with Return until none is left; how many there were. Each
    // goes to the log with its title.
    int dismissMessages()
    {
        int answered = 0;
        for (QStringList boxes = messageBoxes(); !boxes.isEmpty(); boxes = messageBoxes()) {
            const QString box = boxes.last();
            qInfo("message box %s \"%s\"", qPrintable(box),
                  qPrintable(run("xdotool", {"getwindowname", box})));
            keys(box, {"Return"});
            if (!QTest::qWaitFor([&] { return !messageBoxes().contains(box); }, 20000)) {
                QTest::qFail("a message box stays after Return", __FILE__, __LINE__);
                return answered;
            }
            ++answered;
        }
        return answered;
    }

    // Whether the window shows text (dark pixels) within the area, given in content
    // coordinates.
    bool showsText(const QRect& area) const
    {
        QProcess grab;
        grab.setProcessEnvironment(environment());
        grab.start("import", {"-window", main, "png:-"});
        if (!grab.waitForFinished(20000))
            return false;
        const QImage picture = QImage::fromData(grab.readAllStandardOutput(), "PNG");
        const QRect inPicture = area.translated(0, top).intersected(picture.rect());
        for (int y = inPicture.top(); y <= inPicture.bottom(); ++y) {
            for (int x = inPicture.left(); x <= inPicture.right(); ++x) {
                if (qGray(picture.pixel(x, y)) < 100)
                    return true;
            }
        }
        return false;
    }

    void clickAt(int x, int y) const { click(main, x, top + y); }

    // A database of its own with the rows given, named in the settings, with the
    // attachments folder given (a local path) or none.
    void prepare(const QString& name, const QString& rows, const QString& attachments = QString())
    {
        const QString folder = home.filePath(name);
        QVERIFY(QDir().mkpath(folder));
        database = folder + "/Voskelpro_DB";
        QVERIFY(QFile::copy(programs.filePath("Voskelpro_DB"), database));
        if (!rows.isEmpty())
            QCOMPARE(query(database, rows), QString());
        const auto url = [](const QString& path) {
            return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        };
        QFile settings(programs.filePath("Voskelpro_GeneralSettings.q73"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(("<pReserved1></pReserved1>\n<pReserved2></pReserved2>\n"
                        "<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pLastDB>[SQLite] " +
                        url(database) + "</pLastDB>\n<pFennarseDB>" +
                        url(programs.filePath("FennarCRM_DB")) +
                        "</pFennarseDB>\n<p2ColourGrid>TRUE</p2ColourGrid>\n"
                        "<pDocsPath>" +
                        (attachments.isEmpty() ? QString() : url(attachments) + "/") +
                        "</pDocsPath>\n"
                        "<pSaveWindowSettings>FALSE</pSaveWindowSettings>\n"
                        "<pHideToolbar>FALSE</pHideToolbar>\n")
                           .toUtf8());
        settings.close();
    }

    // The main window once it shows (a message box carries the same title but is smaller).
    void findMainWindow()
    {
        QString shown;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                const QStringList windows =
                    run("xdotool", {"search", "--onlyvisible", "--name", "^Voskelpro$"})
                        .split('\n', Qt::SkipEmptyParts);
                for (const QString& window : windows) {
                    if (heightOf(window) >= 538)
                        shown = window;
                }
                return !shown.isEmpty();
            },
            30000));
        QVERIFY2(came(shown, "Voskelpro", program), "Voskelpro");
        main = shown;
        top = heightOf(main) - 538;
    }

    // The Inbox row, the navigation list's first, shows once the list is filled.
    bool showsInbox() const { return showsText({27, 57, 118, 24}); }

    // The organiser on a database of its own, once its deferred set-up has filled the
    // navigation list.
    void startWith(const QString& name, const QString& rows, const QString& attachments = QString())
    {
        prepare(name, rows, attachments);
        if (QTest::currentTestFailed())
            return;
        start(program, "Voskelpro");
        findMainWindow();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(showsInbox(), 30000);
    }

    // Another program takes the database in an exclusive transaction; back once it holds it.
    void lock(QProcess& holder) const
    {
        holder.start("sqlite3", {"-bail", "-cmd", ".timeout 5000", database, "BEGIN EXCLUSIVE;",
                                 ".shell echo locked", ".shell sleep 7", "ROLLBACK;"});
        QVERIFY(holder.waitForStarted());
        QByteArray said;
        const bool held = QTest::qWaitFor(
            [&] {
                said += holder.readAllStandardOutput();
                return said.contains("locked");
            },
            20000);
        QVERIFY2(held, holder.readAllStandardError().constData());
    }

    // The other program rolls back and ends by itself; then every message that came is
    // answered. How many there were.
    int endOfLock(QProcess& holder)
    {
        if (holder.state() != QProcess::NotRunning && !holder.waitForFinished(30000)) {
            QTest::qFail("the program holding the lock did not end", __FILE__, __LINE__);
            return 0;
        }
        if (holder.exitCode() != 0) {
            QTest::qFail(holder.readAllStandardError().constData(), __FILE__, __LINE__);
            return 0;
        }
        return dismissMessages();
    }

    void quitProgram()
    {
        E2ESupport::quit(program, [&] { keys(main, {"ctrl+q"}); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!E2ESupport::hasXTools() || QStandardPaths::findExecutable("sqlite3").isEmpty() ||
            QStandardPaths::findExecutable("import").isEmpty())
            QSKIP("Xvfb, xdotool, sqlite3 and ImageMagick's import are needed");
        QVERIFY(open());
    }

    void cleanup()
    {
        // A test that stopped half-way leaves its program running.
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    void cleanupTestCase() { close(); }

    void headingPickedDuringALockFilesTheNextTaskUnderItOrNowhere()
    {
        startWith("Pick", QString());
        if (QTest::currentTestFailed())
            return;
        const QString business =
            query(database, "SELECT hdr_pk FROM bas_hdr_main WHERE hdr_heading = 'Business'");
        QVERIFY(!business.isEmpty());
        // The headings follow the fixed entries, Business first of the three: the list
        // scrolled to its end shows it fourth from the bottom.
        QVERIFY(E2ESupport::cameToTop(environment(), main));
        run("xdotool", {"mousemove", "--sync", "--window", main, "100", QString::number(top + 200),
                        "click", "--repeat", "10", "5"});

        QProcess holder;
        lock(holder);
        if (QTest::currentTestFailed())
            return;
        clickAt(100, 381);
        const int pickMessages = endOfLock(holder);
        qInfo("the pick during the lock showed %d message(s)", pickMessages);

        // The user makes sure Business is picked (a click on the row already picked changes
        // nothing), types a title and saves with the Save button's two clicks (the pointer
        // moves between them, as a hand does).
        clickAt(100, 381);
        clickAt(670, 90);
        type(main, "Call the bank");
        clickAt(826, 455);
        clickAt(866, 455);
        const auto stored = [&] {
            return query(database, "SELECT count(*) FROM bas_tdo_main WHERE tdo_title = "
                                   "'Call the bank'");
        };
        int saveMessages = 0;
        QTRY_VERIFY_WITH_TIMEOUT((saveMessages += dismissMessages()) > 0 || stored() == "1", 30000);
        quitProgram();

        // Stored under the heading picked, or not at all and the user was told.
        if (stored() == "0")
            QVERIFY2(saveMessages > 0, "the task was not stored and nothing said so");
        else
            QCOMPARE(query(database, "SELECT tdo_hdr_pk FROM bas_tdo_main"), business);
    }

    void finishedTaskSavedDuringALockStaysFinished()
    {
        // Filed under a heading, with no urgency: once the search that found it is emptied,
        // no list row shows it, so only the stored row knows it is finished.
        startWith("Finished",
                  "INSERT INTO bas_tdo_main (tdo_updguid, tdo_title, tdo_information, tdo_hdr_pk, "
                  "tdo_urgency, tdo_type, tdo_active, tdo_complete) SELECT 'Virgin', "
                  "'Finished report', 'Report text', hdr_pk, '', '', 1, 1 FROM bas_hdr_main "
                  "WHERE hdr_heading = 'Personal'");
        if (QTest::currentTestFailed())
            return;
        clickAt(240, 503);
        type(main, "Finished");
        // The search lists it: its row is picked and the editor shows its title.
        QTRY_VERIFY_WITH_TIMEOUT(showsText({225, 57, 220, 24}), 20000);
        clickAt(330, 69);
        QTRY_VERIFY_WITH_TIMEOUT(showsText({480, 80, 380, 21}), 20000);
        clickAt(240, 503);
        keys(main, {"ctrl+a", "BackSpace"});
        QTRY_VERIFY_WITH_TIMEOUT(!showsText({225, 57, 220, 24}), 20000);
        clickAt(680, 200);
        keys(main, {"ctrl+End"});
        type(main, " with its sources");

        QProcess holder;
        lock(holder);
        if (QTest::currentTestFailed())
            return;
        keys(main, {"ctrl+s"});
        // Either the save stops with a message, or it writes the row (a fresh token).
        int messages = endOfLock(holder);
        QTRY_VERIFY_WITH_TIMEOUT(
            (messages += dismissMessages()) > 0 ||
                query(database, "SELECT tdo_updguid <> 'Virgin' FROM bas_tdo_main") == "1",
            30000);
        qInfo("the save during the lock showed %d message(s)", messages);
        quitProgram();

        QCOMPARE(query(database, "SELECT tdo_complete FROM bas_tdo_main"), QString("1"));
    }

    // Started while another program holds the database, the organiser says so once; it does
    // not ask for another database, keeps its settings, and once the other program lets go
    // runs its schema steps and fills its lists.
    void startedDuringALockFillsItsListsOnceFree()
    {
        prepare("Started", "DELETE FROM bas_cat_main WHERE cat_category = '^ Snippets'");
        if (QTest::currentTestFailed())
            return;
        const auto settingsFile = [&] {
            QFile settings(programs.filePath("Voskelpro_GeneralSettings.q73"));
            return settings.open(QIODevice::ReadOnly) ? settings.readAll() : QByteArray();
        };
        const QByteArray settings = settingsFile();
        main.clear();
        QProcess holder;
        QVERIFY(E2ESupport::holdDatabase(holder, database));
        start(program, "Voskelpro");
        // The connect's warning comes before any window.
        QStringList boxes;
        QTRY_VERIFY_WITH_TIMEOUT(!(boxes = messageBoxes()).isEmpty(), 30000);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(E2ESupport::letGo(holder));
        keys(boxes.first(), {"Return"});
        QTRY_VERIFY_WITH_TIMEOUT(!messageBoxes().contains(boxes.first()), 20000);

        findMainWindow();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(showsInbox(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(
            query(database, "SELECT count(*) FROM bas_cat_main WHERE cat_category = '^ Snippets'"),
            QString("1"), 30000);
        QVERIFY2(messageBoxes().isEmpty(), "a message came after the lock");
        quitProgram();
        QCOMPARE(settingsFile(), settings);
    }

    void vaultItemLinkedToATaskIsNotDeletedDuringALock()
    {
        startWith("Linked",
                  "INSERT INTO bas_vau_main (vau_updguid, vau_title, vau_information, vau_cat_pk, "
                  "vau_sticky) SELECT 'Virgin', 'Linked secret', 'Secret text', cat_pk, 0 FROM "
                  "bas_cat_main WHERE cat_category = 'Serial Numbers'; "
                  "INSERT INTO bas_tdo_main (tdo_updguid, tdo_title, tdo_urgency, tdo_active, "
                  "tdo_complete, tdo_vau_pk) SELECT 'Virgin', 'Task with a link', 'Inbox', 1, 0, "
                  "vau_pk FROM bas_vau_main");
        if (QTest::currentTestFailed())
            return;
        const QString item = query(database, "SELECT vau_pk FROM bas_vau_main");
        // The Vault tab; the search there lists the item, and its row loads it.
        clickAt(461, 24);
        clickAt(240, 503);
        type(main, "Linked");
        QTRY_VERIFY_WITH_TIMEOUT(showsText({226, 57, 220, 24}), 20000);
        clickAt(330, 69);
        QTRY_VERIFY_WITH_TIMEOUT(showsText({480, 80, 380, 21}), 20000);

        QProcess holder;
        lock(holder);
        if (QTest::currentTestFailed())
            return;
        // The "−" under the vault item list.
        clickAt(268, 453);
        // Either the delete stops with a message, or it deletes the item.
        int messages = endOfLock(holder);
        QTRY_VERIFY_WITH_TIMEOUT((messages += dismissMessages()) > 0 ||
                                     query(database, "SELECT count(*) FROM bas_vau_main") == "0",
                                 30000);
        qInfo("the delete during the lock showed %d message(s)", messages);
        quitProgram();

        QCOMPARE(query(database, "SELECT vau_pk FROM bas_vau_main"), item);
        QCOMPARE(query(database, "SELECT tdo_vau_pk FROM bas_tdo_main"), item);
    }

    void vaultSearchDuringALockLeavesTheList()
    {
        // No "a" in the item's title or text: a search that ran would list nothing.
        startWith("Search",
                  "INSERT INTO bas_vau_main (vau_updguid, vau_title, vau_information, vau_cat_pk, "
                  "vau_sticky) SELECT 'Virgin', 'Server key', 'Secret text', cat_pk, 0 FROM "
                  "bas_cat_main WHERE cat_category = 'Passwords'");
        if (QTest::currentTestFailed())
            return;
        // The Vault tab, then "Passwords", the category list's seventh row: its item is listed.
        clickAt(461, 24);
        clickAt(100, 57 + 6 * 24 + 12);
        const QRect firstItem{226, 57, 220, 24};
        QTRY_VERIFY_WITH_TIMEOUT(showsText(firstItem), 20000);

        QProcess holder;
        lock(holder);
        if (QTest::currentTestFailed())
            return;
        clickAt(240, 503);
        type(main, "a");
        QTRY_VERIFY_WITH_TIMEOUT(!messageBoxes().isEmpty(), 30000);
        QCOMPARE(endOfLock(holder), 1);
        QVERIFY2(showsText(firstItem), "the search emptied the list");
        quitProgram();
    }

    // Delete Document and Attachment Record while another program holds an open read (as a
    // backup would): the commit is refused, and the file has its own name again before the
    // warning shows. Killed while the warning is on screen, the organiser starts again with
    // the file and its record.
    void deleteKilledAtItsWarningKeepsTheFileAndItsRecord()
    {
        const QString docs = home.filePath("Docs");
        QVERIFY(QDir().mkpath(docs));
        const QString file = docs + "/plans.txt";
        {
            QFile plans(file);
            QVERIFY(plans.open(QIODevice::WriteOnly));
            plans.write("the quarter's plans");
        }
        startWith("Attached",
                  "INSERT INTO bas_tdo_main (tdo_updguid, tdo_title, tdo_information, "
                  "tdo_urgency, tdo_active, tdo_complete) VALUES ('Virgin', 'Quarterly plans', "
                  "'Plans text', 'Inbox', 1, 0); "
                  "INSERT INTO bas_doc_main (doc_updguid, doc_header, doc_hdr_pk, doc_date, "
                  "doc_directory, doc_viewname, doc_diskname, doc_freetext, doc_source) SELECT "
                  "'Virgin', 'Quarterly plans', tdo_pk, 'd', '" +
                      QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) +
                      "', 'plans.txt', 'plans.txt', '', 1 FROM bas_tdo_main",
                  docs);
        if (QTest::currentTestFailed())
            return;
        // The search lists the task; its row loads it, and its Files tab lists the file.
        clickAt(240, 503);
        type(main, "Quarterly");
        QTRY_VERIFY_WITH_TIMEOUT(showsText({225, 57, 220, 24}), 20000);
        clickAt(330, 69);
        QTRY_VERIFY_WITH_TIMEOUT(showsText({480, 80, 380, 21}), 20000);
        clickAt(kFilesTab.x(), kFilesTab.y());
        QTRY_VERIFY_WITH_TIMEOUT(showsText(kFirstFile), 20000);
        clickAt(kFirstFile.center().x(), kFirstFile.center().y());

        QProcess reader;
        reader.start("sqlite3", {"-bail", "-cmd", ".timeout 5000", database});
        QVERIFY(reader.waitForStarted());
        reader.write("BEGIN;\nSELECT count(*) FROM bas_doc_main;\n.shell echo reading\n");
        QByteArray said;
        QVERIFY(QTest::qWaitFor(
            [&] {
                said += reader.readAllStandardOutput();
                return said.contains("reading");
            },
            20000));
        // Edit > Delete Document and Attachment Record, once the menu shows over the window:
        // opened by its key, the menu's first item (Undo) is picked, and the command is the
        // fifth below it.
        keys(main, {"alt+e"});
        QTRY_VERIFY_WITH_TIMEOUT(E2ESupport::topWindow(environment()) != main, 20000);
        run("xdotool", {"key", "Down", "Down", "Down", "Down", "Down", "Return"});
        QTRY_VERIFY_WITH_TIMEOUT(!messageBoxes().isEmpty(), 30000);
        const QStringList aside =
            QDir(docs).entryList({".voskelpro-*"}, QDir::Files | QDir::Hidden);
        QVERIFY2(QFile::exists(file) && aside.isEmpty(), qPrintable(aside.join(' ')));
        program.kill();
        QVERIFY(program.waitForFinished());
        QVERIFY(E2ESupport::letGo(reader));

        start(program, "Voskelpro");
        findMainWindow();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(showsInbox(), 30000);
        QVERIFY2(messageBoxes().isEmpty(), "a message came at the start");
        quitProgram();
        QFile plans(file);
        QVERIFY(plans.open(QIODevice::ReadOnly));
        QCOMPARE(plans.readAll(), QByteArray("the quarter's plans"));
        QCOMPARE(QDir(docs).entryList(QDir::Files | QDir::Hidden), QStringList{"plans.txt"});
        QCOMPARE(query(database, "SELECT count(*) FROM bas_doc_main"), QString("1"));
    }
};

QTEST_GUILESS_MAIN(TestE2ELock)
#include "tst_e2e_lock.moc"
