#include "../data/MainDatabaseFixture.h"
#include "MainWindowDriver.h"
#include "StatementFaults.h"

#include "core/Pictures.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mMenu.h"
#include "crypto/mEncryptionINT.h"
#include "crypto/wDecryptSheet.h"
#include "crypto/wEncryptSheet.h"
#include "dialogs/DialogOpeners.h"
#include "dialogs/wExpandTask.h"
#include "dialogs/wExpandVault.h"
#include "dialogs/wExportVault.h"
#include "itemtools/mCharts.h"
#include "itemtools/wCharts.h"
#include "mainwindow/tbMain.h"
#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"
#include "platform/TabPanel.h"
#include "platform/UrlPath.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>

namespace {

const QString kSecret = "Correct Horse 7";

// The one message a read or write that another program's hold made fail may give: the
// connection warning of one of the numbers ("2|3"), or the export's own.
QRegularExpression lockWarning(const QString& numbers)
{
    return QRegularExpression(
        "^WARNING:\\|(Warning:  Could Not Connect to Database \\((" + numbers +
        ")\\) \\.\\.\\.\\nCode: 5  Message: DATABASE IS LOCKED|Export Aborted with Error: "
        "Nothing Was Exported \\.\\.\\.[\\r\\n]Code: 5  Message: DATABASE IS LOCKED)$");
}

// What a window shows for something done; none of it may follow a failure that stored nothing.
const QRegularExpression kSuccess("Successfully|Complete|^IN: ");

} // namespace

// The tools that act on the item in an editor, run with every statement they run failing in
// turn as it does while another program holds the database: encrypting a task or a vault
// item, the charts, the export of the vault and the expanded views. The database holds the
// state before or the state intended, nothing not stored is shown as stored, the editors keep
// every key, mark and text, and the action done again without the fault succeeds. Decrypting
// and printing read nothing from the database and work while it is held.
class TestItemToolFaults : public QObject
{
    Q_OBJECT

    // One user action and the window it starts from.
    struct Action
    {
        // After the window opened: brings it to where the action starts.
        std::function<void()> setup;
        std::function<void()> act;
        // What the windows show once the action is done.
        std::function<void()> shownDone;
        // What the windows show once the action was refused by a failed read.
        std::function<void()> shownNotDone = {};
        // The status line when the action was not done, besides the line as it was before.
        QString notDone = {};
        // The numbers its connection warning may carry.
        QString warningNumbers = QStringLiteral("2|3");
    };

    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    QPointer<wMain> window;
    QString targetPath;
    qint64 bank = 0;
    qint64 visa = 0;
    // Set by the export's action: its window's title and the numbers it showed.
    QString exportTitle;
    QStringList exportedKeys;

    QString targetFolder() const { return QFileInfo(targetPath).absolutePath(); }

    // Every row of every table the tools touch, and the vault product's database.
    QStringList stored(bool withChangingColumns) const
    {
        const QString tasks =
            withChangingColumns
                ? "*"
                : "tdo_pk, tdo_information, tdo_title, tdo_sticky, tdo_bold, tdo_complete";
        const QString vault = withChangingColumns
                                  ? "*"
                                  : "vau_pk, vau_information, vau_title, vau_cat_pk, vau_sticky, "
                                    "vau_bold, vau_italic";
        // Every export writes every row anew: one done again after a run whose failed
        // statement was tried again holds the same rows twice, under new keys.
        const QString targetCategories =
            withChangingColumns ? "SELECT * FROM bas_cat_main"
                                : "SELECT DISTINCT cat_updguid, cat_category, cat_sortorder FROM "
                                  "bas_cat_main ORDER BY cat_sortorder";
        const QString targetItems =
            withChangingColumns
                ? "SELECT * FROM bas_vau_main"
                : "SELECT DISTINCT v.vau_title, v.vau_data, v.vau_sticky, c.cat_category FROM "
                  "bas_vau_main v LEFT JOIN bas_cat_main c ON c.cat_pk = v.vau_cat_pk ORDER BY "
                  "v.vau_title";
        QStringList all;
        all << db->rows("SELECT " + tasks + " FROM bas_tdo_main ORDER BY tdo_pk")
            << db->rows("SELECT " + vault + " FROM bas_vau_main ORDER BY vau_pk")
            << db->rows("SELECT * FROM bas_cat_main ORDER BY cat_pk")
            << db->rows("SELECT * FROM bas_hdr_main ORDER BY hdr_pk")
            << db->rows("SELECT * FROM bas_doc_main ORDER BY doc_pk")
            << MainDatabaseFixture::rowsOf(targetPath, targetCategories)
            << MainDatabaseFixture::rowsOf(targetPath, targetItems);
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

    // Both editors' keys, marks and text, their lock pictures, the lists and the charts.
    QStringList shown() const
    {
        wMain* w = window;
        const auto mark = [](const QCheckBox* box) { return box->isChecked() ? "1" : "0"; };
        const auto locked = [](const platform::Canvas* lock) {
            return lock->backdrop() == *Pictures::lock() ? "lock" : "open";
        };
        QStringList state{w->edtPK->text(),
                          w->pUpdGUID,
                          w->edtTitle->text(),
                          w->edtItem->toPlainText(),
                          w->edtItem->isEnabled() ? "editable" : "read only",
                          locked(w->canLock),
                          mark(w->chk_tdosticky),
                          mark(w->chk_Bold),
                          w->edtVPK->text(),
                          w->pVUpdGuid,
                          w->edtVTitle->text(),
                          w->edtVItem->toPlainText(),
                          w->edtVItem->isEnabled() ? "editable" : "read only",
                          locked(w->canLockV),
                          mark(w->chk_vausticky),
                          mark(w->chk_ItalicV)};
        for (const platform::ListBox* list :
             {w->lst1st, w->lstItems, w->lst2nd, w->lstVItems, w->lstAttach, w->lstVAttach})
            state << rowsOf(list);
        for (int chart = 0; chart < 2; ++chart)
            state << mCharts::GETpLabels(chart).join(',');
        return state;
    }

    void openOnTask() const
    {
        window->tp1->setValue(0);
        MainWindowDriver::pick(window, "Personal");
        window->lstItems->setListIndex(MainWindowDriver::rowOf(window->lstItems, "Bank", 1));
    }

    void openOnVaultItem() const
    {
        window->tp1->setValue(1);
        window->lst2nd->setListIndex(MainWindowDriver::rowOf(window->lst2nd, "Cards"));
        window->lstVItems->setListIndex(MainWindowDriver::rowOf(window->lstVItems, "Visa"));
    }

    template <class Sheet> Sheet* openSheet() const
    {
        for (Sheet* sheet : window->findChildren<Sheet*>()) {
            if (sheet->isVisible())
                return sheet;
        }
        return nullptr;
    }

    void encrypt() const
    {
        window->tbMain1->findChild<QAction*>("tooEncrypt")->trigger();
        // An item stored encrypted by a run whose later read failed offers no encryption.
        wEncryptSheet* sheet = openSheet<wEncryptSheet>();
        if (!sheet)
            return;
        QTest::keyClicks(sheet->edtSecret, kSecret);
        QTest::keyClicks(sheet->edtSecretConfirm, kSecret);
        QTest::keyClick(sheet->edtSecretConfirm, Qt::Key_Return);
        QVERIFY(!openSheet<wEncryptSheet>());
    }

    // The item stored encrypted and shown so, locked against editing and guarded by Sticky.
    void shownEncrypted(QTextEdit* editor, const platform::Canvas* lock, const QCheckBox* sticky,
                        const QString& query) const
    {
        const QString storedText = db->value(query);
        QCOMPARE(storedText, *mEncryptionINT::fEncryptString(kSecret, "PIN 1357; private"));
        QCOMPARE(mEncryptionINT::fStoredForm(editor->toPlainText()), storedText);
        QVERIFY(!editor->isEnabled());
        QCOMPARE(lock->backdrop(), *Pictures::lock());
        QVERIFY(sticky->isChecked());
    }

    // The expanded view opened last.
    template <class View> View* newestView() const
    {
        const QList<View*> open = window->findChildren<View*>();
        return open.isEmpty() ? nullptr : open.last();
    }

    Action action(const QString& name)
    {
        if (name == "encrypt a task")
            return {[this] { openOnTask(); },
                    [this] { encrypt(); },
                    [this] {
                        shownEncrypted(window->edtItem, window->canLock, window->chk_tdosticky,
                                       "SELECT tdo_information FROM bas_tdo_main WHERE tdo_pk = " +
                                           QString::number(bank));
                    },
                    {},
                    QString("Record [%1] Update Aborted with Error ...").arg(bank)};
        if (name == "encrypt a vault item")
            return {[this] { openOnVaultItem(); },
                    [this] { encrypt(); },
                    [this] {
                        shownEncrypted(window->edtVItem, window->canLockV, window->chk_vausticky,
                                       "SELECT vau_information FROM bas_vau_main WHERE vau_pk = " +
                                           QString::number(visa));
                    },
                    {},
                    QString("Record [%1] Update Aborted with Error ...").arg(visa)};
        if (name == "draw the charts")
            return {[] {},
                    [] { QVERIFY(mMenu::instance()->dispatch("OptionsCharts")); },
                    [] {
                        QCOMPARE(mCharts::GETpLabels(0), QStringList({"Work", "Personal"}));
                        QCOMPARE(mCharts::GETpDataCopy(0), QList<double>({1, 2}));
                        QCOMPARE(mCharts::GETpLabels(1), QStringList({"Notes", "Cards"}));
                        QCOMPARE(mCharts::GETpDataCopy(1), QList<double>({1, 2}));
                    },
                    {},
                    {},
                    "12"};
        if (name == "export the vault")
            return {
                [] {},
                [this] {
                    QVERIFY(mMenu::instance()->dispatch("UtilitiesExportVaultItemsforKessowin"));
                    wExportVault* exporter = wExportVault::instance();
                    responder->fileNames.enqueue(targetFolder());
                    exporter->pbSelect->click();
                    exporter->pbExport->click();
                    exportTitle = exporter->windowTitle();
                    exportedKeys.clear();
                    for (int row = 0; row < exporter->lstExport->rowCount(); ++row)
                        exportedKeys << exporter->lstExport->cell(row, 11);
                    exporter->close();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                },
                [this] {
                    QCOMPARE(exportTitle, QString("Vault Records: 3   Category Records: 2"));
                    // The keys of the rows this export wrote.
                    QCOMPARE(exportedKeys,
                             MainDatabaseFixture::rowsOf(
                                 targetPath, "SELECT vau_pk FROM (SELECT vau_pk FROM "
                                             "bas_vau_main ORDER BY vau_pk DESC LIMIT 3) "
                                             "ORDER BY vau_pk"));
                    QCOMPARE(responder->texts(), QStringList{"INFORMATION:|Export Complete ..."});
                },
                [this] {
                    // Nothing exported shows no new keys; a list not read shows no count.
                    QVERIFY(exportedKeys.join("").isEmpty());
                    if (exportedKeys.isEmpty())
                        QVERIFY(!exportTitle.contains("Records"));
                }};
        const bool task = name == "expand a task";
        return {[this, task] { task ? openOnTask() : openOnVaultItem(); },
                [task] {
                    QVERIFY(mMenu::instance()->dispatch(task ? "ActionsExpandedTasksWindow"
                                                             : "ActionsExpandedVaultWindow"));
                },
                [this, task] {
                    const ExpandedView* view =
                        task ? static_cast<ExpandedView*>(newestView<wExpandTask>())
                             : newestView<wExpandVault>();
                    QVERIFY(view);
                    QCOMPARE(view->edtItem->toPlainText(), QString("PIN 1357; private"));
                    QCOMPARE(MainWindowDriver::cells(view->lstAttach),
                             QStringList{task ? "receipt" : "statement"});
                },
                [this, task] {
                    // The files that could not be read are told, and no view opens whose
                    // empty list would read as "no files".
                    QVERIFY(task ? !newestView<wExpandTask>() : !newestView<wExpandVault>());
                }};
    }

    void closeTools()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<ExpandedView*>(top) || qobject_cast<wCharts*>(top) ||
                qobject_cast<wExportVault*>(top))
                top->close();
        }
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void makeTarget() const
    {
        QDir().mkpath(targetFolder());
        platform::SqlConnection target(targetPath);
        if (!target.createDatabase() ||
            !target.execute(
                "CREATE TABLE bas_vau_main (vau_pk INTEGER PRIMARY KEY, vau_updguid "
                "VARCHAR, vau_cat_pk INTEGER, vau_crm_pk INTEGER, vau_dateinserted "
                "VARCHAR, vau_dateupdated VARCHAR, vau_sticky INTEGER, vau_user "
                "VARCHAR, vau_title VARCHAR, vau_metadata VARCHAR, vau_data VARCHAR)") ||
            !target.execute("CREATE TABLE bas_cat_main (cat_pk INTEGER PRIMARY KEY, cat_updguid "
                            "VARCHAR, cat_category VARCHAR, cat_sortorder INTEGER)"))
            qFatal("cannot make the target");
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
        DialogOpeners::install();
    }

    // Headings "Personal" (Bank, Gym) and "Work" (Report); categories "Cards" (Visa, Amex)
    // and "Notes" (Wifi). Bank and Visa hold the same plain text, one file each; a chart
    // state read from an older copy (one heading, one category) stands before every run.
    void init()
    {
        db.reset(new MainDatabaseFixture);
        for (const char* name : {"Personal", "Work"})
            db->exec("INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('Virgin', ?)",
                     {name});
        for (const char* name : {"Cards", "Notes"})
            db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('Virgin', ?)",
                     {name});
        bank = db->addTask("Bank", "Today", "Notes", "1");
        db->addTask("Gym", "Next", "Plans", "1");
        visa = db->addVaultItem("Visa", "1");
        db->addVaultItem("Amex", "1");
        db->exec("UPDATE bas_tdo_main SET tdo_information = 'PIN 1357hEx3B private', "
                 "tdo_sticky = 0, tdo_bold = 1 WHERE tdo_pk = ?",
                 {bank});
        db->exec("UPDATE bas_vau_main SET vau_information = 'PIN 1357hEx3B private', "
                 "vau_sticky = 0 WHERE vau_pk = ?",
                 {visa});
        const auto attach = [this](qint64 owner, const char* name, int source) {
            db->exec("INSERT INTO bas_doc_main (doc_updguid, doc_header, doc_hdr_pk, doc_date, "
                     "doc_directory, doc_viewname, doc_diskname, doc_freetext, doc_source) "
                     "VALUES ('Virgin', 'x', ?, '2024/05/06 07:08:09', ?, ?, ?, '', ?)",
                     {owner, platform::UrlPath::fromLocalFile(db->folder.filePath(name)), name,
                      name, source});
        };
        attach(bank, "receipt", 1);
        attach(visa, "statement", 0);
        db->keep("older");
        db->addTask("Report", "Today", "Goals", "2");
        db->addVaultItem("Wifi", "2");
        db->keep("start");
        targetPath = db->folder.filePath("Kessowin Folder/Kessowin_DB");
        makeTarget();
        QFile::copy(targetPath, targetPath + ".empty");
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        responder.reset(new platform::ScriptedResponder);
    }

    void cleanup()
    {
        platform::SqlConnection::setStatementFault(0);
        closeTools();
        responder.reset();
        db.reset();
    }

    void everyStatementFailing_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"encrypt a task", "encrypt a vault item", "draw the charts",
                                 "export the vault", "expand a task", "expand a vault item"})
            QTest::newRow(name) << QString(name);
    }

    void everyStatementFailing()
    {
        QFETCH(QString, name);
        const Action action = this->action(name);
        QStringList before;
        QStringList after;
        QStringList shownBefore;
        QString statusBefore;
        const StatementFaultRun run{
            [&] {
                closeTools();
                // The charts as an earlier draw left them.
                db->restore("older");
                QVERIFY(mCharts::sCreateChartData_0() && mCharts::sCreateChartData_1());
                db->restore("start");
                QFile::remove(targetPath);
                QFile::copy(targetPath + ".empty", targetPath);
                window = MainWindowDriver::open();
                action.setup();
                QCoreApplication::processEvents();
                before = stored(true);
                shownBefore = shown();
                statusBefore = window->sttInfo->text();
                responder->clear();
            },
            action.act,
            [&](int) {
                QCoreApplication::processEvents();
                const QStringList texts = responder->texts();
                const QString status = window->sttInfo->text();
                const bool unchanged = stored(true) == before;
                const bool reachedAfter = stored(false) == after;
                const bool toldLock =
                    texts.size() == 1 &&
                    lockWarning(action.warningNumbers).match(texts.first()).hasMatch();
                if (unchanged && (!reachedAfter || toldLock)) {
                    // Not done: told once, nothing shown as done, the window as it was.
                    QVERIFY2(toldLock, qPrintable(texts.join('\n')));
                    QVERIFY2(status == statusBefore || status == action.notDone,
                             qPrintable(status));
                    QCOMPARE(shown(), shownBefore);
                    if (action.shownNotDone)
                        action.shownNotDone();
                    responder->clear();
                    return;
                }
                // Never a third state.
                QVERIFY2(reachedAfter, qPrintable(stored(true).join('\n')));
                if (unchanged || !toldLock) {
                    // The statement that failed did not matter to the action, or was tried
                    // again: it is done.
                    action.shownDone();
                    responder->clear();
                    return;
                }
                // Stored, and a read after the write failed: told, and no success told.
                for (const QString& text : texts)
                    QVERIFY2(!kSuccess.match(text).hasMatch(), qPrintable(text));
                responder->clear();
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

    // Decrypting shows the plain text until the user saves it, and printing prints what the
    // editor shows: neither reads the database, so another program's hold changes nothing.
    void screenOnlyToolsRunNoStatement_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("page");
        QTest::newRow("decrypt a task") << "decrypt" << 0;
        QTest::newRow("decrypt a vault item") << "decrypt" << 1;
        QTest::newRow("print a task") << "print" << 0;
        QTest::newRow("print a vault item") << "print" << 1;
    }

    void screenOnlyToolsRunNoStatement()
    {
        QFETCH(QString, tool);
        QFETCH(int, page);
        const QString encrypted = *mEncryptionINT::fEncryptString(kSecret, "PIN 1357; private");
        if (tool == "decrypt") {
            db->exec("UPDATE bas_tdo_main SET tdo_information = ? WHERE tdo_pk = ?",
                     {encrypted, bank});
            db->exec("UPDATE bas_vau_main SET vau_information = ? WHERE vau_pk = ?",
                     {encrypted, visa});
        }
        window = MainWindowDriver::open();
        page == 0 ? openOnTask() : openOnVaultItem();
        QTextEdit* editor = page == 0 ? window->edtItem : window->edtVItem;
        const QStringList rowsBefore = stored(true);
        const QTemporaryDir output;
        const QString pdf = output.filePath("page.pdf");

        platform::SqlConnection::setStatementFault(1);
        if (tool == "decrypt") {
            window->tbMain1->findChild<QAction*>("tooDecrypt")->trigger();
            wDecryptSheet* sheet = openSheet<wDecryptSheet>();
            QVERIFY(sheet);
            QTest::keyClicks(sheet->edtSecret, kSecret);
            QTest::keyClick(sheet->edtSecret, Qt::Key_Return);
            QCOMPARE(editor->toPlainText(), QString("PIN 1357; private"));
            QVERIFY(editor->isEnabled());
        } else {
            responder->printFiles.enqueue(pdf);
            window->tbMain1->findChild<QAction*>("tooPrint")->trigger();
            QCOMPARE(responder->printRequests, 1);
            QProcess pdftotext;
            pdftotext.start("pdftotext", {pdf, "-"});
            QVERIFY(pdftotext.waitForFinished());
            QVERIFY(pdftotext.readAllStandardOutput().contains("PIN 1357; private"));
        }
        QCOMPARE(platform::SqlConnection::statementCount(), 0);
        platform::SqlConnection::setStatementFault(0);
        QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join(" / ")));
        QCOMPARE(stored(true), rowsBefore);
    }
};

VOSKEL_TEST_MAIN(TestItemToolFaults)
#include "tst_itemtoolfaults.moc"
