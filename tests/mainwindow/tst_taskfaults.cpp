#include "../data/MainDatabaseFixture.h"
#include "HookedResponder.h"
#include "MainWindowDriver.h"
#include "StatementFaults.h"

#include "controls/ActionBar.h"
#include "controls/PillButton.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mMenu.h"
#include "data/mDatabase_SQLite.h"
#include "dialogs/DialogOpeners.h"
#include "dialogs/NewNameSheet.h"
#include "dialogs/wNewHeading.h"
#include "dialogs/wQuickEntry.h"
#include "dialogs/wSelectVaultItem.h"
#include "mainwindow/wMain.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextEdit>

namespace {

const int kBusyTimeout = platform::SqlConnection::busyTimeout();
const QString kLocked = "WARNING:|Warning:  Could Not Connect to Database (3) ...\nCode: 5  "
                        "Message: DATABASE IS LOCKED";

// What tells a user that something was stored.
bool showsSuccess(const QString& status)
{
    return status.contains("Successfully") || status.contains("Deleted");
}

} // namespace

// Every action of the Tasks page run with each of its statements failing in turn, as when
// another program holds the database: the database holds the state before or the state
// meant after, nothing unstored is shown as stored, the editor keeps its keys and marks, a
// failure is told at most once, and the action succeeds when repeated. Also the two faults
// a real lock showed through the window.
class TestTaskFaults : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    QPointer<wMain> window;
    QString callAnn, finished, waterPlants;
    // The last run with a fault stored what the action meant to store.
    bool storedAlready = false;

    // One user action: the window's state before it, the action, and what shows that it
    // succeeded. `told`: 1 when every failure is told once, 0 when none may be (a refresh
    // nobody asked for), -1 when a failure after the write (a silent recount) may go untold.
    struct Action
    {
        std::function<void()> start;
        std::function<void()> act;
        std::function<void()> done;
        int told = -1;
    };

    void openWindow()
    {
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db->restore("start");
        window = MainWindowDriver::open();
    }

    void pick(const QString& entry) const { MainWindowDriver::pick(window, entry); }

    int rowOf(const platform::ListBox* list, const QString& text) const
    {
        return MainWindowDriver::rowOf(list, text, 1);
    }

    void selectTask(const QString& title) const
    {
        window->lstItems->setListIndex(rowOf(window->lstItems, title));
    }

    QString count(const QString& entry) const
    {
        return window->lst1st->cell(MainWindowDriver::rowOf(window->lst1st, entry), 1);
    }

    QString selectedEntry() const
    {
        const int row = window->lst1st->listIndex();
        return row < 0 ? QString() : window->lst1st->cell(row, 0);
    }

    // Every table, each update token and each date masked: they differ from run to run.
    QStringList dump() const
    {
        static const QRegularExpression date(R"(^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d$)");
        QStringList lines;
        platform::SqlConnection file(db->path);
        if (!file.connect())
            qFatal("cannot read %s", qPrintable(db->path));
        auto tables = file.select(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' "
            "ORDER BY name");
        for (tables->moveFirst(); !tables->eof(); tables->moveNext()) {
            const QString table = tables->field(1).toString();
            auto rows = file.select("SELECT * FROM " + table);
            for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
                QStringList fields{table};
                for (int i = 1; i <= rows->fieldCount(); ++i) {
                    const QString value = rows->field(i).toString();
                    if (rows->columnName(i).endsWith("updguid", Qt::CaseInsensitive))
                        fields << "<token>";
                    else
                        fields << (date.match(value).hasMatch() ? "<date>" : value);
                }
                lines << fields.join('|');
            }
        }
        return lines;
    }

    // The editor's keys, marks and typing.
    QStringList editor() const
    {
        const wMain* w = window;
        return {w->edtPK->text(), w->edtTitle->text(), w->edtItem->toPlainText(),
                w->edtHeadingPK->text(), w->edtUrgency->text(), w->edtType->text(),
                // No link reads as empty or 0.
                QString::number(w->edt_VauPK->text().toInt()),
                QString::number(w->chk_tdosticky->isChecked()),
                QString::number(w->chk_Bold->isChecked()),
                QString::number(w->chk_Italic->isChecked()),
                QString::number(w->chk_Underline->isChecked())};
    }

    // The counts beside the entries of both pages.
    QStringList counts() const
    {
        return MainWindowDriver::cells(window->lst1st, 1) +
               MainWindowDriver::cells(window->lst2nd, 1);
    }

    // No task row shows a completion mark the database does not hold, but for the task in the
    // editor: a tick whose save failed stays the user's, for the next save.
    void verifyMarksAsStored() const
    {
        for (platform::ListBox* list : {window->lstItems, window->lstOngoing}) {
            for (int row = 0; row < list->rowCount(); ++row) {
                const QString key = list->rowTag(row).toString();
                if (key == window->edtPK->text())
                    continue;
                const QString stored =
                    db->value("SELECT tdo_complete FROM bas_tdo_main WHERE tdo_pk = " + key);
                if (!stored.isEmpty())
                    QCOMPARE(list->cellCheck(row, 0), stored == "1");
            }
        }
    }

    Action action(const QString& name)
    {
        wMain* w = window;
        const auto saveNew = [this] {
            pick("Business");
            window->sNewTask();
            window->edtTitle->setText("Book flights");
            window->edtItem->setPlainText("before May");
        };
        if (name == "pick a heading")
            return {[this] {
                        pick("Next");
                        selectTask("Call Ann");
                    },
                    [this] { pick("Business"); },
                    [this] {
                        QCOMPARE(window->edtHeadingPK->text(), QString("2"));
                        QVERIFY(window->edtPK->text().isEmpty());
                        QVERIFY(rowOf(window->lstItems, "Finished report") >= 0);
                    },
                    1};
        if (name == "pick a task")
            return {[this] { pick("Next"); }, [this] { selectTask("Call Ann"); },
                    [this] {
                        QCOMPARE(window->edtPK->text(), callAnn);
                        QCOMPARE(window->lstItems->listIndex(),
                                 rowOf(window->lstItems, "Call Ann"));
                    },
                    1};
        if (name == "save a new task")
            return {saveNew, [this] { window->sWrite_2(); },
                    [this] {
                        QVERIFY(window->sttInfo->text().startsWith("IN: "));
                        QVERIFY(!window->edtPK->text().isEmpty());
                        QCOMPARE(window->edtHeadingPK->text(), QString("2"));
                        QVERIFY(rowOf(window->lstItems, "Book flights") >= 0);
                    }};
        if (name == "save an edited task")
            return {[this] {
                        // Shown in no list row: its mark comes from the database.
                        pick("Next");
                        window->sItemSelected(finished);
                        window->edtItem->setPlainText("revised");
                    },
                    [this] { window->sWrite_2(); },
                    [this] {
                        QVERIFY(window->sttInfo->text().startsWith("IN: "));
                        QCOMPARE(db->value("SELECT tdo_complete FROM bas_tdo_main WHERE tdo_pk = " +
                                           finished),
                                 QString("1"));
                    }};
        if (name == "tick a task")
            return {[this] { pick("Next"); },
                    [this] {
                        MainWindowDriver::clickCheckBox(window->lstItems,
                                                        rowOf(window->lstItems, "Call Ann"));
                    },
                    [this] {
                        QCOMPARE(window->edtPK->text(), callAnn);
                        QVERIFY(
                            window->lstItems->cellCheck(rowOf(window->lstItems, "Call Ann"), 0));
                    }};
        if (name == "delete a task")
            return {[this] {
                        pick("Next");
                        selectTask("Call Ann");
                    },
                    [w] { w->abItems->RemoveButtonPressed(); },
                    [this] { QCOMPARE(rowOf(window->lstItems, "Call Ann"), -1); }};
        if (name == "delete a heading")
            return {[this] { pick("Spare"); }, [w] { w->adMain->RemoveButtonPressed(); },
                    [this] {
                        // A list that could not be rebuilt is rebuilt on the next activation.
                        if (!App()->GETpDirtyWindow()) {
                            QCOMPARE(MainWindowDriver::rowOf(window->lst1st, "Spare"), -1);
                            QCOMPARE(window->popupHEADING->findText("Spare"), -1);
                        }
                    }};
        if (name == "window activation" || name == "window activation after a change")
            return {[this, name] {
                        pick("Next");
                        selectTask("Call Ann");
                        db->addTask("From the pad", "Inbox");
                        App()->SETpDirtyWindow(name.endsWith("change"));
                    },
                    [w] {
                        QEvent activate(QEvent::WindowActivate);
                        QApplication::sendEvent(w, &activate);
                    },
                    [this] {
                        QCOMPARE(count("Inbox"), QString("[2]"));
                        QCOMPARE(window->edtPK->text(), callAnn);
                    },
                    0};
        if (name == "New Heading")
            return {[] {},
                    [this, w] {
                        w->adMain->AddButtonPressed();
                        NewNameSheet* sheet = wNewHeading::instance();
                        sheet->edtHeading->setText("Travel");
                        // A sheet awaiting its confirmation takes one click.
                        const int clicks = sheet->pilWrite->caption() == "Save" ? 2 : 1;
                        for (int click = 0; click < clicks; ++click)
                            QTest::mouseClick(sheet->pilWrite, Qt::LeftButton, {},
                                              sheet->pilWrite->rect().center());
                    },
                    [w] {
                        QTRY_VERIFY(!w->findChild<wNewHeading*>() ||
                                    !w->findChild<wNewHeading*>()->isVisible());
                    },
                    1};
        if (name == "Quick Entry")
            return {[] {},
                    [this] {
                        mMenu::instance()->dispatch("OptionsQuickItemEntry");
                        wQuickEntry* entry = wQuickEntry::instance();
                        entry->edtText->setPlainText("Buy milk");
                        QTest::mouseClick(entry->pilWrite, Qt::LeftButton, {},
                                          entry->pilWrite->rect().center());
                    },
                    [this] { QCOMPARE(count("Inbox"), QString("[2]")); }};
        if (name == "the link picker")
            return {[this] {
                        pick("Next");
                        selectTask("Call Ann");
                    },
                    [w] {
                        delete w->findChild<wSelectVaultItem*>();
                        mMenu::instance()->dispatch("OptionsLinkTasktoVaultItem");
                        wSelectVaultItem* picker = wSelectVaultItem::instance();
                        picker->lstCats->setListIndex(0);
                        picker->lstItems->setListIndex(0);
                        picker->lstItems->DoubleClick();
                    },
                    [this] {
                        QCOMPARE(window->edt_VauPK->text(), QString("1"));
                        QCOMPARE(window->stt_VauName->text(), QString("Passport"));
                    }};
        if (name == "quick search")
            return {[this] { pick("Business"); },
                    [w] {
                        w->edtSearch->clear();
                        w->edtSearch->setText("Call");
                    },
                    [this] {
                        QCOMPARE(MainWindowDriver::cells(window->lstItems, 1),
                                 QStringList{"Call Ann"});
                    },
                    1};
        qFatal("no action %s", qPrintable(name));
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
        App()->SETpDirtyWindow(false);
        for (const char* name : {"Personal", "Business", "Spare"})
            db->exec("INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('Virgin', ?)",
                     {name});
        db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('Virgin', 'Work')");
        db->addVaultItem("Passport", "1");
        callAnn = QString::number(db->addTask("Call Ann", "Next", "Calls", "1"));
        finished = QString::number(db->addTask("Finished report", "Today", "Plans", "2"));
        db->exec("UPDATE bas_tdo_main SET tdo_complete = 1, tdo_bold = 0 WHERE tdo_pk = " +
                 finished);
        waterPlants = QString::number(db->addTask("Water plants", "Inbox", "Notes", "1"));
        db->exec("UPDATE bas_tdo_main SET tdo_vau_pk = 1 WHERE tdo_pk = " + waterPlants);
        db->addTask("Running", "Ongoing", "Goals", "");
        db->keep("start");
    }

    void cleanup()
    {
        platform::SqlConnection::setStatementFault(0);
        platform::SqlConnection::setBusyTimeout(kBusyTimeout);
        mDatabase_SQLite::setConnectionProbe({});
        App()->pSchemaUpdatesDue = false;
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    void eachStatementFailing_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"pick a heading", "pick a task", "save a new task", "save an edited task",
              "tick a task", "delete a task", "delete a heading", "window activation",
              "window activation after a change", "New Heading", "Quick Entry", "the link picker",
              "quick search"})
            QTest::newRow(name) << QString(name);
    }

    void eachStatementFailing()
    {
        QFETCH(QString, name);
        QStringList before, after, editorBefore, editorAfter, countsBefore, countsAfter;
        QString statusBefore;
        Action current;
        StatementFaultRun run;
        run.prepare = [&] {
            openWindow();
            current = action(name);
            current.start();
            before = dump();
            editorBefore = editor();
            countsBefore = counts();
            statusBefore = window->sttInfo->text();
            responder->clear();
            storedAlready = false;
        };
        // What a run with a fault stored already is not done again: a second tick would take
        // it back, a second entry would be a copy.
        run.act = [&] {
            if (!storedAlready)
                current.act();
        };
        run.checkFailed = [&](int) {
            const QStringList now = dump();
            QVERIFY2(now == before || now == after, qPrintable(now.join('\n')));
            const QStringList told = responder->texts();
            QVERIFY2(told.size() <= 1, qPrintable(told.join('\n')));
            if (current.told == 0)
                QVERIFY2(told.isEmpty(), qPrintable(told.join('\n')));
            // A recount that could not read is shown on the status line.
            if (current.told == 1 || (now == before && before != after && current.told != 0))
                QVERIFY2(told.size() == 1 || window->sttInfo->text().contains("Error"),
                         qPrintable(window->sttInfo->text()));
            for (const QString& text : told)
                QVERIFY2(text.startsWith("WARNING:|"), qPrintable(text));
            if (now == before && before != after)
                QVERIFY2(!showsSuccess(window->sttInfo->text()) ||
                             window->sttInfo->text() == statusBefore,
                         qPrintable(window->sttInfo->text()));
            const QStringList shown = editor();
            QVERIFY2(shown == editorBefore || shown == editorAfter,
                     qPrintable(shown.join(" | ") + "\nbefore: " + editorBefore.join(" | ") +
                                "\nafter: " + editorAfter.join(" | ")));
            verifyMarksAsStored();
            // A count that could not be read is never shown as 0.
            QVERIFY2(counts() == countsBefore || counts() == countsAfter,
                     qPrintable(counts().join(' ')));
            responder->clear();
            storedAlready = now == after && before != after;
        };
        run.checkDone = [&] {
            if (after.isEmpty()) {
                after = dump();
                editorAfter = editor();
                countsAfter = counts();
            }
            QCOMPARE(dump(), after);
            QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join('\n')));
            if (!storedAlready)
                current.done();
            verifyMarksAsStored();
        };
        const int statements = runWithEachStatementFailing(run);
        qInfo("%s: %d statements, each failed in turn", qPrintable(name), statements);
    }

    // The organiser started while another program held the database: the start-up told the
    // lock once and owes the schema steps. The window says nothing more and shows no rows
    // until the database is free; then the next activation runs the steps, once, and fills
    // every page.
    void startedUnderALockFillsOnceFree()
    {
        db->exec("DELETE FROM bas_cat_main WHERE cat_category = '^ Snippets'");
        db->exec("INSERT INTO bas_myy_main (myy_updguid, myy_title) VALUES ('Virgin', 'Focus')");
        const auto snippets = [&] {
            return db->value("SELECT count(*) FROM bas_cat_main WHERE cat_category = '^ Snippets'");
        };
        const auto activate = [&] {
            QEvent activation(QEvent::WindowActivate);
            QCoreApplication::sendEvent(window, &activation);
        };
        platform::SqlConnection otherProgram(db->path);
        platform::SqlConnection::setBusyTimeout(50);
        QVERIFY(otherProgram.connect() && otherProgram.execute("BEGIN EXCLUSIVE"));
        App()->SETpDBConnected(false);
        App()->pSchemaUpdatesDue = true;
        window = MainWindowDriver::open();
        activate();
        QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join('\n')));
        QCOMPARE(window->lst1st->rowCount(), 0);
        QCOMPARE(window->lst2nd->rowCount(), 0);
        QCOMPARE(window->lstMy->rowCount(), 0);

        otherProgram.rollback();
        QCOMPARE(snippets(), QString("0"));
        activate();
        QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join('\n')));
        QVERIFY(!App()->pSchemaUpdatesDue);
        QVERIFY(App()->GETpDBConnected());
        QCOMPARE(snippets(), QString("1"));
        QCOMPARE(window->lst1st->cell(0, 0), QString("Inbox"));
        QCOMPARE(count("Inbox"), QString("[1]"));
        QVERIFY(MainWindowDriver::rowOf(window->lst1st, "Spare") >= 0);
        QVERIFY(MainWindowDriver::rowOf(window->lst2nd, "^ Snippets") >= 0);
        QVERIFY(MainWindowDriver::rowOf(window->lst2nd, "Work") >= 0);
        QCOMPARE(MainWindowDriver::cells(window->lstMy), QStringList("Focus"));

        activate();
        QCOMPARE(snippets(), QString("1"));
        QVERIFY(responder->shown.isEmpty());
    }

    // The task is shown in no list row and stored as finished: its mark is read with the
    // save. Another program holds the database for that read, and lets go as the update
    // starts: the save stops at the read, and the task stays finished.
    void finishedTaskKeepsItsMarkUnderALock()
    {
        openWindow();
        pick("Next");
        window->sItemSelected(finished);
        window->edtItem->setPlainText("revised");
        const QStringList before = dump();

        platform::SqlConnection otherProgram(db->path);
        platform::SqlConnection::setBusyTimeout(50);
        QVERIFY(otherProgram.connect() && otherProgram.execute("BEGIN EXCLUSIVE"));
        int leases = 0;
        mDatabase_SQLite::setConnectionProbe([&] {
            if (++leases == 2)
                otherProgram.rollback();
        });
        window->sWrite_2();
        mDatabase_SQLite::setConnectionProbe({});
        otherProgram.rollback();
        QCOMPARE(dump(), before);
        QCOMPARE(responder->texts(), QStringList{kLocked});
        QCOMPARE(window->sttInfo->text(),
                 QString("Record [%1] Update Aborted with Error ...").arg(finished));
        QCOMPARE(window->edtPK->text(), finished);
        QCOMPARE(window->edtItem->toPlainText(), QString("revised"));

        responder->clear();
        window->sWrite_2();
        QVERIFY(responder->shown.isEmpty());
        QCOMPARE(db->value("SELECT tdo_complete || '|' || tdo_information FROM bas_tdo_main "
                           "WHERE tdo_pk = " +
                           finished),
                 QString("1|revised"));
    }

    // A heading clicked while another program holds the database, which lets go right after
    // the heading's look-up: one warning, and the page goes on showing the entry picked
    // before, whose task list and editor it still holds; a task saved next is filed where the
    // page shows, never under no heading at all.
    void headingPickedUnderALock()
    {
        openWindow();
        pick("Personal");
        window->sNewTask();
        const QStringList listed = MainWindowDriver::cells(window->lstItems, 1);

        platform::SqlConnection otherProgram(db->path);
        platform::SqlConnection::setBusyTimeout(50);
        QVERIFY(otherProgram.connect() && otherProgram.execute("BEGIN EXCLUSIVE"));
        // The other program lets go once the heading's look-up has failed.
        int leases = 0;
        mDatabase_SQLite::setConnectionProbe([&] {
            if (++leases == 2)
                otherProgram.rollback();
        });
        pick("Business");
        mDatabase_SQLite::setConnectionProbe({});
        otherProgram.rollback();
        QCOMPARE(responder->texts(), QStringList{kLocked});
        QCOMPARE(selectedEntry(), QString("Personal"));
        QCOMPARE(MainWindowDriver::cells(window->lstItems, 1), listed);
        QCOMPARE(window->edtHeadingPK->text(), QString("1"));
        QCOMPARE(window->popupHEADING->text(), QString("Personal"));

        responder->clear();
        window->edtTitle->setText("Book flights");
        window->sWrite_2();
        QVERIFY(responder->shown.isEmpty());
        QCOMPARE(db->value("SELECT tdo_hdr_pk FROM bas_tdo_main WHERE tdo_title = 'Book flights'"),
                 QString("1"));
        QVERIFY(rowOf(window->lstItems, "Book flights") >= 0);

        // Free again, the heading is picked as ever.
        pick("Business");
        QCOMPARE(window->edtHeadingPK->text(), QString("2"));
        QVERIFY(rowOf(window->lstItems, "Finished report") >= 0);
    }
};

VOSKEL_TEST_MAIN(TestTaskFaults)
#include "tst_taskfaults.moc"
