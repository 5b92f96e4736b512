#include "TestEnvironment.h"

#include "platform/Files.h"
#include "platform/Intent.h"
#include "platform/KillPoint.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using platform::Intent;

namespace {

// Notes named from the start, as on a file system without unnamed files.
class NamedFiles
{
public:
    explicit NamedFiles(bool named) { platform::Files::setNamedFilesForTests(named); }
    ~NamedFiles() { platform::Files::setNamedFilesForTests(false); }
};

void addKindsOfNote()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("unnamed until whole") << false;
    QTest::newRow("named from the start") << true;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

const QJsonObject kNote{{"action", "attach"},
                        {"from", "/home/me/plans.txt"},
                        {"to", "/home/me/Attachments/plans.txt"},
                        {"key", 7}};

} // namespace

class TestIntent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A note is held for as long as its writer lives: another program can neither lock it nor
    // take it. Once the writer is gone, the next start takes it, whole, and only once.
    void aNoteIsHeldWhileItsWriterLives_data() { addKindsOfNote(); }
    void aNoteIsHeldWhileItsWriterLives()
    {
        QFETCH(bool, named);
        NamedFiles kind(named);
        QTemporaryDir folder;
        std::optional<Intent> writer(std::in_place);
        QVERIFY(writer->write(folder.path(), kNote));
        const QStringList names = entries(folder.path());
        QCOMPARE(names.size(), 1);
        QVERIFY(names[0].startsWith(".voskelpro-intent-"));

        const int other =
            ::open(QFile::encodeName(folder.filePath(names[0])).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(other >= 0);
        QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), -1);
        QCOMPARE(errno, EWOULDBLOCK);
        QVERIFY(Intent::left(folder.path(), {"attach"}).empty());

        // Let go without being forgotten, as by a writer that died.
        writer.reset();
        QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), 0);
        ::close(other);
        std::vector<Intent> left = Intent::left(folder.path(), {"attach"});
        QCOMPARE(left.size(), size_t(1));
        QCOMPARE(left[0].note(), kNote);
        QVERIFY(Intent::left(folder.path(), {"attach"}).empty());
        QVERIFY(Intent::left(folder.path(), {"inbox"}).empty());
        left[0].forget();
        QCOMPARE(entries(folder.path()), QStringList());
    }

    // Another program starting while a note is written, at any place the writer may pause,
    // neither takes it nor removes it: the note comes whole, under its name.
    void aStartUpMeanwhileTakesNoLiveNote_data() { addKindsOfNote(); }
    void aStartUpMeanwhileTakesNoLiveNote()
    {
        QFETCH(bool, named);
        NamedFiles kind(named);
        QTemporaryDir folder;
        int pauses = 0;
        QStringList taken;
        platform::KillPoint::setPauseForTests([&](int nth) {
            ++pauses;
            const QStringList before = entries(folder.path());
            const size_t left = Intent::left(folder.path(), {"attach"}).size();
            if (left != 0 || entries(folder.path()) != before)
                taken << QString("at place %1: %2 taken, %3 -> %4")
                             .arg(nth)
                             .arg(left)
                             .arg(before.join(' '), entries(folder.path()).join(' '));
        });
        Intent writer;
        const bool written = writer.write(folder.path(), kNote);
        platform::KillPoint::setPauseForTests({});
        QVERIFY(pauses > 0);
        QVERIFY2(taken.isEmpty(), qPrintable(taken.join('\n')));
        QVERIFY(written);

        const QStringList names = entries(folder.path());
        QCOMPARE(names.size(), 1);
        QFile file(folder.filePath(names[0]));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(file.readAll()).object(), kNote);
        writer.forget();
        QCOMPARE(entries(folder.path()), QStringList());
    }
};

VOSKEL_TEST_MAIN(TestIntent)
#include "tst_intent.moc"
