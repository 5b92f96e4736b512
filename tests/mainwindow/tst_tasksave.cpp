#include "../data/MainDatabaseFixture.h"
#include "HookedResponder.h"
#include "ListBoxLook.h"
#include "MainWindowDriver.h"

#include "controls/ActionBar.h"
#include "controls/AutoButton.h"
#include "controls/PillButton.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mMenu.h"
#include "mainwindow/wMain.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"
#include "platform/Timer.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTextEdit>

namespace {

// Every column the save writes, as stored.
const QString kColumns =
    "tdo_updguid, tdo_encrypted, tdo_active, tdo_user, tdo_dateupdated, tdo_information, "
    " tdo_priority, tdo_hdr_pk, tdo_type, tdo_urgency, tdo_title, "
    "tdo_contact_pk, tdo_contact_name, tdo_sticky, tdo_bold, tdo_italic, tdo_underline, "
    "tdo_complete, tdo_vau_pk";

const int kBusyTimeout = platform::SqlConnection::busyTimeout();

const QString kTyped = "Call \"Ann\"; it's late";
const QString kTypedText = "Ask: who's \"in\"; when?";

} // namespace

// Saving the task in the editor as a user does it: the two clicks on Save, File > Save, what
// reaches the database, what the lists and the editor show afterwards, and the failures
// that must leave the user's typing in the editor. Also the ongoing list.
class TestTaskSave : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    QPointer<wMain> window;

    // The window as the user meets it: opened, then its deferred set-up run. The update
    // check never runs.
    wMain* open() { return window = MainWindowDriver::open(); }

    QString addTask(const QString& storedTitle, const QString& urgency, int complete = 0,
                    int bold = 0) const
    {
        db->exec("INSERT INTO bas_tdo_main (tdo_updguid, tdo_encrypted, tdo_active, tdo_user, "
                 "tdo_dateinserted, tdo_dateupdated, tdo_metadata, tdo_information, tdo_priority, "
                 "tdo_hdr_pk, tdo_type, tdo_urgency, tdo_title, tdo_contact_pk, tdo_contact_name, "
                 "tdo_sticky, tdo_bold, tdo_italic, tdo_underline, tdo_complete, tdo_vau_pk) "
                 "VALUES ('Virgin', 0, 1, 'Single', '2024/01/02 03:04:05', 'N/A', '', "
                 "'stored text', 20, '1', 'Notes', ?, ?, 0, '', 0, ?, 0, 0, ?, NULL)",
                 {urgency, storedTitle, bold, complete});
        return db->value("SELECT max(tdo_pk) FROM bas_tdo_main");
    }

    QString stored(const QString& key, const QString& columns) const
    {
        return db->value("SELECT " + columns + " FROM bas_tdo_main WHERE tdo_pk = " + key);
    }

    int taskCount() const { return db->value("SELECT count(*) FROM bas_tdo_main").toInt(); }

    static int rowOf(const platform::ListBox* list, const QString& text, int column = 0)
    {
        return MainWindowDriver::rowOf(list, text, column);
    }

    void pick(const QString& entry) const { MainWindowDriver::pick(window, entry); }

    void clickRow(platform::ListBox* list, int row) const
    {
        const QModelIndex cell = list->model()->index(row, 1);
        list->scrollTo(cell);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
        QCOMPARE(list->listIndex(), row);
    }

    void clickTask(const QString& title) const
    {
        clickRow(window->lstItems, rowOf(window->lstItems, title, 1));
    }

    void clickSave() const
    {
        QTest::mouseClick(window->pilTaskSave, Qt::LeftButton, {},
                          window->pilTaskSave->rect().center());
    }

    // Replaces the title and the text as the user would type them.
    void type(const QString& title, const QString& text) const
    {
        window->edtTitle->selectAll();
        QTest::keyClicks(window->edtTitle, title);
        window->edtItem->selectAll();
        QTest::keyClicks(window->edtItem, text);
    }

    void newTaskUnder(const QString& entry) const
    {
        pick(entry);
        window->sNewTask();
        type(kTyped, kTypedText);
    }

    void verifyEditorKeptTheTyping() const
    {
        QCOMPARE(window->edtTitle->text(), kTyped);
        QCOMPARE(window->edtItem->toPlainText(), kTypedText);
    }

    // A title of 200 characters, four times what the title field takes in typing.
    static QString longTitle()
    {
        QString title;
        for (int part = 1; title.size() < 200; ++part)
            title += QString("Part %1 of the plan, ").arg(part);
        title.truncate(200);
        return title;
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
    }

    void init()
    {
        db.reset(new MainDatabaseFixture);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        responder.reset(new platform::ScriptedResponder);
        App()->SETpDirtyWindow(false);
        for (const char* name : {"Personal", "Ideas"})
            db->exec("INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('Virgin', ?)",
                     {name});
    }

    void cleanup()
    {
        platform::SqlConnection::setBusyTimeout(kBusyTimeout);
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    // The first click asks for a second; only the second saves, and the time-out cancels.
    void twoClickSave()
    {
        wMain* w = open();
        newTaskUnder("Today");
        const int before = taskCount();

        clickSave();
        QCOMPARE(w->pilTaskSave->caption(), QString("Confirm ?"));
        QCOMPARE(w->sttInfo->text(), QString("Awaiting Save Confirmation ..."));
        QCOMPARE(w->timWrite->mode(), platform::Timer::ModeSingle);
        QCOMPARE(w->timWrite->period(), 5000);
        QCOMPARE(taskCount(), before);

        w->timWrite->fire();
        QCOMPARE(w->pilTaskSave->caption(), QString("Save"));
        QCOMPARE(w->sttInfo->text(), QString("Save Cancelled ..."));
        QCOMPARE(w->timWrite->mode(), platform::Timer::ModeOff);
        QCOMPARE(taskCount(), before);

        // A click after the time-out arms again and writes nothing.
        clickSave();
        QCOMPARE(w->pilTaskSave->caption(), QString("Confirm ?"));
        QCOMPARE(taskCount(), before);
        clickSave();
        QCOMPARE(w->pilTaskSave->caption(), QString("Save"));
        QCOMPARE(w->timWrite->mode(), platform::Timer::ModeOff);
        QCOMPARE(taskCount(), before + 1);
        QVERIFY(responder->shown.isEmpty());
    }

    // File > Save writes at once and ends the wait for a second click, so the save is never
    // reported as cancelled afterwards.
    void fileSaveWhileConfirming()
    {
        wMain* w = open();
        newTaskUnder("Today");
        clickSave();
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        const QString key = db->value("SELECT max(tdo_pk) FROM bas_tdo_main");
        QCOMPARE(stored(key, "tdo_title"), QString("Call hEx22AnnhEx22hEx3B ithEx27s late"));
        QCOMPARE(w->pilTaskSave->caption(), QString("Save"));
        QCOMPARE(w->timWrite->mode(), platform::Timer::ModeOff);
        QCOMPARE(w->sttInfo->text(), "IN: " + stored(key, "tdo_dateinserted") + " - UP: N/A");
    }

    // A new task the list on screen does not hold stays in the editor, and is counted.
    void savedTaskStaysInView_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("no entry picked") << "";
        QTest::newRow("filed under a heading not shown") << "Personal";
    }

    void savedTaskStaysInView()
    {
        QFETCH(QString, entry);
        wMain* w = open();
        if (!entry.isEmpty())
            pick(entry);
        w->sNewTask();
        type(kTyped, kTypedText);
        w->popupHEADING->setListIndex(w->popupHEADING->findText("Ideas"));
        w->popupURGENCY->setListIndex(3); // "Today"
        QVERIFY(mMenu::instance()->dispatch("FileSave"));

        const QString key = db->value("SELECT max(tdo_pk) FROM bas_tdo_main");
        QCOMPARE(stored(key, "tdo_hdr_pk"), QString("2"));
        QCOMPARE(w->edtPK->text(), key);
        QCOMPARE(w->pUpdGUID, QString("Virgin"));
        verifyEditorKeptTheTyping();
        QCOMPARE(w->sttInfo->text(), "IN: " + stored(key, "tdo_dateinserted") + " - UP: N/A");
        QCOMPARE(w->lst1st->cell(rowOf(w->lst1st, "Ideas"), 1), QString("[1]"));
        QCOMPARE(w->lst1st->cell(rowOf(w->lst1st, "Today"), 1), QString("[1]"));
    }

    // A stored font shown through its stand-in, and a size not offered, are saved as stored
    // until the user picks another.
    void unchangedStyleIsSavedAsStored()
    {
        const QString key = addTask("Styled", "Next");
        db->exec("UPDATE bas_tdo_main SET tdo_metadata = 'Verdana,11,&h111111,&h222222'");
        wMain* w = open();
        pick("Next");
        clickTask("Styled");
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QCOMPARE(stored(key, "tdo_metadata"), QString("Verdana,11,&h111111,&h222222"));

        w->sFillSizePopup(w->popupFONTSIZE);
        w->popupFONTSIZE->setListIndex(w->popupFONTSIZE->findText("14"));
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QCOMPARE(stored(key, "tdo_metadata"), QString("Verdana,14,&h111111,&h222222"));
        QVERIFY(responder->shown.isEmpty());
    }

    void taskWithoutPriorityLeavesTheVaultFont()
    {
        addTask("No priority", "Next");
        db->exec("UPDATE bas_tdo_main SET tdo_priority = NULL");
        wMain* w = open();
        w->popupPRIORITY_Open();
        {
            // A row other than the one a load falls back to.
            const QSignalBlocker quiet(w->popupPRIORITY);
            w->popupPRIORITY->setListIndex(1);
        }
        QFont vaultFont = w->edtVItem->font();
        vaultFont.setFamily("DejaVu Serif");
        w->edtVItem->setFont(vaultFont);
        pick("Next");
        clickTask("No priority");
        QCOMPARE(w->edtPriority->text(), QString());
        QCOMPARE(w->edtVItem->font().family(), QString("DejaVu Serif"));
    }

    void saveNeedsATitle()
    {
        wMain* w = open();
        pick("Today");
        QTest::keyClicks(w->edtTitle, " ");
        QVERIFY(w->pilTaskSave->isEnabled());
        w->edtTitle->clear();
        QVERIFY(!w->pilTaskSave->isEnabled());
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QCOMPARE(responder->texts(),
                 QStringList{"INFORMATION:|Please Populate the Title Field ..."});
        QCOMPARE(taskCount(), 0);
    }

    void insertingANewTask_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("storedText");
        QTest::newRow("encoded text") << kTypedText << "Ask: whohEx27s hEx22inhEx22hEx3B when?";
        QTest::newRow("placeholder") << "detail..."
                                     << "";
    }

    void insertingANewTask()
    {
        QFETCH(QString, text);
        QFETCH(QString, storedText);
        wMain* w = open();
        pick("Ideas");
        w->sNewTask();
        w->popupURGENCY->setListIndex(3); // "Today"
        // Neighbouring flags differ, so two that trade columns show.
        w->chk_Bold->setChecked(true);
        w->chk_Underline->setChecked(true);
        type(kTyped, text);
        const QString before = QDateTime::currentDateTime().toString("yyyy/MM/dd hh:mm:ss");
        clickSave();
        clickSave();
        const QString after = QDateTime::currentDateTime().toString("yyyy/MM/dd hh:mm:ss");

        const QString key = db->value("SELECT max(tdo_pk) FROM bas_tdo_main");
        QCOMPARE(stored(key, kColumns).split('|'),
                 QStringList({"Virgin", "0", "1", "Single", "N/A", storedText, "20", "2", "",
                              "Today", "Call hEx22AnnhEx22hEx3B ithEx27s late", "0", "None", "0",
                              "1", "0", "1", "0", "0"}));
        // Font, size and the editor's two colours as colour text.
        QVERIFY(QRegularExpression("^[^,]*,[^,]*,&h[0-9A-F]{6},&h[0-9A-F]{6}$")
                    .match(stored(key, "tdo_metadata"))
                    .hasMatch());
        const QString inserted = stored(key, "tdo_dateinserted");
        QVERIFY2(inserted >= before && inserted <= after, qPrintable(inserted));

        // The list of the entry shows it, picked and loaded again from the database.
        const int row = rowOf(w->lstItems, kTyped, 1);
        QVERIFY(row >= 0);
        QCOMPARE(w->lstItems->rowTag(row).toString(), key);
        QCOMPARE(w->lstItems->listIndex(), row);
        QVERIFY(w->lstItems->cellBold(row, 1));
        QCOMPARE(w->edtPK->text(), key);
        QCOMPARE(w->pUpdGUID, QString("Virgin"));
        QCOMPARE(w->edtTitle->text(), kTyped);
        QCOMPARE(w->edtItem->toPlainText(), text == "detail..." ? QString() : text);
        QCOMPARE(w->lst1st->cell(rowOf(w->lst1st, "Ideas"), 1), QString("[1]"));
        QCOMPARE(w->lst1st->cell(rowOf(w->lst1st, "Today"), 1), QString("[1]"));
    }

    // A task typed while the Inbox is shown stays in the Inbox.
    void newTaskTypedIntoTheInbox()
    {
        wMain* w = open();
        newTaskUnder("Inbox");
        clickSave();
        clickSave();
        const QString key = db->value("SELECT max(tdo_pk) FROM bas_tdo_main");
        QCOMPARE(stored(key, "tdo_urgency"), QString("Inbox"));
        QCOMPARE(w->lstItems->listIndex(), rowOf(w->lstItems, kTyped, 1));
        QCOMPARE(w->edtPK->text(), key);
        QCOMPARE(w->lst1st->cell(0, 1), QString("[1]"));
    }

    void urgencyPopupShowsWhatIsStored_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("urgency");
        QTest::addColumn<int>("row"); // of the urgency pop-up; -1 for none offered
        QTest::newRow("inbox") << "Inbox"
                               << "Inbox" << -1;
        QTest::newRow("another urgency") << "Today"
                                         << "Today" << 3;
    }

    // After "Next" the entry picked next decides a new task's urgency, and the urgency
    // pop-up shows that one, before and after the save; the Inbox, which it does not
    // offer, shows greyed with no row chosen.
    void urgencyPopupShowsWhatIsStored()
    {
        QFETCH(QString, entry);
        QFETCH(QString, urgency);
        QFETCH(int, row);
        wMain* w = open();
        pick("Next");
        QCOMPARE(w->popupURGENCY->text(), QString("Next"));
        pick(entry);
        Q_EMIT w->abItems->AddButtonPressed();
        type(kTyped, kTypedText);
        const auto shows = [w, urgency, row] {
            QCOMPARE(w->popupURGENCY->listIndex(), row);
            if (row < 0)
                QCOMPARE(w->popupURGENCY->placeholderText(), urgency);
            else
                QCOMPARE(w->popupURGENCY->text(), urgency);
        };
        shows();
        clickSave();
        clickSave();
        const QString key = db->value("SELECT max(tdo_pk) FROM bas_tdo_main");
        QCOMPARE(w->edtPK->text(), key);
        QCOMPARE(stored(key, "tdo_urgency"), urgency);
        shows();
    }

    void goneHeadingFilesNothing_data()
    {
        QTest::addColumn<QString>("gone");
        QTest::newRow("removed with the heading bar") << "bar";
        QTest::newRow("removed elsewhere") << "elsewhere";
        QTest::newRow("loaded task under a removed heading") << "loaded";
    }

    // A heading removed leaves no key behind: the heading pop-up shows none, and the task
    // saved is filed under no heading rather than under one that no list shows.
    void goneHeadingFilesNothing()
    {
        QFETCH(QString, gone);
        if (gone == "loaded")
            db->exec("UPDATE bas_tdo_main SET tdo_hdr_pk = '77' WHERE tdo_pk = " +
                     addTask("Filed away", "Next"));
        wMain* w = open();
        pick("Ideas");
        QCOMPARE(w->edtHeadingPK->text(), QString("2"));
        if (gone == "bar") {
            Q_EMIT w->adMain->RemoveButtonPressed();
            QCOMPARE(rowOf(w->lst1st, "Ideas"), -1);
            QVERIFY(w->edtHeadingPK->text().isEmpty());
            QCOMPARE(w->popupHEADING->listIndex(), -1);
        } else if (gone == "elsewhere") {
            db->exec("DELETE FROM bas_hdr_main WHERE hdr_pk = 2");
        }
        if (gone == "loaded") {
            pick("Next");
            clickTask("Filed away");
            QCOMPARE(w->edtHeadingPK->text(), QString("77"));
            QCOMPARE(w->popupHEADING->listIndex(), -1);
        } else {
            Q_EMIT w->abItems->AddButtonPressed();
        }
        type(kTyped, kTypedText);
        clickSave();
        clickSave();
        QVERIFY(responder->shown.isEmpty());
        const QString key = w->edtPK->text();
        QVERIFY(!key.isEmpty());
        QCOMPARE(stored(key, "tdo_hdr_pk, tdo_title"),
                 QString("|Call hEx22AnnhEx22hEx3B ithEx27s late"));
        QVERIFY(w->edtHeadingPK->text().isEmpty());
        QCOMPARE(w->popupHEADING->listIndex(), -1);
    }

    void updatingATask()
    {
        const QString key = addTask("Old title", "Next", 1);
        wMain* w = open();
        pick("Next");
        clickTask("Old title");
        type(kTyped, kTypedText);
        // Neighbouring flags differ, so two that trade columns show.
        w->chk_tdosticky->setChecked(true);
        w->chk_Italic->setChecked(true);
        QVERIFY(mMenu::instance()->dispatch("FileSave"));

        const QString token = stored(key, "tdo_updguid");
        QVERIFY(token != "Virgin");
        QCOMPARE(w->pUpdGUID, token);
        QCOMPARE(stored(key, QString(kColumns).remove("tdo_updguid, ")).split('|'),
                 QStringList({"0", "1", "Single", stored(key, "tdo_dateupdated"),
                              "Ask: whohEx27s hEx22inhEx22hEx3B when?", "20", "1", "Notes", "Next",
                              "Call hEx22AnnhEx22hEx3B ithEx27s late", "0", "None", "1", "0", "1",
                              "0", "1", "0"}));
        QCOMPARE(stored(key, "tdo_dateinserted"), QString("2024/01/02 03:04:05"));
        QVERIFY(QRegularExpression("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                    .match(stored(key, "tdo_dateupdated"))
                    .hasMatch());
        QCOMPARE(w->edtPK->text(), key);
        QCOMPARE(w->lstItems->listIndex(), rowOf(w->lstItems, kTyped, 1));
        QVERIFY(w->lstItems->cellItalic(w->lstItems->listIndex(), 1));
        verifyEditorKeptTheTyping();

        // The renewed token lets the next save through.
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QVERIFY(responder->shown.isEmpty());
        QVERIFY(stored(key, "tdo_updguid") != token);
    }

    // A save that fails or is refused leaves the editor as the user typed it; nothing passes
    // as "Updated Successfully".
    void failedSavesKeepTheTyping_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("changed elsewhere")
            << "token"
            << "Update Not Accepted - Record [%1] Changed Elsewhere ..."
            << "WARNING:|Your Update Was Not Accepted ... This Record Has Been Altered Elsewhere "
               "...";
        QTest::newRow("update fails") << "update"
                                      << "Record [%1] Update Aborted with Error ..."
                                      << "WARNING:|Warning:  Could Not Connect to Database (3) ...";
        QTest::newRow("deleted elsewhere")
            << "delete"
            << "Record [%1] No Longer Exists ..."
            << "WARNING:|Your Update Was Not Accepted ... This Record No Longer Exists ...";
        QTest::newRow("insert fails") << "insert"
                                      << "Record Insert Aborted with Error ..."
                                      << "WARNING:|Warning:  Could Not Connect to Database (2) ...";
        // Another program holds its write lock for longer than a save waits for it.
        QTest::newRow("locked update")
            << "locked update"
            << "Record [%1] Update Aborted with Error ..."
            << "WARNING:|Warning:  Could Not Connect to Database (3) ...\nCode: 5  Message: "
               "DATABASE IS LOCKED";
        QTest::newRow("locked insert")
            << "locked insert"
            << "Record Insert Aborted with Error ..."
            << "WARNING:|Warning:  Could Not Connect to Database (2) ...\nCode: 5  Message: "
               "DATABASE IS LOCKED";
    }

    void failedSavesKeepTheTyping()
    {
        QFETCH(QString, failure);
        QFETCH(QString, status);
        QFETCH(QString, message);
        const QString key = addTask("Shared", "Next");
        wMain* w = open();
        pick("Next");
        if (failure.endsWith("insert")) {
            w->sNewTask();
        } else {
            clickTask("Shared");
            status = status.arg(key);
        }
        type(kTyped, kTypedText);
        if (failure == "token")
            db->exec("UPDATE bas_tdo_main SET tdo_updguid = '1234' WHERE tdo_pk = " + key);
        else if (failure == "update")
            db->refuse("bas_tdo_main", "UPDATE");
        else if (failure == "insert")
            db->refuse("bas_tdo_main", "INSERT");
        else if (failure == "delete")
            db->exec("DELETE FROM bas_tdo_main WHERE tdo_pk = " + key);
        platform::SqlConnection otherProgram(db->path);
        if (failure.startsWith("locked")) {
            platform::SqlConnection::setBusyTimeout(50);
            QVERIFY(otherProgram.connect() && otherProgram.beginImmediate());
        }
        const QStringList rowsBefore = db->rows("SELECT * FROM bas_tdo_main");

        clickSave();
        clickSave();
        QCOMPARE(w->sttInfo->text(), status);
        QCOMPARE(responder->texts().size(), 1);
        QVERIFY2(responder->texts().at(0).startsWith(message),
                 qPrintable(responder->texts().at(0)));
        verifyEditorKeptTheTyping();
        QCOMPARE(db->rows("SELECT * FROM bas_tdo_main"), rowsBefore);
        if (failure != "delete")
            return;
        // The task is gone: saving again stores the editor as a new task.
        QVERIFY(w->edtPK->text().isEmpty());
        clickSave();
        clickSave();
        QCOMPARE(db->value("SELECT count(*) FROM bas_tdo_main WHERE tdo_title = "
                           "'Call hEx22AnnhEx22hEx3B ithEx27s late' AND tdo_updguid = 'Virgin'"),
                 QString("1"));
    }

    void lockedDatabaseKeepsTheHeading_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("update")
            << false << "Record [%1] Update Aborted with Error ..."
            << "WARNING:|Warning:  Could Not Connect to Database (3) ...\nCode: "
               "5  Message: DATABASE IS LOCKED";
        QTest::newRow("insert")
            << true << "Record Insert Aborted with Error ..."
            << "WARNING:|Warning:  Could Not Connect to Database (2) ...\nCode: "
               "5  Message: DATABASE IS LOCKED";
    }

    // Another program holds the whole database, so nothing can be read or written: the save
    // fails with the warning of the update, or of the insert's title look-up, and changes
    // nothing, and the editor keeps the typing, the key and the heading. Once the database is
    // free the task is filed under it.
    void lockedDatabaseKeepsTheHeading()
    {
        QFETCH(bool, insert);
        QFETCH(QString, status);
        QFETCH(QString, message);
        const QString key = addTask("Shared", "Next");
        db->exec("UPDATE bas_tdo_main SET tdo_hdr_pk = '2' WHERE tdo_pk = " + key);
        wMain* w = open();
        pick("Ideas");
        if (insert)
            w->sNewTask();
        else
            clickTask("Shared");
        type(kTyped, kTypedText);
        const QString shownKey = w->edtPK->text();
        QCOMPARE(w->edtHeadingPK->text(), QString("2"));
        QCOMPARE(w->popupHEADING->text(), QString("Ideas"));
        const QStringList rowsBefore = db->rows("SELECT * FROM bas_tdo_main");

        platform::SqlConnection otherProgram(db->path);
        platform::SqlConnection::setBusyTimeout(50);
        QVERIFY(otherProgram.connect() && otherProgram.execute("BEGIN EXCLUSIVE"));
        clickSave();
        clickSave();
        otherProgram.rollback();
        QCOMPARE(w->sttInfo->text(), insert ? status : status.arg(key));
        QVERIFY(!responder->texts().isEmpty());
        QVERIFY2(responder->texts().constLast().startsWith(message),
                 qPrintable(responder->texts().join('\n')));
        QCOMPARE(db->rows("SELECT * FROM bas_tdo_main"), rowsBefore);
        verifyEditorKeptTheTyping();
        QCOMPARE(w->edtPK->text(), shownKey);
        QCOMPARE(w->edtHeadingPK->text(), QString("2"));
        QCOMPARE(w->popupHEADING->text(), QString("Ideas"));

        responder->shown.clear();
        clickSave();
        clickSave();
        QVERIFY(responder->shown.isEmpty());
        const QString saved = w->edtPK->text();
        QVERIFY(!saved.isEmpty());
        QCOMPARE(stored(saved, "tdo_hdr_pk, tdo_title"),
                 QString("2|Call hEx22AnnhEx22hEx3B ithEx27s late"));
        QVERIFY(rowOf(w->lstItems, kTyped, 1) >= 0);
    }

    // The title look-up of a new task cannot read while another program holds the database,
    // and that program lets go while the user reads the warning. The save stops at the
    // look-up: a second active task with the title is not stored, and the editor keeps the
    // typing. Saved again, the look-up reads and finds the title taken.
    void failedTitleLookUpStopsTheInsert()
    {
        addTask("Call hEx22AnnhEx22hEx3B ithEx27s late", "Next");
        wMain* w = open();
        newTaskUnder("Next");
        const int before = taskCount();

        platform::SqlConnection otherProgram(db->path);
        platform::SqlConnection::setBusyTimeout(50);
        QVERIFY(otherProgram.connect() && otherProgram.execute("BEGIN EXCLUSIVE"));
        responder.reset();
        responder.reset(
            new HookedResponder([&](const platform::MessageRequest&) { otherProgram.rollback(); }));
        clickSave();
        clickSave();
        QCOMPARE(taskCount(), before);
        QCOMPARE(responder->shown.size(), 1);
        QVERIFY2(responder->texts().constFirst().startsWith(
                     "WARNING:|Warning:  Could Not Connect to Database (2) ...\nCode: "
                     "5  Message: DATABASE IS LOCKED"),
                 qPrintable(responder->texts().join('\n')));
        QCOMPARE(w->sttInfo->text(), QString("Record Insert Aborted with Error ..."));
        verifyEditorKeptTheTyping();

        responder->clear();
        clickSave();
        clickSave();
        QCOMPARE(responder->texts(),
                 QStringList("WARNING:|An Item With this Title Already Exists ..."));
        QCOMPARE(taskCount(), before);
    }

    // A title longer than the title field takes in typing, as another program or an import
    // may store it, is saved whole when only the text changed; typing still stops at the
    // field's limit.
    void longTitleIsSavedWhole()
    {
        const QString title = longTitle();
        const QString key = addTask(title, "Next");
        wMain* w = open();
        pick("Next");
        clickTask(title);
        QCOMPARE(w->edtTitle->text(), title);
        w->edtItem->selectAll();
        QTest::keyClicks(w->edtItem, kTypedText);
        clickSave();
        clickSave();
        QVERIFY(responder->shown.isEmpty());
        QCOMPARE(stored(key, "tdo_title, tdo_information"),
                 title + "|Ask: whohEx27s hEx22inhEx22hEx3B when?");
        QCOMPARE(w->edtTitle->text(), title);

        w->sNewTask();
        QTest::keyClicks(w->edtTitle, title);
        QCOMPARE(w->edtTitle->text(), title.left(50));
    }

    // The long title itself edited: what is saved is the whole edited title. Typing never
    // makes it longer than it was loaded.
    void editedLongTitleIsSavedWhole_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("edited");
        const QString title = longTitle();
        QTest::newRow("last character deleted") << 200 << 1 << "" << title.chopped(1);
        QTest::newRow("last character replaced") << 200 << 1 << "X" << title.chopped(1) + "X";
        QTest::newRow("first character replaced") << 1 << 1 << "X"
                                                  << "X" + title.mid(1);
        QTest::newRow("a character added") << 100 << 0 << "X" << title;
    }
    void editedLongTitleIsSavedWhole()
    {
        QFETCH(int, position);
        QFETCH(int, deleted);
        QFETCH(QString, typed);
        QFETCH(QString, edited);
        const QString title = longTitle();
        const QString key = addTask(title, "Next");
        wMain* w = open();
        pick("Next");
        clickTask(title);
        QCOMPARE(w->edtTitle->text(), title);
        w->edtTitle->setFocus();
        w->edtTitle->setCursorPosition(position);
        for (int i = 0; i < deleted; ++i)
            QTest::keyClick(w->edtTitle, Qt::Key_Backspace);
        QTest::keyClicks(w->edtTitle, typed);
        QCOMPARE(w->edtTitle->text(), edited);
        clickSave();
        clickSave();
        QVERIFY(responder->shown.isEmpty());
        QCOMPARE(stored(key, "tdo_title"), edited);
        QCOMPARE(w->edtTitle->text(), edited);
    }

    void statusLineAfterSave_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::newRow("insert") << true;
        QTest::newRow("update") << false;
    }

    // The saved task is loaded again as a click on it loads it: the status line shows its
    // dates.
    void statusLineAfterSave()
    {
        QFETCH(bool, insert);
        const QString shared = addTask("Shared", "Next");
        wMain* w = open();
        pick("Next");
        if (insert)
            w->sNewTask();
        else
            clickTask("Shared");
        type(kTyped, kTypedText);
        clickSave();
        clickSave();
        const QString key = w->edtPK->text();
        QVERIFY(!key.isEmpty());
        QCOMPARE(key == shared, !insert);
        QCOMPARE(stored(key, "tdo_dateupdated") == "N/A", insert);
        QTRY_COMPARE(w->sttInfo->text(), "IN: " + stored(key, "tdo_dateinserted") +
                                             " - UP: " + stored(key, "tdo_dateupdated"));
        QVERIFY(responder->shown.isEmpty());
    }

    // The duplicate test looks for the title as it is stored.
    void duplicateTitle_data()
    {
        QTest::addColumn<QString>("storedTitle");
        QTest::addColumn<QString>("typedTitle");
        QTest::newRow("plain") << "Buy milk"
                               << "Buy milk";
        QTest::newRow("quotes and semicolon") << "BobhEx27s hEx22planhEx22hEx3B draft"
                                              << "Bob's \"plan\"; draft";
    }

    void duplicateTitle()
    {
        QFETCH(QString, storedTitle);
        QFETCH(QString, typedTitle);
        addTask(storedTitle, "Inbox");
        wMain* w = open();
        pick("Today");
        w->sNewTask();
        type(typedTitle, kTypedText);
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QCOMPARE(responder->texts(),
                 QStringList{"WARNING:|An Item With this Title Already Exists ..."});
        QCOMPARE(w->sttInfo->text(), QString("Inserting ..."));
        QCOMPARE(w->edtTitle->text(), typedTitle);
        QCOMPARE(w->edtItem->toPlainText(), kTypedText);
        QCOMPARE(taskCount(), 1);
    }

    // A save stores the mark of the task's own row, from the list it was picked in.
    void completionMarkOfTheTaskItself_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("mark");
        QTest::newRow("a later pick loaded nothing") << "stale row"
                                                     << "0";
        QTest::newRow("ticked in the ongoing list") << "ongoing"
                                                    << "1";
    }

    void completionMarkOfTheTaskItself()
    {
        QFETCH(QString, how);
        QFETCH(QString, mark);
        const QString mine = addTask("Mine", "Next");
        const QString done = addTask("Done", "Next", 1);
        const QString ongoing = addTask("Running", "Ongoing");
        wMain* w = open();
        pick("Next");
        QString key = mine;
        if (how == "stale row") {
            clickTask("Mine");
            // Picking a task deleted elsewhere loads nothing; the editor keeps "Mine".
            db->exec("DELETE FROM bas_tdo_main WHERE tdo_pk = " + done);
            clickTask("Done");
            QCOMPARE(w->edtPK->text(), mine);
        } else {
            key = ongoing;
            clickRow(w->lstOngoing, 0);
            MainWindowDriver::clickCheckBox(w->lstOngoing, 0);
            QVERIFY(w->lstOngoing->cellCheck(0, 0));
        }
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QVERIFY(responder->shown.isEmpty());
        QCOMPARE(stored(key, "tdo_complete"), mark);
    }

    // A click on a task's completion box stores the mark at once, and the refilled list
    // shows it.
    void completionBoxStoresTheMark()
    {
        const QString key = addTask("Mine", "Next");
        addTask("Other", "Next", 1);
        wMain* w = open();
        pick("Next");
        for (const QString mark : {"1", "0"}) {
            const int row = rowOf(w->lstItems, "Mine", 1);
            MainWindowDriver::clickCheckBox(w->lstItems, row);
            QCOMPARE(stored(key, "tdo_complete"), mark);
            QCOMPARE(w->lstItems->cellCheck(rowOf(w->lstItems, "Mine", 1), 0), mark == "1");
            QCOMPARE(w->edtPK->text(), key);
        }
        QCOMPARE(db->value("SELECT tdo_complete FROM bas_tdo_main WHERE tdo_title = 'Other'"),
                 QString("1"));
    }

    // A tick in the ongoing list is stored at once, as one in the task list is.
    void ongoingTickIsStoredAtOnce()
    {
        const QString key = addTask("Running", "Ongoing");
        wMain* w = open();
        pick("Next");
        MainWindowDriver::clickCheckBox(w->lstOngoing, 0);
        QCOMPARE(stored(key, "tdo_complete"), QString("1"));
        QVERIFY(w->lstOngoing->cellCheck(0, 0));
        QVERIFY(responder->shown.isEmpty());
    }

    // Whatever the user picks after a calendar row, a save never writes it as a task.
    void calendarRowsAreNeverSaved_data()
    {
        QTest::addColumn<QString>("bullet");
        QTest::addColumn<QString>("thenPicked");
        QTest::newRow("event row") << "•"
                                   << "";
        QTest::newRow("event row, then a gone ongoing task") << "•"
                                                             << "ongoing";
        QTest::newRow("header row, then a gone task") << ""
                                                      << "items";
    }

    void calendarRowsAreNeverSaved()
    {
        QFETCH(QString, bullet);
        QFETCH(QString, thenPicked);
        addTask("Kept", "Next");
        const QString gone = addTask("Gone", "Next");
        const QString goneOngoing = addTask("Gone too", "Ongoing");
        wMain* w = open();
        pick("Next");
        const int calendarRow = w->lstItems->addRow({bullet, "Dentist"});
        w->lstItems->setRowTag(calendarRow, "iCal\rDentist at 10:00");
        w->lstItems->setListIndex(calendarRow);
        db->exec("DELETE FROM bas_tdo_main WHERE tdo_pk IN (" + gone + ", " + goneOngoing + ")");
        if (thenPicked == "ongoing")
            clickRow(w->lstOngoing, 0);
        else if (thenPicked == "items")
            clickTask("Gone");
        QCOMPARE(w->edtTitle->text(), QString("Dentist"));
        const QStringList rowsBefore = db->rows("SELECT * FROM bas_tdo_main");

        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QCOMPARE(responder->texts(),
                 QStringList{"INFORMATION:|You Cannot Change iCal Entries in Voskel ..."});
        QCOMPARE(db->rows("SELECT * FROM bas_tdo_main"), rowsBefore);
    }

    // A task shown in both lists ends up picked in the ongoing list.
    void savedOngoingTaskIsPickedInTheOngoingList()
    {
        const QString key = addTask("Both", "Ongoing");
        wMain* w = open();
        pick("Personal");
        clickTask("Both");
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        QCOMPARE(w->lstOngoing->listIndex(), 0);
        QCOMPARE(w->lstItems->listIndex(), -1);
        QCOMPARE(w->pItemListName, QString("Ongoing"));
        QCOMPARE(w->edtPK->text(), key);
    }

    void clickScrollsNoListSideways_data()
    {
        QTest::addColumn<bool>("ongoing");
        QTest::addColumn<int>("tasks");
        QTest::addColumn<ListBoxLook::Pick>("how");
        for (bool ongoing : {false, true}) {
            for (int tasks : {3, 30}) {
                for (auto how : {ListBoxLook::Pick::Click, ListBoxLook::Pick::ArrowKeys})
                    QTest::addRow("%s list, %s rows, %s", ongoing ? "ongoing" : "task",
                                  tasks > 3 ? "more than it shows" : "a few",
                                  qPrintable(ListBoxLook::pickName(how)))
                        << ongoing << tasks << how;
            }
        }
    }

    // A list that fits its width stays where it is when a row is picked, also once its
    // delayed scroll to the picked cell has run: the check boxes and marks keep their place.
    void clickScrollsNoListSideways()
    {
        QFETCH(bool, ongoing);
        QFETCH(int, tasks);
        QFETCH(ListBoxLook::Pick, how);
        for (int i = 0; i < tasks; ++i)
            addTask(QString("Task %1 with a title longer than the list is wide")
                        .arg(i, 2, 10, QChar('0')),
                    ongoing ? "Ongoing" : "Next");
        wMain* w = open();
        if (!ongoing)
            pick("Next");
        platform::ListBox* list = ongoing ? w->lstOngoing : w->lstItems;
        QCOMPARE(list->rowCount(), tasks);
        list->viewport()->grab(); // task rows get their boxes when first painted
        const QImage before = ListBoxLook::firstRow(list);
        ListBoxLook::pickRow(list, how);
        QVERIFY(list->listIndex() > 0);
        QCOMPARE(w->edtPK->text(), list->rowTag(list->listIndex()).toString());
        const QString wrong = ListBoxLook::misplaced(list);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(ListBoxLook::firstRow(list), before);
    }

    // Each ongoing row shows its completion box and the grey bullet beside it, both whole.
    void ongoingMarkShowsBoxAndBullet()
    {
        addTask("Open task", "Ongoing");
        addTask("Done task", "Ongoing", 1);
        wMain* w = open();
        platform::ListBox* list = w->lstOngoing;
        QCOMPARE(list->rowCount(), 2);
        const QImage look = list->viewport()->grab().toImage();
        for (int row = 0; row < 2; ++row) {
            const QRect box = ListBoxLook::checkBoxRect(list, row, 0);
            QCOMPARE(ListBoxLook::inkBounds(look, box.adjusted(-1, -1, 1, 1), 195), box);
            // The ticked box holds its dark tick; the open one is empty inside.
            const bool ticked = ListBoxLook::inkBounds(look, box.adjusted(2, 2, -2, -2)).isValid();
            QCOMPARE(ticked, list->cell(row, 1) == "Done task");
            // Past the box, inside the column: the bullet, drawn in grey.
            const QRect past(box.right() + 1, list->rowViewportPosition(row),
                             list->columnWidth(0) - box.right() - 1, list->rowHeight(row) - 1);
            const QRect bullet = ListBoxLook::inkBounds(look, past, 224);
            QVERIFY2(bullet.isValid(), "no bullet beside the box");
            QVERIFY(bullet.right() < list->columnWidth(0) - 1);
            QRgb darkest = qRgb(255, 255, 255);
            for (int y = bullet.top(); y <= bullet.bottom(); ++y)
                for (int x = bullet.left(); x <= bullet.right(); ++x)
                    if (qGray(look.pixel(x, y)) < qGray(darkest))
                        darkest = look.pixel(x, y);
            QVERIFY2(qAbs(qRed(darkest) - 0x80) <= 0x18 && qRed(darkest) == qGreen(darkest) &&
                         qGreen(darkest) == qBlue(darkest),
                     qPrintable(QColor(darkest).name()));
        }
    }

    void ongoingList()
    {
        addTask("Zeta", "Ongoing");
        const QString apostrophe = addTask("ithEx27s on", "Ongoing", 1, 1);
        addTask("Alpha", "Ongoing");
        addTask("Not ongoing", "Next");
        wMain* w = open();
        platform::ListBox* list = w->lstOngoing;
        QStringList rows;
        for (int row = 0; row < list->rowCount(); ++row)
            rows << list->cell(row, 0) + ' ' + list->cell(row, 1);
        QCOMPARE(rows, QStringList({"• Alpha", "• Zeta", "• it's on"}));
        QCOMPARE(list->heading(1), QString("Ongoing Items [3]"));
        QCOMPARE(list->rowTag(2).toString(), apostrophe);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(list->cellBold(row, 1), row == 2);
            QCOMPARE(list->cellCheck(row, 0), row == 2);
            QCOMPARE(list->cellColour(row, 0), QColor(0x80, 0x80, 0x80));
            QCOMPARE(list->cellColour(row, 1), QColor(0x00, 0x00, 0x80));
        }

        // Picking an ongoing task loads it and unselects the task list.
        pick("Next");
        clickTask("Not ongoing");
        clickRow(list, 2);
        QCOMPARE(w->edtPK->text(), apostrophe);
        QCOMPARE(w->edtTitle->text(), QString("it's on"));
        QCOMPARE(w->pItemListName, QString("Ongoing"));
        QCOMPARE(w->pItemRowNum, 2);
        QCOMPARE(w->lstItems->listIndex(), -1);

        db->exec("DELETE FROM bas_tdo_main");
        w->sRefreshWindow();
        QCOMPARE(list->rowCount(), 0);
        QCOMPARE(list->heading(1), QString("Ongoing Items [0]"));
    }

    // A contextual click in the title or the text pops up the Edit menu.
    void editMenuAsContextualMenu()
    {
        wMain* w = open();
        auto* edit = mMenu::instance()->findChild<QMenu*>("EditMenu");
        QVERIFY(edit);
        for (QWidget* field :
             std::initializer_list<QWidget*>{w->edtTitle, w->edtItem->viewport()}) {
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    field->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(field, &click);
            QVERIFY(edit->isVisible());
            edit->close();
        }
    }

    void copyButton()
    {
        wMain* w = open();
        pick("Today");
        type("", "body");
        QTest::mouseClick(w->abC2C1, Qt::LeftButton, {}, w->abC2C1->rect().center());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("\r\rbody"));
    }
};

VOSKEL_TEST_MAIN(TestTaskSave)
#include "tst_tasksave.moc"
