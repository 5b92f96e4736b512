#include "../data/MainDatabaseFixture.h"
#include "HookedResponder.h"
#include "MainWindowDriver.h"
#include "StatementFaults.h"
#include "TestFiles.h"

#include "controls/ActionBar.h"
#include "controls/PillButton.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mMenu.h"
#include "dialogs/DialogOpeners.h"
#include "dialogs/wExportVault.h"
#include "dialogs/wNewCategory.h"
#include "mainwindow/ItemDialogs.h"
#include "mainwindow/wMain.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"
#include "platform/TabPanel.h"
#include "platform/UrlPath.h"

#include <QCheckBox>
#include <QHash>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextEdit>

#include <atomic>
#include <thread>

namespace {

const int kBusyTimeout = platform::SqlConnection::busyTimeout();

// The one message a read or write that another program's hold made fail may give: the
// connection warning, or the new row's key that could not be read.
const QRegularExpression kLockWarning(
    "^WARNING:\\|(Warning:  Could Not Connect to Database \\((1|2|3|14)\\) \\.\\.\\.\\nCode: 5  "
    "Message: DATABASE IS LOCKED|Last ROWID:  Nil Returned \\.\\.\\.)$");

// What a window shows for something done; none of it may follow a failure that stored nothing.
const QRegularExpression kSuccess("Successfully|Deleted|Attached|Inserting|Updating|^IN: ");

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Each vault action the user takes, run with every statement it runs failing in turn as it
// does while another program holds the database: the database holds the state before or the
// state intended, nothing stored is shown as stored, the editor keeps every key and mark, and
// the action done again without the fault succeeds. Besides, two faults through a real hold:
// a linked item deleted when its link check could not read, and an item filed under no
// category when another program removed its category while the save waited.
class TestVaultFaults : public QObject
{
    Q_OBJECT

    // One user action and the window it starts from.
    struct Action
    {
        // After the window opened: brings it to where the action starts.
        std::function<void()> setup;
        std::function<void()> act;
        // What the window shows once the action is done (its first run sets the database
        // state it must come to).
        std::function<void()> shownDone;
        // The status line when the action was not done, besides the line as it was before.
        QString notDone = {};
        // A delete says on the status line that it was not done, whichever read stopped it.
        bool alwaysSaysNotDone = false;
    };

    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    QPointer<wMain> window;
    QString docs;
    QString outside;
    qint64 amex = 0;
    qint64 visa = 0;
    qint64 renew = 0;

    QString userFile() const { return outside + "/statement.txt"; }

    // Every row of every table the vault actions touch, and where the attached file is.
    QStringList stored(bool withChangingColumns) const
    {
        const QString vault = withChangingColumns
                                  ? "*"
                                  : "vau_pk, vau_encrypted, vau_user, vau_metadata, "
                                    "vau_information, vau_cat_pk, vau_title, vau_contact_pk, "
                                    "vau_contact_name, vau_sticky, vau_bold, vau_italic, "
                                    "vau_underline, vau_attachmain";
        const QString files = withChangingColumns ? "*"
                                                  : "doc_pk, doc_header, doc_hdr_pk, "
                                                    "doc_directory, doc_viewname, doc_diskname, "
                                                    "doc_source";
        QStringList all;
        all << db->rows("SELECT " + vault + " FROM bas_vau_main ORDER BY vau_pk")
            << db->rows("SELECT * FROM bas_cat_main ORDER BY cat_pk")
            << db->rows("SELECT * FROM bas_tdo_main ORDER BY tdo_pk")
            << db->rows("SELECT * FROM bas_hdr_main ORDER BY hdr_pk")
            << db->rows("SELECT " + files + " FROM bas_doc_main ORDER BY doc_pk")
            << "docs:" + filesIn(docs).join(',') << "outside:" + filesIn(outside).join(',');
        return all;
    }

    static QStringList rowsOf(const platform::ListBox* list)
    {
        QStringList rows;
        for (int row = 0; row < list->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < list->columnCount(); ++column)
                cells << list->cell(row, column);
            rows << cells.join('|') + '#' + list->rowTag(row).toString();
        }
        return rows;
    }

    // The editors' keys, marks and typing, and the lists as shown.
    QStringList shown() const
    {
        wMain* w = window;
        const auto mark = [](const QCheckBox* box) { return box->isChecked() ? "1" : "0"; };
        QStringList state{w->edtVPK->text(),
                          w->edtVCategoryPK->text(),
                          w->pVUpdGuid,
                          w->pVItemSelected,
                          w->edtVTitle->text(),
                          w->edtVItem->toPlainText(),
                          mark(w->chk_vausticky),
                          mark(w->chk_BoldV),
                          mark(w->chk_ItalicV),
                          mark(w->chk_UnderlineV),
                          QString::number(w->popupCATEGORY->listIndex()),
                          QString::number(w->lst2nd->listIndex()),
                          QString::number(w->lstVItems->listIndex()),
                          w->edtPK->text(),
                          w->edt_VauPK->text()};
        for (const platform::ListBox* list : {w->lst2nd, w->lstVItems, w->lstVAttach, w->lstAttach})
            state << rowsOf(list);
        return state;
    }

    // The count each category of the list shows, by name.
    QHash<QString, QString> countsShown() const
    {
        QHash<QString, QString> counts;
        for (int row = 0; row < window->lst2nd->rowCount(); ++row) {
            if (!window->lst2nd->cell(row, 1).isEmpty())
                counts.insert(window->lst2nd->cell(row, 0), window->lst2nd->cell(row, 1));
        }
        return counts;
    }

    void pickCategory(const QString& name) const
    {
        window->lst2nd->setListIndex(MainWindowDriver::rowOf(window->lst2nd, name));
    }

    void pickItem(const QString& title) const
    {
        window->lstVItems->setListIndex(MainWindowDriver::rowOf(window->lstVItems, title));
    }

    void openOnTask() const
    {
        window->tp1->setValue(0);
        MainWindowDriver::pick(window, "Personal");
        window->lstItems->setListIndex(MainWindowDriver::rowOf(window->lstItems, "Renew", 1));
    }

    void type(const QString& title, const QString& text) const
    {
        window->edtVTitle->selectAll();
        QTest::keyClicks(window->edtVTitle, title);
        window->edtVItem->selectAll();
        QTest::keyClicks(window->edtVItem, text);
    }

    static NewNameSheet* categorySheet() { return wNewCategory::instance(); }

    QString vaultKeyOf(const QString& title) const
    {
        return db->value("SELECT vau_pk FROM bas_vau_main WHERE vau_title = '" + title + "'");
    }

    Action action(const QString& name)
    {
        const auto onVault = [this](const QString& category, const QString& item) {
            return [this, category, item] {
                window->tp1->setValue(1);
                pickCategory(category);
                if (!item.isEmpty())
                    pickItem(item);
            };
        };
        const auto save = [] { QVERIFY(mMenu::instance()->dispatch("FileSave")); };
        const auto savedAndReloaded = [this](const QString& title) {
            return [this, title] {
                QCOMPARE(window->edtVPK->text(), vaultKeyOf(title));
                QCOMPARE(window->edtVTitle->text(), title);
                QCOMPARE(window->pVUpdGuid,
                         db->value("SELECT vau_updguid FROM bas_vau_main WHERE vau_title = '" +
                                   title + "'"));
                QVERIFY(window->sttInfo->text().startsWith("IN: "));
            };
        };
        if (name == "pick a vault category")
            return {onVault("Passwords", "Key"), [this] { pickCategory("Credit Cards"); },
                    [this] {
                        QCOMPARE(MainWindowDriver::cells(window->lstVItems),
                                 QStringList({"Amex", "Visa"}));
                        QCOMPARE(window->edtVCategoryPK->text(), QString("2"));
                        QVERIFY(window->edtVPK->text().isEmpty());
                    }};
        // A pick that could not read leaves the page acting for the category it shows.
        if (name == "pick the journal, then a new item")
            return {[=, this] {
                        db->exec("INSERT INTO bas_cat_main (cat_category) VALUES ('^ Journal')");
                        QVERIFY(window->sRefreshVWindow());
                        onVault("Passwords", {})();
                        Q_EMIT window->avVItems->AddButtonPressed();
                    },
                    [this] {
                        pickCategory("^ Journal");
                        Q_EMIT window->avVItems->AddButtonPressed();
                    },
                    [this] {
                        QCOMPARE(window->lst2nd->listIndex(),
                                 MainWindowDriver::rowOf(window->lst2nd, "^ Journal"));
                        QVERIFY2(window->edtVTitle->text().startsWith("JNL: "),
                                 qPrintable(window->edtVTitle->text()));
                    }};
        if (name == "pick a vault item")
            return {onVault("Credit Cards", "Amex"), [this] { pickItem("Visa"); },
                    [this] {
                        QCOMPARE(window->edtVPK->text(), QString::number(visa));
                        QCOMPARE(window->edtVTitle->text(), QString("Visa"));
                        QCOMPARE(window->lstVAttach->rowCount(), 1);
                    }};
        if (name == "save a new vault item")
            return {[=, this] {
                        onVault("Credit Cards", {})();
                        Q_EMIT window->avVItems->AddButtonPressed();
                        type("Diners", "card text");
                    },
                    save, savedAndReloaded("Diners"), "Record Insert Aborted with Error ..."};
        if (name == "save an edited vault item")
            return {[=, this] {
                        onVault("Credit Cards", "Amex")();
                        type("Amex Gold", "new text");
                    },
                    save, savedAndReloaded("Amex Gold"),
                    QString("Record [%1] Update Aborted with Error ...").arg(amex)};
        if (name == "delete a vault item")
            return {onVault("Credit Cards", "Amex"),
                    [this] { Q_EMIT window->avVItems->RemoveButtonPressed(); },
                    [this] {
                        QCOMPARE(MainWindowDriver::cells(window->lstVItems), QStringList{"Visa"});
                        QVERIFY(window->edtVPK->text().isEmpty());
                    },
                    "An Error Occurred Deleting the Item ...", true};
        if (name == "delete a linked vault item")
            return {onVault("Passwords", "Key"),
                    [this] { Q_EMIT window->avVItems->RemoveButtonPressed(); },
                    [this] {
                        QCOMPARE(responder->texts().value(0),
                                 QString("WARNING:|Cannot Delete:  A Task is Connected ..."));
                        QCOMPARE(window->edtVTitle->text(), QString("Key"));
                    },
                    "An Error Occurred Deleting the Item ...", true};
        if (name == "delete a category")
            return {onVault("Serial Numbers", {}),
                    [this] { Q_EMIT window->adCats->RemoveButtonPressed(); },
                    [this] {
                        QCOMPARE(MainWindowDriver::rowOf(window->lst2nd, "Serial Numbers"), -1);
                        QCOMPARE(window->popupCATEGORY->findText("Serial Numbers"), -1);
                    },
                    "An Error Occurred Deleting the Category ...", true};
        if (name == "attach a file to a task")
            return {[this] { openOnTask(); },
                    [this] {
                        responder->fileNames.enqueue(userFile());
                        window->pilAttachTask->ButtonAction();
                    },
                    [this] {
                        QCOMPARE(MainWindowDriver::cells(window->lstAttach, 2),
                                 QStringList{"Uploaded"});
                    }};
        if (name == "attach a file to a vault item")
            return {onVault("Credit Cards", "Amex"),
                    [this] {
                        responder->fileNames.enqueue(userFile());
                        window->pilAttach->ButtonAction();
                    },
                    [this] {
                        QCOMPARE(MainWindowDriver::cells(window->lstVAttach, 2),
                                 QStringList{"Uploaded"});
                    }};
        // The user types into the field: the text before it goes without a search of its own.
        if (name == "quick search")
            return {onVault("Passwords", {}),
                    [this] {
                        {
                            const QSignalBlocker noSearch(window->edtSearch);
                            window->edtSearch->clear();
                        }
                        QTest::keyClicks(window->edtSearch, "a");
                    },
                    [this] {
                        QCOMPARE(MainWindowDriver::cells(window->lstVItems),
                                 QStringList({"Amex", "Visa"}));
                        QCOMPARE(window->lstVItems->heading(0), QString("Vault Items [2]"));
                    }};
        // "+" on the category bar empties the vault editor before the sheet opens.
        return {[=, this] {
                    onVault("Credit Cards", "Amex")();
                    Q_EMIT window->adCats->AddButtonPressed();
                },
                [this] {
                    NewNameSheet* sheet = categorySheet();
                    sheet->edtHeading->selectAll();
                    QTest::keyClicks(sheet->edtHeading, "Loyalty");
                    for (int click = 0; click < 2; ++click)
                        QTest::mouseClick(sheet->pilWrite, Qt::LeftButton, {},
                                          sheet->pilWrite->rect().center());
                },
                [] { QVERIFY(!wNewCategory::instance()->isVisible()); }};
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
        DialogOpeners::install();
    }

    // Categories 1 "Serial Numbers" (empty), 2 "Credit Cards" with Amex and Visa, 3
    // "Passwords" with Key, which the task Renew links to; Visa has a file attached.
    void init()
    {
        db.reset(new MainDatabaseFixture);
        for (const char* name : {"Serial Numbers", "Credit Cards", "Passwords"})
            db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('Virgin', ?)",
                     {name});
        amex = db->addVaultItem("Amex", "2");
        visa = db->addVaultItem("Visa", "2");
        const qint64 key = db->addVaultItem("Key", "3");
        db->exec(
            "INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('Virgin', 'Personal')");
        renew = db->addTask("Renew", "Today", "Notes", "1");
        db->exec("UPDATE bas_tdo_main SET tdo_vau_pk = ?", {key});
        docs = db->folder.filePath("Documents");
        outside = db->folder.filePath("Outside");
        QDir().mkpath(docs);
        QDir().mkpath(outside);
        db->exec("INSERT INTO bas_doc_main (doc_updguid, doc_header, doc_hdr_pk, doc_date, "
                 "doc_directory, doc_viewname, doc_diskname, doc_freetext, doc_source) VALUES "
                 "('Virgin', 'Visa', ?, '2024/05/06 07:08:09', ?, 'statement', 'statement', '', "
                 "0)",
                 {visa, platform::UrlPath::fromLocalFile(db->folder.filePath("kept.txt"))});
        mGeneralSettings::sSavePrefs({}, {}, "FALSE", "[SQLite] " + db->url, {}, "FALSE",
                                     platform::UrlPath::fromLocalFolder(docs), "FALSE", "FALSE");
        db->keep("start");
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        responder.reset(new platform::ScriptedResponder);
    }

    void cleanup()
    {
        platform::SqlConnection::setStatementFault(0);
        platform::SqlConnection::setBusyTimeout(kBusyTimeout);
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    void everyStatementFailing_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"pick a vault category", "pick the journal, then a new item", "pick a vault item",
              "save a new vault item", "save an edited vault item", "delete a vault item",
              "delete a linked vault item", "delete a category", "attach a file to a task",
              "attach a file to a vault item", "New Category", "quick search"})
            QTest::newRow(name) << QString(name);
    }

    void everyStatementFailing()
    {
        QFETCH(QString, name);
        const Action action = this->action(name);
        QStringList before;
        QStringList after;
        QStringList shownBefore;
        QHash<QString, QString> countsBefore;
        QString statusBefore;
        const StatementFaultRun run{
            [&] {
                delete window;
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                db->restore("start");
                for (const QString& file : filesIn(docs))
                    QFile::remove(docs + '/' + file);
                TestFiles::writeFile(userFile(), "statement");
                window = MainWindowDriver::open();
                action.setup();
                QCoreApplication::processEvents();
                before = stored(true);
                shownBefore = shown();
                countsBefore = countsShown();
                statusBefore = window->sttInfo->text();
                responder->clear();
            },
            action.act,
            [&](int) {
                QCoreApplication::processEvents();
                // Counts that could not be read leave those shown: each category shows the
                // count it showed before or the one stored.
                QHash<QString, QString> counted;
                for (const QString& row :
                     db->rows("SELECT cat_category, count(vau_pk) FROM bas_cat_main LEFT JOIN "
                              "bas_vau_main ON vau_cat_pk = cat_pk GROUP BY cat_pk")) {
                    counted.insert(row.section('|', 0, 0), '[' + row.section('|', 1) + ']');
                }
                const QHash<QString, QString> counts = countsShown();
                for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
                    QVERIFY2(count.value() == countsBefore.value(count.key()) ||
                                 count.value() == counted.value(count.key()),
                             qPrintable(count.key() + ' ' + count.value()));
                }
                const QStringList texts = responder->texts();
                const QString status = window->sttInfo->text();
                const bool unchanged = stored(true) == before;
                const bool reachedAfter = stored(false) == after;
                const bool toldLock =
                    texts.size() == 1 && kLockWarning.match(texts.first()).hasMatch();
                responder->clear();
                if (unchanged && (!reachedAfter || toldLock)) {
                    // Not done: told once, nothing shown as done, the window as it was.
                    QVERIFY2(toldLock, qPrintable(texts.join('\n')));
                    QVERIFY2(status == action.notDone ||
                                 (status == statusBefore && !action.alwaysSaysNotDone),
                             qPrintable(status));
                    QCOMPARE(shown(), shownBefore);
                    return;
                }
                // Never a third state.
                QVERIFY2(reachedAfter, qPrintable(stored(true).join('\n')));
                if (unchanged) {
                    // The statement that failed did not matter to an action that stores
                    // nothing: it is done.
                    action.shownDone();
                    return;
                }
                // Stored, and a read after the write failed: told, and no success told.
                for (const QString& text : texts)
                    QVERIFY2(!kSuccess.match(text).hasMatch(), qPrintable(text));
            },
            [&] {
                QCoreApplication::processEvents();
                if (after.isEmpty())
                    after = stored(false);
                QCOMPARE(stored(false), after);
                action.shownDone();
                responder->clear();
            }};
        const int statements = runWithEachStatementFailing(run);
        QVERIFY(statements > 0);
        qInfo("%s: %d statements", qPrintable(name), statements);
    }

    // The export lists every vault item with the categories they are filed under, or, when
    // either could not be read, neither: items exported without their categories would land
    // under none. No count is shown for what was not read.
    void exportListsAllOrNothing()
    {
        window = MainWindowDriver::open();
        QPointer<wExportVault> exporter;
        const auto closeExporter = [&] {
            if (exporter)
                exporter->close(); // deleted on close
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!exporter);
        };
        const StatementFaultRun run{
            [&] {
                closeExporter();
                responder->clear();
            },
            [&] { exporter = wExportVault::instance(); },
            [&](int) {
                QCOMPARE(responder->texts().size(), 1);
                QVERIFY(kLockWarning.match(responder->texts().first()).hasMatch());
                QCOMPARE(exporter->lstExport->rowCount(), 0);
                QCOMPARE(exporter->lstCategory->rowCount(), 0);
                QVERIFY(!exporter->windowTitle().contains("Records"));
                closeExporter();
                responder->clear();
            },
            [&] {
                QCOMPARE(exporter->windowTitle(),
                         QString("Vault Records: 3   Category Records: 3"));
                QVERIFY(responder->shown.isEmpty());
            }};
        QVERIFY(runWithEachStatementFailing(run) > 0);
    }

    // Runs the action while another program holds the whole database, which lets go as soon
    // as the action goes on past its first statement: a first read that failed and was taken
    // for an answer lets the rest of the action run on the database set free.
    void actWhileHeldForOneStatement(const std::function<void()>& act)
    {
        platform::SqlConnection otherProgram(db->path);
        platform::SqlConnection::setBusyTimeout(50);
        QVERIFY(otherProgram.connect() && otherProgram.execute("BEGIN EXCLUSIVE"));
        platform::SqlConnection::setStatementFault(0);
        std::atomic<bool> acted = false;
        std::thread other([&] {
            while (platform::SqlConnection::statementCount() < 2 && !acted)
                std::this_thread::yield();
            otherProgram.rollback();
        });
        act();
        acted = true;
        other.join();
    }

    // The user deletes a vault item a task links to while another program holds the
    // database: the link check could not read, so the item stays, with the warning. Once the
    // database is free the link refuses the removal.
    void heldDatabaseKeepsALinkedItem()
    {
        window = MainWindowDriver::open();
        window->tp1->setValue(1);
        pickCategory("Passwords");
        pickItem("Key");
        const QStringList rowsBefore = db->rows("SELECT * FROM bas_vau_main");

        actWhileHeldForOneStatement([this] { Q_EMIT window->avVItems->RemoveButtonPressed(); });
        QCOMPARE(db->rows("SELECT * FROM bas_vau_main"), rowsBefore);
        QCOMPARE(responder->texts(),
                 QStringList{"WARNING:|Warning:  Could Not Connect to Database (14) ...\nCode: "
                             "5  Message: DATABASE IS LOCKED"});
        QCOMPARE(window->sttInfo->text(), QString("An Error Occurred Deleting the Item ..."));
        QCOMPARE(window->edtVTitle->text(), QString("Key"));

        responder->clear();
        Q_EMIT window->avVItems->RemoveButtonPressed();
        QCOMPARE(responder->texts(),
                 QStringList{"WARNING:|Cannot Delete:  A Task is Connected ..."});
        QCOMPARE(db->rows("SELECT * FROM bas_vau_main"), rowsBefore);
    }

    // The save's check of its category could not read: the save stops there, told once,
    // with nothing stored and the editor as typed.
    void heldDatabaseStopsTheSaveAtItsCategoryCheck()
    {
        window = MainWindowDriver::open();
        window->tp1->setValue(1);
        pickCategory("Credit Cards");
        Q_EMIT window->avVItems->AddButtonPressed();
        type("Diners", "card text");
        const QStringList rowsBefore = db->rows("SELECT * FROM bas_vau_main");

        actWhileHeldForOneStatement([] { QVERIFY(mMenu::instance()->dispatch("FileSave")); });
        QCOMPARE(db->rows("SELECT * FROM bas_vau_main"), rowsBefore);
        QCOMPARE(responder->texts(),
                 QStringList{"WARNING:|Warning:  Could Not Connect to Database (2) ...\nCode: "
                             "5  Message: DATABASE IS LOCKED"});
        QCOMPARE(window->sttInfo->text(), QString("Record Insert Aborted with Error ..."));
        QCOMPARE(window->edtVTitle->text(), QString("Diners"));
        QCOMPARE(window->edtVItem->toPlainText(), QString("card text"));
        QCOMPARE(window->edtVCategoryPK->text(), QString("2"));
    }

    void categoryRemovedWhileTheSaveWaits_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("beforeTheWrite"); // the save's statements before its BEGIN
        QTest::newRow("insert") << true << 2;
        QTest::newRow("update") << false << 1;
    }

    // Another program holds the write lock, having removed the category the save files the
    // item under; it commits while the save waits for the lock, after the save's own check
    // found the category. The writer finds it gone: nothing is written, the window asks for
    // a category as for one removed before, and the editor keeps the typing.
    void categoryRemovedWhileTheSaveWaits()
    {
        QFETCH(bool, insert);
        QFETCH(int, beforeTheWrite);
        db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('Virgin', 'Temp')");
        const QString temp = db->value("SELECT max(cat_pk) FROM bas_cat_main");
        db->addVaultItem("Old", temp);
        window = MainWindowDriver::open();
        window->tp1->setValue(1);
        pickCategory("Temp");
        if (insert)
            Q_EMIT window->avVItems->AddButtonPressed();
        else
            pickItem("Old");
        type("Typed", "typed text");
        const QString key = window->edtVPK->text();
        QCOMPARE(insert, key.isEmpty());
        const QStringList rowsBefore = db->rows("SELECT * FROM bas_vau_main");

        platform::SqlConnection otherProgram(db->path);
        QVERIFY(otherProgram.connect() && otherProgram.execute("BEGIN IMMEDIATE") &&
                otherProgram.execute("DELETE FROM bas_cat_main WHERE cat_pk = ?", {temp}));
        platform::SqlConnection::setStatementFault(0);
        std::atomic<bool> committed = false;
        std::thread other([&] {
            // Lets go once the save has read and waits for the write lock.
            while (platform::SqlConnection::statementCount() <= beforeTheWrite)
                std::this_thread::yield();
            committed = otherProgram.commit();
        });
        QVERIFY(mMenu::instance()->dispatch("FileSave"));
        other.join();
        QVERIFY(committed);
        QCOMPARE(responder->texts(),
                 QStringList{"INFORMATION:|Please Populate the Title and Category Fields ..."});
        QCOMPARE(db->rows("SELECT * FROM bas_vau_main"), rowsBefore);
        QVERIFY(!kSuccess.match(window->sttInfo->text()).hasMatch());
        QCOMPARE(window->edtVTitle->text(), QString("Typed"));
        QCOMPARE(window->edtVItem->toPlainText(), QString("typed text"));
        QCOMPARE(window->edtVPK->text(), key);
        QVERIFY(window->edtVCategoryPK->text().isEmpty());
        QCOMPARE(window->popupCATEGORY->listIndex(), -1);
    }
};

VOSKEL_TEST_MAIN(TestVaultFaults)
#include "tst_vaultfaults.moc"
