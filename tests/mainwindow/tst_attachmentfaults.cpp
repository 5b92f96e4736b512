#include "../data/MainDatabaseFixture.h"
#include "FullDisk.h"
#include "MainWindowDriver.h"
#include "StatementFaults.h"
#include "TestFiles.h"

#include "controls/PillButton.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mMenu.h"
#include "mainwindow/wMain.h"
#include "platform/Files.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/RadioGroup.h"
#include "platform/ScriptedResponder.h"
#include "platform/SpecialFolders.h"
#include "platform/SqlConnection.h"
#include "platform/TabPanel.h"
#include "platform/UrlPath.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int kBusyTimeout = platform::SqlConnection::busyTimeout();

// The one message an attachment write that another program's hold made fail gives.
const QRegularExpression kLockWarning("^WARNING:\\|Warning:  Could Not Connect to Database "
                                      "\\((3|14)\\) \\.\\.\\.\\nCode: 5  Message: DATABASE IS "
                                      "LOCKED$");
// What a write (or read) refused by another program's hold gives, by the warning's number.
QString lockedWarning(int number)
{
    return QString("WARNING:|Warning:  Could Not Connect to Database (%1) ...\nCode: 5  Message: "
                   "DATABASE IS LOCKED")
        .arg(number);
}

const QString kNotDeleted = "An Error Occurred Deleting the Attachment Record ...";
const QString kMovedFromTask = "INFORMATION:|The Selected File(s) have been Removed from the "
                               "Task and Placed on Your Desktop ...";
const QString kCopied = "INFORMATION:|The Selected File(s) have been Copied to Your Desktop ...";

// What tells the user that something was done.
const QRegularExpression kSuccess("Deleted|Removed|Copied|Complete");

// Each file of the folder, hidden ones included, with its content.
QStringList filesIn(const QString& folder)
{
    QStringList files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        files << name + '=' + TestFiles::readAll(folder + '/' + name);
    return files;
}

// A folder nobody may write to: read-only permissions, or for root, whom they do not stop,
// a read-only mount of the folder over itself.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString& folder) : m_folder(QFile::encodeName(folder))
    {
        if (::geteuid() != 0) {
            QCOMPARE(::chmod(m_folder.constData(), 0555), 0);
            return;
        }
        QCOMPARE(::mount(m_folder.constData(), m_folder.constData(), nullptr, MS_BIND, nullptr), 0);
        m_mounted = true;
        QCOMPARE(::mount(nullptr, m_folder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                         nullptr),
                 0);
    }

    ~ReadOnlyFolder()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
        else
            ::chmod(m_folder.constData(), 0755);
    }

    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

} // namespace

// An attached file and its record change together, both or neither: each attachment action
// run with every statement it runs failing in turn, as when another program holds the
// database, under a real hold, and with its file step failing. Never a file gone with its
// record kept or a record gone with its file kept; nothing shown as done that was not
// stored; the editors keep what they hold; the action done again succeeds.
class TestAttachmentFaults : public QObject
{
    Q_OBJECT

    // One user action and the window it starts from.
    struct Action
    {
        std::function<void()> setup;
        std::function<void()> act;
        // What the window shows once the action is done, its messages included.
        std::function<void()> shownDone;
        // The status line when the action was not done, besides the line as it was before.
        QString notDone = {};
    };

    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    QPointer<wMain> window;
    QString docs;
    QString newDocs;
    QString desktop;
    qint64 task = 0;
    qint64 item = 0;

    void setDocsPath(const QString& folder) const
    {
        mGeneralSettings::sSavePrefs({}, {}, "FALSE", "[SQLite] " + db->url, {}, "FALSE",
                                     platform::UrlPath::fromLocalFolder(folder), "FALSE", "FALSE");
    }

    // The attached files as they were before every run; the Desktop empty.
    void putFilesBack() const
    {
        for (const QString& folder : {docs, desktop}) {
            QDir dir(folder);
            for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
                dir.remove(name);
        }
        for (const char* name : {"a.txt", "b.txt", "v.txt"})
            TestFiles::writeFile(docs + '/' + name, QByteArray("content of ") + name);
    }

    // The records, the attached files and the Desktop.
    QStringList stored() const
    {
        return db->rows("SELECT * FROM bas_doc_main ORDER BY doc_pk")
               << "docs:" + filesIn(docs).join(',') << "desktop:" + filesIn(desktop).join(',');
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

    // The editors and the attachment lists as shown.
    QStringList shown() const
    {
        wMain* w = window;
        return QStringList{w->edtPK->text(),  w->edtTitle->text(),  w->edtItem->toPlainText(),
                           w->edtVPK->text(), w->edtVTitle->text(), w->edtVItem->toPlainText()}
               << rowsOf(w->lstAttach) << rowsOf(w->lstVAttach);
    }

    void openOnTask() const
    {
        MainWindowDriver::pick(window, "Personal");
        window->lstItems->setListIndex(MainWindowDriver::rowOf(window->lstItems, "Renew", 1));
        window->tpT->setValue(1);
        QCOMPARE(window->lstAttach->rowCount(), 2);
    }

    void openOnVaultItem() const
    {
        window->tp1->setValue(1);
        window->lst2nd->setListIndex(MainWindowDriver::rowOf(window->lst2nd, "Keys"));
        window->lstVItems->setListIndex(MainWindowDriver::rowOf(window->lstVItems, "Passwords"));
        window->tpV->setValue(1);
        QCOMPARE(window->lstVAttach->rowCount(), 1);
    }

    void selectOnly(platform::ListBox* list, const QString& viewName) const
    {
        list->clearSelection();
        list->setListIndex(MainWindowDriver::rowOf(list, viewName));
    }

    static void trigger(const char* command) { mMenu::instance()->item(command)->trigger(); }

    void moveOut(bool vault) const
    {
        (vault ? window->rbDropAction : window->rbDropActionTask)->button(1)->click();
        (vault ? window->pilCopyOut : window->pilCopyOutTask)->ButtonAction();
    }

    void copyOut(bool vault = false) const
    {
        (vault ? window->rbDropAction : window->rbDropActionTask)->button(0)->click();
        (vault ? window->pilCopyOut : window->pilCopyOutTask)->ButtonAction();
    }

    // The list shows the rows named, and the messages are the ones given.
    std::function<void()> shows(platform::ListBox* wMain::*list, const QStringList& viewNames,
                                const QStringList& messages, const QString& status = {}) const
    {
        return [=, this] {
            QCOMPARE(MainWindowDriver::cells(window->*list), viewNames);
            QCOMPARE(responder->texts(), messages);
            if (!status.isEmpty())
                QCOMPARE(window->sttInfo->text(), status);
        };
    }

    Action action(const QString& name)
    {
        const auto onTask = [this](const QString& row) {
            return [this, row] {
                openOnTask();
                selectOnly(window->lstAttach, row);
            };
        };
        const auto onVault = [this] {
            openOnVaultItem();
            selectOnly(window->lstVAttach, "v.txt");
        };
        if (name == "delete the record only")
            return {onTask("a.txt"), [] { trigger("EditDeleteAttachmentRecord"); },
                    shows(&wMain::lstAttach, {"b.txt"}, {}, "Attachment Record Deleted ..."),
                    kNotDeleted};
        if (name == "delete the file and its record")
            return {onTask("b.txt"), [] { trigger("EditDeleteDocumentandAttachmentRecord"); },
                    shows(&wMain::lstAttach, {"a.txt"}, {}, "Attachment Record Deleted ..."),
                    kNotDeleted};
        if (name == "delete a vault item's file and its record")
            return {onVault, [] { trigger("EditDeleteDocumentandAttachmentRecord"); },
                    shows(&wMain::lstVAttach, {}, {}, "Attachment Record Deleted ..."),
                    kNotDeleted};
        if (name == "move out")
            return {onTask("a.txt"), [this] { moveOut(false); },
                    shows(&wMain::lstAttach, {"b.txt"}, {kMovedFromTask})};
        if (name == "move out of a vault item")
            return {onVault, [this] { moveOut(true); },
                    shows(&wMain::lstVAttach, {},
                          {"INFORMATION:|The Selected File(s) have been Removed from the Vault "
                           "Item and Placed on Your Desktop ..."})};
        // The relocation points every record from the folder most of them name to the one
        // set now.
        return {[this] { setDocsPath(newDocs); }, [this] { Q_EMIT window->pbUpdate->clicked(); },
                [this] {
                    QCOMPARE(responder->texts(), QStringList{"INFORMATION:|UPDATE:\rComplete ..."});
                    QCOMPARE(db->value("SELECT count(*) FROM bas_doc_main WHERE doc_directory "
                                       "LIKE '%/New%20Documents/_.txt'"),
                             QString("3"));
                }};
    }

    // The window on the task's files, with the named row selected.
    void openOnTaskRow(const QString& row)
    {
        window = MainWindowDriver::open();
        openOnTask();
        selectOnly(window->lstAttach, row);
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
    }

    // The task Renew has a.txt and b.txt attached, the vault item Passwords v.txt; each
    // record's fields differ from the others'.
    void init()
    {
        db.reset(new MainDatabaseFixture);
        db->exec(
            "INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('Virgin', 'Personal')");
        task = db->addTask("Renew", "Today", "Notes", "1");
        db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('Virgin', 'Keys')");
        item = db->addVaultItem("Passwords", "1");
        docs = db->folder.filePath("Documents");
        newDocs = db->folder.filePath("New Documents");
        desktop = platform::SpecialFolders::desktop();
        for (const QString& folder : {docs, newDocs, desktop})
            QVERIFY(QDir().mkpath(folder));
        const QList<std::tuple<qint64, const char*, const char*, int>> attached{
            {task, "a.txt", "2024/05/06 07:08:09", 1},
            {task, "b.txt", "2024/05/07 08:09:10", 1},
            {item, "v.txt", "2024/05/08 09:10:11", 0}};
        for (const auto& [owner, name, date, source] : attached)
            db->exec("INSERT INTO bas_doc_main (doc_updguid, doc_header, doc_hdr_pk, doc_date, "
                     "doc_directory, doc_viewname, doc_diskname, doc_freetext, doc_source) "
                     "VALUES ('Virgin', ?, ?, ?, ?, ?, ?, '', ?)",
                     {QString(source ? "Renew" : "Passwords"), owner, QString(date),
                      platform::UrlPath::fromLocalFile(docs + '/' + name), QString(name),
                      QString(name), source});
        db->keep("start");
        setDocsPath(docs);
        putFilesBack();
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
        for (const char* name : {"delete the record only", "delete the file and its record",
                                 "delete a vault item's file and its record", "move out",
                                 "move out of a vault item", "relocate the records"})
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
                delete window;
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                db->restore("start");
                setDocsPath(docs);
                putFilesBack();
                window = MainWindowDriver::open();
                action.setup();
                QCoreApplication::processEvents();
                before = stored();
                shownBefore = shown();
                statusBefore = window->sttInfo->text();
                responder->clear();
            },
            action.act,
            [&](int) {
                QCoreApplication::processEvents();
                const QStringList texts = responder->texts();
                const QStringList now = stored();
                if (now == before) {
                    // Not done: told once, nothing shown as done, the window as it was.
                    QVERIFY2(texts.size() == 1 && kLockWarning.match(texts.first()).hasMatch(),
                             qPrintable(texts.join('\n')));
                    const QString status = window->sttInfo->text();
                    QVERIFY2(status == statusBefore || status == action.notDone,
                             qPrintable(status));
                    QVERIFY2(!kSuccess.match(status).hasMatch(), qPrintable(status));
                    QCOMPARE(shown(), shownBefore);
                    responder->clear();
                    return;
                }
                // Never a third state; what was done may be shown as done.
                QVERIFY2(now == after, qPrintable(now.join('\n')));
                action.shownDone();
                responder->clear();
            },
            [&] {
                QCoreApplication::processEvents();
                if (after.isEmpty())
                    after = stored();
                QCOMPARE(stored(), after);
                QVERIFY(after != before);
                action.shownDone();
                responder->clear();
            }};
        const int statements = runWithEachStatementFailing(run);
        QVERIFY(statements > 0);
        qInfo("%s: %d statements", qPrintable(name), statements);
    }

    void copyOutUnderAHold_data()
    {
        QTest::addColumn<QString>("hold");
        QTest::addColumn<bool>("copied");
        QTest::newRow("another program writing") << "BEGIN EXCLUSIVE" << false;
        QTest::newRow("another program reading") << "BEGIN" << true;
    }

    // A copy out stores nothing; it reads the row's record, for the file the record names
    // now. Another program's reading lets it copy; its writing stops the read: told once,
    // nothing copied, and once the other program lets go the copy is made.
    void copyOutUnderAHold()
    {
        QFETCH(QString, hold);
        QFETCH(bool, copied);
        openOnTaskRow("a.txt");
        const QStringList records = db->rows("SELECT * FROM bas_doc_main");
        platform::SqlConnection otherProgram(db->path);
        platform::SqlConnection::setBusyTimeout(50);
        QVERIFY(otherProgram.connect() && otherProgram.execute(hold));
        QVERIFY(otherProgram.select("SELECT count(*) FROM bas_doc_main"));
        copyOut();
        otherProgram.rollback();
        QCOMPARE(responder->texts(), QStringList{copied ? kCopied : lockedWarning(3)});
        responder->clear();
        QCOMPARE(filesIn(desktop), copied ? QStringList{"a.txt=content of a.txt"} : QStringList());
        if (!copied) {
            copyOut();
            QCOMPARE(responder->texts(), QStringList{kCopied});
            responder->clear();
            QCOMPARE(filesIn(desktop), QStringList{"a.txt=content of a.txt"});
        }
        QCOMPARE(db->rows("SELECT * FROM bas_doc_main"), records);
        QCOMPARE(MainWindowDriver::cells(window->lstAttach), QStringList({"a.txt", "b.txt"}));
    }

    void heldDatabase_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("hold");
        QTest::addColumn<int>("warning");
        for (const char* command : {"delete", "move"}) {
            // A writer's hold stops the read of the row's record; a reader's lets the record's
            // delete and the file step run and refuses the commit.
            QTest::addRow("%s, another program writing", command)
                << command << "BEGIN EXCLUSIVE" << 3;
            QTest::addRow("%s, another program reading", command) << command << "BEGIN" << 14;
        }
    }

    // Another program holds the database for longer than the write waits: the files and their
    // records stay, told once with SQLite's code (a move of two rows stops at the first
    // refused), the rows stay listed, and once the other program lets go the same command
    // takes both.
    void heldDatabase()
    {
        QFETCH(QString, command);
        QFETCH(QString, hold);
        QFETCH(int, warning);
        const bool moving = command == "move";
        const auto select = [&] {
            selectOnly(window->lstAttach, "a.txt");
            if (moving)
                window->lstAttach->setRowSelected(1, true);
        };
        const auto act = [&] {
            if (moving)
                moveOut(false);
            else
                trigger("EditDeleteDocumentandAttachmentRecord");
        };
        window = MainWindowDriver::open();
        openOnTask();
        select();
        const QStringList before = stored();
        const QStringList shownBefore = shown();

        platform::SqlConnection otherProgram(db->path);
        platform::SqlConnection::setBusyTimeout(50);
        QVERIFY(otherProgram.connect() && otherProgram.execute(hold));
        QVERIFY(otherProgram.select("SELECT count(*) FROM bas_doc_main"));
        act();
        otherProgram.rollback();
        QCOMPARE(responder->texts(), QStringList{lockedWarning(warning)});
        responder->clear();
        QCOMPARE(stored(), before);
        QCOMPARE(shown(), shownBefore);
        if (!moving)
            QCOMPARE(window->sttInfo->text(), kNotDeleted);

        select();
        act();
        QCOMPARE(responder->texts(), moving ? QStringList{kMovedFromTask} : QStringList());
        responder->clear();
        QCOMPARE(db->rows("SELECT doc_viewname FROM bas_doc_main ORDER BY doc_pk"),
                 moving ? QStringList{"v.txt"} : QStringList({"b.txt", "v.txt"}));
        QCOMPARE(filesIn(docs),
                 moving ? QStringList{"v.txt=content of v.txt"}
                        : QStringList({"b.txt=content of b.txt", "v.txt=content of v.txt"}));
        QCOMPARE(filesIn(desktop),
                 moving ? QStringList({"a.txt=content of a.txt", "b.txt=content of b.txt"})
                        : QStringList());
        QCOMPARE(MainWindowDriver::cells(window->lstAttach),
                 moving ? QStringList() : QStringList{"b.txt"});
    }

    void fileStepFails_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("told");
        QTest::newRow("delete, file gone") << "delete"
                                           << "file gone"
                                           << "WARNING:|COULD NOT DELETE:\rError : 101";
        QTest::newRow("delete, attachments folder read-only")
            << "delete"
            << "docs read-only"
            << "WARNING:|COULD NOT DELETE:\rError : 102";
        QTest::newRow("move, name taken on the Desktop")
            << "move"
            << "name taken"
            << "INFORMATION:|An Error Occured: -1407 - Unexpected Error ...\rFile exists";
        QTest::newRow("move, Desktop read-only")
            << "move"
            << "desktop read-only"
            << "INFORMATION:|An Error Occured: 102 - Access Denied ...";
        QTest::newRow("move, Desktop full, small tmpfs")
            << "move"
            << "desktop tmpfs"
            << "INFORMATION:|An Error Occured: -34 - Unexpected Error ...\rNo space left on device";
        QTest::newRow("copy, Desktop full, write seam")
            << "copy"
            << "desktop seam"
            << "INFORMATION:|An Error Occured: -34 - Unexpected Error ...\rNo space left on device";
        QTest::newRow("copy, Desktop full, small tmpfs")
            << "copy"
            << "desktop tmpfs"
            << "INFORMATION:|An Error Occured: -34 - Unexpected Error ...\rNo space left on device";
    }

    // The file step fails: the record, the row and every file stay as they were (the
    // Desktop's own file untouched, no part of a copy left there), the failure is told with
    // its code, and nothing is shown as done.
    void fileStepFails()
    {
        QFETCH(QString, command);
        QFETCH(QString, obstacle);
        QFETCH(QString, told);
        // Larger than what is left on a full disk: a part of it would fit.
        TestFiles::writeFile(docs + "/a.txt", QByteArray(64 * 1024, 'a'));
        if (obstacle == "file gone")
            QVERIFY(QFile::remove(docs + "/a.txt"));
        if (obstacle == "name taken")
            TestFiles::writeFile(desktop + "/a.txt", "the user's own");
        openOnTaskRow("a.txt");
        std::optional<FullDisk> full;
        if (obstacle == "desktop tmpfs" || obstacle == "desktop seam") {
            full.emplace(obstacle == "desktop seam" ? FullDisk::WriteSeam : FullDisk::SmallTmpfs,
                         desktop);
            if (!full->skipReason().isEmpty())
                QSKIP(qPrintable(full->skipReason()));
            full->fill(4096);
        }
        const QStringList before = stored();
        const QStringList shownBefore = shown();
        const QString statusBefore = window->sttInfo->text();
        {
            std::optional<ReadOnlyFolder> readOnly;
            if (obstacle.endsWith("read-only"))
                readOnly.emplace(obstacle.startsWith("docs") ? docs : desktop);
            if (command == "delete")
                trigger("EditDeleteDocumentandAttachmentRecord");
            else if (command == "move")
                moveOut(false);
            else
                copyOut();
        }
        QCOMPARE(responder->texts(), QStringList{told});
        responder->clear();
        QCOMPARE(stored(), before);
        QCOMPARE(shown(), shownBefore);
        const QString status = window->sttInfo->text();
        QVERIFY2(status == statusBefore || status == kNotDeleted, qPrintable(status));
    }

    void staleRow_data()
    {
        QTest::addColumn<bool>("vault");
        QTest::addColumn<QString>("command");
        for (const bool vault : {false, true}) {
            for (const char* command : {"delete the file and its record", "delete the record only",
                                        "move out", "copy out", "open", "copy the file path"})
                QTest::addRow("%s, %s", vault ? "vault item" : "task", command)
                    << vault << QString(command);
        }
    }

    // Since the list was filled, another program deleted the row's record and attached
    // another file of the same name. Whatever the window does from its stale row leaves that
    // file, its record and the Desktop alone, tells the user that the record no longer
    // exists, and lists the files as they are stored now.
    void staleRow()
    {
        QFETCH(bool, vault);
        QFETCH(QString, command);
        window = MainWindowDriver::open();
        if (vault)
            openOnVaultItem();
        else
            openOnTask();
        platform::ListBox* list = vault ? window->lstVAttach : window->lstAttach;
        const QString name = vault ? "v.txt" : "a.txt";
        selectOnly(list, name);
        const QString staleKey = list->cell(list->listIndex(), 3);

        db->exec("DELETE FROM bas_doc_main WHERE doc_pk = ?", {staleKey});
        TestFiles::writeFile(docs + '/' + name, "the other program's file");
        db->exec("INSERT INTO bas_doc_main (doc_updguid, doc_header, doc_hdr_pk, doc_date, "
                 "doc_directory, doc_viewname, doc_diskname, doc_freetext, doc_source) VALUES "
                 "('Virgin', 'other', ?, '2024/06/07 08:09:10', ?, ?, ?, '', ?)",
                 {vault ? item : task, platform::UrlPath::fromLocalFile(docs + '/' + name), name,
                  name, vault ? 0 : 1});
        const QStringList before = stored();
        QGuiApplication::clipboard()->setText("the user's clipboard");
        QStringList opened;
        platform::Files::setSystemOpener([&](const QString& path) {
            opened << path;
            return true;
        });

        if (command == "delete the file and its record")
            trigger("EditDeleteDocumentandAttachmentRecord");
        else if (command == "delete the record only")
            trigger("EditDeleteAttachmentRecord");
        else if (command == "move out")
            moveOut(vault);
        else if (command == "copy out")
            copyOut(vault);
        else if (command == "open")
            list->DoubleClick();
        else
            trigger("EditCopyFilePathtoClipboard");
        platform::Files::setSystemOpener({});

        QCOMPARE(responder->texts(),
                 QStringList{"WARNING:|This Record No Longer Exists ...\r" + name});
        responder->clear();
        QCOMPARE(stored(), before);
        QCOMPARE(opened, QStringList());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("the user's clipboard"));
        QCOMPARE(window->sttInfo->text(), "Record [" + staleKey + "] No Longer Exists ...");
        QStringList listed;
        for (int row = 0; row < list->rowCount(); ++row)
            listed << list->cell(row, 0) + '|' + list->cell(row, 3) + '#' +
                          list->rowTag(row).toString();
        QCOMPARE(listed,
                 db->rows(QString("SELECT doc_viewname || '|' || doc_pk || '#' || doc_directory "
                                  "FROM bas_doc_main WHERE doc_source = %1 ORDER BY doc_viewname")
                              .arg(vault ? 0 : 1)));
    }

    void dropUnderAHold_data()
    {
        QTest::addColumn<bool>("vault");
        QTest::addColumn<QString>("hold");
        for (const bool vault : {false, true}) {
            const char* page = vault ? "vault item" : "task";
            QTest::addRow("%s, another program writing", page) << vault << "BEGIN EXCLUSIVE";
            QTest::addRow("%s, another program reading", page) << vault << "BEGIN";
        }
    }

    // A drop is one action: the database that refuses its first file is told once, the
    // files after it are not tried, and one message names the files not attached, each left
    // where it was.
    void dropUnderAHold()
    {
        QFETCH(bool, vault);
        QFETCH(QString, hold);
        window = MainWindowDriver::open();
        if (vault)
            openOnVaultItem();
        else
            openOnTask();
        (vault ? window->rbDropAction : window->rbDropActionTask)->button(1)->click();
        QTemporaryDir userFolder;
        QStringList dropped;
        for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
            dropped << userFolder.filePath(name);
            TestFiles::writeFile(dropped.last(), name);
        }
        const QStringList before = stored();
        const QStringList shownBefore = shown();
        window->sttInfo->setText("before");

        platform::SqlConnection otherProgram(db->path);
        platform::SqlConnection::setBusyTimeout(50);
        QVERIFY(otherProgram.connect() && otherProgram.execute(hold));
        QVERIFY(otherProgram.select("SELECT count(*) FROM bas_doc_main"));
        Q_EMIT(vault ? window->lstVAttach : window->lstAttach)->DropObject(dropped);
        otherProgram.rollback();

        QCOMPARE(responder->texts(),
                 QStringList({lockedWarning(2),
                              "INFORMATION:|The Following File(s) Were Not Attached ...\r" +
                                  dropped.join('\r')}));
        responder->clear();
        for (const QString& file : dropped)
            QCOMPARE(TestFiles::readAll(file), QFileInfo(file).fileName().toUtf8());
        QCOMPARE(stored(), before);
        QCOMPARE(shown(), shownBefore);
        QCOMPARE(window->sttInfo->text(), QString("before"));
    }
};

VOSKEL_TEST_MAIN(TestAttachmentFaults)
#include "tst_attachmentfaults.moc"
