/*
 * Runs the writer and the file placing functions on real temporary folders and compares whole
 * folder listings as well as contents, so a stray leftover fails a test just as wrong bytes do.
 * Trouble is brought in from outside: a switch picks how new files are made, a full disk makes
 * writes fail, and a start of another program is played by a plain function call. The folder for
 * the writers' notes belongs to the test object and is shared by its tests, so a test that puts
 * something there has to take it out again.
 */
#include "FullDisk.h"
#include "TestEnvironment.h"
#include "TestFiles.h"
#include "WaitingPipe.h"

#include "platform/FileWriter.h"
#include "platform/Files.h"
#include "platform/Intent.h"
#include "platform/KillPoint.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>

using platform::FileWriter;

namespace {

using TestFiles::readAll;
using TestFiles::writeFile;

// What a folder holds, hidden files included, the full disk's filler left out.
QStringList entries(const QString& folder)
{
    // On Unix, Qt lists pipes, devices and broken links only with QDir::System, so without it a
    // wrongly placed pipe would go unseen. The names come sorted, and the expected lists must be
    // in the same order.
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(".filler");
    return names;
}

// New files named from the start, as on a file system without unnamed files.
class NamedFiles
{
public:
    // The switch is not tied to one writer, so it is held by scope: a failed check returns from
    // the test early and the destructor still resets it. It resets to false, not to the earlier
    // value, so an inner guard would end an outer one.
    explicit NamedFiles(bool named = true) { platform::Files::setNamedFilesForTests(named); }
    ~NamedFiles() { platform::Files::setNamedFilesForTests(false); }
};

void addKindsOfNewFile()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("unnamed new file") << false;
    QTest::newRow("named new file") << true;
}

// What each program does first as it starts, as far as new files and notes go.
void startUp()
{
    // Called for their effect on the folders; what a test looks at afterwards is which files are
    // still there.
    FileWriter::removeLeftoversOfDeadWriters();
    platform::Intent::left(platform::ProgramFolder::path(), {"attach"});
}

// Repeats the alphabet, so a byte tells its place within 26: byte 27 is 'b', as 27 % 26 is 1.
// Contents that are cut short or shifted by a few bytes then differ from the expected ones, which
// a run of one letter would hide in the shifted case.
QByteArray pattern(qsizetype size)
{
    // The bytes start out undefined, so the loop has to set all of them.
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char('a' + i % 26);
    return data;
}

} // namespace

class TestFileWriter : public QObject
{
    Q_OBJECT

    // Where writers note down the names of their new files.
    TempProgramFolder m_program;

private Q_SLOTS:
    void replacesWholeAndKeepsPermissions_data() { addKindsOfNewFile(); }
    void replacesWholeAndKeepsPermissions()
    {
        QFETCH(bool, named);
        NamedFiles kind(named);
        QTemporaryDir dir;
        const QString path = dir.filePath("notes.txt");
        // The old text is the longer one on purpose: writing over it in place without cutting it
        // would leave its tail behind "new".
        writeFile(path, "old and longer than the new text");
        // A mode that new files seldom get by default, so finding it afterwards means it was
        // carried over from the old file.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        QVERIFY(FileWriter::writeFile(path, "new"));
        QCOMPARE(readAll(path), QByteArray("new"));
        struct stat written = {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &written), 0);
        // st_mode also holds the file type, 0100640 for a regular file; the mask leaves the
        // permission bits.
        QCOMPARE(written.st_mode & 0777, 0640u);
        QCOMPARE(entries(dir.path()), QStringList{"notes.txt"});
    }

    void keepNeverReplaces_data() { addKindsOfNewFile(); }
    void keepNeverReplaces()
    {
        QFETCH(bool, named);
        NamedFiles kind(named);
        QTemporaryDir dir;
        const QString path = dir.filePath("result.bin");
        FileWriter writer(path, FileWriter::Existing::Keep);
        // The path is still free here, so opening succeeds and the clash can only come up at the
        // commit.
        QVERIFY(writer.open());
        QVERIFY(writer.write("mine"));
        // Another program puts a file there meanwhile.
        writeFile(path, "theirs");
        QVERIFY(!writer.commit());
        // The errno value lets a caller tell a taken name from other failures, such as a full
        // disk.
        QCOMPARE(writer.error(), EEXIST);
        QCOMPARE(readAll(path), QByteArray("theirs"));
        // The failed writer is still in scope, so its new file must be gone by the time commit
        // returns, not just once the writer is destroyed.
        QCOMPARE(entries(dir.path()), QStringList{"result.bin"});

        QVERIFY(QFile::remove(path));
        // With the name free again a new writer for the same path succeeds, so the failed one left
        // nothing that stands in the way.
        FileWriter again(path, FileWriter::Existing::Keep);
        QVERIFY(again.open() && again.write("mine") && again.commit());
        QCOMPARE(readAll(path), QByteArray("mine"));
        QCOMPARE(entries(dir.path()), QStringList{"result.bin"});
    }

    // Files of the writer's names or a note's that no writer noted down are the user's: a
    // write into their folder and the next start leave them as they are, as they leave a live
    // writer's new file and a link or a folder of those names.
    void usersFilesStay_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        // Near misses as well as close matches: five characters in place of six, .parts for .part,
        // no leading dot, or a hyphen among the six. A looser or a stricter match on names would
        // both have to pass these rows.
        for (const char* name : {".secret.part", ".backup.part", ".mynote.part", ".notes1.part",
                                 ".mydata.part", ".abc123.part", ".voskelpro-writer-zz9999.part",
                                 ".voskelpro-writer-aB3dE.part", ".voskelpro-writer-aB3dE9.parts",
                                 "voskelpro-writer-aB3dE9.part", ".voskelpro-writer-aB-dE9.part",
                                 ".voskelpro-aB3dE9.part", ".voskelpro-intent-ABC123"})
            QTest::newRow(name) << QString(name) << QByteArray("the user's");
        // Empty files get rows of their own, since a file without contents could be mistaken for a
        // new file that was never written to.
        QTest::newRow(".voskelpro-intent-ABC123, empty")
            << ".voskelpro-intent-ABC123" << QByteArray();
        QTest::newRow(".voskelpro-writer-zz9999.part, empty")
            << ".voskelpro-writer-zz9999.part" << QByteArray();
    }
    void usersFilesStay()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        // The guard, the folder and the live writer belong to one round, so the second kind of new
        // file starts from a fresh folder. The program folder is the exception and is emptied by
        // hand at the end of the round.
        for (const bool named : {false, true}) {
            NamedFiles kind(named);
            QTemporaryDir dir;
            FileWriter live(dir.filePath("live.txt"));
            QVERIFY(live.open());
            QVERIFY(live.write("still being written"));
            // The same name goes into both places where a start might look: the folder being
            // written to and the one that holds the notes.
            for (const QString& folder : {dir.path(), m_program.path()})
                writeFile(folder + "/" + name, contents);
            // The link points at the user's file, so the checks below would show both a removed
            // link and a removed target.
            QVERIFY(QFile::link(dir.filePath(name), dir.filePath(".voskelpro-writer-link00.part")));
            QVERIFY(QDir(dir.path()).mkdir(".voskelpro-writer-folder.part"));

            // A second writer finishes in the same folder while the first is still open, then a
            // start follows; only after both does the first one commit.
            QVERIFY(FileWriter::writeFile(dir.filePath("next.txt"), "next"));
            startUp();
            QVERIFY(live.commit());
            QCOMPARE(readAll(dir.filePath("live.txt")), QByteArray("still being written"));
            for (const QString& folder : {dir.path(), m_program.path()}) {
                QVERIFY(QFileInfo(folder + "/" + name).isFile());
                QCOMPARE(readAll(folder + "/" + name), contents);
            }
            QStringList kept = {name, ".voskelpro-writer-folder.part",
                                ".voskelpro-writer-link00.part", "live.txt", "next.txt"};
            // The place of the row's name varies: ".secret.part" comes first, while
            // "voskelpro-writer-aB3dE9.part", having no dot, comes last after "next.txt".
            kept.sort();
            QCOMPARE(entries(dir.path()), kept);
            // Only the planted file may be here, so the notes of both finished writers must be
            // gone too.
            QCOMPARE(entries(m_program.path()), QStringList{name});
            // The program folder outlives the round; a file left here would break the exact
            // listing in the next round and in other tests.
            QVERIFY(QFile::remove(m_program.filePath(name)));
        }
    }

    // Another program starting while a writer works takes nothing of the writer's, at any
    // place the writer may pause: its new file and the note of the file's name stay, and
    // the file comes whole.
    void aStartUpMeanwhileTakesNothing_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("replace");
        QTest::newRow("unnamed new file, replacing") << false << true;
        QTest::newRow("named new file, replacing") << true << true;
        QTest::newRow("unnamed new file, kept") << false << false;
        QTest::newRow("named new file, kept") << true << false;
    }
    void aStartUpMeanwhileTakesNothing()
    {
        QFETCH(bool, named);
        QFETCH(bool, replace);
        NamedFiles kind(named);
        QTemporaryDir dir;
        const QString path = dir.filePath("plans.txt");
        // The rows that keep existing files start without one, so the commit is expected to
        // succeed in all four rows.
        if (replace)
            writeFile(path, "old plans");
        int pauses = 0;
        QStringList taken;
        // Called at the places where the writer may pause. Differences are gathered instead of
        // checked here, because a failing QCOMPARE would return from the lambda alone and the test
        // would go on.
        platform::KillPoint::setPauseForTests([&](int nth) {
            ++pauses;
            // Both folders go into one list, so a lost note shows up just like a lost new file.
            const QStringList before = entries(dir.path()) + entries(m_program.path());
            startUp();
            const QStringList after = entries(dir.path()) + entries(m_program.path());
            if (after != before)
                taken << QString("at place %1: %2 -> %3")
                             .arg(nth)
                             .arg(before.join(' '), after.join(' '));
        });
        FileWriter writer(path,
                          replace ? FileWriter::Existing::Replace : FileWriter::Existing::Keep);
        // The result is kept for later so that no check can return before the pause function is
        // taken off; it refers to local variables and must not outlive this test.
        const bool written = writer.open() && writer.write("new plans") && writer.commit();
        platform::KillPoint::setPauseForTests({});
        // Without this the test would pass having tried nothing if the writer never paused.
        QVERIFY(pauses > 0);
        QVERIFY2(taken.isEmpty(), qPrintable(taken.join('\n')));
        QVERIFY(written);
        QCOMPARE(readAll(path), QByteArray("new plans"));
        QCOMPARE(entries(dir.path()), QStringList{"plans.txt"});
        QCOMPARE(entries(m_program.path()), QStringList());
    }

    // A full disk fails a small file in the last flush and a large one part-way; either
    // way the earlier file is untouched, nothing else is left, and the caller is told.
    void aFullDiskKeepsTheEarlierFile_data()
    {
        QTest::addColumn<int>("disk");
        QTest::addColumn<int>("size");
        // Two sizes by two kinds of full disk make four rows.
        for (const int size : {6000, 300000}) {
            QTest::addRow("%d bytes, write seam", size) << int(FullDisk::WriteSeam) << size;
            QTest::addRow("%d bytes, small tmpfs", size) << int(FullDisk::SmallTmpfs) << size;
        }
    }
    void aFullDiskKeepsTheEarlierFile()
    {
        QFETCH(int, disk);
        QFETCH(int, size);
        FullDisk full{FullDisk::Kind(disk)};
        if (!full.skipReason().isEmpty())
            QSKIP(qPrintable(full.skipReason()));
        const QString path = full.filePath("Voskelpro_GeneralSettings.q73");
        // The earlier file has to be in place before the disk is filled, as there may be no room
        // for it afterwards.
        writeFile(path, "<pLastDB>[SQLite] file:///home/me/Voskelpro_DB</pLastDB>\n");
        full.fill(4096);

        const QByteArray contents = pattern(size);
        QString error;
        QVERIFY(!FileWriter::writeFile(path, contents, &error));
        // The caller gets the system's own text for ENOSPC, in the language of the current locale,
        // so it is compared with strerror and not with fixed words.
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        QCOMPARE(readAll(path),
                 QByteArray("<pLastDB>[SQLite] file:///home/me/Voskelpro_DB</pLastDB>\n"));
        QCOMPARE(entries(full.path()), QStringList{"Voskelpro_GeneralSettings.q73"});

        // The same write succeeds once there is room, which shows that space was the only obstacle
        // and that the failure left nothing blocking the path.
        full.free();
        QVERIFY(FileWriter::writeFile(path, contents));
        QCOMPARE(readAll(path), contents);
        QCOMPARE(entries(full.path()), QStringList{"Voskelpro_GeneralSettings.q73"});
    }

    void copyOntoAFullDiskPlacesNothing_data() { FullDisk::addRows("copy in"); }
    void copyOntoAFullDiskPlacesNothing()
    {
        QFETCH(int, disk);
        FullDisk full{FullDisk::Kind(disk)};
        if (!full.skipReason().isEmpty())
            QSKIP(qPrintable(full.skipReason()));
        // The source is kept outside the full disk, so filling that disk cannot touch it.
        QTemporaryDir elsewhere;
        const QString source = elsewhere.filePath("scan.pdf");
        writeFile(source, pattern(20000));
        full.fill(8192);
        QCOMPARE(platform::Files::copyInto(source, full.path(), "scan.pdf"),
                 int(platform::Files::DiskFull));
        // A partly copied file would be listed here.
        QVERIFY(entries(full.path()).isEmpty());
        QCOMPARE(readAll(source), pattern(20000));
    }

    // Onto another disk a move is a copy; the original must outlive a copy that failed.
    void moveOntoAFullDiskKeepsTheOriginal()
    {
        // A tmpfs is a file system of its own, so a plain rename from the other folder cannot do
        // the move and the bytes have to be copied.
        FullDisk full(FullDisk::SmallTmpfs);
        if (!full.skipReason().isEmpty())
            QSKIP(qPrintable(full.skipReason()));
        QTemporaryDir elsewhere;
        const QString source = elsewhere.filePath("scan.pdf");
        writeFile(source, pattern(20000));
        full.fill(8192);
        QCOMPARE(platform::Files::moveInto(source, full.path(), "scan.pdf"),
                 int(platform::Files::DiskFull));
        QVERIFY(entries(full.path()).isEmpty());
        QCOMPARE(readAll(source), pattern(20000));

        full.free();
        QCOMPARE(platform::Files::moveInto(source, full.path(), "scan.pdf"),
                 int(platform::Files::Success));
        // The original goes only after a copy that succeeded; the failed move above left it whole.
        QVERIFY(!QFile::exists(source));
        QCOMPARE(readAll(full.filePath("scan.pdf")), pattern(20000));
    }

    // Only regular files are placed: a named pipe would hold the caller until written to.
    void specialFilesAreNeverPlaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("copy");
        QTest::newRow("pipe, copied") << "pipe" << true;
        QTest::newRow("pipe, moved") << "pipe" << false;
        QTest::newRow("folder, copied") << "folder" << true;
        QTest::newRow("folder, moved") << "folder" << false;
        // Never moved: a wrong move would take the device away.
        QTest::newRow("device, copied") << "device" << true;
    }
    void specialFilesAreNeverPlaced()
    {
        QFETCH(QString, kind);
        QFETCH(bool, copy);
        QTemporaryDir from;
        QTemporaryDir folder;
        // Declared after the folder that holds it, so it is destroyed first, and kept to the end
        // of the test so that the pipe is there for all the checks.
        std::unique_ptr<WaitingPipe> pipe;
        QString source = from.filePath("item");
        if (kind == "pipe")
            pipe = std::make_unique<WaitingPipe>(source);
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(source));
        else
            source = "/dev/null";
        const int code = copy ? platform::Files::copyInto(source, folder.path(), "item")
                              : platform::Files::moveInto(source, folder.path(), "item");
        // The item does exist, but anything other than a regular file is reported as not found.
        // That holds for a copy and a move alike.
        QCOMPARE(code, int(platform::Files::NotFound));
        QVERIFY(entries(folder.path()).isEmpty());
        QVERIFY(QFileInfo::exists(source));
        // This function takes the full target path, not a folder and a name, and must refuse the
        // same kinds of item.
        QVERIFY(!platform::Files::copyWithoutReplacing(source, folder.filePath("item")));
        QVERIFY(entries(folder.path()).isEmpty());
    }
};

VOSKEL_TEST_MAIN(TestFileWriter)
#include "tst_filewriter.moc"
