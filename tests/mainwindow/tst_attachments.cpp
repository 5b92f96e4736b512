/*
 * Attaches, opens, copies out, moves out and deletes files through the main window's two
 * attachment lists, the task's and the vault item's. After an action a case compares the places
 * that have to agree: the attachments folder, the user's folder or desktop, the table
 * bas_doc_main, the rows and the messages shown. init() builds a fresh database, folder and
 * responder for each case; cleanup() fails a case that leaves messages behind, so cases clear the
 * responder once they have checked them. Many cases run for both pages, with a vault column
 * choosing the widgets.
 */
#include "../data/MainDatabaseFixture.h"
#include "FullDisk.h"
#include "ListBoxLook.h"
#include "MainWindowDriver.h"
#include "WaitingPipe.h"

#include "controls/PillButton.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mMenu.h"
#include "data/mDatabase_SQLite.h"
#include "mainwindow/wMain.h"
#include "platform/Label.h"
#include "platform/ProgramFolder.h"
#include "platform/RadioGroup.h"
#include "platform/ScriptedResponder.h"
#include "platform/SpecialFolders.h"
#include "platform/SqlConnection.h"
#include "platform/TabPanel.h"
#include "platform/UrlPath.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextEdit>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Stands in for the desktop's handler of the file URLs that attachments open with.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    // Collected in the order of opening. The object lives through the whole run, so init() empties
    // the list.
    QList<QUrl> urls;

public Q_SLOTS:
    // Has to be a slot, since QDesktopServices finds it by its name given as text.
    void open(const QUrl& url) { urls << url; }
};

// Replaces an existing file. It ends the run on failure, because a case with a missing file would
// otherwise pass or fail for the wrong reason.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(content);
}

// A file that cannot be opened gives "<missing>", so a comparison tells it from an empty one and
// cases can expect the text for a file that should be gone.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Sorted by name, without folders and hidden files. Cases that must rule out hidden leftovers list
// the folder themselves.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Files attached to tasks and vault items, driven through the Files tabs as a user would:
// attaching by button and by drop, the rows and their status, opening, copying or moving
// out to the Desktop and the two delete commands.
class TestAttachments : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    // Answers the message boxes and file dialogs, which would otherwise wait for a user, and
    // records what was shown.
    QScopedPointer<platform::ScriptedResponder> responder;
    QScopedPointer<QTemporaryDir> outside; // the user's own folders
    // Registered once for the whole run, so unlike the members set up in init() it is not rebuilt
    // for each case.
    OpenedUrls opened;
    // Turns null when the window is deleted, so cleanup() can delete whatever a case left open, or
    // nothing.
    QPointer<wMain> window;
    QString docs;
    // Key of the task that init() adds.
    qint64 task = 0;

    // Saves the preferences as a whole, so the database has to be named again each time. The URL
    // is the attachments folder, and an empty one stands for a folder not set up. Cases that want
    // the two-colour grid call this before they open the window.
    void setDocsPath(const QString& url, const QString& twoColourGrid = "FALSE") const
    {
        mGeneralSettings::sSavePrefs({}, {}, "FALSE", "[SQLite] " + db->url, {}, twoColourGrid, url,
                                     "FALSE", "FALSE");
    }

    // Writes a file into the user's own folder and returns its path, ready to be dropped or
    // chosen.
    QString userFile(const QString& name, const QByteArray& content = "user data") const
    {
        const QString path = outside->path() + '/' + name;
        writeFile(path, content);
        return path;
    }

    // The form in which doc_directory and the hidden list column hold a file's place.
    QString docsUrl(const QString& diskName) const
    {
        return platform::UrlPath::fromLocalFile(docs + '/' + diskName);
    }

    // Opens the window with the task "Bob's plan" in the editor.
    void openOnTask()
    {
        // Goes the user's way: heading, then task, then the Files tab. The check of edtPK makes
        // sure the right task is loaded, since the attachments are stored under that key. Records
        // a case wants listed have to be stored before this call.
        window = MainWindowDriver::open();
        MainWindowDriver::pick(window, "Personal");
        window->lstItems->setListIndex(MainWindowDriver::rowOf(window->lstItems, "Bob's plan", 1));
        QCOMPARE(window->edtPK->text(), QString::number(task));
        window->tpT->setValue(1);
    }

    // A vault item in the editor as the Vault page shows it: its row selected, its key held.
    void showVaultItem(qint64 key, const QString& title) const
    {
        // A short cut for items without a category: the row is made by hand, with the list's
        // signals blocked so that selecting it loads nothing, and the key is put into the field
        // directly. Stored attachments are not listed this way; pickVaultItem() is for that.
        window->tp1->setValue(1);
        const QSignalBlocker noLoading(window->lstVItems);
        window->lstVItems->deleteAllRows();
        window->lstVItems->setRowTag(window->lstVItems->addRow({title}), QString::number(key));
        window->lstVItems->setListIndex(0);
        window->edtVPK->setText(QString::number(key));
    }

    // The Vault page as the user meets it: the category "Keys" picked, then its item
    // "Passwords", whose Files tab is shown.
    qint64 addKeysItem() const
    {
        // The category is needed for the item to be found by way of the page's category list.
        db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('Virgin', 'Keys')");
        return db->addVaultItem("Passwords",
                                db->value("SELECT cat_pk FROM bas_cat_main WHERE cat_category = "
                                          "'Keys'"));
    }

    void pickVaultItem(qint64 item) const
    {
        window->tp1->setValue(1);
        // Deselecting first makes the pick a change even if "Keys" is selected already, so a
        // second call loads the items and their files afresh.
        window->lst2nd->setListIndex(-1);
        window->lst2nd->setListIndex(MainWindowDriver::rowOf(window->lst2nd, "Keys"));
        window->lstVItems->setListIndex(MainWindowDriver::rowOf(window->lstVItems, "Passwords"));
        QCOMPARE(window->edtVPK->text(), QString::number(item));
        window->tpV->setValue(1);
    }

    // Opens the window on the owner's attachment list: the task's, or the vault item's.
    platform::ListBox* openAttachments(bool vault, qint64 owner)
    {
        // Needed by the cases that measure or look at the list, which has to be on the page and
        // tab that are shown.
        if (vault) {
            window = MainWindowDriver::open();
            pickVaultItem(owner);
        } else {
            openOnTask();
        }
        return vault ? window->lstVAttach : window->lstAttach;
    }

    // Looks the row up by name, since the list is sorted and a new file can shift the others.
    int vaultRow(const QString& viewName) const
    {
        return MainWindowDriver::rowOf(window->lstVAttach, viewName);
    }

    // Files dropped on the list, as the list hands them on.
    void drop(platform::ListBox* list, const QStringList& paths) const
    {
        // Emits the list's own signal, which skips the drag and drop of the window system and
        // starts at the point where the paths are handed over.
        Q_EMIT list->DropObject(paths);
    }

    // Gives name, status, URL and record key, as in "a.txt|Available|7|" and the URL in its place.
    // The date in column 1 is left out because it depends on the time of the run.
    QStringList rows(const platform::ListBox* list) const
    {
        QStringList result;
        for (int row = 0; row < list->rowCount(); ++row)
            result << list->cell(row, 0) + '|' + list->cell(row, 2) + '|' + list->cell(row, 3) +
                          '|' + list->rowTag(row).toString();
        return result;
    }

    // Leaves out the key and the date for the same reason, and orders by key, which is the order
    // of attaching.
    QStringList records() const
    {
        return db->rows("SELECT doc_updguid, doc_header, doc_hdr_pk, doc_directory, doc_viewname, "
                        "doc_diskname, doc_freetext, doc_source FROM bas_doc_main ORDER BY doc_pk");
    }

    // Stores a record without touching a file, so a case can also have a record whose file is
    // missing. Source 1 marks a task's record and 0 a vault item's; the two kinds can share an
    // owner key. The fixed date lets a case check how it is shown.
    qint64 addRecord(qint64 owner, const QString& viewName, const QString& url, int source = 1)
    {
        db->exec("INSERT INTO bas_doc_main (doc_updguid, doc_header, doc_hdr_pk, doc_date, "
                 "doc_directory, doc_viewname, doc_diskname, doc_freetext, doc_source) VALUES "
                 "('Virgin', 'h', ?, '2024/05/06 07:08:09', ?, ?, 'd', '', ?)",
                 {owner, url, viewName, source});
        // Holds the new key because the highest one is the row just inserted.
        return db->value("SELECT max(doc_pk) FROM bas_doc_main").toLongLong();
    }

    // Three attached files of the task, a.txt, b.txt and c.txt, listed in that order.
    void attachThree()
    {
        // Each file contains its own name. The cases rely on rows 0, 1 and 2 being a.txt, b.txt
        // and c.txt.
        for (const QString name : {"a.txt", "b.txt", "c.txt"}) {
            writeFile(docs + '/' + name, name.toUtf8());
            addRecord(task, name, docsUrl(name));
        }
        // Opened last, since the list is filled from the records when the task is picked.
        openOnTask();
        QCOMPARE(window->lstAttach->rowCount(), 3);
    }

    // Replaces the selection and may pick rows that are not next to each other.
    void selectRows(platform::ListBox* list, const QList<int>& selected) const
    {
        list->clearSelection();
        for (int row : selected)
            list->setRowSelected(row, true);
    }

    QStringList desktopFiles() const { return filesIn(platform::SpecialFolders::desktop()); }

private Q_SLOTS:
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
        // Without this handler an opened attachment would start a real application on the machine
        // running the tests.
        QDesktopServices::setUrlHandler("file", &opened, "open");
    }

    // The handler object is a member of this class, so it is taken off before the object goes.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("file"); }

    void init()
    {
        // The database comes first: the cache database, the attachments folder and the preferences
        // below depend on it.
        db.reset(new MainDatabaseFixture);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        responder.reset(new platform::ScriptedResponder);
        outside.reset(new QTemporaryDir);
        // Lies inside the fixture's folder, so one step up from it is still a temporary folder.
        // The dot-dot case of filesOutsideTheFolderAskFirst() uses that.
        docs = db->folder.filePath("Documents");
        QDir().mkpath(docs);
        // Done before a case opens its window, and again by the cases that need other preferences.
        setDocsPath(platform::UrlPath::fromLocalFolder(docs));
        db->exec(
            "INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('Virgin', 'Personal')");
        // The name goes in with hEx27 where the apostrophe belongs; the window and the attachment
        // records show it as "Bob's plan".
        task = db->addTask("BobhEx27s plan", "Today", "Notes", "1");
        opened.urls.clear();
        // The desktop is shared by the cases, so what an earlier one moved there has to go, or it
        // would count as a name already taken.
        QDir desktop(platform::SpecialFolders::desktop());
        for (const QString& name : desktop.entryList(QDir::Files))
            desktop.remove(name);
    }

    // Everything is taken down before the check, so that a failed case leaves no window or
    // stale responder behind to block the cases after it.
    void cleanup()
    {
        // Read before the responder is taken down, and checked at the very end.
        const QStringList unanswered = responder->texts();
        // The window goes before the responder and the database it works with; the deferred
        // deletions are carried out right away so that nothing of it runs after they are gone.
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        outside.reset();
        db.reset();
        // Fails a case that showed a message it did not expect and clear, so the cases need not
        // check for silence themselves.
        QVERIFY2(unanswered.isEmpty(), qPrintable(unanswered.join(" / ")));
    }

    // The copy in the attachments folder gets the cleaned name; the user's own file keeps
    // its name, and is gone only after a move.
    void attachingByDrop_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("vault");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QString>("diskName");
        QTest::addColumn<QString>("viewName");
        // On the disk the apostrophe is dropped and the blank becomes an underscore: "Bob's
        // Notes.txt" is stored as "Bobs_Notes.txt". The name in the list has the blanks back, but
        // not the apostrophe.
        QTest::newRow("apostrophe and blank, moved to a task")
            << "Bob's Notes.txt" << false << false << "Bobs_Notes.txt"
            << "Bobs Notes.txt";
        // The user's own underscore stays on the disk but is shown as a blank as well: the shown
        // name is made from the stored one, not from the source.
        QTest::newRow("underscore, copied to a task")
            << "my_file.txt" << false << true << "my_file.txt"
            << "my file.txt";
        QTest::newRow("apostrophe, copied to a vault item")
            << "Bob's Notes.txt" << true << true << "Bobs_Notes.txt"
            << "Bobs Notes.txt";
        QTest::newRow("moved to a vault item") << "plan.pdf" << true << false << "plan.pdf"
                                               << "plan.pdf";
        // Qt reads a path that starts with a colon as one of its built-in resources, so this name
        // works only as long as it is used with its folder in front.
        QTest::newRow("leading colon, copied to a task")
            << ":to do.txt" << false << true << ":to_do.txt"
            << ":to do.txt";
    }

    void attachingByDrop()
    {
        QFETCH(QString, name);
        QFETCH(bool, vault);
        QFETCH(bool, copy);
        QFETCH(QString, diskName);
        QFETCH(QString, viewName);
        const qint64 item = db->addVaultItem("Passwords");
        // The task is opened in the vault cases too, so a file stored under the wrong owner would
        // show in the owner key.
        openOnTask();
        if (vault)
            showVaultItem(item, "Passwords");
        platform::ListBox* list = vault ? window->lstVAttach : window->lstAttach;
        platform::RadioGroup* radios = vault ? window->rbDropAction : window->rbDropActionTask;
        // On both pages button 0 copies and button 1 moves; the cases below choose in the same
        // way.
        radios->button(copy ? 0 : 1)->click();
        const QString source = userFile(name, "the content");

        drop(list, {source});

        // Expects exactly one file, so a leftover under the uncleaned name would show as well.
        QCOMPARE(filesIn(docs), QStringList{diskName});
        QCOMPARE(readFile(docs + '/' + diskName), QByteArray("the content"));
        // The source keeps its original name after a copy, and after a move the folder is empty.
        QCOMPARE(filesIn(outside->path()), copy ? QStringList{name} : QStringList());
        // The row must carry the key the database gave the record, as opening and deleting go by
        // it later.
        const QString key = db->value("SELECT max(doc_pk) FROM bas_doc_main");
        // A row added in this session says "Uploaded"; after loading from the database the same
        // file is "Available".
        QCOMPARE(rows(list), QStringList{viewName + "|Uploaded|" + key + '|' + docsUrl(diskName)});
        // Only checked for being there, as it holds the time of the run.
        QVERIFY(!list->cell(0, 1).isEmpty());
        const QString owner = QString::number(vault ? item : task);
        // The owner's title, its key and the source must belong together. The two bars in a row
        // are the empty doc_freetext; the last figure is 0 for the vault item and 1 for the task.
        QCOMPARE(records(), QStringList{"Virgin|" + QString(vault ? "Passwords" : "Bob's plan") +
                                        '|' + owner + '|' + docsUrl(diskName) + '|' + viewName +
                                        '|' + diskName + "||" + (vault ? "0" : "1")});
        QCOMPARE(window->sttInfo->text(), QString("Files(s) Attached ..."));
    }

    // A hidden ".part" file the user attached is the user's, however the writer of a later
    // copy names its own new files: it stays, and its row can still be opened.
    void aUsersPartFileOutlivesTheNextCopy()
    {
        // The first drop uses the default and moves the file, so the attachments folder then has
        // the one copy. The second is a copy on purpose, because that is what writes a new file
        // beside it.
        openOnTask();
        drop(window->lstAttach, {userFile(".secret.part", "only copy")});
        window->rbDropActionTask->button(0)->click();
        drop(window->lstAttach, {userFile("plan.pdf")});

        // Hidden is needed to see the dot file, and it would show a leftover of the copy too.
        QCOMPARE(QDir(docs).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({".secret.part", "plan.pdf"}));
        QCOMPARE(readFile(docs + "/.secret.part"), QByteArray("only copy"));
        QVERIFY(responder->shown.isEmpty());

        // The next start finds it there.
        delete window;
        // A new window fills its list from the records and looks for the files again, which is why
        // the status below is "Available" and not "Uploaded".
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openOnTask();
        const int row = MainWindowDriver::rowOf(window->lstAttach, ".secret.part");
        QCOMPARE(window->lstAttach->cell(row, 2), QString("Available"));
    }

    // Right after the start both pages move what is dropped; the button moves whatever the
    // radio buttons say.
    void movingIsTheDefaultAndTheButtonAlwaysMoves()
    {
        // No radio button is touched before the first drop, so it shows the default.
        openOnTask();
        drop(window->lstAttach, {userFile("one.txt")});
        window->rbDropActionTask->button(0)->click();
        QCOMPARE(window->pDropActionTask, QString("COPY"));
        // The file dialog takes its answer from this queue. For the second press the queue is
        // empty, which counts as a cancelled dialog.
        responder->fileNames.enqueue(userFile("two.txt"));
        window->pilAttachTask->ButtonAction();
        // Both files are in the attachments folder and the user's folder is empty, although COPY
        // was chosen before the button was pressed.
        QCOMPARE(filesIn(docs), QStringList({"one.txt", "two.txt"}));
        QCOMPARE(filesIn(outside->path()), QStringList());
        QCOMPARE(window->lstAttach->cell(1, 2), QString("Uploaded"));

        // A cancelled dialog attaches nothing.
        window->pilAttachTask->ButtonAction();
        QCOMPARE(window->lstAttach->rowCount(), 2);
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("vault");
        QTest::addColumn<bool>("docsSet");
        QTest::addColumn<QString>("message");
        // The window opens without a task or an item picked, so the missing owner is what is
        // refused; in the third row there is a task but no folder.
        QTest::newRow("no task") << false << true << "Please Select a Task ...";
        QTest::newRow("no vault item") << true << true << "Please Select a Vault Item ...";
        QTest::newRow("no attachments folder")
            << false << false
            << "Please Setup the Attachments Folder from the Preferences Window ...";
    }

    // Nothing is asked, renamed or moved; the status line stays as it was.
    void refusals()
    {
        QFETCH(bool, vault);
        QFETCH(bool, docsSet);
        QFETCH(QString, message);
        if (docsSet) {
            // Opened directly, since openOnTask() would pick a task.
            window = MainWindowDriver::open();
            window->tp1->setValue(vault ? 1 : 0);
        } else {
            // Emptied before the window opens, so the folder is missing from the start.
            setDocsPath(QString());
            openOnTask();
        }
        // A marker: a refusal that wrote to the status line would replace it. Other cases use it
        // in the same way.
        window->sttInfo->setText("before");
        const QString source = userFile("Bob's Notes.txt");
        platform::ListBox* list = vault ? window->lstVAttach : window->lstAttach;
        (vault ? window->pilAttach : window->pilAttachTask)->ButtonAction();
        drop(list, {source});
        // The same message twice, once for the button and once for the drop.
        QCOMPARE(responder->texts(), QStringList(2, "INFORMATION:|" + message));
        // The button refuses before it opens the file dialog, so the user does not choose a file
        // in vain.
        QVERIFY(responder->fileRequests.isEmpty());
        // The apostrophe is still in the name, so the source was not renamed on the way to the
        // refusal.
        QCOMPARE(filesIn(outside->path()), QStringList{"Bob's Notes.txt"});
        QCOMPARE(window->sttInfo->text(), QString("before"));
        QCOMPARE(list->rowCount(), 0);
        responder->clear();
    }

    void placingFails_data()
    {
        QTest::addColumn<bool>("vault");
        QTest::addColumn<bool>("byButton");
        QTest::addColumn<bool>("folderMissing");
        QTest::addColumn<QString>("message");
        // The wording depends on the way in: the vault page's drop has its own text for a taken
        // name, while its button shares the task page's. The rows pin each text as it is.
        QTest::newRow("name taken, task drop")
            << false << false << false
            << "An Error Occured: -1407 - Unexpected Error ...\rFile exists";
        QTest::newRow("name taken, vault drop")
            << true << false << false << "An Error Occured: -1407 : File Already Exists ...";
        QTest::newRow("name taken, vault button")
            << true << true << false
            << "An Error Occured: -1407 - Unexpected Error ...\rFile exists";
        QTest::newRow("folder missing, task button")
            << false << true << true << "An Error Occured: 100 - Destination Does Not Exist ...";
        QTest::newRow("folder missing, vault drop")
            << true << false << true << "An Error Occured: 100 : Destination Does Not Exist ...";
    }

    // No row, no record, the stored file untouched, the user's file where and as it was, and
    // no claim that anything was attached.
    void placingFails()
    {
        QFETCH(bool, vault);
        QFETCH(bool, byButton);
        QFETCH(bool, folderMissing);
        QFETCH(QString, message);
        const qint64 item = db->addVaultItem("Passwords");
        // This is the cleaned form of "Bob's Notes.txt", so the names clash only after the
        // cleaning, not as the user sees them.
        writeFile(docs + "/Bobs_Notes.txt", "stored before");
        openOnTask();
        if (vault)
            showVaultItem(item, "Passwords");
        // Removed with the window already open, as when a drive is unmounted during work: the
        // preference is still set, but the folder is gone.
        if (folderMissing)
            QDir(docs).removeRecursively();
        window->sttInfo->setText("before");
        const QString source = userFile("Bob's Notes.txt");
        if (byButton) {
            responder->fileNames.enqueue(source);
            (vault ? window->pilAttach : window->pilAttachTask)->ButtonAction();
        } else {
            drop(vault ? window->lstVAttach : window->lstAttach, {source});
        }
        // One message, and it is the reason the file could not be placed.
        QCOMPARE(responder->texts(), QStringList{"INFORMATION:|" + message});
        responder->clear();
        QCOMPARE((vault ? window->lstVAttach : window->lstAttach)->rowCount(), 0);
        QVERIFY(records().isEmpty());
        // No radio button was touched, so this was a move, and the source must still be there
        // under its own name.
        QCOMPARE(filesIn(outside->path()), QStringList{"Bob's Notes.txt"});
        if (!folderMissing)
            QCOMPARE(readFile(docs + "/Bobs_Notes.txt"), QByteArray("stored before"));
        QCOMPARE(window->sttInfo->text(), QString("before"));
    }

    // The files of one drop are handled one by one. b.txt meets a stored file of that name and
    // stays with the user, but a.txt before it and c.txt after it are attached. The status line
    // reports success because two of the three went through.
    void dropOfThreeWhoseSecondFails()
    {
        writeFile(docs + "/b.txt", "stored before");
        openOnTask();
        drop(window->lstAttach, {userFile("a.txt"), userFile("b.txt"), userFile("c.txt")});
        QCOMPARE(responder->texts(),
                 QStringList{
                     "INFORMATION:|An Error Occured: -1407 - Unexpected Error ...\rFile exists"});
        responder->clear();
        QCOMPARE(window->lstAttach->rowCount(), 2);
        QCOMPARE(window->lstAttach->cell(0, 0), QString("a.txt"));
        QCOMPARE(window->lstAttach->cell(1, 0), QString("c.txt"));
        QCOMPARE(records().size(), 2);
        // Moved by default, so what is left here is exactly what was not attached.
        QCOMPARE(filesIn(outside->path()), QStringList{"b.txt"});
        QCOMPARE(window->sttInfo->text(), QString("Files(s) Attached ..."));
    }

    // What cannot be attached whole is not attached at all: a copy that fills the disk
    // part-way, or a step that cannot be noted down in the program folder, leaves no row, no
    // record and nothing in the attachments folder, and the user's file as it was. The
    // message names the folder that is full.
    void attachingWhatCannotBeCopiedWhole_data()
    {
        QTest::addColumn<int>("disk");
        QTest::addColumn<bool>("programFolder");
        // The first row makes the writing fail without a special disk. The tmpfs rows use a really
        // full one and are skipped where it cannot be set up.
        QTest::newRow("attachments folder full, write seam") << int(FullDisk::WriteSeam) << false;
        QTest::newRow("attachments folder full, small tmpfs") << int(FullDisk::SmallTmpfs) << false;
        QTest::newRow("program folder full, small tmpfs") << int(FullDisk::SmallTmpfs) << true;
    }
    void attachingWhatCannotBeCopiedWhole()
    {
        QFETCH(int, disk);
        QFETCH(bool, programFolder);
        const QString path = outside->filePath("scan.pdf");
        // Larger than the 8192 bytes passed to fill() below, so the copy gets part of the way
        // before the disk is full.
        const QByteArray content(20000, 's');
        // Declared before the full disk that may use it, so it is destroyed after it.
        QTemporaryDir programDisk;
        FullDisk full(FullDisk::Kind(disk), programFolder ? programDisk.path() : docs);
        if (!full.skipReason().isEmpty())
            QSKIP(qPrintable(full.skipReason()));
        writeFile(path, content);
        // For the program folder nothing is left free, so the step fails on its note, before a
        // byte of the file is copied.
        full.fill(programFolder ? 0 : 8192);
        openOnTask();
        // Copying has to write the content and so meets the limit; a move could be a mere
        // renaming.
        window->rbDropActionTask->button(0)->click();
        window->sttInfo->setText("before");
        // Switched for the drop alone and set back right after it, so that the checks and
        // cleanup() work with the fixture's folder again.
        if (programFolder)
            platform::ProgramFolder::setPath(full.path());
        drop(window->lstAttach, {path});
        platform::ProgramFolder::setPath(db->folder.path());
        // The last line of the message is the folder that ran full, which differs between the rows
        // although the error is the same.
        QCOMPARE(responder->texts(),
                 QStringList{"INFORMATION:|An Error Occured: -34 - Unexpected Error ...\rNo space "
                             "left on device\r" +
                             (programFolder ? full.path() : docs)});
        responder->clear();
        QCOMPARE(window->lstAttach->rowCount(), 0);
        QVERIFY(records().isEmpty());
        // Lists hidden and special entries as well, so a half-written copy under a temporary name
        // would be found. .filler belongs to the full disk and not to the organiser.
        QStringList placed = QDir(docs).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                  QDir::NoDotAndDotDot);
        placed.removeAll(".filler");
        QCOMPARE(placed, QStringList());
        QCOMPARE(readFile(path), content);
        QCOMPARE(window->sttInfo->text(), QString("before"));
    }

    // Only a regular file is attached. A link would be moved as the link itself (a relative
    // one then leads nowhere), a named pipe would hold the window until written to: each is
    // refused at once, by the button and by a drop on either page, and stays where it is,
    // with nothing placed and no record.
    void attachingTakesRegularFilesOnly_data()
    {
        // The last column is the way in: the button, or a drop with copying or moving chosen. The
        // button takes no such choice, as it moves whatever the radio buttons say.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("vault");
        QTest::addColumn<QString>("how");
        QTest::newRow("relative link, task button") << "relative link" << false << "button";
        QTest::newRow("relative link, vault drop, moved") << "relative link" << true << "move";
        QTest::newRow("relative link, task drop, copied") << "relative link" << false << "copy";
        QTest::newRow("absolute link, vault button") << "absolute link" << true << "button";
        QTest::newRow("absolute link, task drop, moved") << "absolute link" << false << "move";
        QTest::newRow("absolute link, vault drop, copied") << "absolute link" << true << "copy";
        QTest::newRow("link that leads nowhere, task button")
            << "dangling link" << false << "button";
        QTest::newRow("folder, task drop, moved") << "folder" << false << "move";
        QTest::newRow("folder, vault button") << "folder" << true << "button";
        QTest::newRow("named pipe, task drop, copied") << "pipe" << false << "copy";
        QTest::newRow("named pipe, task drop, moved") << "pipe" << false << "move";
        QTest::newRow("named pipe, vault button") << "pipe" << true << "button";
    }

    void attachingTakesRegularFilesOnly()
    {
        QFETCH(QString, kind);
        QFETCH(bool, vault);
        QFETCH(QString, how);
        // Lies beside the link, so the relative link "notes.txt" works in this folder and would
        // lead nowhere from the attachments folder.
        const QString target = userFile("notes.txt", "the target");
        const QString source = outside->filePath("my thing.txt");
        // Kept to the end of the case so that the pipe is still attended to while the window is
        // asked to attach it.
        std::unique_ptr<WaitingPipe> pipe;
        if (kind == "relative link")
            QCOMPARE(::symlink("notes.txt", QFile::encodeName(source).constData()), 0);
        else if (kind == "absolute link")
            QVERIFY(QFile::link(target, source));
        else if (kind == "dangling link")
            QVERIFY(QFile::link(outside->filePath("gone.txt"), source));
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(source));
        else
            pipe = std::make_unique<WaitingPipe>(source);
        // Empty for anything that is not a link. Compared again at the end, so a link that was
        // replaced or rewritten would be noticed.
        const QString linkTarget = QFileInfo(source).symLinkTarget();
        const qint64 item = db->addVaultItem("Passwords");
        openOnTask();
        if (vault)
            showVaultItem(item, "Passwords");
        platform::ListBox* list = vault ? window->lstVAttach : window->lstAttach;
        window->sttInfo->setText("before");
        if (how == "button") {
            responder->fileNames.enqueue(source);
            (vault ? window->pilAttach : window->pilAttachTask)->ButtonAction();
        } else {
            (vault ? window->rbDropAction : window->rbDropActionTask)
                ->button(how == "copy" ? 0 : 1)
                ->click();
            drop(list, {source});
        }

        // The same message for the three ways in, and it names the thing itself, not what a link
        // leads to.
        QCOMPARE(responder->texts(),
                 QStringList{"WARNING:|This is Not a Regular File ...\rIt Has Been Left Where It "
                             "Is: " +
                             source});
        responder->clear();
        // System is needed to see a pipe or a link that leads nowhere, should one have been
        // placed.
        QCOMPARE(QDir(docs).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(list->rowCount(), 0);
        QVERIFY(records().isEmpty());
        QCOMPARE(window->sttInfo->text(), QString("before"));
        const QFileInfo left(source);
        // The three kinds of link end in "link", the folder and the pipe do not.
        QCOMPARE(left.isSymLink(), kind.endsWith("link"));
        QCOMPARE(left.symLinkTarget(), linkTarget);
        QCOMPARE(left.isDir(), kind == "folder");
        // exists() follows links and is false for one that leads nowhere, so being a link is
        // tested first.
        QVERIFY(left.isSymLink() || left.exists());
        // The file behind the link was neither moved nor written to.
        QCOMPARE(readFile(target), QByteArray("the target"));
    }

    // The data layer warns first; the file then goes back as it came: a moved one to the
    // user's folder under its own name, a copy away, so that nothing lies unrecorded in the
    // attachments folder, and no row claims it is attached.
    void failedRecordPutsTheFileBack_data()
    {
        QTest::addColumn<bool>("vault");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QString>("failure");
        // "refused" lets the database reject the insert itself, "locked" keeps the organiser from
        // writing at all. Both strike after the file has been placed.
        QTest::newRow("task, moved, insert refused") << false << false << "refused";
        QTest::newRow("task, copied, insert refused") << false << true << "refused";
        QTest::newRow("task, moved, database locked by another program")
            << false << false << "locked";
        QTest::newRow("vault item, copied, database locked by another program")
            << true << true << "locked";
    }

    void failedRecordPutsTheFileBack()
    {
        QFETCH(bool, vault);
        QFETCH(bool, copy);
        QFETCH(QString, failure);
        const qint64 item = db->addVaultItem("Passwords");
        openOnTask();
        if (vault)
            showVaultItem(item, "Passwords");
        platform::ListBox* list = vault ? window->lstVAttach : window->lstAttach;
        (vault ? window->rbDropAction : window->rbDropActionTask)->button(copy ? 0 : 1)->click();
        // Shortened for the locked cases, or each would wait the full time for a lock that is not
        // released.
        const int busyTimeout = platform::SqlConnection::busyTimeout();
        platform::SqlConnection otherProgram(db->path);
        if (failure == "locked") {
            platform::SqlConnection::setBusyTimeout(50);
            // An immediate transaction takes the right to write and still lets others read, so the
            // window works as usual until it stores the record.
            QVERIFY(otherProgram.connect() && otherProgram.beginImmediate());
        } else {
            db->refuse("bas_doc_main", "INSERT");
        }
        window->sttInfo->setText("before");
        drop(list, {userFile("Bob's Notes.txt", "precious")});
        // Set back before the checks, since a failing one leaves the function and the short wait
        // would stay for later cases.
        platform::SqlConnection::setBusyTimeout(busyTimeout);
        // The write's warning is the one message.
        const QStringList shown = responder->texts();
        QCOMPARE(shown.size(), 1);
        // Only the beginning is compared, as the rest depends on how the write failed.
        QVERIFY2(shown.at(0).startsWith("WARNING:|Warning:  Could Not Connect to Database (2)"),
                 qPrintable(shown.at(0)));
        responder->clear();
        QCOMPARE(rows(list), QStringList());
        // By now the file had been stored as Bobs_Notes.txt; nothing of it may remain here.
        QCOMPARE(filesIn(docs), QStringList());
        // The way back restores the apostrophe and the blank, so it must use the source's own name
        // and not the cleaned one.
        QCOMPARE(readFile(outside->filePath("Bob's Notes.txt")), QByteArray("precious"));
        QCOMPARE(window->sttInfo->text(), QString("before"));
    }

    void rowsShowWhetherTheFileIsThere()
    {
        writeFile(docs + "/here.txt", "x");
        const qint64 here = addRecord(task, "here.txt", docsUrl("here.txt"));
        const qint64 gone = addRecord(task, "gone.txt", docsUrl("gone.txt"));
        // Same owner key but source 0, so it must not be listed for the task. The next record has
        // the right source and another owner.
        addRecord(task, "of a vault item.txt", docsUrl("here.txt"), 0);
        addRecord(task + 1, "of another task.txt", docsUrl("here.txt"));
        openOnTask();
        // gone.txt was stored second and comes first: the rows are sorted by name, not by key.
        QCOMPARE(rows(window->lstAttach),
                 QStringList(
                     {"gone.txt|*Unavailable*|" + QString::number(gone) + '|' + docsUrl("gone.txt"),
                      "here.txt|Available|" + QString::number(here) + '|' + docsUrl("here.txt")}));
        QCOMPARE(window->lstAttach->cell(0, 1), QString("2024/05/06 07:08:09"));
        // The column with the URL has no width but stays readable as a cell, which rows() makes
        // use of.
        QCOMPARE(window->lstAttach->columnWidth(3), 0);
    }

    // Selecting records the row in the page's path field; Edit > "Copy File Path to
    // Clipboard" takes the path of the page shown, the Vault page's on the My Life page.
    void selectingARow()
    {
        writeFile(docs + "/a.txt", "x");
        const qint64 key = addRecord(task, "a.txt", docsUrl("a.txt"));
        const qint64 item = addKeysItem();
        // No file is written for v.txt: selecting a row and copying its path do not depend on the
        // file being there.
        addRecord(item, "v.txt", docsUrl("v.txt"), 0);
        openOnTask();
        pickVaultItem(item);
        // Both pages get a selection, the Vault page first, so that a path taken from the wrong
        // page would show.
        window->lstVAttach->setListIndex(0);
        window->tp1->setValue(0);
        window->lstAttach->setListIndex(0);
        QCOMPARE(window->pAttachPK, qint32(key));
        QCOMPARE(window->txtPathTask->toPlainText(), docsUrl("a.txt"));
        // Clearing the selection leaves the path field as it is; the menu command below still has
        // a path to copy.
        window->lstAttach->clearSelection();
        QCOMPARE(window->txtPathTask->toPlainText(), docsUrl("a.txt"));
        mMenu::instance()->item("EditCopyFilePathtoClipboard")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), docsUrl("a.txt"));
        // The third page has no attachment list of its own, and the command then takes the Vault
        // page's path.
        window->tp1->setValue(2);
        mMenu::instance()->item("EditCopyFilePathtoClipboard")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), docsUrl("v.txt"));
    }

    void doubleClick_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("opensWithItsApplication");
        QTest::newRow("plain file") << "notes.txt" << true << true;
        // A file with this ending is noted in pfolFile but not handed to the desktop, so the two
        // results differ in this row.
        QTest::newRow("encrypted file") << "safe.Q73ENC" << true << false;
        QTest::newRow("missing file") << "notes.txt" << false << false;
    }

    void doubleClick()
    {
        QFETCH(QString, name);
        QFETCH(bool, present);
        QFETCH(bool, opensWithItsApplication);
        if (present)
            writeFile(docs + '/' + name, "x");
        addRecord(task, name, docsUrl(name));
        openOnTask();
        // A marker that tells an untouched pfolFile from one that was set.
        App()->pfolFile = "before";

        // No row selected: nothing happens.
        window->lstAttach->DoubleClick();
        QCOMPARE(App()->pfolFile, QString("before"));

        window->lstAttach->setListIndex(0);
        window->lstAttach->DoubleClick();
        // The message comes in place of opening, and pfolFile must not name a file that is not
        // there.
        if (!present) {
            QCOMPARE(responder->texts(), QStringList{"WARNING:|ERROR:  Cannot Find this File ...\r"
                                                     "Is the Media Mounted and Available ?"});
            responder->clear();
            QCOMPARE(App()->pfolFile, QString("before"));
            return;
        }
        // A plain path, although the record holds a URL.
        QCOMPARE(App()->pfolFile, docs + '/' + name);
        QCOMPARE(opened.urls, opensWithItsApplication
                                  ? QList<QUrl>{QUrl::fromLocalFile(docs + '/' + name)}
                                  : QList<QUrl>());
    }

    void copyingOutTwoRows()
    {
        attachThree();
        window->rbDropActionTask->button(0)->click();
        // Two rows with one between them, so that treating the selection as a range would show up
        // as b.txt on the desktop.
        selectRows(window->lstAttach, {0, 2});
        window->pilCopyOutTask->ButtonAction();
        // One message for the whole selection, not one for each file.
        QCOMPARE(
            responder->texts(),
            QStringList{"INFORMATION:|The Selected File(s) have been Copied to Your Desktop ..."});
        responder->clear();
        QCOMPARE(desktopFiles(), QStringList({"a.txt", "c.txt"}));
        QCOMPARE(filesIn(docs), QStringList({"a.txt", "b.txt", "c.txt"}));
        QCOMPARE(window->lstAttach->rowCount(), 3);
        QCOMPARE(records().size(), 3);
        // The rows stay after a copy, so the path field still shows the first selected one.
        QCOMPARE(window->txtPathTask->toPlainText(), docsUrl("a.txt"));
    }

    void movingOutTheFirstAndThird()
    {
        attachThree();
        // Once a.txt is gone, c.txt moves up from row 2 to row 1. Working through the remembered
        // row numbers from the top would then miss it, so both files having left is the point of
        // this case.
        selectRows(window->lstAttach, {0, 2});
        window->pilCopyOutTask->ButtonAction();
        QCOMPARE(responder->texts(),
                 QStringList{"INFORMATION:|The Selected File(s) have been Removed from the Task "
                             "and Placed on Your Desktop ..."});
        responder->clear();
        QCOMPARE(desktopFiles(), QStringList({"a.txt", "c.txt"}));
        QCOMPARE(filesIn(docs), QStringList{"b.txt"});
        QCOMPARE(rows(window->lstAttach).size(), 1);
        QCOMPARE(window->lstAttach->cell(0, 0), QString("b.txt"));
        QCOMPARE(db->rows("SELECT doc_viewname FROM bas_doc_main"), QStringList{"b.txt"});
        // The row the field described no longer exists, so the field is emptied.
        QVERIFY(window->txtPathTask->toPlainText().isEmpty());
    }

    void copyOutThatDoesNothing_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("no row selected") << QList<int>() << QStringList();
        // The default is a move, so this also shows that the attached file is kept when its place
        // on the desktop is taken.
        QTest::newRow("file already on the Desktop")
            << QList<int>{1}
            << QStringList{"INFORMATION:|An Error Occured: -1407 - Unexpected "
                           "Error ...\rFile exists"};
        // An attached file that has disappeared is passed over without a message.
        QTest::newRow("file missing") << QList<int>{2} << QStringList();
    }

    // The Desktop's file is never replaced; rows, records and attached files stay.
    void copyOutThatDoesNothing()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, messages);
        attachThree();
        // Deleted after the list was filled, so the row is still there and can be selected
        // although its file is not.
        QFile::remove(docs + "/c.txt");
        writeFile(platform::SpecialFolders::desktop() + "/b.txt", "the user's own");
        selectRows(window->lstAttach, selected);
        window->pilCopyOutTask->ButtonAction();
        QCOMPARE(responder->texts(), messages);
        responder->clear();
        // The name was taken by a different file, and its content shows that it was not written
        // over.
        QCOMPARE(readFile(platform::SpecialFolders::desktop() + "/b.txt"),
                 QByteArray("the user's own"));
        QCOMPARE(desktopFiles(), QStringList{"b.txt"});
        QCOMPARE(filesIn(docs), QStringList({"a.txt", "b.txt"}));
        QCOMPARE(window->lstAttach->rowCount(), 3);
        QCOMPARE(records().size(), 3);
    }

    void copyOutOfALinkThatLeadsNowhere_data()
    {
        QTest::addColumn<bool>("vault");
        QTest::addColumn<bool>("copy");
        QTest::newRow("task, copy out") << false << true;
        QTest::newRow("task, move out") << false << false;
        QTest::newRow("vault item, copy out") << true << true;
        QTest::newRow("vault item, move out") << true << false;
    }

    // The row names a link whose file is gone: the user is told the file cannot be found,
    // and the link, the row and the record stay.
    void copyOutOfALinkThatLeadsNowhere()
    {
        QFETCH(bool, vault);
        QFETCH(bool, copy);
        const QString named = docs + "/scan.pdf";
        // The target is not created, so the link exists and the file it names does not.
        QCOMPARE(::symlink("moved away.pdf", QFile::encodeName(named).constData()), 0);
        const qint64 item = addKeysItem();
        const qint64 key =
            addRecord(vault ? item : task, "scan.pdf", docsUrl("scan.pdf"), vault ? 0 : 1);
        // The task is opened first in the vault cases too; the item is then picked in the same
        // window.
        openOnTask();
        if (vault)
            pickVaultItem(item);
        platform::ListBox* list = vault ? window->lstVAttach : window->lstAttach;
        (vault ? window->rbDropAction : window->rbDropActionTask)->button(copy ? 0 : 1)->click();
        selectRows(list, {0});
        (vault ? window->pilCopyOut : window->pilCopyOutTask)->ButtonAction();
        // A link that leads nowhere is reported, whereas copyOutThatDoesNothing() expects no
        // message when nothing has the name.
        QCOMPARE(responder->texts(),
                 QStringList{"INFORMATION:|An Error Occured: 101 - File Not Found ..."});
        responder->clear();
        // isSymLink() looks at the link itself, so it is true even though exists() would not be.
        QVERIFY(QFileInfo(named).isSymLink());
        QVERIFY(desktopFiles().isEmpty());
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(
            db->value("SELECT count(*) FROM bas_doc_main WHERE doc_pk = " + QString::number(key)),
            QString("1"));
    }

    void copyOutWithoutATask()
    {
        // There is no attachments folder either, yet the messages ask for a task and an item: the
        // missing selection is what the user is told first.
        setDocsPath(QString());
        window = MainWindowDriver::open();
        window->pilCopyOutTask->ButtonAction();
        window->tp1->setValue(1);
        window->pilCopyOut->ButtonAction();
        QCOMPARE(responder->texts(), QStringList({"INFORMATION:|Please Select a Task ...",
                                                  "INFORMATION:|Please Select a Vault Item ..."}));
        responder->clear();
    }

    // A record that names a file outside the attachments folder (an earlier attachments
    // folder, a record edited by hand, a link in the folder that leads elsewhere) is opened,
    // moved out or deleted only after the user confirmed a question naming the full path;
    // Cancel leaves everything as it was, and so do Return and Escape: Cancel is the default.
    // The Tasks and the Vault page ask alike.
    void filesOutsideTheFolderAskFirst_data()
    {
        using platform::ScriptedResponder;
        // The answer is the number of the button, 0 for the action and 1 for Cancel, or one of the
        // responder's codes for a key press.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("use");
        QTest::addColumn<bool>("vault");
        QTest::addColumn<int>("answer");
        QTest::newRow("earlier folder, open") << "earlier"
                                              << "Open" << false << 0;
        QTest::newRow("earlier folder, open cancelled") << "earlier"
                                                        << "Open" << true << 1;
        // Return presses the default button, so this row would open the file if the action and not
        // Cancel were the default.
        QTest::newRow("earlier folder, open, Return")
            << "earlier"
            << "Open" << false << int(ScriptedResponder::PressReturn);
        QTest::newRow("earlier folder, move out") << "earlier"
                                                  << "Move" << true << 0;
        QTest::newRow("earlier folder, move out cancelled") << "earlier"
                                                            << "Move" << false << 1;
        QTest::newRow("earlier folder, move out, Return")
            << "earlier"
            << "Move" << true << int(ScriptedResponder::PressReturn);
        QTest::newRow("earlier folder, move out, Escape")
            << "earlier"
            << "Move" << false << int(ScriptedResponder::PressEscape);
        QTest::newRow("earlier folder, copy out") << "earlier"
                                                  << "Copy" << false << 0;
        QTest::newRow("earlier folder, copy out, Return")
            << "earlier"
            << "Copy" << true << int(ScriptedResponder::PressReturn);
        QTest::newRow("earlier folder, delete") << "earlier"
                                                << "Delete" << true << 0;
        QTest::newRow("earlier folder, delete cancelled") << "earlier"
                                                          << "Delete" << false << 1;
        QTest::newRow("earlier folder, delete, Return")
            << "earlier"
            << "Delete" << false << int(ScriptedResponder::PressReturn);
        QTest::newRow("earlier folder, delete, Return on the Vault page")
            << "earlier"
            << "Delete" << true << int(ScriptedResponder::PressReturn);
        QTest::newRow("earlier folder, delete, Escape")
            << "earlier"
            << "Delete" << true << int(ScriptedResponder::PressEscape);
        // The stored path begins with the attachments folder and leaves it again by way of the
        // dots.
        QTest::newRow("up from the attachments folder, delete") << "dot-dot"
                                                                << "Delete" << false << 0;
        // The link lies in the folder, so only following it shows that the file is elsewhere.
        QTest::newRow("link in the folder to a file elsewhere, open") << "link"
                                                                      << "Open" << true << 0;
        // With no folder set up there is nothing a file could lie in, so it is asked about as
        // well.
        QTest::newRow("no attachments folder set up, delete") << "no folder"
                                                              << "Delete" << false << 0;
    }

    void filesOutsideTheFolderAskFirst()
    {
        QFETCH(QString, where);
        QFETCH(QString, use);
        QFETCH(bool, vault);
        QFETCH(int, answer);
        // Return and Escape count as Cancel here, so 0 is the one answer that lets the action go
        // on.
        const bool confirmed = answer == 0;
        // The blanks in both names make sure the path survives being stored as a URL and is shown
        // readable in the question.
        QDir(outside->path()).mkdir("Earlier Documents");
        QString file = outside->filePath("Earlier Documents/plan one.txt");
        writeFile(file, "not in the folder");
        QString named = file;
        if (where == "link") {
            // Here the record names the link, while the file to watch remains the one outside.
            named = docs + "/plan one.txt";
            QVERIFY(QFile::link(file, named));
        } else if (where == "dot-dot") {
            // The attachments folder lies in the fixture's folder, so this path is the same as
            // db->folder/plan one.txt, and file is set to that for the checks below.
            named = docs + "/../plan one.txt";
            file = db->folder.filePath("plan one.txt");
            writeFile(file, "not in the folder");
        }
        const qint64 item = addKeysItem();
        const qint64 key = addRecord(vault ? item : task, "plan one.txt",
                                     platform::UrlPath::fromLocalFile(named), vault ? 0 : 1);
        openOnTask();
        // After opening, so that the list is filled as usual and just the action meets the missing
        // folder.
        if (where == "no folder")
            setDocsPath(QString());
        if (vault)
            pickVaultItem(item);
        platform::ListBox* list = vault ? window->lstVAttach : window->lstAttach;
        list->setListIndex(0);
        App()->pfolFile = "before";
        // Without links and dots: the question has to show where the file really lies, not how the
        // record spells it.
        const QString fullPath = QFileInfo(file).canonicalFilePath();
        // Queued before the action, because the question is asked and answered within the call.
        responder->answers.enqueue(answer);
        if (use == "Open") {
            list->DoubleClick();
        } else if (use == "Delete") {
            mMenu::instance()->item("EditDeleteDocumentandAttachmentRecord")->trigger();
        } else {
            (vault ? window->rbDropAction : window->rbDropActionTask)
                ->button(use == "Copy" ? 0 : 1)
                ->click();
            (vault ? window->pilCopyOut : window->pilCopyOutTask)->ButtonAction();
        }

        // first() below needs an entry, so a question that was not asked has to end the case here.
        QVERIFY(!responder->shown.isEmpty());
        // A copy, since the entry is removed from the list further down.
        const platform::MessageRequest question = responder->shown.first();
        const QString verb = use == "Open"   ? "Open it?"
                             : use == "Move" ? "Move it to Your Desktop?"
                             : use == "Copy" ? "Copy it to Your Desktop?"
                                             : "Delete it?";
        QCOMPARE(question.heading + '|' + question.text,
                 "WARNING:|This File is Not in the Attachments Folder ...\r" + fullPath +
                     "\rDo You Want to " + verb);
        // The action's own name is the first button and Cancel the second, which fits the answers
        // 0 and 1.
        QCOMPARE(question.buttons, QStringList({use, "Cancel"}));
        responder->shown.removeFirst();
        // A confirmed move or copy ends with one more message.
        if (confirmed && use != "Open" && use != "Delete")
            QCOMPARE(responder->shown.size(), 1); // the closing message
        responder->clear();

        // Copying and opening leave the file and its record, so just a confirmed move or delete
        // makes them go.
        const bool gone = confirmed && (use == "Move" || use == "Delete");
        QCOMPARE(readFile(file), gone ? QByteArray("<missing>") : QByteArray("not in the folder"));
        QCOMPARE(desktopFiles(), confirmed && (use == "Move" || use == "Copy")
                                     ? QStringList{"plan one.txt"}
                                     : QStringList());
        QCOMPARE(
            db->value("SELECT count(*) FROM bas_doc_main WHERE doc_pk = " + QString::number(key)),
            QString(gone ? "0" : "1"));
        QCOMPARE(list->rowCount(), gone ? 0 : 1);
        // The path as recorded is opened, so in the link case it is the link's, while the question
        // showed the target's.
        QCOMPARE(opened.urls, confirmed && use == "Open" ? QList<QUrl>{QUrl::fromLocalFile(named)}
                                                         : QList<QUrl>());
        QCOMPARE(App()->pfolFile, confirmed && use == "Open" ? named : QString("before"));
    }

    // Moving and deleting take the named regular file itself: never what a link leads to or
    // the link, never a folder or a special file. Each is left where it is, with its record.
    void onlyRegularFilesAreMovedOrDeleted_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("inFolder");
        QTest::addColumn<bool>("deleting");
        QTest::newRow("dangling link elsewhere, delete") << "dangling" << false << true;
        QTest::newRow("link in the folder to a file in it, delete") << "link" << true << true;
        QTest::newRow("link in the folder to a file in it, move out") << "link" << true << false;
        // Seen by where it leads, this link is inside the attachments folder; its kind alone has
        // to stop the delete.
        QTest::newRow("link elsewhere to a file in the folder, delete") << "link" << false << true;
        QTest::newRow("folder elsewhere, delete") << "folder" << false << true;
        QTest::newRow("folder in the folder, move out") << "folder" << true << false;
        QTest::newRow("named pipe in the folder, delete") << "pipe" << true << true;
        QTest::newRow("named pipe elsewhere, move out") << "pipe" << false << false;
    }

    void onlyRegularFilesAreMovedOrDeleted()
    {
        QFETCH(QString, kind);
        QFETCH(bool, inFolder);
        QFETCH(bool, deleting);
        // One name for the four kinds, so the checks after the action can be the same.
        const QString named = (inFolder ? docs : outside->path()) + "/thing";
        // In the attachments folder in each row, and used as a link target or just as a bystander.
        const QString target = docs + "/target.txt";
        writeFile(target, "the target");
        if (kind == "dangling")
            QVERIFY(QFile::link(outside->filePath("gone.txt"), named));
        else if (kind == "link")
            QVERIFY(QFile::link(target, named));
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(named));
        else
            QCOMPARE(mkfifo(QFile::encodeName(named).constData(), 0600), 0);
        const qint64 key = addRecord(task, "thing", platform::UrlPath::fromLocalFile(named));
        openOnTask();
        window->lstAttach->setListIndex(0);
        if (deleting) {
            mMenu::instance()->item("EditDeleteDocumentandAttachmentRecord")->trigger();
        } else {
            // Out works on the selected rows, so the row is selected as such and not merely made
            // current.
            selectRows(window->lstAttach, {0});
            window->pilCopyOutTask->ButtonAction();
        }
        // The one message even for things outside the attachments folder: there is no question
        // first whether to move or delete something that would be refused anyway.
        QCOMPARE(responder->texts(),
                 QStringList{"WARNING:|This is Not a Regular File ...\rIt Has Been Left Where It "
                             "Is: " +
                             named});
        responder->clear();
        const QFileInfo left(named);
        // A link that leads nowhere does not exist to exists(), so being a link is accepted as
        // being there.
        QVERIFY(left.isSymLink() || left.exists());
        QCOMPARE(left.isDir(), kind == "folder");
        // The target is read and not the named thing, as opening the pipe would wait for a writer.
        QCOMPARE(readFile(target), QByteArray("the target"));
        QVERIFY(desktopFiles().isEmpty());
        QCOMPARE(window->lstAttach->rowCount(), 1);
        QCOMPARE(
            db->value("SELECT count(*) FROM bas_doc_main WHERE doc_pk = " + QString::number(key)),
            QString("1"));
    }

    void deletingTheRecordOnly()
    {
        attachThree();
        // Row 1 is b.txt, which is what has to be missing from the records below.
        window->lstAttach->setListIndex(1);
        // Another selection on the Vault page does not change which record goes.
        window->pAttachPK = 999;
        mMenu::instance()->item("EditDeleteAttachmentRecord")->trigger();
        QCOMPARE(window->sttInfo->text(), QString("Attachment Record Deleted ..."));
        QCOMPARE(db->rows("SELECT doc_viewname FROM bas_doc_main ORDER BY doc_pk"),
                 QStringList({"a.txt", "c.txt"}));
        QCOMPARE(window->lstAttach->rowCount(), 2);
        // The command for the record alone leaves the file in the attachments folder.
        QCOMPARE(filesIn(docs), QStringList({"a.txt", "b.txt", "c.txt"}));
        // The deleted row's path must not stay in the field, from where it could still be copied.
        QVERIFY(window->txtPathTask->toPlainText().isEmpty());
    }

    void deletingTheFileAndItsRecord()
    {
        attachThree();
        window->lstAttach->setListIndex(0);
        mMenu::instance()->item("EditDeleteDocumentandAttachmentRecord")->trigger();
        QCOMPARE(filesIn(docs), QStringList({"b.txt", "c.txt"}));
        QCOMPARE(db->rows("SELECT doc_viewname FROM bas_doc_main ORDER BY doc_pk"),
                 QStringList({"b.txt", "c.txt"}));
        // The rows have moved up, so the next file to delete is at row 0 again.
        QCOMPARE(window->lstAttach->cell(0, 0), QString("b.txt"));

        // A file already gone cannot be deleted; its record and row stay.
        QFile::remove(docs + "/b.txt");
        window->lstAttach->setListIndex(0);
        mMenu::instance()->item("EditDeleteDocumentandAttachmentRecord")->trigger();
        // Error 101 is the number that a missing file also has when copying out.
        QCOMPARE(responder->texts(), QStringList{"WARNING:|COULD NOT DELETE:\rError : 101"});
        responder->clear();
        QCOMPARE(window->lstAttach->rowCount(), 2);
        // The record is not dropped when the file could not be deleted, so the user can still see
        // what it named.
        QCOMPARE(records().size(), 2);
    }

    // With no row selected the delete commands delete nothing, whatever row was selected
    // before; on the My Life page they do nothing at all.
    void deletingWithoutASelectedRow()
    {
        attachThree();
        window->lstAttach->setListIndex(0);
        // Leaves the path field filled, as selectingARow() shows, so the commands could be misled
        // by it.
        window->lstAttach->clearSelection();
        mMenu::instance()->item("EditDeleteAttachmentRecord")->trigger();
        mMenu::instance()->item("EditDeleteDocumentandAttachmentRecord")->trigger();
        // Emptied by the commands, since clearing the selection does not do it.
        QVERIFY(window->txtPathTask->toPlainText().isEmpty());
        window->lstAttach->setListIndex(0);
        window->tp1->setValue(2);
        mMenu::instance()->item("EditDeleteAttachmentRecord")->trigger();
        mMenu::instance()->item("EditDeleteDocumentandAttachmentRecord")->trigger();
        // On the Tasks page the commands emptied the field; here it keeps its path, which shows
        // that they did not run at all.
        QCOMPARE(window->txtPathTask->toPlainText(), docsUrl("a.txt"));
        QCOMPARE(records().size(), 3);
        QCOMPARE(filesIn(docs), QStringList({"a.txt", "b.txt", "c.txt"}));
    }

    // The vault item's files, attached by button and by drop, listed when the item is picked
    // again; the task's file with the same owner key is never among them.
    void vaultItemFilesOnTheVaultPage()
    {
        const qint64 item = addKeysItem();
        // The first task and the first vault item both have the same key, so the two owners can be
        // told apart by doc_source alone. The case would prove nothing without this.
        QCOMPARE(item, task);
        writeFile(docs + "/task.txt", "the task's");
        addRecord(task, "task.txt", docsUrl("task.txt"), 1);
        writeFile(docs + "/old.txt", "the item's");
        const qint64 old = addRecord(item, "old.txt", docsUrl("old.txt"), 0);
        const qint64 gone = addRecord(item, "gone.txt", docsUrl("gone.txt"), 0);
        openOnTask();
        pickVaultItem(item);
        QCOMPARE(rows(window->lstVAttach),
                 QStringList(
                     {"gone.txt|*Unavailable*|" + QString::number(gone) + '|' + docsUrl("gone.txt"),
                      "old.txt|Available|" + QString::number(old) + '|' + docsUrl("old.txt")}));

        // The button moves, and the drop after it copies, so one file of the two stays with the
        // user.
        responder->fileNames.enqueue(userFile("Bob's key.txt", "moved in"));
        window->pilAttach->ButtonAction();
        window->rbDropAction->button(0)->click();
        drop(window->lstVAttach, {userFile("copy me.txt", "copied in")});
        QCOMPARE(window->sttInfo->text(), QString("Files(s) Attached ..."));
        QCOMPARE(filesIn(outside->path()), QStringList{"copy me.txt"});
        QCOMPARE(readFile(docs + "/Bobs_key.txt"), QByteArray("moved in"));
        QCOMPARE(readFile(docs + "/copy_me.txt"), QByteArray("copied in"));
        // Records with a key above the last one stored by hand are the two just attached, in the
        // order of attaching.
        QCOMPARE(db->rows("SELECT doc_header, doc_hdr_pk, doc_viewname, doc_source FROM "
                          "bas_doc_main WHERE doc_pk > " +
                          QString::number(gone) + " ORDER BY doc_pk"),
                 QStringList({"Passwords|" + QString::number(item) + "|Bobs key.txt|0",
                              "Passwords|" + QString::number(item) + "|copy me.txt|0"}));

        // Loads the list afresh, so the two new files turn from "Uploaded" to "Available" and take
        // their sorted places among the others.
        pickVaultItem(item);
        // In the order of the names checked next, so the third one, gone.txt, is the file that was
        // not written.
        QCOMPARE(MainWindowDriver::cells(window->lstVAttach, 2),
                 QStringList({"Available", "Available", "*Unavailable*", "Available"}));
        QCOMPARE(MainWindowDriver::cells(window->lstVAttach),
                 QStringList({"Bobs key.txt", "copy me.txt", "gone.txt", "old.txt"}));
        // The task's list still has its own file, unaffected by what happened on the other page.
        QCOMPARE(window->lstAttach->cell(0, 0), QString("task.txt"));

        window->lstVAttach->setListIndex(vaultRow("old.txt"));
        QCOMPARE(window->txtPath->toPlainText(), docsUrl("old.txt"));
        window->lstVAttach->DoubleClick();
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(docs + "/old.txt")});
    }

    // Out and the two Edit-menu deletes on the Vault page act on the vault item's selected
    // rows, never on the row selected in the task's list.
    void vaultItemFilesOutAndDeleted()
    {
        const qint64 item = addKeysItem();
        for (const QString name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
            writeFile(docs + '/' + name, name.toUtf8());
            addRecord(item, name, docsUrl(name), 0);
        }
        writeFile(docs + "/task.txt", "the task's");
        addRecord(task, "task.txt", docsUrl("task.txt"), 1);
        openOnTask();
        // Stays selected for the whole case as a trap: an action that took its row from the wrong
        // list would hit task.txt.
        window->lstAttach->setListIndex(0);
        pickVaultItem(item);

        // The Vault page moves by default.
        selectRows(window->lstVAttach, {0});
        window->pilCopyOut->ButtonAction();
        // From here the page copies. The row selected next is b.txt, which moved up to row 0 when
        // a.txt left.
        window->rbDropAction->button(0)->click();
        selectRows(window->lstVAttach, {0});
        window->pilCopyOut->ButtonAction();
        QCOMPARE(responder->texts(),
                 QStringList({"INFORMATION:|The Selected File(s) have been Removed from the Vault "
                              "Item and Placed on Your Desktop ...",
                              "INFORMATION:|The Selected File(s) have been Copied to Your Desktop "
                              "..."}));
        responder->clear();
        QCOMPARE(desktopFiles(), QStringList({"a.txt", "b.txt"}));
        // a.txt was moved and its row is gone, b.txt was copied and stays.
        QCOMPARE(MainWindowDriver::cells(window->lstVAttach),
                 QStringList({"b.txt", "c.txt", "d.txt"}));

        // Row 1 of b, c, d is c.txt. Just its record is deleted, so the file remains in the
        // folder.
        window->lstVAttach->setListIndex(1);
        mMenu::instance()->item("EditDeleteAttachmentRecord")->trigger();
        QCOMPARE(window->sttInfo->text(), QString("Attachment Record Deleted ..."));
        // With c.txt gone from the list, row 1 is now d.txt, which loses both its file and its
        // record.
        window->lstVAttach->setListIndex(1);
        mMenu::instance()->item("EditDeleteDocumentandAttachmentRecord")->trigger();
        QCOMPARE(window->sttInfo->text(), QString("Attachment Record Deleted ..."));
        QCOMPARE(MainWindowDriver::cells(window->lstVAttach), QStringList{"b.txt"});
        // c.txt is still here without a record, d.txt is not.
        QCOMPARE(filesIn(docs), QStringList({"b.txt", "c.txt", "task.txt"}));
        QCOMPARE(db->rows("SELECT doc_viewname || ':' || doc_source FROM bas_doc_main ORDER BY "
                          "doc_pk"),
                 QStringList({"b.txt:0", "task.txt:1"}));
        QCOMPARE(window->lstAttach->rowCount(), 1);
        // The task's path field was not emptied by the deletes on the other page.
        QCOMPARE(window->txtPathTask->toPlainText(), docsUrl("task.txt"));
    }

    void threeColumnsShow_data()
    {
        QTest::addColumn<bool>("vault");
        QTest::newRow("task") << false;
        QTest::newRow("vault item") << true;
    }

    // At the opening size Name, Creation Date and the whole Status fit the list, and the
    // stripes go on below the last row.
    void threeColumnsShow()
    {
        QFETCH(bool, vault);
        // The stripes are switched on before the window opens, since their colour is checked below
        // the last row.
        setDocsPath(platform::UrlPath::fromLocalFolder(docs), "TRUE");
        const qint64 owner = vault ? addKeysItem() : task;
        writeFile(docs + "/here.txt", "x");
        addRecord(owner, "A file with a name far longer than its column is wide.txt",
                  docsUrl("here.txt"), vault ? 0 : 1);
        addRecord(owner, "gone.txt", docsUrl("gone.txt"), vault ? 0 : 1);
        platform::ListBox* list = openAttachments(vault, owner);
        // Its geometry counts only once the list is laid out and shown, so the case waits for
        // that.
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->rowCount(), 2);
        // The width without frame and scroll bar, which is what the three columns have to share.
        const int shown = list->viewport()->width();
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(list->columnViewportPosition(0), 0);
        // The right edge of the Status column: were it beyond the view, the status would be cut
        // off.
        QVERIFY(list->columnViewportPosition(2) + list->columnWidth(2) <= shown);
        QVERIFY(list->columnWidth(0) > 0 && list->columnWidth(1) > 0);
        const QImage look = list->viewport()->grab().toImage();
        // Counts the dark pixels of an area. The text colour (109, 1, 1) has a grey value of 38
        // and the light stripe (230, 237, 245) one of 235, so a limit of 160 separates text from
        // background.
        const auto ink = [&look](const QRect& area) {
            int count = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    count += qGray(look.pixel(x, y)) < 160 ? 1 : 0;
            return count;
        };
        for (int row = 0; row < 2; ++row) {
            const QRect status = list->visualRect(list->model()->index(row, 2));
            QVERIFY(status.right() < shown);
            // The status text ends inside its cell: the last columns before the edge are
            // clear, and the text is drawn.
            QVERIFY(ink(status) > 0);
            // QRect's right edge belongs to the cell, so these are its last four pixel columns.
            // Ink there would mean that the text runs on past the cell.
            QCOMPARE(ink(QRect(status.right() - 3, status.top(), 4, status.height())), 0);
            QCOMPARE(list->cell(row, 2), row == 0 ? QString("Available") : "*Unavailable*");
            // Both other columns show their start.
            for (int column : {0, 1})
                QVERIFY(ink(list->visualRect(list->model()->index(row, column))) > 0);
        }
        // The long name is cut with an ellipsis, not run into the date.
        const QRect name = list->visualRect(list->model()->index(0, 0));
        // The last three pixel columns of the name cell are free of text, as they are when the
        // text is cut to fit.
        QCOMPARE(ink(QRect(name.right() - 2, name.top(), 3, name.height())), 0);
        // Row 2, below the last row, takes the even rows' colour.
        const QRgb below = look.pixel(shown / 2, 2 * list->rowHeight(0) + 12);
        // The point is 12 pixels into the place of row 2 and half-way across. Rows 0 and 2 are
        // even, so the stripe there is the alternate colour and not plain white.
        QCOMPARE(QColor(below), App()->pAltRowColour);
    }

    void pickedRowKeepsListInPlace_data()
    {
        // Two pages times two ways of picking give four cases.
        QTest::addColumn<bool>("vault");
        QTest::addColumn<ListBoxLook::Pick>("how");
        for (bool vault : {false, true}) {
            for (auto how : {ListBoxLook::Pick::Click, ListBoxLook::Pick::ArrowKeys})
                QTest::addRow("%s, %s", vault ? "vault item" : "task",
                              qPrintable(ListBoxLook::pickName(how)))
                    << vault << how;
        }
    }

    // Picking an attachment, also by the arrow keys into the hidden last column, leaves the
    // list where it was once its delayed scroll has run.
    void pickedRowKeepsListInPlace()
    {
        QFETCH(bool, vault);
        QFETCH(ListBoxLook::Pick, how);
        setDocsPath(platform::UrlPath::fromLocalFolder(docs), "TRUE");
        const qint64 owner = vault ? addKeysItem() : task;
        // The long names fill their column, so a list that shifted sideways would look different
        // in the picture.
        for (const QString name : {"a.txt", "b.txt", "c.txt"}) {
            writeFile(docs + "/" + name, "x");
            addRecord(owner, name + " with a name far longer than its column is wide",
                      docsUrl(name), vault ? 0 : 1);
        }
        platform::ListBox* list = openAttachments(vault, owner);
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->rowCount(), 3);
        // Taken before a row is picked. The first row is not the one picked, so its look may
        // change only if the list has moved.
        const QImage before = ListBoxLook::firstRow(list);
        ListBoxLook::pickRow(list, how);
        // Makes sure that something was picked, and not the first row, whose look is compared.
        QVERIFY(list->listIndex() > 0);
        // Empty when the list is in place, otherwise a description of what is off, which becomes
        // the failure message.
        const QString wrong = ListBoxLook::misplaced(list);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(ListBoxLook::firstRow(list), before);
    }

    // The hidden Update button points the records from the folder most of them name to the
    // attachments folder set now; each record keeps the rest of its own URL, and one outside
    // that folder (a folder whose name merely begins alike included) is written back as it is.
    void relocatingTheRecords()
    {
        // Folder URLs end in a slash, so a file name can be added directly.
        const QString old = platform::UrlPath::fromLocalFolder(db->folder.filePath("Old Place"));
        const QString copy =
            platform::UrlPath::fromLocalFolder(db->folder.filePath("Old Place Copy"));
        const QString elsewhere = platform::UrlPath::fromLocalFolder(outside->path());
        const QString docsFolder = platform::UrlPath::fromLocalFolder(docs);
        const qint64 vaultItem = db->addVaultItem("Passwords");
        // The URL before and the one expected after. Old Place is named more often than any other
        // folder, so it is the one replaced. The subfolder Notes is kept, and so is the encoded
        // blank in b%20b.txt. "Old Place Copy" begins with the same letters but is another folder.
        const QList<std::pair<QString, QString>> stored{
            {old + "b%20b.txt", docsFolder + "b%20b.txt"},
            {copy + "c.txt", copy + "c.txt"},
            {old + "Notes/a.txt", docsFolder + "Notes/a.txt"},
            {elsewhere + "d.txt", elsewhere + "d.txt"},
            {old + "e.txt", docsFolder + "e.txt"}};
        QList<qint64> keys;
        // The owners alternate, so records of both kinds are covered. The shown names count down
        // from "view 5" to "view 1", so a sorting by name runs against the keys and a URL written
        // to the wrong record would show.
        for (int i = 0; i < stored.size(); ++i)
            keys << addRecord(i % 2 ? vaultItem : task, QString("view %1").arg(stored.size() - i),
                              stored.at(i).first, i % 2 ? 0 : 1);
        window = MainWindowDriver::open();
        QVERIFY(window->pbUpdate->isHidden() && !window->pbUpdate->isEnabled());

        // The signal is emitted directly because the button is disabled, and a click on it would
        // do nothing.
        Q_EMIT window->pbUpdate->clicked();

        QCOMPARE(responder->texts(), QStringList{"INFORMATION:|UPDATE:\rComplete ..."});
        responder->clear();
        QStringList expected;
        for (int i = 0; i < stored.size(); ++i)
            expected << QString::number(keys.at(i)) + '|' + stored.at(i).second;
        // Compared by key, so each record has to have its own URL and not merely one of the right
        // ones.
        QCOMPARE(db->rows("SELECT doc_pk, doc_directory FROM bas_doc_main ORDER BY doc_pk"),
                 expected);
        QVERIFY(window->pbUpdate->isHidden() && !window->pbUpdate->isEnabled());
    }

    // A read that failed is told, and is not taken for a table with nothing to point
    // elsewhere: no "Complete", nothing written. With no records there is nothing to do.
    void relocationThatCannotRead_data()
    {
        // The number of the connection that fails: the first, the second, or 0 for none.
        QTest::addColumn<int>("failingConnection");
        QTest::addColumn<QString>("told");
        // The first connection already fails here, as the file is not there to be opened.
        QTest::newRow("database gone")
            << 1
            << "WARNING:|Warning:  Could Not Connect to Database (3) ...\nCode: 14  Message: "
               "UNABLE TO OPEN DATABASE FILE";
        QTest::newRow("relocation's own read fails")
            << 2
            << "WARNING:|Warning:  Could Not Connect to Database (3) ...\nCode: 1  Message: THE "
               "READ WAS INTERRUPTED";
        QTest::newRow("no records, nothing to do") << 0 << "INFORMATION:|UPDATE:\rComplete ...";
    }

    void relocationThatCannotRead()
    {
        QFETCH(int, failingConnection);
        QFETCH(QString, told);
        const QString old = platform::UrlPath::fromLocalFolder(db->folder.filePath("Old Place"));
        // Row 0 is the empty table, so it gets no records and ends with "Complete".
        if (failingConnection != 0) {
            addRecord(task, "a.txt", old + "a.txt");
            addRecord(task, "b.txt", old + "b.txt");
        }
        window = MainWindowDriver::open();
        // Read before anything is made to fail, as the state that has to be found again.
        const QStringList before = records();
        int connections = 0;
        if (failingConnection == 1) {
            // Changed with the window already open, so the window starts normally and the
            // relocation is what meets the missing database.
            mGeneralSettings::sSavePrefs({}, {}, "FALSE", "[SQLite] " + db->url + "-gone", {},
                                         "FALSE", platform::UrlPath::fromLocalFolder(docs), "FALSE",
                                         "FALSE");
        } else if (failingConnection == 2) {
            // Lets the first connection through and throws on the second and later ones, so the
            // fault hits the read of the relocation itself.
            mDatabase_SQLite::setConnectionProbe([&connections] {
                if (++connections >= 2)
                    throw std::runtime_error("probe");
            });
        }

        Q_EMIT window->pbUpdate->clicked();

        // Removed before the records are read again, as the probe would otherwise throw once more,
        // and it refers to a local counter.
        mDatabase_SQLite::setConnectionProbe({});
        QCOMPARE(responder->texts(), QStringList{told});
        responder->clear();
        // No third connection: after the failed read nothing is tried again and no write is begun.
        if (failingConnection == 2)
            QCOMPARE(connections, 2);
        QCOMPARE(records(), before);
    }

    void rowColours_data()
    {
        QTest::addColumn<QString>("twoColourGrid");
        QTest::addColumn<QColor>("row0");
        QTest::addColumn<QColor>("row1");
        // Row 0 gets the tint and row 1 white. In the plain grid the black expected is the test's
        // own filling, so it means that nothing was painted.
        QTest::newRow("two colours") << "TRUE" << QColor(0xE6, 0xED, 0xF5) << QColor(Qt::white);
        QTest::newRow("plain") << "FALSE" << QColor(Qt::black) << QColor(Qt::black);
    }

    void rowColours()
    {
        QFETCH(QString, twoColourGrid);
        QFETCH(QColor, row0);
        QFETCH(QColor, row1);
        // Set before the window opens, so that its lists start with the chosen grid.
        setDocsPath(platform::UrlPath::fromLocalFolder(docs), twoColourGrid);
        window = MainWindowDriver::open();
        for (platform::ListBox* list : {window->lstAttach, window->lstVAttach}) {
            for (auto [row, colour] : {std::pair{0, row0}, std::pair{1, row1}}) {
                // A small picture stands in for the cell; its black filling is a colour neither
                // stripe has.
                QImage cell(10, 10, QImage::Format_RGB32);
                cell.fill(Qt::black);
                QPainter g(&cell);
                // The answer is false in both grids, whether or not a colour was painted.
                QVERIFY(!list->onCellBackgroundPaint(g, row, 2));
                // The painter has to be finished before the picture is read.
                g.end();
                QCOMPARE(cell.pixelColor(5, 5), colour);
            }
            QCOMPARE(list->palette().color(QPalette::Text), QColor(109, 1, 1));
        }
    }
};

// The class and OpenedUrls are declared in this source file, so their moc output is included right
// below.
VOSKEL_TEST_MAIN(TestAttachments)
#include "tst_attachments.moc"
