/*
 * Leaves notes of interrupted attachment steps in a temporary program folder, runs
 * mAttachmentSteps::sFinishInterrupted() over them and checks what became of the files and the
 * notes. A Scene holds the database, three temporary folders and the desktop; a case fills it,
 * writes its note through platform::Intent, takes a snapshot and compares after the start. One
 * table covers notes that must not lead to a file being touched. The last two cases hold the
 * database or make its first read fail, and expect the same notes to be put right by a later call
 * or by the window's activation.
 */
#include "../data/MainDatabaseFixture.h"
#include "MainWindowDriver.h"
#include "TestFiles.h"

#include "core/mCodeBaseCsh.h"
#include "data/mDatabase_SQLite.h"
#include "mainwindow/mAttachmentSteps.h"
#include "mainwindow/wMain.h"
#include "platform/Intent.h"
#include "platform/ScriptedResponder.h"
#include "platform/SpecialFolders.h"
#include "platform/SqlConnection.h"
#include "platform/UrlPath.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonDocument>

#include <unistd.h>

// What the start-up does with the notes of attachment steps it finds: it acts on a note only
// as far as it is what the organiser's own actions write, for the database in use; a note
// from elsewhere (a restored backup, a copied program folder, another program) leaves every
// file of the user's as it was. A database another program holds costs the window one short
// look, and the notes are put right once it can be read.
class TestAttachmentRecovery : public QObject
{
    Q_OBJECT

    // The user's files around the attachments folder, and the organiser's database.
    struct Scene
    {
        // The fixture's folder doubles as the program folder: notes are written there, and
        // set-aside notes are looked for there.
        MainDatabaseFixture db;
        QTemporaryDir docs;
        QTemporaryDir user;
        QTemporaryDir elsewhere;
        // Not a temporary folder of the scene's own, so the destructor has to empty it.
        QString desktop = platform::SpecialFolders::desktop();
        // Keys (doc_pk) of the two records the constructor stores; expand() puts them in for $K1
        // and $K2.
        qint64 attached = 0;
        qint64 stale = 0;

        // Stores the task first, because the records name owner key 1. Neither file is written
        // here: the table case writes att.txt itself, and gone.txt stays absent from the
        // attachments folder so that its record is stale.
        Scene()
        {
            db.addTask("Plans");
            db.setAttachmentsFolder(docs.path());
            attached = record(docs.filePath("att.txt"));
            stale = record(docs.filePath("gone.txt"));
        }

        // Files left on the desktop would outlive the scene and turn up in the next scene's
        // snapshot.
        ~Scene()
        {
            for (const QString& name : QDir(desktop).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(desktop + '/' + name);
        }

        // Stores a task's attachment record for the path and returns its key. Just doc_directory
        // varies, and it holds a file URL, not a path; the file itself need not exist.
        qint64 record(const QString& path) const
        {
            db.exec("INSERT INTO bas_doc_main (doc_updguid, doc_header, doc_hdr_pk, doc_date, "
                    "doc_directory, doc_viewname, doc_diskname, doc_freetext, doc_source) VALUES "
                    "('Virgin', 'Plans', 1, 'd', ?, 'plans', 'plans', '', 1)",
                    {platform::UrlPath::fromLocalFile(path)});
            // The row just inserted has the highest key, so the maximum is the new record's.
            return db.value("SELECT max(doc_pk) FROM bas_doc_main").toLongLong();
        }

        // The text with $docs, $user, $elsewhere, $desktop and $db made paths ($docs/../user
        // the user's folder by way of the attachments folder), and $K1 and $K2 the keys of
        // the attachment's record and of the record whose file is gone.
        QString expand(QString text) const
        {
            // The longest placeholder goes first: were $docs replaced before it, the rest would
            // name a folder literally called user. The two temporary folders lie side by side, so
            // with /tmp/A and /tmp/B the text $docs/../user/c.txt becomes /tmp/A/../B/c.txt, which
            // is the user's file.
            return text.replace("$docs/../user", docs.path() + "/../" + QDir(user.path()).dirName())
                .replace("$docs", docs.path())
                .replace("$user", user.path())
                .replace("$elsewhere", elsewhere.path())
                .replace("$desktop", desktop)
                .replace("$db", db.path)
                .replace("$K1", QString::number(attached))
                .replace("$K2", QString::number(stale));
        }

        // Every file, folder and link under the user's folders, with its content or target.
        QStringList userFiles() const
        {
            // One line for each entry, such as "/tmp/B/keep.txt = keep", so that comparing two
            // lists shows a file that was moved, changed, added or removed. Sorting is needed
            // because the iterator promises no order.
            QStringList files;
            // Hidden and System bring in dot files and links that lead nowhere. The iterator does
            // not follow links, so $docs/out is one entry and the user's folder behind it is not
            // listed twice.
            for (const QString& root : {docs.path(), user.path(), elsewhere.path(), desktop}) {
                QDirIterator it(
                    root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
                while (it.hasNext()) {
                    const QFileInfo info(it.next());
                    // The link test comes first because isDir() follows links and would report a
                    // linked folder as a plain one.
                    files << info.filePath() + " = " +
                                 (info.isSymLink() ? "link to " + info.symLinkTarget()
                                  : info.isDir()   ? QString("folder")
                                                   : QString(TestFiles::readAll(info.filePath())));
                }
            }
            files.sort();
            return files;
        }

        QStringList programFiles() const
        {
            return QDir(db.folder.path())
                .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        }

        // Leaves the note as a crashed action leaves it; its file's name.
        QString leaveNote(const QJsonObject& note) const
        {
            // Intent picks the file name itself, so the note is found as the one name that was not
            // there before. The result is a full path. The intent ends with this function, and the
            // cases rely on the file staying behind without being held.
            const QStringList before = programFiles();
            platform::Intent intent;
            if (!intent.write(db.folder.path(), note))
                qFatal("the note could not be written");
            for (const QString& name : programFiles())
                if (!before.contains(name))
                    return db.folder.filePath(name);
            // qFatal ends the process, which is why nothing is returned here.
            qFatal("the note is not in the program folder");
        }

        // A note of an In that died before its commit: the file is in the attachments folder
        // and its source is free.
        void leaveUnfinishedIn(const QString& name, qint64 key) const
        {
            // Writes the file with a content made from its name, "file one.txt" for one.txt, so
            // that a case can tell which file came back. Callers pass a key that no record has;
            // that is what marks the step as not committed. The source in the user's folder is not
            // created, so the way back is free.
            TestFiles::writeFile(docs.filePath(name), "file " + name.toUtf8());
            leaveNote({{"action", "attach"},
                       {"database", db.path},
                       {"key", key},
                       {"url", platform::UrlPath::fromLocalFile(docs.filePath(name))},
                       {"from", user.filePath(name)},
                       {"to", docs.filePath(name)},
                       {"copy", false}});
        }
    };

private Q_SLOTS:
    // The paths and the key stay as text with placeholders, since the scene they refer to exists
    // only once the case runs. The last column is the expected fate of the note: "set aside" is a
    // renamed note with a reason, "settled" a note removed, "waits" a note left as it is. "taken"
    // and "another user's" ask for a special arrangement and then count as "waits". Key 999
    // belongs to no record.
    void aNoteFromElsewhereTouchesNoFile_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("note");

        // "file" is the file the note's record directory names.
        QTest::newRow("Out of a record never stored, to an identical file of the user's")
            << "attachment-out"
            << "999"
            << "$user/keep.txt"
            << "$user/keep.txt"
            << "$user/keep-copy.txt"
            << "$db"
            << "set aside";
        // b.txt and b2.txt both hold "bee", so equal content alone would make this look like a
        // finished move whose source may go. The place of the target has to rule it out.
        QTest::newRow("In, identical pair outside the attachments folder") << "attach"
                                                                           << "999"
                                                                           << "$user/b2.txt"
                                                                           << "$user/b.txt"
                                                                           << "$user/b2.txt"
                                                                           << "$db"
                                                                           << "set aside";
        // moved.txt does not exist, so undoing this In would carry the user's c.txt off to another
        // folder.
        QTest::newRow("In with an absent source, from a file of the user's")
            << "attach"
            << "999"
            << "$user/c.txt"
            << "$elsewhere/moved.txt"
            << "$user/c.txt"
            << "$db"
            << "set aside";
        // The text begins with the attachments folder's path and yet names $user/c.txt; comparing
        // the beginnings of paths would let it through.
        QTest::newRow("In through .. out of the attachments folder") << "attach"
                                                                     << "999"
                                                                     << "$docs/../user/c.txt"
                                                                     << "$elsewhere/moved.txt"
                                                                     << "$docs/../user/c.txt"
                                                                     << "$db"
                                                                     << "set aside";
        // $docs/out is a link to the user's folder, so this path has no dots in it and still ends
        // at $user/c.txt.
        QTest::newRow("In through a linked folder out of the attachments folder")
            << "attach"
            << "999"
            << "$docs/out/c.txt"
            << "$elsewhere/moved.txt"
            << "$docs/out/c.txt"
            << "$db"
            << "set aside";
        // The record is stored, so the step counts as done. d.txt has the same content as att.txt,
        // but it must stay, though a move would have removed its source.
        QTest::newRow("In of a stored record, its identical source the user's") << "attach"
                                                                                << "$K1"
                                                                                << "$docs/att.txt"
                                                                                << "$user/d.txt"
                                                                                << "$docs/att.txt"
                                                                                << "$db"
                                                                                << "settled";
        // Undoing the In would take att.txt away from the record $K1, which still names it.
        QTest::newRow("In with a key never stored, to another record's file")
            << "attach"
            << "999"
            << "$docs/att.txt"
            << "$elsewhere/att.txt"
            << "$docs/att.txt"
            << "$db"
            << "set aside";
        // link.txt lies in the attachments folder but leads to $user/c.txt. The note goes, while
        // the link and its target stay.
        QTest::newRow("In to a link in the attachments folder") << "attach"
                                                                << "999"
                                                                << "$docs/link.txt"
                                                                << "$elsewhere/moved.txt"
                                                                << "$docs/link.txt"
                                                                << "$db"
                                                                << "settled";
        // Both files hold "attached", which looks like an Out that has only its source left to
        // remove; removing it would rob record $K1 of its file.
        QTest::newRow("Out of a record never stored, whose file another record names")
            << "attachment-out"
            << "999"
            << "$docs/att.txt"
            << "$docs/att.txt"
            << "$desktop/att.txt"
            << "$db"
            << "set aside";
        // The record exists and its file is missing, as in an Out broken off half-way, but
        // $user/gone.txt holds the user's own "mine" and must not be pulled into the attachments
        // folder.
        QTest::newRow("Out of a record whose file is gone, from a file of the user's")
            << "attachment-out"
            << "$K2"
            << "$docs/gone.txt"
            << "$docs/gone.txt"
            << "$user/gone.txt"
            << "$db"
            << "set aside";
        // The key is a real one, but its record names att.txt and the note speaks of e.txt.
        // Undoing the step would move $user/e.txt to $elsewhere.
        QTest::newRow("Delete of a stored record, of a file of the user's") << "attachment-delete"
                                                                            << "$K1"
                                                                            << "$docs/att.txt"
                                                                            << "$elsewhere/e.txt"
                                                                            << "$user/e.txt"
                                                                            << "$db"
                                                                            << "set aside";
        // The name ends in 5 while the note's key is 999, so the file is not this note's to
        // delete; its content is "not ours".
        QTest::newRow("Delete under another key's set-aside name") << "attachment-delete"
                                                                   << "999"
                                                                   << "$user/e.txt"
                                                                   << "$user/e.txt"
                                                                   << "$user/.voskelpro-deleting-5"
                                                                   << "$db"
                                                                   << "set aside";
        // Other_DB is a real copy of the database, so the note may still be finished by a start
        // that uses it.
        QTest::newRow("In for another database") << "attach"
                                                 << "999"
                                                 << "$docs/orphan.txt"
                                                 << "$elsewhere/orphan.txt"
                                                 << "$docs/orphan.txt"
                                                 << "$elsewhere/Other_DB"
                                                 << "waits";
        // Gone_DB is not created, so unlike the row above there is no database left that the note
        // could wait for.
        QTest::newRow("In for a database that is gone") << "attach"
                                                        << "999"
                                                        << "$docs/orphan.txt"
                                                        << "$elsewhere/orphan.txt"
                                                        << "$docs/orphan.txt"
                                                        << "$elsewhere/Gone_DB"
                                                        << "set aside";
        // Apart from the hold this would be an ordinary unfinished In, and orphan.txt would be
        // moved back to $elsewhere.
        QTest::newRow("a note another start is taking") << "attach"
                                                        << "999"
                                                        << "$docs/orphan.txt"
                                                        << "$elsewhere/orphan.txt"
                                                        << "$docs/orphan.txt"
                                                        << "$db"
                                                        << "taken";
        // "inbox" is not an attachment action, so the note is left where it is and not set aside.
        QTest::newRow("a note of the pad") << "inbox"
                                           << "999"
                                           << "$user/keep.txt"
                                           << "$user/keep.txt"
                                           << "$user/keep-copy.txt"
                                           << "$db"
                                           << "waits";
        // The same note as in the first row, which is set aside there; here the file's owner alone
        // makes the start leave it.
        QTest::newRow("a note of another user") << "attachment-out"
                                                << "999"
                                                << "$user/keep.txt"
                                                << "$user/keep.txt"
                                                << "$user/keep-copy.txt"
                                                << "$db"
                                                << "another user's";
    }

    void aNoteFromElsewhereTouchesNoFile()
    {
        QFETCH(QString, action);
        QFETCH(QString, key);
        QFETCH(QString, file);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, database);
        QFETCH(QString, note);
        // chown to a foreign user needs root, so elsewhere the case cannot be arranged.
        if (note == "another user's" && ::geteuid() != 0)
            QSKIP("only root can give a note to another user");

        Scene scene;
        // The equal contents are intended: keep with keep-copy, b with b2, and att.txt with d.txt
        // and the desktop's att.txt. They tempt a recovery that goes by content alone.
        const QList<std::pair<QString, QByteArray>> files{
            {"$user/keep.txt", "keep"},     {"$user/keep-copy.txt", "keep"},
            {"$user/b.txt", "bee"},         {"$user/b2.txt", "bee"},
            {"$user/c.txt", "sea"},         {"$user/d.txt", "attached"},
            {"$user/e.txt", "eee"},         {"$user/.voskelpro-deleting-5", "not ours"},
            {"$user/gone.txt", "mine"},     {"$docs/att.txt", "attached"},
            {"$docs/orphan.txt", "orphan"}, {"$desktop/att.txt", "attached"},
        };
        for (const auto& [path, contents] : files)
            TestFiles::writeFile(scene.expand(path), contents);
        // The links and the second database come after the files, since the copy and the links
        // need their sources in place for the snapshot below.
        QVERIFY(QFile::link(scene.user.path(), scene.expand("$docs/out")));
        QVERIFY(QFile::link(scene.expand("$user/c.txt"), scene.expand("$docs/link.txt")));
        QVERIFY(QFile::copy(scene.db.path, scene.expand("$elsewhere/Other_DB")));

        const QString noteFile =
            scene.leaveNote({{"action", action},
                             {"database", scene.expand(database)},
                             {"key", scene.expand(key).toLongLong()},
                             {"url", platform::UrlPath::fromLocalFile(scene.expand(file))},
                             {"from", scene.expand(from)},
                             {"to", scene.expand(to)},
                             {"copy", false}});
        if (note == "another user's") {
            // The case runs as root here, so a different owner id is enough to make the note
            // another user's.
            QCOMPARE(::chown(QFile::encodeName(noteFile).constData(), 65534, 65534), 0);
            note = "waits";
        }
        // Held as another organiser starting at the same time holds it.
        std::vector<platform::Intent> taken;
        // Intent::left() takes the notes of this action and holds them for as long as the vector
        // lives, which is to the end of the case. Exactly one must be found, or the start would be
        // tested without a hold.
        if (note == "taken") {
            taken = platform::Intent::left(scene.db.folder.path(), {action});
            QCOMPARE(taken.size(), std::size_t(1));
            note = "waits";
        }
        // Taken after the arranging is finished, so that a difference can only come from the
        // start.
        const QStringList userFiles = scene.userFiles();
        const QStringList programFiles = scene.programFiles();

        // The start.
        mAttachmentSteps::sFinishInterrupted();

        QCOMPARE(scene.userFiles(), userFiles);
        // What remains after removing the earlier names is new. A note that vanished does not show
        // in this list, so it is looked up separately.
        QStringList added = scene.programFiles();
        for (const QString& name : programFiles)
            added.removeOne(name);
        const bool noteThere = QFileInfo::exists(noteFile);
        if (note == "waits") {
            QVERIFY(noteThere);
            QCOMPARE(added, QStringList());
        } else if (note == "settled") {
            QVERIFY(!noteThere);
            QCOMPARE(added, QStringList());
        } else {
            // Where the user sees it, as it was, with the reason; never looked at again.
            QVERIFY(!noteThere);
            QCOMPARE(added.size(), 1);
            QVERIFY2(added.first().startsWith("Attachment step not acted on "),
                     qPrintable(added.first()));
            // The set-aside file is still the note's JSON, with a "not acted on" entry that
            // carries the reason.
            const QJsonObject aside =
                QJsonDocument::fromJson(TestFiles::readAll(scene.db.folder.filePath(added.first())))
                    .object();
            QCOMPARE(aside.value("to").toString(), scene.expand(to));
            QVERIFY(!aside.value("not acted on").toString().isEmpty());
            // A second start with the set-aside file present must leave the user's files alone as
            // well.
            mAttachmentSteps::sFinishInterrupted();
            QCOMPARE(scene.userFiles(), userFiles);
        }
    }

    // Another program holds the database through the start: the notes cost one short look
    // between them, and are put right once the database can be read.
    void aHeldDatabaseHoldsUpNothing()
    {
        // With the usual wait of 5000 ms, three notes waiting in turn would take 15 seconds. The
        // limit of 1000 ms below therefore shows that the start does not wait the usual time even
        // once.
        platform::SqlConnection::setBusyTimeout(5000);
        Scene scene;
        // The keys come out as 907, 907 and 909 from the name lengths 7, 7 and 9; no record has
        // them.
        for (const char* name : {"one.txt", "two.txt", "three.txt"})
            scene.leaveUnfinishedIn(name, 900 + qstrlen(name));
        int looks = 0;
        // The probe runs when the organiser opens a connection, so the count shows whether the
        // three notes share one look.
        mDatabase_SQLite::setConnectionProbe([&looks] { ++looks; });
        {
            platform::SqlConnection other(scene.db.path);
            // An exclusive transaction is meant to shut out readers as well, so the start cannot
            // even check whether a key is stored.
            QVERIFY(other.connect() && other.execute("BEGIN EXCLUSIVE"));
            QElapsedTimer start;
            start.start();
            // False says that notes are still waiting; the second call, with the database free,
            // must return true.
            QVERIFY(!mAttachmentSteps::sFinishInterrupted());
            QVERIFY2(start.elapsed() < 1000, qPrintable(QString::number(start.elapsed())));
            QCOMPARE(looks, 1);
            // Without knowing the records, the start must not move a file in either direction.
            for (const char* name : {"one.txt", "two.txt", "three.txt"})
                QVERIFY(QFileInfo::exists(scene.docs.filePath(name)));
            other.rollback();
        }
        QVERIFY(mAttachmentSteps::sFinishInterrupted());
        // The probe holds a reference to a local counter, so it is removed before the case ends.
        mDatabase_SQLite::setConnectionProbe({});
        for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
            // No record has the notes' keys, so each In is undone: the file leaves the attachments
            // folder and is back under its source name.
            QVERIFY(!QFileInfo::exists(scene.docs.filePath(name)));
            QCOMPARE(TestFiles::readAll(scene.user.filePath(name)), "file " + QByteArray(name));
        }
    }

    // The window's set-up that could not read the database leaves the notes to the next
    // activation that can, and tells nothing.
    void theWindowPutsRightWhenNextActivated()
    {
        platform::ScriptedResponder responder;
        Scene scene;
        // The window needs the cache database, so this comes before it is opened.
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        QPointer<wMain> window = MainWindowDriver::open();
        QVERIFY(window->lst1st->rowCount() > 0);
        // Messages from opening the window are dropped here, so the check at the end covers only
        // the set-up and the activation.
        responder.clear();
        // Written after the window is open, as opening it would already have dealt with the note.
        scene.leaveUnfinishedIn("plans.txt", 901);

        // The look finds the database held: its connection's first read fails as then.
        bool held = false;
        // exchange() returns the old value: false on the first connection, which sets the fault,
        // and true afterwards. Just one connection fails, and the later reads of the same set-up
        // succeed.
        mDatabase_SQLite::setConnectionProbe([&held] {
            if (!std::exchange(held, true))
                platform::SqlConnection::setStatementFault(1);
        });
        window->sSetupWindow();
        mDatabase_SQLite::setConnectionProbe({});
        // Taken back in case the fault was not used up, or the activation below would fail as
        // well.
        platform::SqlConnection::setStatementFault(0);
        QVERIFY(held);
        // The file has not moved, and the list is filled all the same: the failed look did not
        // stop the set-up.
        QVERIFY(QFileInfo::exists(scene.docs.filePath("plans.txt")));
        QVERIFY(window->lst1st->rowCount() > 0);

        // Sent by hand, so the case does not depend on a window system giving the window focus.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(window, &activate);
        QVERIFY(!QFileInfo::exists(scene.docs.filePath("plans.txt")));
        QCOMPARE(TestFiles::readAll(scene.user.filePath("plans.txt")), "file plans.txt");
        QCOMPARE(responder.texts().join(" / "), QString());
        // The window works on the scene's database, so it goes before the scene does; its deferred
        // deletions are carried out at once.
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
VOSKEL_TEST_MAIN(TestAttachmentRecovery)
#include "tst_attachmentrecovery.moc"
