/*
 * Types into the Quick Entry window, saves through the button or the menu, and reads the task
 * table back to see what was stored. Before each test init makes a new database, responder and
 * main window, and cleanup takes them down in reverse order. Tests hold the entry in a QPointer,
 * so a closed window reads as null once it is destroyed. Where a save has to fail, the responder's
 * record shows what the user was told.
 */
#include "../data/MainDatabaseFixture.h"
#include "../mainwindow/MainWindowDriver.h"

#include "controls/PillButton.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mMenu.h"
#include "dialogs/DialogOpeners.h"
#include "dialogs/mQuickEntry.h"
#include "dialogs/wQuickEntry.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTextEdit>

// The Quick Entry window and its menu bar: what a saved entry stores, the Inbox count, and
// saves that store nothing, which must keep the window and the typing.
class TestQuickEntry : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    QPointer<wMain> window;

    // Goes through the menu command rather than a constructor, so the tests meet the window's own
    // rule of one instance.
    QPointer<wQuickEntry> openEntry()
    {
        mMenu::instance()->dispatch("OptionsQuickItemEntry");
        return wQuickEntry::instance();
    }

    // Takes the number from the second cell of the Inbox row by stripping the brackets: "[3]"
    // gives 3. An empty cell gives 0.
    int inboxCount() const
    {
        const int row = MainWindowDriver::rowOf(window->lst1st, "Inbox");
        return window->lst1st->cell(row, 1).remove('[').remove(']').toInt();
    }

    // Flattens a menu to one name|text|shortcut string per action, in menu order, so a whole menu
    // compares in one step. A separator has neither text nor shortcut, so its string ends in two
    // bars. PortableText keeps the spelling of shortcuts independent of platform and language.
    static QStringList entries(const QMenu* menu)
    {
        QStringList result;
        for (const QAction* item : menu->actions())
            result << item->objectName() + "|" + item->text() + "|" +
                          item->shortcut().toString(QKeySequence::PortableText);
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
        DialogOpeners::install();
    }

    void init()
    {
        db.reset(new MainDatabaseFixture);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        responder.reset(new platform::ScriptedResponder);
        window = MainWindowDriver::open();
    }

    void cleanup()
    {
        delete wQuickEntry::instance();
        delete window;
        // Objects that were only marked with deleteLater go here, while the database and the
        // responder still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    void saveStoresAnInboxTask_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("Save button") << false;
        QTest::newRow("File > Save") << true;
    }

    // Every column of the new task, the count beside Inbox at once, and the window closed.
    void saveStoresAnInboxTask()
    {
        QFETCH(bool, byMenu);
        const int before = inboxCount();
        QPointer<wQuickEntry> entry = openEntry();
        QVERIFY(entry->isVisible());
        QCOMPARE(entry->windowTitle(), QString("Voskelpro"));
        // The semicolon, apostrophe and double quotes are typed for their stored forms: hEx3B,
        // hEx27 and hEx22 in the row expected below.
        QTest::keyClicks(entry->edtText, "Ask Ann; it's \"urgent\"");
        if (byMenu)
            mQuickEntry::instance()->item("FileSave")->trigger();
        else
            QTest::mouseClick(entry->pilWrite, Qt::LeftButton, {},
                              entry->pilWrite->rect().center());
        QTRY_VERIFY(!entry);

        const QStringList row =
            db->value(
                  "SELECT tdo_updguid, tdo_encrypted, tdo_active, tdo_user, tdo_dateinserted, "
                  "tdo_dateupdated, tdo_metadata, tdo_information, tdo_priority, tdo_hdr_pk, "
                  "tdo_type, "
                  "tdo_urgency, tdo_title, tdo_contact_pk, tdo_contact_name, tdo_sticky, tdo_bold, "
                  "tdo_italic, tdo_underline, tdo_complete, tdo_vau_pk FROM bas_tdo_main")
                .split('|');
        // Guards the fixed indexes that follow, since at(12) would be out of range on a shorter
        // row.
        QCOMPARE(row.size(), 21);
        QVERIFY(QRegularExpression("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}$")
                    .match(row.at(4))
                    .hasMatch());
        // Column 12 is the title: an entry gets its insertion time there, while the typed text
        // goes to tdo_information.
        QCOMPARE(row.at(12), row.at(4));
        // The time differs from run to run, so both copies give way to a marker and the other 19
        // columns compare as they are.
        QStringList rest = row;
        rest[4] = rest[12] = "<date>";
        QCOMPARE(rest, QString("Virgin|0|1|Single|<date>|N/A|Verdana,12,&h333333,&hFEFFF2|"
                               "Ask AnnhEx3B ithEx27s hEx22urgenthEx22|20|||Inbox|<date>|0||0|"
                               "0|0|0|0|0")
                           .split('|'));
        QCOMPARE(inboxCount(), before + 1);
    }

    // An empty entry closes the window and stores nothing.
    void emptyEntryStoresNothing()
    {
        QPointer<wQuickEntry> entry = openEntry();
        QTest::mouseClick(entry->pilWrite, Qt::LeftButton, {}, entry->pilWrite->rect().center());
        QTRY_VERIFY(!entry);
        QCOMPARE(db->value("SELECT count(*) FROM bas_tdo_main"), QString("0"));
        QVERIFY(responder->shown.isEmpty());
    }

    void nothingStoredKeepsTheEntry_data()
    {
        QTest::addColumn<bool>("noDatabase");
        QTest::addColumn<QString>("message");
        // Only the start of the message is compared, so details that follow it may vary.
        QTest::newRow("insert refused")
            << false << "WARNING:|Warning:  Could Not Connect to Database (2) ...";
        QTest::newRow("no database")
            << true << "INFORMATION:|Please Open or Select a Database from the Database Menu ...";
    }

    // The window stays open with the typing, and the user is told.
    void nothingStoredKeepsTheEntry()
    {
        QFETCH(bool, noDatabase);
        QFETCH(QString, message);
        QPointer<wQuickEntry> entry = openEntry();
        QTest::keyClicks(entry->edtText, "Don't lose me");
        // The failure is set up after the typing, so the window opens normally and the save is
        // what meets it.
        if (noDatabase)
            MainDatabaseFixture::setLastDB({});
        else
            db->refuse("bas_tdo_main", "INSERT");
        QTest::mouseClick(entry->pilWrite, Qt::LeftButton, {}, entry->pilWrite->rect().center());
        // Checked straight after the click, without waiting. The pointer is tested first because
        // isVisible must not be called through null.
        QVERIFY(entry && entry->isVisible());
        QCOMPARE(entry->edtText->toPlainText(), QString("Don't lose me"));
        QCOMPARE(responder->texts().size(), 1);
        QVERIFY2(responder->texts().first().startsWith(message),
                 qPrintable(responder->texts().first()));
        // Told over the window it belongs to; the data layer's own warning has none.
        if (noDatabase)
            QCOMPARE(responder->shown.first().parent, entry.data());
    }

    // Asking again shows the same window with its text; after a close it starts empty.
    void singleWindow()
    {
        QPointer<wQuickEntry> entry = openEntry();
        QTest::keyClicks(entry->edtText, "kept");
        QCOMPARE(openEntry().data(), entry.data());
        QCOMPARE(entry->edtText->toPlainText(), QString("kept"));
        entry->close();
        // The closed window has to be destroyed first; the next request then builds a new one with
        // no text.
        QTRY_VERIFY(!entry);
        QCOMPARE(openEntry()->edtText->toPlainText(), QString());
    }

    // File with Save, a separator and Exit; the standard Edit menu; built once.
    void menuBar()
    {
        QPointer<wQuickEntry> entry = openEntry();
        const QList<QAction*> menus = entry->menuBar()->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus.at(0)->objectName() + "|" + menus.at(0)->text(), QString("FileMenu|&File"));
        QCOMPARE(menus.at(1)->objectName() + "|" + menus.at(1)->text(), QString("EditMenu|&Edit"));
        QCOMPARE(
            entries(menus.at(0)->menu()),
            QStringList({"FileSave|Save|Ctrl+S", "UntitledSeparator||", "FileQuit|E&xit|Ctrl+Q"}));
        QCOMPARE(
            entries(menus.at(1)->menu()),
            QStringList({"EditUndo|&Undo|Ctrl+Z", "UntitledMenu1||", "EditCut|Cu&t|Ctrl+X",
                         "EditCopy|&Copy|Ctrl+C", "EditPaste|&Paste|Ctrl+V", "EditClear|Clear|",
                         "UntitledMenu0||", "EditSelectAll|Select &All|Ctrl+A"}));
        entry->close();
        QTRY_VERIFY(!entry);
        // Read after the first window is gone, so the File menu must outlive it. Both windows
        // share that one menu, and building it a second time would raise its three actions to six.
        QCOMPARE(openEntry()->menuBar()->actions().at(0)->menu(), menus.at(0)->menu());
        QCOMPARE(menus.at(0)->menu()->actions().size(), 3);
    }
};

VOSKEL_TEST_MAIN(TestQuickEntry)
#include "tst_quickentry.moc"
