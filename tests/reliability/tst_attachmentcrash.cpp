#include "../data/MainDatabaseFixture.h"
#include "FullDisk.h"
#include "WorkerProcess.h"

#include "mainwindow/mAttachmentSteps.h"
#include "platform/FileWriter.h"
#include "platform/SpecialFolders.h"
#include "platform/SqlConnection.h"
#include "platform/UrlPath.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QRandomGenerator>

#include <sys/statvfs.h>

// An attached file and its record change together, both or neither, whatever instant the
// program dies at. A worker runs one attachment action and is ended at the nth place a crash
// can land, for every n until the action runs to its end; then the start-up's recovery runs
// as the next start would, and the file and the record must stand as before the action or
// as it intended, with nothing of the action left behind. Another program may hold the
// database meanwhile (an open read makes the commit fail, an exclusive lock the first write).
class TestAttachmentCrash : public QObject
{
    Q_OBJECT

    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void write(const QString& path, const QByteArray& contents)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
    }

    // What an action or a writer leaves while it runs: a note, a set-aside file, a new file;
    // and a note the start-up did not take for the action's own.
    static QStringList hidden(const QString& folder)
    {
        return QDir(folder).entryList(
            {".voskelpro-intent-*", ".voskelpro-deleting-*", ".voskelpro-writer-*.part",
             "Attachment step not acted on *"},
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // The file of one action, the folder it lies in and the folder the action puts it in.
    struct Scene
    {
        QString action;
        QString file;
        QString target;
        QString placed() const { return target + "/" + QFileInfo(file).fileName(); }
    };

    // Both, or neither: the file where it was with its record as it was, or where the action
    // puts it with the record the action gives.
    static QString outcome(const MainDatabaseFixture& f, const Scene& scene,
                           const QByteArray& contents, qint64 key)
    {
        const bool there = read(scene.file) == contents && QFileInfo::exists(scene.file);
        const bool placed = read(scene.placed()) == contents && QFileInfo::exists(scene.placed());
        if (scene.action.startsWith("in-")) {
            const QString url = platform::UrlPath::fromLocalFile(scene.placed());
            const QString records =
                f.value(QString("SELECT count(*) FROM bas_doc_main WHERE doc_directory = '%1' "
                                "AND doc_hdr_pk = 1 AND doc_source = 1")
                            .arg(QString(url).replace("'", "''")));
            const bool copy = scene.action == "in-copy";
            if (there && !QFileInfo::exists(scene.placed()) && records == "0")
                return "before";
            if (placed && (copy ? there : !QFileInfo::exists(scene.file)) && records == "1")
                return "intended";
        } else {
            const QString records =
                f.value(QString("SELECT count(*) FROM bas_doc_main WHERE doc_pk = %1").arg(key));
            const bool gone = !QFileInfo::exists(scene.file);
            if (there && !QFileInfo::exists(scene.placed()) && records == "1")
                return "before";
            if (gone && (scene.action == "delete" || placed) && records == "0")
                return "intended";
        }
        return QString("neither: file %1, placed %2, %3")
            .arg(QFileInfo::exists(scene.file))
            .arg(QFileInfo::exists(scene.placed()))
            .arg(f.rows("SELECT doc_pk, doc_directory FROM bas_doc_main").join(", "));
    }

    // Holds the database as another program would, until it goes.
    struct Holder
    {
        Holder(const QString& path, const QString& how) : db(path)
        {
            if (how == "read")
                held = db.connect() && db.begin() &&
                       db.select("SELECT count(*) FROM bas_doc_main").has_value();
            else if (how == "exclusive")
                held = db.connect() && db.execute("BEGIN EXCLUSIVE");
            else
                held = true;
        }
        ~Holder() { db.rollback(); }
        platform::SqlConnection db;
        bool held = false;
    };

    // Runs the action ended at every place in turn; the places are found by running it. Out
    // puts the file on the Desktop.
    void everyStep(const QString& action, const QString& holding, const QString& userFolder)
    {
        MainDatabaseFixture f;
        f.addTask("Plans");
        QTemporaryDir home;
        QTemporaryDir attachments;
        f.setAttachmentsFolder(attachments.path());
        const QString inFolder = action.startsWith("in-") ? userFolder : attachments.path();
        const Scene scene{action, inFolder + "/plans it's mine.txt",
                          action.startsWith("in-") ? attachments.path()
                                                   : platform::SpecialFolders::desktop()};
        f.keep("before");

        for (int killAt = 1;; ++killAt) {
            QVERIFY2(killAt < 200, "the action never ran to its end");
            f.restore("before");
            for (const QString& folder : {inFolder, scene.target})
                for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                    QVERIFY(QFile::remove(folder + "/" + name));
            const QByteArray contents = "plans of run " + QByteArray::number(killAt);
            write(scene.file, contents);
            qint64 key = 0;
            if (!action.startsWith("in-")) {
                f.exec("INSERT INTO bas_doc_main (doc_updguid, doc_header, doc_hdr_pk, doc_date, "
                       "doc_directory, doc_viewname, doc_diskname, doc_freetext, doc_source) "
                       "VALUES ('Virgin', 'Plans', 1, 'd', ?, 'plans', 'plans', '', 1)",
                       {platform::UrlPath::fromLocalFile(scene.file)});
                key = f.value("SELECT max(doc_pk) FROM bas_doc_main").toLongLong();
            }

            QStringList lines;
            QString end;
            {
                Holder holder(f.path, holding);
                QVERIFY(holder.held);
                WorkerProcess worker("attachment", f.folder.path(), home.path(),
                                     {action, QString::number(killAt), scene.file, scene.target,
                                      QString::number(key),
                                      platform::UrlPath::fromLocalFile(scene.file)});
                end = worker.endAtPlace(killAt);
                lines = worker.lines;
            }
            QVERIFY2(end == "ended" || end == "finished", qPrintable(end));
            const bool finished = end == "finished";
            const QString what = QString("%1, %2 held, ended at place %3: ")
                                     .arg(action, holding)
                                     .arg(finished ? 0 : killAt);

            // No warning is on screen while the file is half-way.
            for (const QString& line : std::as_const(lines))
                if (line.startsWith("message: "))
                    QVERIFY2(line.startsWith("message: from=1 to=0 |"), qPrintable(what + line));

            // The next start.
            platform::FileWriter::removeLeftoversOfDeadWriters();
            mAttachmentSteps::sFinishInterrupted();

            const QString state = outcome(f, scene, contents, key);
            QVERIFY2(state == "before" || state == "intended", qPrintable(what + state));
            if (finished)
                QCOMPARE(state, holding == "none" ? QString("intended") : QString("before"));
            for (const QString& folder : {f.folder.path(), inFolder, scene.target})
                QVERIFY2(hidden(folder).isEmpty(), qPrintable(what + hidden(folder).join(' ')));
            if (finished)
                break;
        }
    }

private Q_SLOTS:
    void eachStepOfEachAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("holding");
        for (const char* action : {"in-move", "in-copy", "out", "delete"})
            for (const char* holding : {"none", "read", "exclusive"})
                QTest::addRow("%s, %s held", action, holding) << action << holding;
    }

    void eachStepOfEachAction()
    {
        QFETCH(QString, action);
        QFETCH(QString, holding);
        QTemporaryDir user;
        everyStep(action, holding, user.path());
    }

    // A move onto another disk is a copy, then the original's removal.
    void eachStepOfAMoveToAnotherDisk_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("holding");
        for (const char* action : {"in-move", "out"})
            for (const char* holding : {"none", "read"})
                QTest::addRow("%s, %s held", action, holding) << action << holding;
    }

    void eachStepOfAMoveToAnotherDisk()
    {
        QFETCH(QString, action);
        QFETCH(QString, holding);
        // In takes the user's file from the other disk; Out puts it there, on the Desktop.
        FullDisk other(FullDisk::SmallTmpfs,
                       action == "out" ? platform::SpecialFolders::desktop() : QString(), 1 << 20);
        if (!other.skipReason().isEmpty())
            QSKIP(qPrintable(other.skipReason()));
        QTemporaryDir here;
        everyStep(action, holding, action == "in-move" ? other.path() : here.path());
    }

    // Killed while a large file is on its way to another disk, the original stays whole
    // and the copy goes at the next start.
    void aKillDuringALargeMoveLeavesTheOriginalWhole()
    {
        constexpr qint64 size = 300 * 1024 * 1024;
        FullDisk desktop(FullDisk::SmallTmpfs, platform::SpecialFolders::desktop(), 2 * size);
        if (!desktop.skipReason().isEmpty())
            QSKIP(qPrintable(desktop.skipReason()));
        MainDatabaseFixture f;
        f.addTask("Plans");
        QTemporaryDir home;
        QTemporaryDir attachments;
        f.setAttachmentsFolder(attachments.path());
        const Scene scene{"out", attachments.filePath("film.mov"), desktop.path()};
        {
            QFile film(scene.file);
            QVERIFY(film.open(QIODevice::WriteOnly));
            QByteArray block(1024 * 1024, Qt::Uninitialized);
            QRandomGenerator random(46);
            for (qint64 written = 0; written < size; written += block.size()) {
                random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
                QCOMPARE(film.write(block), block.size());
            }
        }
        const QByteArray digest = [&] {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            QFile film(scene.file);
            return film.open(QIODevice::ReadOnly) && hash.addData(&film) ? hash.result()
                                                                         : QByteArray();
        }();
        f.exec("INSERT INTO bas_doc_main (doc_updguid, doc_header, doc_hdr_pk, doc_date, "
               "doc_directory, doc_viewname, doc_diskname, doc_freetext, doc_source) VALUES "
               "('Virgin', 'Plans', 1, 'd', ?, 'film', 'film', '', 1)",
               {platform::UrlPath::fromLocalFile(scene.file)});
        const qint64 key = f.value("SELECT max(doc_pk) FROM bas_doc_main").toLongLong();

        WorkerProcess worker("attachment", f.folder.path(), home.path(),
                             {"out", "0", scene.file, scene.target, QString::number(key),
                              platform::UrlPath::fromLocalFile(scene.file)});
        // Killed once a part of the copy is on the other disk: looked at every millisecond,
        // as the copy takes only a fraction of a second.
        const auto usedNow = [&] {
            struct statvfs disk = {};
            ::statvfs(QFile::encodeName(desktop.path()).constData(), &disk);
            return qint64(disk.f_blocks - disk.f_bfree) * qint64(disk.f_frsize);
        };
        const qint64 before = usedNow();
        QDeadlineTimer deadline(120000);
        while (usedNow() < before + 16 * 1024 * 1024 && !worker.process.waitForFinished(1))
            QVERIFY(!deadline.hasExpired());
        QVERIFY2(worker.process.state() == QProcess::Running, "the move ended before the kill");
        worker.process.kill();
        QVERIFY(worker.process.waitForFinished());

        QCryptographicHash hash(QCryptographicHash::Sha256);
        QFile film(scene.file);
        QVERIFY(film.open(QIODevice::ReadOnly) && hash.addData(&film));
        QCOMPARE(hash.result(), digest);
        film.close();
        platform::FileWriter::removeLeftoversOfDeadWriters();
        mAttachmentSteps::sFinishInterrupted();
        QCOMPARE(QDir(desktop.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(f.value(QString("SELECT count(*) FROM bas_doc_main WHERE doc_pk = %1").arg(key)),
                 QString("1"));
        QVERIFY(hidden(f.folder.path()).isEmpty());
    }
};

VOSKEL_TEST_MAIN(TestAttachmentCrash)
#include "tst_attachmentcrash.moc"
