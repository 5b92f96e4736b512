/*
 * Sends whole files through encryption and decryption and judges the outcome by what lands on the
 * Desktop, which messages appear and what is spoken. An encrypted file is a Base64 body followed
 * by a 100-byte trailer, which holds the original name in UTF-8 padded with stars. Decryption
 * takes the output name from that trailer. The Desktop is emptied and a new source folder made
 * before each test, so a Desktop listing shows what that test left there. Several tests move the
 * encrypted file off the Desktop before decrypting, to keep input and result apart.
 */
#include "FullDisk.h"
#include "TestEnvironment.h"
#include "TestFiles.h"
#include "WaitingPipe.h"

#include "crypto/BlowfishOfb.h"
#include "crypto/mEncryptedFile.h"
#include "crypto/mEncryptionINT.h"
#include "crypto/mEncryptionSTD.h"
#include "platform/ScriptedResponder.h"
#include "platform/SpecialFolders.h"
#include "platform/Speech.h"
#include "platform/SpeechEngine.h"

#include <QRandomGenerator>

namespace {

const QString kSecret = QStringLiteral("Tr0ub4dor&3");

class RecordingEngine : public platform::SpeechEngine
{
public:
    QStringList spoken;
    void speak(const QString& text, std::function<void()> done) override
    {
        spoken << text;
        // Reports the phrase as finished at once, so the tests do not wait for real speech.
        done();
    }
};

QByteArray randomBytes(qsizetype size)
{
    // The buffer starts with undefined content, which is fine because the loop below sets each
    // byte, zero included.
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(QRandomGenerator::global()->bounded(256));
    return data;
}

using TestFiles::readAll;
using TestFiles::writeFile;

QString desktop()
{
    return platform::SpecialFolders::desktop();
}

// Joined by hand: QDir takes a name starting with ":" for a resource path.
QString onDesktop(const QString& name)
{
    return desktop() + '/' + name;
}

// Everything on the Desktop, hidden files included.
QStringList desktopEntries()
{
    // Hidden matters because outputs such as ".q73Enc" begin with a dot and would otherwise be
    // missed. Sorting by name lets the tests compare the result with a fixed list.
    return QDir(desktop()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                     QDir::Name);
}

} // namespace

class TestEncryptedFile : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    RecordingEngine m_speech;

    QString sourcePath(const QString& name) const { return m_folder->path() + '/' + name; }
    // Creates an input file in the temporary folder, away from the Desktop, so that it does not
    // show up in desktopEntries.
    QString source(const QString& name, const QByteArray& content)
    {
        const QString path = sourcePath(name);
        writeFile(path, content);
        return path;
    }

private Q_SLOTS:
    void init()
    {
        // Deletes the whole folder that desktop() names, so that must not be a real user's
        // Desktop. It is made again on the next line, which also repairs it after the test that
        // removes it.
        QDir(desktop()).removeRecursively();
        QDir().mkpath(desktop());
        // Replacing the pointer destroys the previous QTemporaryDir, which deletes its folder and
        // the earlier test's files.
        m_folder = std::make_unique<QTemporaryDir>();
        m_speech.spoken.clear();
        platform::Speech::setEngine(&m_speech);
    }

    // The engine is a member of this object and was handed over by address, so it is withdrawn
    // before the object goes away.
    void cleanupTestCase() { platform::Speech::setEngine(nullptr); }

    // First, so that no phrase of an earlier test is still on its way.
    void onlyDroppedFilesSpeakOnDecryption()
    {
        platform::ScriptedResponder responder;
        QVERIFY(mEncryptionSTD::sEncrypt(source("a.txt", "a"), kSecret));
        const QString encrypted = sourcePath("a.q73Enc");
        QVERIFY(QFile::rename(onDesktop("a.q73Enc"), encrypted));
        // Speech may arrive after the call has returned, so the check is repeated until the phrase
        // is there.
        QTRY_VERIFY(m_speech.spoken.contains("Encrypshun Complete"));

        // This route is for attachments. It writes the same file as the one below but must stay
        // silent.
        mEncryptionINT::sDecrypt(encrypted, kSecret);
        QCOMPARE(readAll(onDesktop("a.txt")), QByteArray("a"));
        // With the first result still in place, the second decryption would ask whether to replace
        // it.
        QVERIFY(QFile::remove(onDesktop("a.txt")));
        mEncryptionSTD::sDecrypt(encrypted, kSecret);
        // Speech keeps its order: the attachment's phrase would have come first.
        QTRY_VERIFY(m_speech.spoken.contains("Decrypshun Complete"));
        QCOMPARE(m_speech.spoken.count("Decrypshun Complete"), 1);
    }

    void theFileIsBodyThenNameTrailer()
    {
        platform::ScriptedResponder responder;
        const QByteArray content = "quarterly figures\n\x00\x01\xff";
        QVERIFY(mEncryptionSTD::sEncrypt(source("report.final.pdf", content), kSecret));

        BlowfishOfb cipher;
        QVERIFY(cipher.setKey(kSecret));
        // The name has 16 bytes, so 84 stars fill the trailer to 100. The name itself is written
        // in plain UTF-8, outside the cipher.
        const QByteArray expected =
            cipher.encryptToBase64(content) + "report.final.pdf" + QByteArray(84, '*');
        QCOMPARE(readAll(onDesktop("report.q73Enc")), expected);
        // The listing must hold the result alone, so a temporary file left behind would fail here.
        QCOMPARE(desktopEntries(), QStringList{"report.q73Enc"});
        QVERIFY(responder.shown.isEmpty());
        QTRY_VERIFY(m_speech.spoken.contains("Encrypshun Complete"));
    }

    void outputNames_data()
    {
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<QString>("outputName");
        // The base name ends at the first dot, not the last: "report.final.pdf" gives "report".
        // The full name is kept in the trailer.
        QTest::newRow("two extensions") << "report.final.pdf"
                                        << "report.q73Enc";
        QTest::newRow("no extension") << "notes"
                                      << "notes.q73Enc";
        // Nothing stands before the first dot, so the base name is empty and the output is just
        // the extension.
        QTest::newRow("leading dot") << ".profile"
                                     << ".q73Enc";
    }
    void outputNames()
    {
        QFETCH(QString, sourceName);
        QFETCH(QString, outputName);
        QCOMPARE(mEncryptedFile::fOutputName(sourceName), outputName);
        platform::ScriptedResponder responder;
        QVERIFY(mEncryptionSTD::sEncrypt(source(sourceName, "x"), kSecret));
        QCOMPARE(desktopEntries(), QStringList{outputName});
    }

    void filesComeBackWhole_data()
    {
        QTest::addColumn<qsizetype>("size");
        for (qsizetype size : {0, 1, 2, 3, 4})
            QTest::addRow("%lld bytes", qlonglong(size)) << size;
        // 196608 bytes divide evenly by 3 and encode to 262144 characters without equals signs.
        // One byte more, as in the next row, adds a padded group of four.
        QTest::newRow("block boundary") << qsizetype(3 * 64 * 1024);
        QTest::newRow("past a block boundary") << qsizetype(3 * 64 * 1024 + 1);
        QTest::newRow("several MB") << qsizetype(5 * 1024 * 1024 + 7);
    }
    void filesComeBackWhole()
    {
        QFETCH(qsizetype, size);
        platform::ScriptedResponder responder;
        const QByteArray content = randomBytes(size);
        QVERIFY(mEncryptionSTD::sEncrypt(source("data.bin", content), kSecret));
        const QString encrypted = onDesktop("data.q73Enc");
        // The body takes 4 characters for each started group of 3 bytes, and the trailer adds 100.
        // For 4 bytes that is 4 * 2 + 100 = 108; an empty file is the trailer alone, 100 bytes.
        QCOMPARE(QFileInfo(encrypted).size(), 4 * ((size + 2) / 3) + 100);

        mEncryptionSTD::sDecrypt(encrypted, kSecret);
        QCOMPARE(readAll(onDesktop("data.bin")), content);
        QVERIFY(responder.shown.isEmpty());
        // The encrypted file stays after decryption. The extra parentheses keep the macro from
        // reading the comma inside the braces as the end of an argument.
        QCOMPARE(desktopEntries(), (QStringList{"data.bin", "data.q73Enc"}));
    }

    void namesThatFitTheTrailerComeBack_data()
    {
        QTest::addColumn<QString>("name");
        // The longest name that fits: 99 bytes leave room for the one star that must close the
        // trailer.
        QTest::newRow("99 bytes") << QString(99, QLatin1Char('n'));
        QTest::newRow("accented") << QStringLiteral("r\u00e9sum\u00e9 \u65e5\u672c.txt");
        QTest::newRow("49 two-byte letters") << QString(49, QChar(0x00e9));
        QTest::newRow("leading colon") << QStringLiteral(":notes.txt");
        QTest::newRow("lone colon") << QStringLiteral(":");
        QTest::newRow("star before the year") << QStringLiteral("notes*2026.txt");
        // Only the run of stars at the end counts as padding, so stars inside the name survive.
        QTest::newRow("stars all through") << QStringLiteral("*a**b*.c*d");
        // 24 letters of four UTF-8 bytes (surrogate pairs in the program) and three more bytes.
        QTest::newRow("99 bytes outside the BMP")
            << QString::fromUcs4(QList<char32_t>(24, U'\U0001F600').constData(), 24) + ".tx";
    }
    void namesThatFitTheTrailerComeBack()
    {
        QFETCH(QString, name);
        platform::ScriptedResponder responder;
        QVERIFY(mEncryptionSTD::sEncrypt(source(name, "text"), kSecret));
        const QString encrypted = onDesktop(mEncryptedFile::fOutputName(name));
        // Looks at the raw trailer: the last 100 bytes must begin with the name in UTF-8.
        QCOMPARE(readAll(encrypted).right(100).left(name.toUtf8().size()), name.toUtf8());
        // The encrypted file gets an unrelated name, so the right output name can come from the
        // trailer alone.
        QFile::rename(encrypted, sourcePath("moved.q73Enc"));
        mEncryptionSTD::sDecrypt(sourcePath("moved.q73Enc"), kSecret);
        QCOMPARE(readAll(onDesktop(name)), QByteArray("text"));
        QVERIFY(responder.shown.isEmpty());
        // Guards against a file written by its bare name, which would land in the working
        // directory instead of the Desktop.
        QVERIFY(!QFileInfo::exists(QDir::currentPath() + '/' + name));
    }

    void namesTooLongForTheTrailerAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        // A name of 100 bytes would fill the trailer and leave no star, and decryption treats a
        // trailer without a star as corrupted.
        QTest::newRow("100 bytes") << QString(100, QLatin1Char('n'));
        // Only 50 characters but 100 bytes, which shows that the limit is measured in UTF-8 bytes.
        QTest::newRow("50 two-byte letters") << QString(50, QChar(0x00e9));
        QTest::newRow("100 bytes outside the BMP")
            << QString::fromUcs4(QList<char32_t>(25, U'\U0001F600').constData(), 25);
    }
    void namesTooLongForTheTrailerAreRefused()
    {
        QFETCH(QString, name);
        platform::ScriptedResponder responder;
        QVERIFY(!mEncryptionSTD::sEncrypt(source(name, "text"), kSecret));
        QCOMPARE(responder.shown.size(), 1);
        QVERIFY(responder.shown.first().text.startsWith("The File Name is Too Long"));
        QVERIFY(desktopEntries().isEmpty());
    }

    // The padding would take a "*" at the end of the name with it.
    void namesEndingInAStarAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        // With its padding stripped, "notes.txt*" would come back as "notes.txt".
        QTest::newRow("one star") << QStringLiteral("notes.txt*");
        // Here nothing would be left of the name at all.
        QTest::newRow("stars only") << QStringLiteral("***");
    }
    void namesEndingInAStarAreRefused()
    {
        QFETCH(QString, name);
        platform::ScriptedResponder responder;
        QVERIFY(!mEncryptionSTD::sEncrypt(source(name, "text"), kSecret));
        QCOMPARE(responder.texts(),
                 QStringList{"WARNING:|The File Name Ends in \"*\" and Could Not be Given Back "
                             "on Decryption ...\rPlease Rename the File and Try Again ..."});
        QVERIFY(desktopEntries().isEmpty());
        // A refused file must not be announced as complete.
        QVERIFY(m_speech.spoken.isEmpty());
    }

    void aSourceThatCannotBeReadSaysSoAndWritesNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("no file") << QString();
        QTest::newRow("missing") << QStringLiteral("/nonexistent/file.txt");
        QTest::newRow("folder") << QStringLiteral("FOLDER");
        QTest::newRow("named pipe") << QStringLiteral("PIPE");
        // This device delivers zeros without end, so reading it to the end would not finish.
        QTest::newRow("device") << QStringLiteral("/dev/zero");
    }
    void aSourceThatCannotBeReadSaysSoAndWritesNothing()
    {
        QFETCH(QString, path);
        // Declared outside the branch so that the pipe lasts until the test ends and not just
        // until the brace closes.
        std::unique_ptr<WaitingPipe> pipe;
        if (path == QLatin1String("FOLDER")) {
            path = sourcePath("folder");
            QDir().mkpath(path);
        } else if (path == QLatin1String("PIPE")) {
            path = sourcePath("pipe.txt");
            pipe = std::make_unique<WaitingPipe>(path);
        }
        platform::ScriptedResponder responder;
        QVERIFY(!mEncryptionSTD::sEncrypt(path, kSecret));
        QCOMPARE(responder.texts(), QStringList{"WARNING:|Problem Opening File for READ ..."});
        QVERIFY(desktopEntries().isEmpty());
        QVERIFY(m_speech.spoken.isEmpty());
    }

    // Only a regular file is decrypted: a named pipe would hold the window until written to.
    void decryptingReadsRegularFilesOnly_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("named pipe") << true;
        QTest::newRow("folder") << false;
    }
    void decryptingReadsRegularFilesOnly()
    {
        QFETCH(bool, pipe);
        const QString path = sourcePath("received.q73Enc");
        std::unique_ptr<WaitingPipe> waiting;
        if (pipe)
            waiting = std::make_unique<WaitingPipe>(path);
        else
            QVERIFY(QDir().mkdir(path));
        platform::ScriptedResponder responder;
        QVERIFY(!mEncryptedFile::fDecrypt(path, kSecret));
        QCOMPARE(responder.texts(),
                 QStringList{"WARNING:|Decryption Warning: 1002\rYou Attempted an Unsupported "
                             "Operation ..."});
        QVERIFY(desktopEntries().isEmpty());
    }

    // A full Desktop fails the result part-way, in the last flush: the file it was to replace
    // stays whole, the user is told why, and nothing else is left.
    void aFullDesktopKeepsTheEarlierFile_data()
    {
        QTest::addColumn<int>("disk");
        QTest::addColumn<bool>("decrypting");
        for (const bool decrypting : {false, true}) {
            const char* what = decrypting ? "decrypting" : "encrypting";
            QTest::addRow("%s, write seam", what) << int(FullDisk::WriteSeam) << decrypting;
            QTest::addRow("%s, small tmpfs", what) << int(FullDisk::SmallTmpfs) << decrypting;
        }
    }
    void aFullDesktopKeepsTheEarlierFile()
    {
        QFETCH(int, disk);
        QFETCH(bool, decrypting);
        FullDisk full(FullDisk::Kind(disk), desktop());
        // Where this kind of full disk cannot be set up, the row is skipped and not counted as a
        // failure.
        if (!full.skipReason().isEmpty())
            QSKIP(qPrintable(full.skipReason()));
        platform::ScriptedResponder responder;
        const QString plain = source("ledger.csv", randomBytes(20000));
        QString input = plain;
        QString target = onDesktop("ledger.q73Enc");
        if (decrypting) {
            // The input for decryption has to be made while there is still space, then moved away
            // so that the Desktop can hold the earlier file instead.
            QVERIFY(mEncryptedFile::fEncrypt(plain, kSecret));
            input = sourcePath("ledger.q73Enc");
            QVERIFY(QFile::rename(target, input));
            target = onDesktop("ledger.csv");
        }
        writeFile(target, "kept on the desktop");
        responder.answers.enqueue(0); // Replace
        // Comes last in the preparation, because the steps above still have to write to the
        // Desktop.
        full.fill(4096);

        if (decrypting)
            QVERIFY(!mEncryptedFile::fDecrypt(input, kSecret));
        else
            QVERIFY(!mEncryptedFile::fEncrypt(input, kSecret));
        // The first message is the question about replacing, the second the warning about the
        // failed write.
        QCOMPARE(responder.texts().size(), 2);
        // The system's reason, not a puzzle.
        QCOMPARE(responder.texts().last(),
                 QString("WARNING:|") +
                     (decrypting ? "Decryption Warning: 1002" : "Encryption Warning: 1001") +
                     "\rCould Not Write " + target + " ...\rNo space left on device");
        QCOMPARE(readAll(target), QByteArray("kept on the desktop"));
        QStringList left = desktopEntries();
        left.removeAll(".filler");
        QCOMPARE(left, QStringList{QFileInfo(target).fileName()});
    }

    void anExistingDesktopFileIsReplacedOnlyWithConsent_data()
    {
        QTest::addColumn<bool>("decrypting");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("encrypting, cancelled") << false << 1 << false;
        // The answer is the index of the button: 0 is Replace and 1 is Cancel.
        QTest::newRow("encrypting, replaced") << false << 0 << true;
        QTest::newRow("decrypting, cancelled") << true << 1 << false;
        QTest::newRow("decrypting, replaced") << true << 0 << true;
        // No answer given: the question's default button, as Return presses it.
        QTest::newRow("encrypting, Return") << false << -1 << false;
        QTest::newRow("decrypting, Return") << true << -1 << false;
    }
    void anExistingDesktopFileIsReplacedOnlyWithConsent()
    {
        QFETCH(bool, decrypting);
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        platform::ScriptedResponder responder;
        const QByteArray content = "the new content";
        const QString plain = source("letter.txt", content);
        QString target = onDesktop("letter.q73Enc");
        QString input = plain;
        if (decrypting) {
            QVERIFY(mEncryptionSTD::sEncrypt(plain, kSecret));
            input = sourcePath("letter.q73Enc");
            QVERIFY(QFile::rename(target, input));
            target = onDesktop("letter.txt");
        }
        writeFile(target, "kept on the desktop");
        // For -1 nothing is queued, which leaves the responder to fall back on the default button.
        if (answer >= 0)
            responder.answers.enqueue(answer);

        if (decrypting)
            mEncryptionSTD::sDecrypt(input, kSecret);
        else
            mEncryptionSTD::sEncrypt(input, kSecret);
        // The question is the single message, so cancelling does not bring up a warning as well.
        QCOMPARE(responder.shown.size(), 1);
        QCOMPARE(responder.shown.first().buttons, (QStringList{"Replace", "Cancel"}));
        QVERIFY(responder.shown.first().text.contains(QFileInfo(target).fileName()));
        // Compares two truth values: the old content must still be there exactly when the row says
        // the file was not replaced.
        QCOMPARE(readAll(target) == "kept on the desktop", !replaced);
        QCOMPARE(desktopEntries(), QStringList{QFileInfo(target).fileName()});
        if (replaced && decrypting)
            QCOMPARE(readAll(target), content);
    }

    void damagedFilesAreCorruptedAndWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray body = "QUJD"; // "ABC"
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("shorter than a trailer") << QByteArray("abc*");
        QTest::newRow("no star in the trailer") << body + QByteArray(100, 'A');
        // The name and its 92 stars make up the 100-byte trailer, which leaves a body of 3
        // characters. Base64 needs a multiple of 4.
        QTest::newRow("body cut short") << body.left(3) + "name.txt" + QByteArray(92, '*');
        QTest::newRow("body not Base64") << QByteArray("QU#D") + "name.txt" + QByteArray(92, '*');
        // The 262140 letters and "QQ==" together make 262144 characters, so the equals signs close
        // a piece of 4 * 64 * 1024 exactly. To a reader working in such pieces they look like a
        // proper end, yet "QUJD" still follows.
        QTest::newRow("padding inside the body") << QByteArray(4 * 64 * 1024 - 4, 'A') +
                                                        "QQ==" + "QUJD" + "name.txt" +
                                                        QByteArray(92, '*');
        // A trailer of stars alone leaves no name to write to.
        QTest::newRow("empty name") << body + QByteArray(100, '*');
        // The name is joined to the Desktop path, so one with a slash could put the file in
        // another folder. It is refused as damage, as are "." and "..", which name folders.
        QTest::newRow("path in the name") << body + "../x.txt" + QByteArray(92, '*');
        QTest::newRow("folder name") << body + "sub/x.txt" + QByteArray(91, '*');
        QTest::newRow("dot dot") << body + ".." + QByteArray(98, '*');
        QTest::newRow("dot") << body + "." + QByteArray(99, '*');
        QTest::newRow("not UTF-8") << body + "\xff\xfe.txt" + QByteArray(94, '*');
    }
    void damagedFilesAreCorruptedAndWriteNothing()
    {
        QFETCH(QByteArray, content);
        platform::ScriptedResponder responder;
        mEncryptionSTD::sDecrypt(source("damaged.q73Enc", content), kSecret);
        QCOMPARE(responder.texts(), QStringList{"WARNING:|The File appears to be Corrupted ..."});
        // The name and the body have to be checked before a result appears, since even a partly
        // written file would show up here.
        QVERIFY(desktopEntries().isEmpty());
        QVERIFY(m_speech.spoken.isEmpty());
    }

    void decryptingNeedsFourCharacters_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("3 characters") << "abc" << false;
        QTest::newRow("4 characters") << "abcd" << true;
    }
    void decryptingNeedsFourCharacters()
    {
        QFETCH(QString, secret);
        QFETCH(bool, accepted);
        platform::ScriptedResponder responder;
        QVERIFY(mEncryptionSTD::sEncrypt(source("memo.txt", "memo"), QStringLiteral("abcd")));
        // Takes the encrypted file off the Desktop, so the refused case can expect an empty one.
        QVERIFY(QFile::rename(onDesktop("memo.q73Enc"), sourcePath("memo.q73Enc")));
        mEncryptionSTD::sDecrypt(sourcePath("memo.q73Enc"), secret);
        if (accepted) {
            QVERIFY(responder.shown.isEmpty());
            QCOMPARE(readAll(onDesktop("memo.txt")), QByteArray("memo"));
        } else {
            // A short secret is met with information about the rule and not with a corruption
            // warning, and nothing is written.
            QCOMPARE(
                responder.texts(),
                QStringList{"INFORMATION:|A Shared Secret of 4-56 Characters is Required ..."});
            QVERIFY(desktopEntries().isEmpty());
        }
    }

    void aWrongSecretWritesBytesOfTheRightLength()
    {
        platform::ScriptedResponder responder;
        const QByteArray content = randomBytes(1000);
        QVERIFY(mEncryptionSTD::sEncrypt(source("w.bin", content), kSecret));
        mEncryptionSTD::sDecrypt(onDesktop("w.q73Enc"), QStringLiteral("another secret"));
        const QByteArray garbage = readAll(onDesktop("w.bin"));
        // The file format holds no check value for the secret. A wrong one decrypts to other bytes
        // of the same length, unlike the string route, which reports text that is not valid UTF-8.
        QCOMPARE(garbage.size(), content.size());
        QVERIFY(garbage != content);
    }

    void aMissingDesktopStopsBeforeWriting()
    {
        platform::ScriptedResponder responder;
        const QString plain = source("x.txt", "x");
        // Removed after the source was written, so the missing Desktop is the one obstacle.
        QDir(desktop()).removeRecursively();
        QVERIFY(!mEncryptionSTD::sEncrypt(plain, kSecret));
        QCOMPARE(responder.texts(), QStringList{"WARNING:|Problem Opening File for WRITE ..."});
        // Encryption must not create the Desktop folder by itself.
        QVERIFY(!QFileInfo::exists(desktop()));
    }
};

VOSKEL_TEST_MAIN(TestEncryptedFile)
#include "tst_encryptedfile.moc"
