/*
 * Drives the pad window by hot key, buttons, timer and closing, and follows the note through the
 * places it may live in: the editor, the application's pText, the auto-save file and the task
 * table. A fresh fixture and a start-up precede each test, so it begins online with the hot key
 * grabbed. Where the opening itself must succeed, the failure is arranged once the pad is up. The
 * program folder, message responder and busy timeout are shared by the whole process, so guards or
 * cleanup put them back. A closed pad is deleted later, hence the waits on a QPointer.
 */
#include "FullDisk.h"
#include "HookedResponder.h"
#include "PadFixture.h"
#include "SpellingProbe.h"
#include "StatementFaults.h"
#include "WindowFrames.h"

#include "controls/AutoButton.h"
#include "pad/mCodeBaseCsh.h"
#include "pad/mCodeBaseDBd.h"
#include "pad/mStd.h"
#include "platform/Label.h"
#include "platform/ProgramFolder.h"
#include "platform/QuitSignal.h"
#include "platform/SpellChecker.h"
#include "platform/Timer.h"
#include "platform/UrlPath.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <memory>
#include <optional>
#include <sys/mount.h>
#include <unistd.h>

using pad::wNanoVoskel;

namespace {

// Built before main runs, and so before the application object that reads the screens. The rows of
// geometryFromTheCacheRow count on a second screen to the left, at negative x.
const TwoOffscreenScreens screens;
// Taken before a test shortens it, so that cleanup has the real value to go back to.
const int kBusyTimeout = platform::SqlConnection::busyTimeout();

// A minute passes while each message is open: the pad's timer fires inside the message's own
// event loop. A few messages at most, so that stacked warnings show as a count.
class TimerFiresInMessages : public platform::ScriptedResponder
{
public:
    explicit TimerFiresInMessages(platform::Timer* timer) : m_timer(timer) {}

    // The base class records the message first, so the count includes the one now open. If the
    // timer warned each time, the first message would fire it for a second, the second for a
    // third, and the third would stop: the test sees 3 in place of 1 and no endless recursion.
    int message(const platform::MessageRequest& request) override
    {
        const int answer = ScriptedResponder::message(request);
        if (shown.size() < 3)
            m_timer->fire();
        return answer;
    }

private:
    platform::Timer* m_timer;
};

// Counts the quit requests that reach the application, and the pad windows shown, while it
// lives.
class AppEvents : public QObject
{
public:
    // A filter on the application sees the events of the objects in its thread, pads made later
    // included. QObject takes the filter off again when this object is destroyed.
    AppEvents() { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit)
            ++quits;
        // Child widgets get Show events of their own; the cast lets the pad windows alone count.
        if (event->type() == QEvent::Show && qobject_cast<wNanoVoskel*>(watched))
            ++padsShown;
        // False passes the event on, so watching does not change whether the application quits or
        // the pad appears.
        return false;
    }

    int quits = 0;
    int padsShown = 0;
};

} // namespace

class TestPadWindow : public QObject
{
    Q_OBJECT

    QScopedPointer<PadFixture> f;

    // The pad as the hot key brings it up after a start-up beside the main program.
    wNanoVoskel* openPad()
    {
        // With a pad already open the same window comes back, since the hot key opens just one.
        // Null means that no pad came up.
        PadFixture::pressHotKey();
        return PadFixture::openPad();
    }

    static void click(AutoButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    static bool isLongDateStatus(const QString& status, const QString& prefix)
    {
        // Anchored at both ends, so a status with anything before the prefix or after the date
        // does not match. The prefix is escaped to be taken literally.
        return QRegularExpression("^" + QRegularExpression::escape(prefix) + kLongDate + "$")
            .match(status)
            .hasMatch();
    }

    QStringList windowRows() const
    {
        return PadFixture::rowsOf(f->cacheFile(), "SELECT * FROM csh_win_main");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Needed before the first pad is built, as its buttons take their pictures from there;
        // firstOpeningWithoutRowOrAutoSave checks that the backdrop is not null.
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        // Without a handler SIGTERM would end the test process; the rows that raise it need the
        // signal turned into a quit request.
        platform::QuitSignal::install();
    }

    void init()
    {
        f.reset(new PadFixture);
        pad::App()->Event_Open();
        // A failure in init makes the test framework pass over the test itself, so no test runs on
        // a pad that is offline by accident.
        QVERIFY(pad::App()->pVOSKELOnline);
    }

    void cleanup()
    {
        // Done here and not at the end of the lock tests, because a failing check leaves a test
        // early and the short timeout would carry over to the next.
        platform::SqlConnection::setBusyTimeout(kBusyTimeout);
        f.reset();
    }

    void firstOpeningWithoutRowOrAutoSave()
    {
        // With no auto-save file, the text the application still holds is what the pad opens with.
        pad::App()->pText = "kept from before";
        wNanoVoskel* pad = openPad();
        QVERIFY(pad);
        QCOMPARE(pad->windowTitle(), QString("NanoVoskel"));
        QCOMPARE(pad->centralWidget()->size(), QSize(470, 351));
        QCOMPARE(pad->geometry().topLeft(), QPoint(60, 70));
        // 0.85 of 255 is 216.75, so the value read back is a neighbour such as 217/255 = 0.851;
        // hence the tolerance.
        QVERIFY(qAbs(pad->windowOpacity() - 0.85) < 0.01); // kept in 8 bits
        QCOMPARE(pad->edtText->toPlainText(), QString("kept from before"));
        QCOMPARE(pad->sttInfo->text(), QString("Ready ..."));
        QCOMPARE(pad->timAutoSave->mode(), platform::Timer::ModeMultiple);
        // In milliseconds: an auto-save every minute. The tests call fire() to run it without the
        // wait.
        QCOMPARE(pad->timAutoSave->period(), 60000);
        QCOMPARE(pad->butSaveVoskel->toolTip(), QString("Save to Voskelpro Inbox"));
        QCOMPARE(pad->butSaveFile->toolTip(), QString("Save to a Text File"));
        QCOMPARE(pad->butCopyClipboard->toolTip(), QString("Copy to Clipboard"));
        QVERIFY(!pad->butSaveVoskel->backdrop().isNull());
    }

    // Close and minimise buttons, no zoom; the user may resize it.
    void frameHasCloseAndMinimiseButtons()
    {
        wNanoVoskel* pad = openPad();
        // An exact comparison, so a zoom button's flag would fail it as much as a missing close
        // button.
        QCOMPARE(WindowFrames::of(pad), Qt::Window | WindowFrames::kTitled |
                                            Qt::WindowCloseButtonHint |
                                            Qt::WindowMinimizeButtonHint);
        QVERIFY(!WindowFrames::isFixedSize(pad));
    }

    void autoSaveFileWinsAtOpening()
    {
        pad::App()->pText = "older";
        // The two bytes C3 BC are one UTF-8 letter; the comparison below fails if the file is read
        // in another encoding.
        f->write(f->autoSaveFile(), "Saved \xc3\xbc note\nsecond line");
        wNanoVoskel* pad = openPad();
        QCOMPARE(pad->edtText->toPlainText(),
                 QString::fromUtf8("Saved \xc3\xbc note\nsecond line"));
        QVERIFY2(isLongDateStatus(pad->sttInfo->text(), "AutoLoad: "),
                 qPrintable(pad->sttInfo->text()));
    }

    void geometryFromTheCacheRow_data()
    {
        QTest::addColumn<QList<int>>("row"); // height, width, left, top, transparency
        QTest::addColumn<QPoint>("place");
        // A row of zeros is not the same as no row: it gives 100, 140, where a pad without a row
        // opens at 60, 70. The size comes up to the window's minimum.
        QTest::newRow("reset to zeros") << QList<int>{0, 0, 0, 0, 0} << QPoint(100, 140);
        QTest::newRow("near the edges") << QList<int>{400, 520, 5, 30, 100} << QPoint(20, 60);
        QTest::newRow("screen to the left")
            << QList<int>{500, 600, -700, 200, 5} << QPoint(-700, 200);
        QTest::newRow("off every screen, as after unplugging a monitor")
            << QList<int>{500, 600, -5000, -5000, 100}
            << QPoint(2, 2); // inside the offscreen platform's 2-pixel frame
        // The pad is moved in until its far corner meets the screen's: 1910 + 10 = 1920 and 1320 +
        // 600 = 1920 across, 1190 + 10 = 1200 and 700 + 500 = 1200 down.
        QTest::newRow("10 x 10 pixels in view at the bottom right")
            << QList<int>{500, 600, 1910, 1190, 100} << QPoint(1320, 700);
    }

    void geometryFromTheCacheRow()
    {
        QFETCH(QList<int>, row);
        QFETCH(QPoint, place);
        {
            // The inner block ends this connection before the pad opens the same cache file.
            platform::SqlConnection db(f->cacheFile());
            QVERIFY(db.connect());
            // Another window's row goes in first, so a pad that took the first row instead of
            // looking for its own name would land at the wrong place.
            QVERIFY(db.execute("INSERT INTO csh_win_main VALUES ('Main', 11, 12, 13, 14, 15)"));
            QVERIFY(db.execute("INSERT INTO csh_win_main VALUES ('NanoVoskel', ?, ?, ?, ?, ?)",
                               {row[0], row[1], row[2], row[3], row[4]}));
        }
        wNanoVoskel* pad = openPad();
        QCOMPARE(pad->geometry().topLeft(), place);
        // The row holds the height before the width, QSize wants the width first. A stored 400,
        // 520 thus asks for 520 x 400, and either side is raised to the minimum if it is smaller.
        QCOMPARE(pad->size(),
                 QSize(qMax(row[1], pad->minimumWidth()), qMax(row[0], pad->minimumHeight())));
        QVERIFY(pad->centralWidget()->width() >= 470 && pad->centralWidget()->height() >= 351);
        // The rows store 0, 5 and 100 as transparency, and the opacity is the same for all of
        // them: the stored value does not reach the window.
        QVERIFY(qAbs(pad->windowOpacity() - 0.85) < 0.01); // kept in 8 bits
        // Once shown, the frame the platform puts around the pad fits as well.
        QVERIFY(QTest::qWaitForWindowExposed(pad));
        QVERIFY(pad->screen()->availableGeometry().contains(pad->frameGeometry()));
    }

    void timerAutoSavesTheNote()
    {
        wNanoVoskel* pad = openPad();
        pad->edtText->setPlainText("first draft; \xe2\x82\xac");
        pad->timAutoSave->fire();
        QCOMPARE(f->read(f->autoSaveFile()), QByteArray("first draft; \xe2\x82\xac"));
        QVERIFY2(isLongDateStatus(pad->sttInfo->text(), "AutoSaved: "),
                 qPrintable(pad->sttInfo->text()));
        // Nothing but the note's own file is left behind.
        QCOMPARE(QDir(f->folder.path()).entryList({"Nano*"}, QDir::Files | QDir::Hidden),
                 QStringList({"Nano_Auto_Save.txt"}));
    }

    void unwritableAutoSaveKeepsTheNote()
    {
        wNanoVoskel* pad = openPad();
        // A folder in the file's place makes the write fail. It is made once the pad is open, so
        // the opening still finds no auto-save file.
        QVERIFY(QDir(f->folder.path()).mkdir("Nano_Auto_Save.txt"));
        pad->edtText->setPlainText("must survive");
        pad->timAutoSave->fire();
        QCOMPARE(f->responder.shown.size(), 1);
        QVERIFY(f->responder.shown[0].text.startsWith("The Note Could Not Be Saved ...\n"));
        // The status must not claim a save, so it stays as it was at the opening.
        QCOMPARE(pad->sttInfo->text(), QString("Ready ..."));
        QVERIFY(pad->isVisible());
        QCOMPARE(pad->edtText->toPlainText(), QString("must survive"));
    }

    // A full disk fails the auto-save part-way: the earlier auto-save stays whole, the status
    // claims no save, the note stays in the window, and the next auto-save with room writes it.
    void fullDiskKeepsTheEarlierAutoSave_data() { FullDisk::addRows("auto-save"); }
    void fullDiskKeepsTheEarlierAutoSave()
    {
        QFETCH(int, disk);
        FullDisk full{FullDisk::Kind(disk)};
        if (!full.skipReason().isEmpty())
            QSKIP(qPrintable(full.skipReason()));
        platform::ProgramFolder::setPath(full.path());
        // Declared after the disk, so it runs before the disk is taken down, and it runs on a
        // failing check too. The program folder never points at a disk that is gone.
        auto back = qScopeGuard([&] { platform::ProgramFolder::setPath(f->folder.path()); });
        ::mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        const QString autoSave = full.filePath("Nano_Auto_Save.txt");
        f->write(autoSave, "the earlier note");
        wNanoVoskel* pad = openPad();
        // Longer than the 4096 given to fill below, so the write breaks off part-way instead of
        // just fitting in.
        const QString note = "typed since; " + QString(6000, 'n');
        pad->edtText->setPlainText(note);
        // Filled last: the cache database, the earlier note and the opening pad all need the disk
        // while it still has room.
        full.fill(4096);

        pad->timAutoSave->fire();
        QCOMPARE(f->responder.shown.size(), 1);
        QVERIFY(f->responder.shown[0].text.startsWith("The Note Could Not Be Saved ...\n" +
                                                      autoSave + "\n"));
        // Still the status of the opening, as the failed auto-save must not put its own time
        // there.
        QVERIFY2(isLongDateStatus(pad->sttInfo->text(), "AutoLoad: "),
                 qPrintable(pad->sttInfo->text()));
        QCOMPARE(f->read(autoSave), QByteArray("the earlier note"));
        QCOMPARE(pad->edtText->toPlainText(), note);

        full.free();
        pad->timAutoSave->fire();
        QCOMPARE(f->read(autoSave), note.toUtf8());
        QVERIFY(isLongDateStatus(pad->sttInfo->text(), "AutoSaved: "));
        // Still the one warning from before; the write that succeeded adds none.
        QCOMPARE(f->responder.shown.size(), 1);
    }

    // A note that could not be written outlives the closed pad, and an auto-save file from
    // before never replaces it: reopened once the space is back, the pad shows the note it
    // kept, and writes it at the next auto-save or close.
    void keptNoteOutlivesAFullDisk_data()
    {
        QTest::addColumn<int>("disk");
        QTest::addColumn<bool>("byTimer");
        for (const auto& [name, disk] : {std::pair("write seam", FullDisk::WriteSeam),
                                         std::pair("small tmpfs", FullDisk::SmallTmpfs)}) {
            QTest::addRow("%s, written by the timer", name) << int(disk) << true;
            QTest::addRow("%s, written at closing", name) << int(disk) << false;
        }
    }

    void keptNoteOutlivesAFullDisk()
    {
        QFETCH(int, disk);
        QFETCH(bool, byTimer);
        FullDisk full{FullDisk::Kind(disk)};
        if (!full.skipReason().isEmpty())
            QSKIP(qPrintable(full.skipReason()));
        platform::ProgramFolder::setPath(full.path());
        auto back = qScopeGuard([&] { platform::ProgramFolder::setPath(f->folder.path()); });
        ::mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        const QString autoSave = full.filePath("Nano_Auto_Save.txt");
        f->write(autoSave, "the earlier note");
        QPointer<wNanoVoskel> pad = openPad();
        QCOMPARE(pad->edtText->toPlainText(), QString("the earlier note"));
        const QString note = "typed while the disk was full; " + QString(6000, 'k');
        pad->edtText->setPlainText(note);
        full.fill(4096);

        // Closing tries to write the note, warns that it could not, and closes all the same. From
        // here on the note lives in the application's memory alone.
        pad->close();
        QTRY_VERIFY(!pad);
        QCOMPARE(f->responder.shown.size(), 1);
        QVERIFY(f->responder.shown[0].text.startsWith("The Note Could Not Be Saved ...\n" +
                                                      autoSave + "\n"));
        QCOMPARE(f->read(autoSave), QByteArray("the earlier note"));

        full.free();
        pad = openPad();
        QCOMPARE(pad->edtText->toPlainText(), note);
        // The status tells where the text came from: AutoLoad would mean the file, Ready means the
        // note kept in memory.
        QCOMPARE(pad->sttInfo->text(), QString("Ready ..."));
        // Reopening writes nothing; the file changes at the next auto-save or close, which the two
        // kinds of row try in turn.
        QCOMPARE(f->read(autoSave), QByteArray("the earlier note"));
        if (byTimer) {
            pad->timAutoSave->fire();
            QVERIFY(isLongDateStatus(pad->sttInfo->text(), "AutoSaved: "));
        } else {
            pad->close();
            QTRY_VERIFY(!pad);
        }
        QCOMPARE(f->read(autoSave), note.toUtf8());
        QCOMPARE(f->responder.shown.size(), 1);
        // Written, the file is the note again: the next opening loads it.
        if (pad)
            pad->close();
        QTRY_VERIFY(!pad);
        // The file now differs from the note in memory. Once a write has succeeded the file must
        // win again, or a change made outside the pad would be lost.
        f->write(autoSave, "changed by hand since");
        pad = openPad();
        QCOMPARE(pad->edtText->toPlainText(), QString("changed by hand since"));
    }

    // Quitting while the note cannot be written warns, then asks; staying is what Return and
    // Escape answer, and the pad stays open with its note. A written note quits unasked. A
    // termination request (SIGTERM, as at logout) is the Quit command; with the pad closed on a
    // note it kept, the pad shows again with the note to ask, and with nothing kept it quits.
    void quittingWithAnUnwrittenNote_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("answer"); // a key pressed on the question, or its button
        QTest::addColumn<bool>("quits");
        // Three ways to quit with five rows each: four answers on a full disk, of which Quit alone
        // ends the run, and one with room, where no question comes.
        for (const char* way : {"File > Quit", "SIGTERM", "SIGTERM, pad closed"}) {
            QTest::addRow("%s, Return", way) << way << true << "Return" << false;
            QTest::addRow("%s, Escape", way) << way << true << "Escape" << false;
            QTest::addRow("%s, Cancel", way) << way << true << "Cancel" << false;
            QTest::addRow("%s, Quit", way) << way << true << "Quit" << true;
            QTest::addRow("%s, note written", way) << way << false << "" << true;
        }
    }

    void quittingWithAnUnwrittenNote()
    {
        QFETCH(QString, way);
        QFETCH(bool, diskFull);
        QFETCH(QString, answer);
        QFETCH(bool, quits);
        QPointer<wNanoVoskel> pad = openPad();
        const QString note = "the only copy of this note";
        pad->edtText->setPlainText(note);
        // Written after the pad has opened, so it is not loaded; finding it unchanged at the end
        // shows that no write got through.
        f->write(f->autoSaveFile(), "an older note");
        // The program folder is not moved onto this disk: the write seam makes the writes fail
        // where they are.
        FullDisk full{FullDisk::WriteSeam};
        if (diskFull)
            full.fill(0);

        // The real message boxes, answered as a user would: a warning by Return, the question
        // by the key given (sent where the box has put the focus) or a click.
        platform::Messages::setResponder(nullptr);
        auto back = qScopeGuard([&] { platform::Messages::setResponder(&f->responder); });
        QStringList seen;
        // Empty until the preparations are over. The timer below takes that as not yet asked to
        // quit, so closing the pad first cannot end in an exit code.
        std::unique_ptr<AppEvents> events;
        QTimer user;
        user.setInterval(10);
        int ticksWithoutQuestion = 0;
        // A message box runs an event loop of its own, in which this timer goes on firing; that is
        // how a box can be answered while the code that opened it waits.
        connect(&user, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                // Once asked to quit, a loop still running with no question open for a good
                // many turns stayed (a quit may take a few turns on a busy machine): 1 when the
                // pad refused, 2 when it closed without quitting.
                if (events && events->quits > 0 && ++ticksWithoutQuestion > 100)
                    QCoreApplication::exit(PadFixture::openPad() ? 1 : 2);
                return;
            }
            ticksWithoutQuestion = 0;
            // A box met a second time did not close on its answer. It is closed by force so that
            // the run cannot hang, and the extra entry in seen makes the later comparison fail.
            if (box->property("answered").toBool()) {
                seen << "a box that the answer did not close";
                box->done(0);
                return;
            }
            box->setProperty("answered", true);
            // The hard blanks in the box's text become plain ones, so the expected text can be
            // written normally.
            seen << QString(box->text() + "|" + box->informativeText()).replace(QChar::Nbsp, ' ');
            QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
            // A warning has a single button and takes Return in every row. With more buttons it is
            // the question, and the row's answer applies.
            if (box->buttons().size() == 1 || answer == "Return")
                QTest::keyClick(focus, Qt::Key_Return);
            else if (answer == "Escape")
                QTest::keyClick(focus, Qt::Key_Escape);
            else
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == answer)
                        button->click();
        });
        user.start();
        const bool padClosed = way == "SIGTERM, pad closed";
        if (padClosed) {
            pad->close();
            QTRY_VERIFY(!pad);
            // On a full disk the closing has already given its own warning; it stays in seen and
            // is counted again below.
            QCOMPARE(seen.size(), diskFull ? 1 : 0);
        }
        // Made after the closing, so only the pads shown and the quits asked for from here on are
        // counted.
        events = std::make_unique<AppEvents>();
        // The quit asked for from inside a running event loop, which ends with 0 only by
        // quitting.
        QTimer::singleShot(0, [&] {
            if (way == "File > Quit")
                pad::mStd::instance()->item("FileQuit")->trigger();
            else
                ::raise(SIGTERM);
        });
        // The exit code tells the outcomes apart: 0 for a real quit, 1 for a pad that stayed, and
        // 2 for a pad that closed while the program ran on, which fails every row.
        QCOMPARE(QCoreApplication::exec(), quits ? 0 : 1);

        if (diskFull) {
            // The quit gives a warning and the question, which makes two; a pad closed beforehand
            // adds the warning of that closing, which makes three.
            QCOMPARE(seen.size(), padClosed ? 3 : 2);
            for (const QString& warning : seen.mid(0, seen.size() - 1))
                QVERIFY2(warning.startsWith("WARNING:|The Note Could Not Be Saved ...\n" +
                                            f->autoSaveFile() + "\n"),
                         qPrintable(warning));
            QCOMPARE(seen.last(), QString("WARNING:|Quit Without Saving the Note ?"));
        } else {
            QCOMPARE(seen, QStringList());
            QCOMPARE(f->read(f->autoSaveFile()), note.toUtf8());
        }
        // The closed pad comes back only to ask about a note it kept.
        if (padClosed)
            QCOMPARE(events->padsShown, diskFull ? 1 : 0);
        QCOMPARE(PadFixture::openPad() != nullptr, !quits);
        if (!quits) {
            pad = PadFixture::openPad();
            QCOMPARE(pad->edtText->toPlainText(), note);
            // A refused quit must leave the pad in full working order, with its minute timer still
            // running.
            QCOMPARE(pad->timAutoSave->mode(), platform::Timer::ModeMultiple);
            QCOMPARE(f->read(f->autoSaveFile()), QByteArray("an older note"));
        }
    }

    // While the warning of a failed write is open, the minute's auto-save waits instead of
    // stacking a warning of its own on top; once the space is back it writes the note.
    void oneWarningAtATime_data()
    {
        QTest::addColumn<QString>("failedWrite");
        QTest::newRow("auto-save") << "auto-save";
        QTest::newRow("text file") << "text file";
    }

    void oneWarningAtATime()
    {
        QFETCH(QString, failedWrite);
        wNanoVoskel* pad = openPad();
        pad->edtText->setPlainText("waits for room");
        FullDisk full{FullDisk::WriteSeam};
        full.fill(0);
        // Declared before the responder and so run after that one is destroyed, which leaves the
        // fixture's responder in charge for the rest of the test run.
        auto back = qScopeGuard([&] { platform::Messages::setResponder(&f->responder); });
        TimerFiresInMessages responder(pad->timAutoSave);
        if (failedWrite == "auto-save") {
            pad->timAutoSave->fire();
        } else {
            // The queued name is the answer the save dialog will get, so the click goes straight
            // on to the write that fails.
            responder.fileNames.enqueue(f->folder.filePath("note.txt"));
            click(pad->butSaveFile);
        }
        // Had the timer written while the warning was open, its own failure would have been
        // recorded as well.
        QCOMPARE(responder.shown.size(), 1);
        QVERIFY(responder.shown[0].text.startsWith("The Note Could Not Be Saved ...\n"));
        // The waiting must end with the warning: a timer left off would mean no further auto-saves
        // for this note.
        QCOMPARE(pad->timAutoSave->mode(), platform::Timer::ModeMultiple);

        full.free();
        pad->timAutoSave->fire();
        QCOMPARE(f->read(f->autoSaveFile()), QByteArray("waits for room"));
        QCOMPARE(responder.shown.size(), 1);
    }

    void closingKeepsNoteAndPlace()
    {
        QPointer<wNanoVoskel> pad = openPad();
        pad->edtText->setPlainText("for later");
        pad->setGeometry(310, 250, 600, 480);
        pad->close();
        QTRY_VERIFY(!pad);
        QCOMPARE(pad::App()->pText, QString("for later"));
        QCOMPARE(f->read(f->autoSaveFile()), QByteArray("for later"));
        // The row reads height, width, left, top, transparency, so the geometry 310, 250, 600 x
        // 480 is stored as 480, 600, 310, 250.
        QCOMPARE(windowRows(), QStringList({"NanoVoskel|480|600|310|250|100"}));
        QCOMPARE(pad::mCodeBaseCsh::GETpDBCacheConnectStatus(), true);

        pad = openPad();
        QCOMPARE(pad->geometry(), QRect(310, 250, 600, 480));
        QCOMPARE(pad->edtText->toPlainText(), QString("for later"));
    }

    void missingCacheWarnsAndIsNotMade()
    {
        // Removed after the start-up and before the pad opens: the opening reads the place from
        // the cache and the closing writes it, so both meet the missing file.
        QFile::remove(f->cacheFile());
        QPointer<wNanoVoskel> pad = openPad();
        QCOMPARE(pad->geometry().topLeft(), QPoint(60, 70));
        pad->close();
        QTRY_VERIFY(!pad);
        QStringList firstLines;
        for (const auto& m : f->responder.shown)
            firstLines << m.text.section('\n', 0, 0);
        QCOMPARE(firstLines, QStringList({"Warning:  Could Not Connect to Local Cache (4) ...",
                                          "Warning:  Could Not Connect to Local Cache (6) ..."}));
        // SQLite by default makes a missing file when it opens one; the pad must not leave an
        // empty cache behind in that way.
        QVERIFY(!QFile::exists(f->cacheFile()));
    }

    void saveToInboxStoresTheTask()
    {
        QPointer<wNanoVoskel> pad = openPad();
        const QString note = "It's \"quoted\"; done\nsecond line";
        pad->edtText->setPlainText(note);
        click(pad->butSaveVoskel);
        QTRY_VERIFY(!pad);
        const QStringList rows = f->rows(
            "SELECT tdo_updguid, tdo_encrypted, tdo_active, tdo_user, tdo_dateupdated, "
            "tdo_metadata, tdo_information, tdo_priority, tdo_hdr_pk, tdo_type, tdo_urgency, "
            "tdo_contact_pk, tdo_contact_name, tdo_sticky, tdo_bold, tdo_italic, tdo_underline, "
            "tdo_complete, tdo_rtffilename, tdo_srt_idvhdg, tdo_srt_allhdg, tdo_srt_urgency, "
            "tdo_srt_type, tdo_srt_fennar, tdo_vau_pk FROM bas_tdo_main");
        // Some characters are stored as hEx and their code: the apostrophe as hEx27, the quotation
        // mark as hEx22, the semicolon as hEx3B. The line break stays as it is. Null fields show
        // as <null>, which tells them from the empty ones.
        QCOMPARE(rows,
                 QStringList({"Virgin|0|1|Single|N/A|Abadi MT Condensed Light,18,&h000000,"
                              "&hECF5FF|IthEx27s hEx22quotedhEx22hEx3B done\nsecond line|20|||"
                              "Inbox|0||0|0|0|0|<null>|<null>|<null>|<null>|<null>|<null>|"
                              "<null>|<null>"}));
        // The insert time changes with each run, so it is left out of the row above and its form
        // is matched here.
        const QString inserted = f->value("SELECT tdo_dateinserted FROM bas_tdo_main");
        QVERIFY(QRegularExpression("^" + kLongDate + "$").match(inserted).hasMatch());
        const QString title = f->value("SELECT tdo_title FROM bas_tdo_main");
        QVERIFY2(QRegularExpression("^" + kLongDate + " < NanoVoskel$").match(title).hasMatch(),
                 qPrintable(title));
        // The pad is emptied only after the task was stored.
        QCOMPARE(pad::App()->pText, QString());
        // Emptied and not removed: the next opening finds the file, loads nothing from it and
        // still reports AutoLoad.
        QCOMPARE(f->read(f->autoSaveFile()), QByteArray());
        QVERIFY(f->responder.shown.isEmpty());
        pad = openPad();
        QCOMPARE(pad->edtText->toPlainText(), QString());
        QVERIFY(isLongDateStatus(pad->sttInfo->text(), "AutoLoad: "));
    }

    void emptyNoteClosesWithoutATask()
    {
        QPointer<wNanoVoskel> pad = openPad();
        pad->edtText->clear();
        click(pad->butSaveVoskel);
        QTRY_VERIFY(!pad);
        QCOMPARE(f->value("SELECT count(*) FROM bas_tdo_main"), QString("0"));
    }

    void notStoredKeepsTheNote_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("warning");
        QTest::newRow("offline since start-up") << "offline"
                                                << "Voskelpro Database Not Available ...";
        QTest::newRow("database gone")
            << "gone"
            << "Warning:  Could Not Connect to Database (2) ...\nCode: 14";
        QTest::newRow("insert refused")
            << "refused"
            << "Warning:  Could Not Connect to Database (2) ...\nCode: 19";
    }

    void notStoredKeepsTheNote()
    {
        QFETCH(QString, failure);
        QFETCH(QString, warning);
        wNanoVoskel* pad = openPad();
        // Two blanks are a note, unlike the empty text of emptyNoteClosesWithoutATask: the save
        // goes on to the database and meets the failure.
        pad->edtText->setPlainText("  ");
        // Set by hand, as a start without a database would have left it; the database itself stays
        // in place.
        if (failure == "offline")
            pad::App()->pVOSKELOnline = false;
        else if (failure == "gone")
            QVERIFY(QFile::remove(f->path));
        else
            f->refuse("bas_tdo_main", "INSERT");
        click(pad->butSaveVoskel);
        QCOMPARE(f->responder.shown.size(), 1);
        QVERIFY2(f->responder.shown[0].text.startsWith(warning),
                 qPrintable(f->responder.shown[0].text));
        QCOMPARE(PadFixture::openPad(), pad);
        QCOMPARE(pad->edtText->toPlainText(), QString("  "));
        // In the row with the database gone there is no table to count, and the file still missing
        // is answer enough. Otherwise the count shows that nothing was stored.
        QVERIFY(!QFile::exists(f->path) ||
                f->value("SELECT count(*) FROM bas_tdo_main") == QString("0"));
    }

    // The sending cannot be noted down beside the program (its folder read-only): the task
    // is not stored, the note stays, and the reason is told once the database is let go.
    void sendingThatCannotBeNotedStoresNothing()
    {
        // Mounting needs root, and root passes over file permissions, so taking the write
        // permission off the folder would not stop the pad.
        if (::geteuid() != 0)
            QSKIP("a read-only program folder beside a writable database needs a bind mount");
        // The database moves out of the program folder, which is about to become read-only as a
        // whole; the insert must be possible so that the note of the sending is what fails.
        QTemporaryDir elsewhere;
        const QString database = elsewhere.filePath("Voskelpro_DB");
        QVERIFY(QFile::copy(f->path, database));
        PadFixture::setLastDB("[SQLite] " + platform::UrlPath::fromLocalFile(database));
        // A second start, as the one in init connected to the database inside the fixture's
        // folder.
        pad::App()->Event_Open();
        QVERIFY(pad::App()->pVOSKELOnline);
        QPointer<wNanoVoskel> pad = openPad();
        pad->edtText->setPlainText("call the bank at nine");
        bool freeAtTheWarning = false;
        HookedResponder responder([&](const platform::MessageRequest&) {
            platform::SqlConnection other(database);
            // An immediate transaction needs the write lock, so it succeeds only if the pad has
            // let go of the database before it shows the warning. The connection ends with the
            // hook and gives the lock back.
            freeAtTheWarning = other.connect() && other.beginImmediate();
        });
        const QByteArray folder = QFile::encodeName(f->folder.path());
        // Two steps are needed: a bind mount ignores the read-only flag when it is made, so the
        // folder is first bound onto itself and then remounted read-only.
        QCOMPARE(::mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr), 0);
        // Placed between the two mounts, so the first is undone even if the second fails.
        // MNT_DETACH works while files in the folder are still open.
        const auto unmount = qScopeGuard([&] { ::umount2(folder.constData(), MNT_DETACH); });
        QCOMPARE(::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                         nullptr),
                 0);
        click(pad->butSaveVoskel);
        QCOMPARE(responder.texts(), QStringList{"WARNING:|The Note Could Not Be Saved ...\n" +
                                                f->folder.path() + "\nRead-only file system"});
        QVERIFY(freeAtTheWarning);
        QVERIFY(pad);
        QCOMPARE(pad->edtText->toPlainText(), QString("call the bank at nine"));
        QCOMPARE(PadFixture::rowsOf(database, "SELECT count(*) FROM bas_tdo_main"),
                 QStringList{"0"});
    }

    // Started while another program held the database, the pad told the lock once; the user's
    // next save connects again: told once more while the lock holds, the note kept, and
    // stored once it is gone.
    void startedUnderALockStoresOnceFree()
    {
        const QString locked = "WARNING:|Warning:  Could Not Connect to Database (3) ...\nCode: "
                               "5  Message: DATABASE IS LOCKED";
        platform::SqlConnection otherProgram(f->path);
        // The pad waits this long, in milliseconds, for the lock before it gives up; the test
        // meets the lock at the start and again at the save.
        platform::SqlConnection::setBusyTimeout(50);
        QVERIFY(otherProgram.connect() && otherProgram.execute("BEGIN EXCLUSIVE"));
        // Starts over under the lock: the start in init had found the database free and left the
        // pad online.
        pad::App()->Event_Open();
        QCOMPARE(f->responder.texts(), QStringList(locked));
        QVERIFY(!pad::App()->pVOSKELOnline);
        QPointer<wNanoVoskel> pad = openPad();
        QVERIFY(pad);
        pad->edtText->setPlainText("Sent after the lock");

        f->responder.clear();
        click(pad->butSaveVoskel);
        QCOMPARE(f->responder.texts(), QStringList(locked));
        QCOMPARE(PadFixture::openPad(), pad.data());
        QCOMPARE(pad->edtText->toPlainText(), QString("Sent after the lock"));

        f->responder.clear();
        otherProgram.rollback();
        click(pad->butSaveVoskel);
        QTRY_VERIFY(!pad);
        QVERIFY2(f->responder.shown.isEmpty(), qPrintable(f->responder.texts().join('\n')));
        // The save itself brought the pad back online. missingDatabaseStaysOffline shows the other
        // case, where a save does not.
        QVERIFY(pad::App()->pVOSKELOnline);
        QCOMPARE(f->rows("SELECT tdo_information, tdo_urgency FROM bas_tdo_main"),
                 QStringList("Sent after the lock|Inbox"));
    }

    // The hot key pressed while the start's warning is up brings the pad up once the warning
    // is answered, not beneath it.
    void hotKeyDuringTheStartsWarningBringsThePadUpOnceAnswered()
    {
        platform::SqlConnection otherProgram(f->path);
        platform::SqlConnection::setBusyTimeout(50);
        QVERIFY(otherProgram.connect() && otherProgram.execute("BEGIN EXCLUSIVE"));
        int pressed = 0;
        bool padBeneath = false;
        HookedResponder responder([&](const platform::MessageRequest&) {
            // Counts the messages as well as the presses: 1 at the end means that the press inside
            // the warning did not lead to a second one.
            ++pressed;
            PadFixture::pressHotKey();
            // Looked up while the warning is still open; a pad found now would lie beneath it,
            // where the user cannot reach it.
            padBeneath = PadFixture::openPad();
        });
        pad::App()->Event_Open();
        QCOMPARE(responder.texts(),
                 QStringList("WARNING:|Warning:  Could Not Connect to Database (3) ...\nCode: 5  "
                             "Message: DATABASE IS LOCKED"));
        QCOMPARE(pressed, 1);
        QVERIFY(!padBeneath);
        // No key is pressed again after the warning: the press made during it was kept, and the
        // pad is up by the time Event_Open has returned.
        QVERIFY(PadFixture::openPad());
    }

    // A database missing at start-up stays offline for the run, also once the file is there.
    void missingDatabaseStaysOffline()
    {
        // Moved aside and not deleted, so that the same valid database can come back and the save
        // has no other reason to fail.
        QVERIFY(QFile::rename(f->path, f->path + "-away"));
        pad::App()->Event_Open();
        QVERIFY(!pad::App()->pVOSKELOnline);
        QVERIFY(QFile::rename(f->path + "-away", f->path));
        wNanoVoskel* pad = openPad();
        pad->edtText->setPlainText("Kept note");
        f->responder.clear();
        click(pad->butSaveVoskel);
        // The message is the one for a pad that is offline, not a connection warning with a code
        // as under a lock.
        QCOMPARE(f->responder.texts(),
                 QStringList("WARNING:|Voskelpro Database Not Available ..."));
        QCOMPARE(pad->edtText->toPlainText(), QString("Kept note"));
        QCOMPARE(f->value("SELECT count(*) FROM bas_tdo_main"), QString("0"));
    }

    // With any statement of the Inbox save failing, no task is stored, the pad stays open with
    // the note after one warning, and saving again stores the task.
    void inboxSaveWithEachStatementFailing()
    {
        const QString note = "Inbox note";
        // Keeps a copy of the database without a task; each round goes back to it, so that a task
        // stored in one round is not counted in the next.
        f->keep("no task");
        // The task's insert time is in two of its fields.
        const auto tasks = [this] {
            return f->rows("SELECT * FROM bas_tdo_main")
                .replaceInStrings(QRegularExpression(kLongDate), "<now>");
        };
        const QStringList before = tasks();
        QStringList after;
        // Four steps are handed over: prepare a round, do the save, check after the failure of the
        // nth statement, and check after a save that went through.
        const int statements = runWithEachStatementFailing(
            {[&] {
                 f->restore("no task");
                 // After a failed save the pad is still open and is used again. The hot key is
                 // needed in the first round and after a round that closed the pad.
                 if (!PadFixture::openPad())
                     PadFixture::pressHotKey();
                 QVERIFY(PadFixture::openPad());
                 PadFixture::openPad()->edtText->setPlainText(note);
                 f->responder.clear();
             },
             [] {
                 // A save stored before its failure has closed the pad: nothing to repeat.
                 if (wNanoVoskel* pad = PadFixture::openPad())
                     click(pad->butSaveVoskel);
             },
             [&](int nth) {
                 // The save's own statements come first: the connection's two, BEGIN, the
                 // insert and COMMIT; then the closing pad writes its place in its cache.
                 if (nth > 5) {
                     // From the sixth statement on the task is already committed, so the failure
                     // can touch the window's place alone: the pad must close, with one task
                     // stored and at most one warning.
                     QTRY_VERIFY(!PadFixture::openPad());
                     QCOMPARE(tasks().size(), 1);
                     QVERIFY(f->responder.shown.size() <= 1);
                     f->responder.clear();
                     return;
                 }
                 // This covers rounds 1 to 5. A failing COMMIT is the hardest of them: the insert
                 // has run by then and must be undone.
                 QCOMPARE(tasks(), before);
                 QCOMPARE(f->responder.shown.size(), 1);
                 QVERIFY2(f->responder.shown.first().text.startsWith(
                              "Warning:  Could Not Connect to Database (2) ...\nCode: 5"),
                          qPrintable(f->responder.shown.first().text));
                 f->responder.clear();
                 QVERIFY(PadFixture::openPad());
                 QCOMPARE(PadFixture::openPad()->edtText->toPlainText(), note);
             },
             [&] {
                 QTRY_VERIFY(!PadFixture::openPad());
                 QVERIFY2(f->responder.shown.isEmpty(), qPrintable(f->responder.texts().join("/")));
                 // The first save that goes through sets the pattern, and later ones must give the
                 // same rows, so failures in between leave no trace.
                 if (after.isEmpty())
                     after = tasks();
                 QCOMPARE(tasks(), after);
                 QCOMPARE(
                     f->rows("SELECT tdo_information, tdo_urgency, tdo_title FROM bas_tdo_main")
                         .replaceInStrings(QRegularExpression(kLongDate), "<now>"),
                     QStringList(note + "|Inbox|<now> < NanoVoskel"));
             }});
        // Guards against a run in which no statement was made to fail and none of the checks meant
        // anything.
        QVERIFY(statements > 0);
        qInfo("pad's Inbox save: %d statements", statements);
    }

    // The main program writing tasks at the same time costs the pad nothing, and the
    // pad costs the main program nothing.
    void storesBesideAnotherWriter()
    {
        constexpr int kEach = 300;
        // The other thread just counts its failures, and the checks wait until it has ended.
        // Atomic because both threads use it.
        std::atomic<int> failures = 0;
        std::unique_ptr<QThread> other(QThread::create([&] {
            // Opened inside the thread that uses it: Qt's database connections belong to the
            // thread that made them.
            platform::SqlConnection db(f->path);
            // A value other than zero also keeps the loop below from starting, so there is no
            // insert without a connection.
            if (!db.connect())
                failures = kEach;
            for (int i = 0; i < kEach && failures == 0; ++i) {
                // Takes the write lock at the beginning, so the thread waits there for the pad's
                // transaction and does not find the lock taken in the middle of its own.
                if (!db.beginImmediate() ||
                    !db.execute("INSERT INTO bas_tdo_main (tdo_title, tdo_urgency, tdo_active) "
                                "VALUES (?, 'Next', 1)",
                                {QString("main %1").arg(i)}) ||
                    !db.commit())
                    ++failures;
            }
        }));
        other->start();
        for (int i = 0; i < kEach; ++i) {
            QCOMPARE(pad::mCodeBaseDBd::fInsertItem("Virgin", 0, 1, "Single", "d", "N/A", "m",
                                                    QString("pad %1").arg(i), 20, "", "", "Inbox",
                                                    "t", 0, "", 0, 0, 0, 0),
                     77);
        }
        // Both writers must be through before the rows are counted.
        other->wait();
        QCOMPARE(failures.load(), 0);
        QVERIFY(f->responder.shown.isEmpty());
        QCOMPARE(f->value("SELECT count(*) FROM bas_tdo_main WHERE tdo_urgency = 'Inbox'"),
                 QString::number(kEach));
        // The other thread's inserts leave tdo_information out, and count(DISTINCT) passes over
        // nulls, so the 300 texts are the pad's, none lost and none stored in another's place.
        QCOMPARE(f->value("SELECT count(DISTINCT tdo_information) FROM bas_tdo_main"),
                 QString::number(kEach));
        // The other thread's 300 titles all differ, while the pad's tasks share the title t: 300 +
        // 1 = 301.
        QCOMPARE(f->value("SELECT count(DISTINCT tdo_title) FROM bas_tdo_main"),
                 QString::number(kEach + 1));
    }

    void saveToTextFile()
    {
        // Started from the program's own folder, as a double click there does.
        const QString started = QDir::currentPath();
        QVERIFY(QDir::setCurrent(f->folder.path()));
        // The working folder belongs to the whole process and lies in a temporary folder here, so
        // it is set back before the fixture goes.
        const auto back = qScopeGuard([&] { QDir::setCurrent(started); });
        wNanoVoskel* pad = openPad();
        pad->edtText->setPlainText("line one\nline \xc3\xa9 two");
        const QString target = f->folder.filePath("note.txt");
        // Longer than the note, so a write over the old file that did not shorten it would leave a
        // tail and fail the comparison.
        f->write(target, "old contents that are longer than the note itself");
        f->responder.fileNames.enqueue(target);
        click(pad->butSaveFile);
        QCOMPARE(f->responder.fileRequests.size(), 1);
        const platform::FileRequest request = f->responder.fileRequests[0];
        QCOMPARE(request.kind, platform::FileDialogKind::SaveFile);
        QCOMPARE(request.suggestedName, QString("Untitled.txt"));
        // The current folder is the program's own at this point, so a dialog that began in the
        // current folder would be caught.
        QCOMPARE(request.startPath, QDir::homePath());
        QVERIFY(request.filter.startsWith("text/plain ("));
        QVERIFY(request.filter.contains("*.txt"));
        QCOMPARE(f->read(target), QByteArray("line one\nline \xc3\xa9 two"));
    }

    // Written to the chosen file, the note is safe: the pad quits without asking about an
    // auto-save that its own folder could not take (the warning still says so).
    void saveToTextFileQuits_data()
    {
        QTest::addColumn<QString>("ownFolder");
        QTest::newRow("room") << "room";
        QTest::newRow("a folder in the auto-save's place") << "blocked";
        QTest::newRow("full, small tmpfs") << "full";
    }

    void saveToTextFileQuits()
    {
        QFETCH(QString, ownFolder);
        std::optional<FullDisk> full;
        if (ownFolder == "full") {
            full.emplace(FullDisk::SmallTmpfs);
            if (!full->skipReason().isEmpty())
                QSKIP(qPrintable(full->skipReason()));
            platform::ProgramFolder::setPath(full->path());
            ::mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        }
        // Declared after the disk and so run before it is taken down, whichever row is running.
        auto back = qScopeGuard([&] { platform::ProgramFolder::setPath(f->folder.path()); });
        const QString autoSave = platform::ProgramFolder::filePath("Nano_Auto_Save.txt");
        f->write(autoSave, "an older note");
        QPointer<wNanoVoskel> pad = openPad();
        const QString note = "kept in a file of my own; " + QString(6000, 'o');
        pad->edtText->setPlainText(note);
        // Swapped for a folder once the pad has loaded the older note; from then on the auto-save
        // has nowhere to go.
        if (ownFolder == "blocked")
            QVERIFY(QFile::remove(autoSave) && QDir().mkdir(autoSave));
        if (full)
            full->fill(4096);
        // A folder of its own, so the chosen file can be written whatever has happened to the
        // program folder.
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("note.txt");
        f->responder.fileNames.enqueue(target);

        // From inside a running event loop, which ends with 0 only by quitting.
        QTimer::singleShot(0, [&] {
            click(pad->butSaveFile);
            // A pad still open after the click means that the quit was refused; the exit code 1
            // ends the loop and fails the test instead of letting it hang.
            if (PadFixture::openPad())
                QCoreApplication::exit(1);
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(f->read(target), note.toUtf8());
        if (ownFolder == "room") {
            QCOMPARE(f->responder.texts(), QStringList());
            QCOMPARE(f->read(autoSave), note.toUtf8());
        } else {
            // The pad tries the auto-save once more on its way out and reports the failure, but
            // does not ask whether to quit.
            QCOMPARE(f->responder.shown.size(), 1);
            QVERIFY2(f->responder.shown[0].text.startsWith("The Note Could Not Be Saved ...\n" +
                                                           autoSave + "\n"),
                     qPrintable(f->responder.texts().join('\n')));
        }
    }

    // A full disk fails the text file part-way: the file it would replace stays whole, the
    // user is told, and the pad stays open with the note.
    void fullDiskKeepsTheEarlierTextFileAndThePad_data() { FullDisk::addRows("text file"); }
    void fullDiskKeepsTheEarlierTextFileAndThePad()
    {
        QFETCH(int, disk);
        FullDisk full{FullDisk::Kind(disk)};
        if (!full.skipReason().isEmpty())
            QSKIP(qPrintable(full.skipReason()));
        wNanoVoskel* pad = openPad();
        const QString note = "line one\n" + QString(6000, 't');
        pad->edtText->setPlainText(note);
        // Just the chosen file lies on the full disk. The program folder stays where it was, so
        // the auto-save plays no part in the warning.
        const QString target = full.filePath("note.txt");
        f->write(target, "the earlier text file");
        full.fill(4096);
        f->responder.fileNames.enqueue(target);

        click(pad->butSaveFile);
        QCOMPARE(f->responder.shown.size(), 1);
        QVERIFY(f->responder.shown[0].text.startsWith("The Note Could Not Be Saved ...\n" + target +
                                                      "\n"));
        QCOMPARE(f->read(target), QByteArray("the earlier text file"));
        QCOMPARE(PadFixture::openPad(), pad);
        QCOMPARE(pad->edtText->toPlainText(), note);
    }

    void cancelledSaveDialogChangesNothing()
    {
        wNanoVoskel* pad = openPad();
        pad->edtText->setPlainText("stays");
        // No file name is queued for the dialog, and the responder then answers as a user who
        // cancels.
        click(pad->butSaveFile);
        QCOMPARE(f->responder.fileRequests.size(), 1);
        QCOMPARE(PadFixture::openPad(), pad);
        QCOMPARE(pad->edtText->toPlainText(), QString("stays"));
        QCOMPARE(pad->sttInfo->text(), QString("Ready ..."));
    }

    void copyToClipboard()
    {
        wNanoVoskel* pad = openPad();
        pad->edtText->setPlainText("to paste elsewhere\n\xe2\x9c\x93");
        click(pad->butCopyClipboard);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString::fromUtf8("to paste elsewhere\n\xe2\x9c\x93"));
        QCOMPARE(PadFixture::openPad(), pad);
        QCOMPARE(pad->sttInfo->text(), QString("Ready ..."));
    }

    void menusAndContextMenu()
    {
        wNanoVoskel* pad = openPad();
        auto captions = [](const QMenu* menu) {
            QStringList result;
            // An entry is name=caption=shortcut, so a separator, which has neither caption nor
            // shortcut, reads as UntitledMenu1==.
            for (const QAction* item : menu->actions())
                result << item->objectName() + "=" + item->text() + "=" +
                              item->shortcut().toString(QKeySequence::PortableText);
            return result;
        };
        pad::mStd* bar = pad::mStd::instance();
        QCOMPARE(captions(bar->item("FileMenu")->menu()), QStringList({"FileQuit=Quit="}));
        QCOMPARE(captions(bar->editMenu()),
                 QStringList({"EditUndo=&Undo=Ctrl+Z", "UntitledMenu1==", "EditCut=Cu&t=Ctrl+X",
                              "EditCopy=&Copy=Ctrl+C", "EditPaste=&Paste=Ctrl+V",
                              "UntitledMenu0==", "EditSelectAll=Select &All=Ctrl+A"}));
        // Sent by hand in place of a right click. The menu that must open is the bar's own Edit
        // menu, not a copy, so both offer the same items.
        Q_EMIT pad->edtText->customContextMenuRequested(QPoint(5, 5));
        QTRY_VERIFY(bar->editMenu()->isVisible());
        // An open popup would hold on to mouse and keyboard, so it is closed before the test ends.
        bar->editMenu()->hide();
    }

    void noteChecksSpelling_data() { SpellingProbe::addAreaTable({"note"}); }
    void noteChecksSpelling()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, underlined);
        SpellingProbe::useEnglish();
        wNanoVoskel* pad = openPad();
        pad->edtText->setPlainText(text);
        QCOMPARE(SpellingProbe::underlinedWords(pad->edtText), underlined);
    }

    void typedNoteIsChecked_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QStringList>("underlined");
        QTest::newRow("dictionary") << QStringList{"en_US"} << QStringList{"gardne"};
        // A language without a dictionary underlines nothing at all and, as checked at the end,
        // brings no message either.
        QTest::newRow("no dictionary") << QStringList{"xx_XX"} << QStringList();
    }
    void typedNoteIsChecked()
    {
        QFETCH(QStringList, languages);
        QFETCH(QStringList, underlined);
        // The checker is shared by the whole process and is replaced before the pad opens, so the
        // note's editor works with the row's languages from the start.
        platform::SpellChecker::setInstance(std::make_unique<platform::SpellChecker>(languages));
        wNanoVoskel* pad = openPad();
        pad->edtText->clear();
        // Typed key by key, so the check has to follow the edits and not a text set at once. The
        // blank at the end finishes the last word.
        QTest::keyClicks(pad->edtText, "The gardne grows ");
        QCOMPARE(pad->edtText->toPlainText(), QString("The gardne grows "));
        QCOMPARE(SpellingProbe::underlinedWords(pad->edtText), underlined);
        QVERIFY(f->responder.shown.isEmpty());
    }
};

PAD_TEST_MAIN(TestPadWindow)
#include "tst_padwindow.moc"
