/*
 * Runs the pad's start-up and checks what it leaves behind: the settings file, the online flag,
 * the messages shown and the hot key grabbed. A test first sets the scene in a fresh PadFixture
 * (settings, program folder, the grab's answer), because Event_Open acts on all of it in one call.
 * Messages and grabs are recorded by the fixture, so nothing waits for a user. Pressing the hot
 * key and asking for the open pad then shows whether the start went through. The last three tests
 * check helpers and the reporting of exceptions without a start-up.
 */
#include "FullDisk.h"
#include "PadFixture.h"

#include "pad/mGeneralSettings.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QTextEdit>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// Throws from its event handler, as a handler that nothing guards would.
class Thrower : public QObject
{
public:
    bool event(QEvent*) override { throw std::runtime_error("disk gone"); }
};

} // namespace

class TestPadStartup : public QObject
{
    Q_OBJECT

    QScopedPointer<PadFixture> f;

private Q_SLOTS:
    void init() { f.reset(new PadFixture); }
    // Emptied here so that one fixture is gone before the next is built: reset(new PadFixture) by
    // itself would construct the new one while the old still lived.
    void cleanup() { f.reset(); }

    void noSettingsFileWritesTheShortFormAndStaysOffline()
    {
        QFile::remove(f->settingsFile());
        pad::App()->Event_Open();
        // The database entry is the fourth line here too, and it is empty: with nothing to connect
        // to, the pad stays offline and has nothing to warn about.
        QCOMPARE(f->read(f->settingsFile()),
                 QByteArray("<pReserved1></pReserved1>\n"
                            "<pReserved2></pReserved2>\n"
                            "<pUpdateAtStartup>TRUE</pUpdateAtStartup>\n"
                            "<pLastDB></pLastDB>\n"
                            "<pFennarseDB></pFennarseDB>\n"
                            "<pReserved3></pReserved3>\n"
                            "<p2ColourGrid>TRUE</p2ColourGrid>\n"));
        QVERIFY(!pad::App()->pVOSKELOnline);
        QVERIFY(f->responder.shown.isEmpty());
        // The hot key works all the same.
        QCOMPARE(f->grabs, (QList<QPair<int, int>>{{36, 2560}}));
        PadFixture::pressHotKey();
        QVERIFY(PadFixture::openPad());
    }

    void mainProgramsSettings_data()
    {
        QTest::addColumn<QString>("lastDB"); // %1 stands for the database's URL path
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("warning");
        QTest::newRow("database") << "[SQLite] %1" << true << "";
        QTest::newRow("tag in lower case") << "[sqlite] %1" << true << "";
        QTest::newRow("other tag") << "[MySQL] %1" << false << "";
        QTest::newRow("none") << "" << false << "";
        // The suffixes -gone and -text make names beside the database; the test writes the -text
        // file and leaves -gone missing.
        QTest::newRow("file missing") << "[SQLite] %1-gone" << false
                                      << "Warning:  Could Not Connect to Database (4) ...\nThe "
                                         "Database File Does Not Exist ...";
        QTest::newRow("no file item") << "[SQLite] http://example.org/db" << false
                                      << "Warning:  Could Not Connect to Database (5) ...\nThe "
                                         "Database File May Not Exist ...";
        QTest::newRow("not a database")
            << "[SQLite] %1-text" << false << "Warning:  Could Not Connect to Database (3) ...";
    }

    // The main program's nine-line file gives the pad its database from line 4 and is
    // never rewritten by the pad.
    void mainProgramsSettings()
    {
        QFETCH(QString, lastDB);
        QFETCH(bool, online);
        QFETCH(QString, warning);
        f->write(f->path + "-text", "just some text, long enough to be no database at all");
        // QString::arg complains when the text has no placeholder, so rows without %1 pass as they
        // are.
        PadFixture::setLastDB(lastDB.contains("%1") ? lastDB.arg(f->url) : lastDB);
        const QByteArray before = f->read(f->settingsFile());
        // Makes sure the start meets the nine-line form and not the pad's own seven lines, so that
        // the later comparison means something.
        QCOMPARE(before.count('\n'), 9);

        pad::App()->Event_Open();
        QCOMPARE(pad::App()->pVOSKELOnline, online);
        QCOMPARE(pad::mGeneralSettings::GETpLastDB(),
                 lastDB.contains("%1") ? lastDB.arg(f->url) : lastDB);
        QCOMPARE(f->read(f->settingsFile()), before);
        if (warning.isEmpty()) {
            QVERIFY(f->responder.shown.isEmpty());
        } else {
            // The count goes first: a failing QCOMPARE leaves the method, so shown[0] is not read
            // from an empty list.
            QCOMPARE(f->responder.shown.size(), 1);
            QCOMPARE(f->responder.shown[0].heading, QString("WARNING:"));
            QVERIFY2(f->responder.shown[0].text.startsWith(warning),
                     qPrintable(f->responder.shown[0].text));
        }
    }

    void unreadableSettingsFileIsLeftAlone()
    {
        QFile::remove(f->settingsFile());
        // A folder of that name exists, so the settings do not count as missing, yet they cannot
        // be read as a file. The pad then starts as with no database: offline, without a message,
        // and with its hot key.
        QVERIFY(QDir(f->folder.path()).mkdir("Voskelpro_GeneralSettings.q73"));
        pad::App()->Event_Open();
        QVERIFY(QFileInfo(f->settingsFile()).isDir());
        QVERIFY(!pad::App()->pVOSKELOnline);
        QVERIFY(f->responder.shown.isEmpty());
        QCOMPARE(f->grabs.size(), 1);
    }

    // The pad writes the settings file only when it is missing. That it cannot (no folder, a
    // full disk) is told with its reason, and the pad still comes up on its hot key: started
    // inside a running event loop, so that ending the run shows in its exit code.
    void settingsFileThatCannotBeWrittenIsToldAndThePadWorks_data()
    {
        QTest::addColumn<int>("disk"); // -1: the program folder is gone
        QTest::newRow("no folder") << -1;
        QTest::newRow("write seam") << int(FullDisk::WriteSeam);
        QTest::newRow("small tmpfs") << int(FullDisk::SmallTmpfs);
    }

    void settingsFileThatCannotBeWrittenIsToldAndThePadWorks()
    {
        QFETCH(int, disk);
        std::optional<FullDisk> full;
        if (disk >= 0) {
            full.emplace(FullDisk::Kind(disk));
            if (!full->skipReason().isEmpty())
                QSKIP(qPrintable(full->skipReason()));
            platform::ProgramFolder::setPath(full->path());
            full->fill(0);
        } else {
            platform::ProgramFolder::setPath(f->path + "-nofolder/inner");
        }
        const QString settings = ::mGeneralSettings::settingsFilePath();
        // The second timer is armed once Event_Open has returned, so its exit(0) comes last. Had
        // the failed write ended the run with another code, exec would return that code and the
        // comparison would fail.
        QTimer::singleShot(0, [] {
            pad::App()->Event_Open();
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(f->responder.texts().size(), 1);
        const QString shown = f->responder.texts().first();
        QVERIFY2(shown.startsWith("WARNING:|Error: 1999\nAn Unhandled Exception Occurred ...\n"
                                  "COULD NOT WRITE " +
                                  settings.toUpper() + ": "),
                 qPrintable(shown));
        // The reason is compared for a full disk alone, where the message ends with the system's
        // text for ENOSPC in capitals.
        if (full)
            QVERIFY2(shown.endsWith(QString::fromLocal8Bit(std::strerror(ENOSPC)).toUpper()),
                     qPrintable(shown));
        f->responder.clear();
        // No half-written file may stay: a later start would find it, and the pad writes its
        // settings only when the file is missing.
        QVERIFY(!QFileInfo::exists(settings));
        QVERIFY(pad::mGeneralSettings::GETpLastDB().isEmpty());
        QVERIFY(!pad::App()->pVOSKELOnline);
        QCOMPARE(f->grabs, (QList<QPair<int, int>>{{36, 2560}}));
        PadFixture::pressHotKey();
        QVERIFY(PadFixture::openPad());
    }

    void refusedHotKeyIsSaidOnce_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("held elsewhere") << platform::CarbonHotKey::kHotKeyExists
                                        << "WARNING:|Key Combination Not Registered ...";
        QTest::newRow("no X11") << platform::CarbonHotKey::kHotKeyNoX11
                                << "WARNING:|Key Combination Not Registered ...\n"
                                   "Global Hot Keys Need an X11 Session ...";
    }

    void refusedHotKeyIsSaidOnce()
    {
        QFETCH(int, answer);
        QFETCH(QString, message);
        // Set before the start because Event_Open makes the grab.
        f->grabAnswer = answer;
        pad::App()->Event_Open();
        QCOMPARE(f->responder.texts(), QStringList({message}));
        QVERIFY(pad::App()->pVOSKELOnline); // the start-up goes on
        PadFixture::pressHotKey();
        QVERIFY(!PadFixture::openPad());
    }

    void hotKeyOpensOnePad()
    {
        pad::App()->Event_Open();
        PadFixture::pressHotKey();
        QPointer<pad::wNanoVoskel> first = PadFixture::openPad();
        QVERIFY(first);
        first->edtText->setPlainText("typed since opening");
        first->showMinimized();
        PadFixture::pressHotKey();
        QCOMPARE(PadFixture::openPad(), first.data());
        QCOMPARE(first->edtText->toPlainText(), QString("typed since opening"));
        QVERIFY(!first->isMinimized());

        first->close();
        // The window is deleted later, from the event loop, and the QPointer turns null once it is
        // gone. The next press must then build a new pad, which takes over the closed one's text.
        QTRY_VERIFY(!first);
        PadFixture::pressHotKey();
        QVERIFY(PadFixture::openPad());
        QCOMPARE(PadFixture::openPad()->edtText->toPlainText(), QString("typed since opening"));
    }

    void otherHotKeysChangeNothing()
    {
        pad::App()->Event_Open();
        platform::CarbonHotKey other;
        other.AddKey(36, 512, platform::OSTypeFromStringMBS("_a08"), 2);
        QCOMPARE(other.LastError, 0);
        // The pad's combination is 2560, which is 512 + 2048. The first press belongs to the other
        // key and the second to none; neither part on its own may bring up the pad.
        platform::HotKeys::press(36, 512);
        platform::HotKeys::press(36, 2048);
        QVERIFY(!PadFixture::openPad());
    }

    void signatureIsTheFourCharacterCode()
    {
        // The first character goes into the highest byte: _ is 5F, a is 61, 0 is 30 and 8 is 38.
        QCOMPARE(platform::OSTypeFromStringMBS("_a08"), quint32(0x5F613038));
    }

    void longDateHasTwoBlanks()
    {
        QCOMPARE(
            pad::mCodebaseStd::fGetLongDateDisplayAt(QDateTime(QDate(2010, 5, 7), QTime(9, 3, 4))),
            QString("2010/05/07  09:03:04"));
        QVERIFY(QRegularExpression("^" + kLongDate + "$")
                    .match(pad::mCodebaseStd::fGetLongDateDisplay())
                    .hasMatch());
    }

    void unhandledExceptionIsReported()
    {
        Thrower thrower;
        QEvent event(QEvent::User);
        // sendEvent delivers within the call, so reaching the next line already shows that the
        // exception was caught on its way up through the application.
        QCoreApplication::sendEvent(&thrower, &event);
        QCOMPARE(
            f->responder.texts(),
            QStringList({"WARNING:|Error: 1999\nAn Unhandled Exception Occurred ...\nDISK GONE"}));
    }
};

PAD_TEST_MAIN(TestPadStartup)
#include "tst_padstartup.moc"
