/*
 * Runs the update check against a local HTTP server, with a scripted responder standing in for the
 * message boxes and the save dialog. A test sets the page the server gives, queues the user's
 * answers, starts the check through mCodebaseStd and waits with ended(). A newer version on the
 * page leads to an offer, then a save name, then a download with a progress window. The check ends
 * once that download has started, not when it is complete, so download tests go on to watch the
 * window, the messages and the folder.
 */
#include "FullDisk.h"
#include "TestEnvironment.h"
#include "WindowFrames.h"

#include "LocalHttpServer.h"
#include "core/cAutoUpdate.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mProgramInfo.h"
#include "core/wAutoUpdate.h"
#include "platform/ScriptedResponder.h"
#include "platform/SpecialFolders.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QVersionNumber>

namespace {

const QString kPagePath = "/autoupdate/Voskelpro_osx.html";
// texts() gives each message as one string, with a bar between its heading and the text below.
const QString kLatest = "Version Download for VOSKELPRO_OSX\nYou Currently Have the Latest "
                        "Version ...|Please Try Again at a Later Date ...";
const QString kUnavailable = "Version Download for VOSKELPRO_OSX\nCurrently Unavailable ...|Please "
                             "Try Again Later ...";
const qint64 kMB = 1048576;

QString programVersion()
{
    return mProgramInfo::GETpProgramVersion();
}

// Raises the middle part by 10, so 3.4.2 gives 3.14.0. Compared as text that would come before
// 3.4.2, so the check has to compare numbers.
QString newerVersion()
{
    const QVersionNumber v = QVersionNumber::fromString(programVersion());
    return QVersionNumber(v.majorVersion(), v.minorVersion() + 10, 0).toString();
}

// Lowers the first part and fills the others with 99, so 3.1.0 gives 2.99.99: the first difference
// must decide. A first part of 0 cannot go lower and gives 0.0.0.
QString olderVersion()
{
    const QVersionNumber v = QVersionNumber::fromString(programVersion());
    return v.majorVersion() > 0 ? QVersionNumber(v.majorVersion() - 1, 99, 99).toString()
                                : QString("0.0.0");
}

// The default address serves tests that never get as far as a download. Both values go in with one
// arg() call, so a percent sign in the version is not taken for a place marker.
QByteArray page(const QString& version, const QString& url = "http://127.0.0.1:1/none.zip")
{
    return QString("<html><body><version>%1</version>\n<url>%2</url>\n<name>Voskelpro "
                   "Next</name>\n<description>Faster lists.</description></body></html>")
        .arg(version, url)
        .toUtf8();
}

// Repeats the name and description written in page(), so a change to one needs the same change in
// the other.
QString newVersionText(const QString& version)
{
    return "Version Available:  " + version + "|Voskelpro Next\nVersion: " + version +
           "\n\nFaster lists.";
}

// The progress window, when one is open.
wAutoUpdate* progressWindow()
{
    // A window that is closed but not yet deleted is still in this list, hence the test for
    // visibility. The result is null when none is showing.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* progress = qobject_cast<wAutoUpdate*>(window); progress && progress->isVisible())
            return progress;
    }
    return nullptr;
}

// Waits for a check to end, answers and download start included.
bool ended(cAutoUpdate* check)
{
    // The spy is attached after the check has started and would miss an earlier signal. That works
    // because the answer arrives through the event loop, so call this straight after starting the
    // check. It gives false after 10 seconds.
    QSignalSpy end(check, &cAutoUpdate::checkEnded);
    return end.wait(10000);
}

// A missing or unreadable file gives an empty array, the same as an empty file.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestAutoUpdate : public QObject
{
    Q_OBJECT

    QScopedPointer<TempProgramFolder> folder;
    QScopedPointer<LocalHttpServer> server;
    QScopedPointer<platform::ScriptedResponder> responder;
    // One folder for the whole run, unlike the three members above. init() therefore removes the
    // finished download, as later tests expect to find the folder empty.
    QTemporaryDir downloads;

    QString zipPath() const { return downloads.filePath("Voskelpro_osx.zip"); }

    // Serves a newer version whose file is body, answered as the test says.
    void offerDownload(LocalHttpServer::Answer file)
    {
        // The page names the test server's own address, so page and file come from the same place.
        // Call this before the check starts. A test that wants another save name replaces the head
        // of fileNames afterwards.
        server->setAnswer(kPagePath,
                          {200, page(newerVersion(), server->address() + "/files/update.zip")});
        server->setAnswer("/files/update.zip", file);
        responder->answers << 0; // Download Now
        responder->fileNames << zipPath();
    }

private Q_SLOTS:
    void init()
    {
        folder.reset(new TempProgramFolder);
        server.reset(new LocalHttpServer);
        // Destroys the old responder before the new one is built. A single reset(new ...) would
        // build the new one first, and the old one's destructor would run after it.
        responder.reset();
        responder.reset(new platform::ScriptedResponder);
        // The server is new for each test and its address may have changed. The time-out is set
        // again too, because one test shortens it to 300 ms.
        cAutoUpdate::setPageBaseAddress(server->address() + "/autoupdate/");
        cAutoUpdate::setPageTimeout(5000);
        QFile::remove(zipPath());
    }

    void cleanup()
    {
        // A failed download leaves its window open, and progressWindow() in the next test would
        // find it.
        if (wAutoUpdate* window = progressWindow())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // showIfCurrent is false for a silent check, which speaks up for a newer version alone. An
    // asked check also reports that the program is current or that the page is of no use.
    void pageDecidesWhatTheUserSees_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("showIfCurrent");
        QTest::addColumn<QStringList>("shown");

        const QString newer = newerVersion();
        QTest::newRow("newer, silent check")
            << 200 << page(newer) << false << QStringList{newVersionText(newer)};
        QTest::newRow("newer, asked")
            << 200 << page(newer) << true << QStringList{newVersionText(newer)};
        QTest::newRow("same, asked")
            << 200 << page(programVersion()) << true << QStringList{kLatest};
        QTest::newRow("same, silent") << 200 << page(programVersion()) << false << QStringList{};
        QTest::newRow("older, asked")
            << 200 << page(olderVersion()) << true << QStringList{kLatest};
        QTest::newRow("older, silent") << 200 << page(olderVersion()) << false << QStringList{};
        QTest::newRow("tags in capitals") << 200 << page(newer).replace("version>", "VERSION>")
                                          << true << QStringList{newVersionText(newer)};
        // The second version is newer, so reading the last tag, or the highest version, would
        // wrongly bring up the offer.
        QTest::newRow("tag twice, the first counts")
            << 200 << page(programVersion()) + page(newer) << true << QStringList{kLatest};
        QTest::newRow("no tags, asked")
            << 200 << QByteArray("<html>Moved</html>") << true << QStringList{kUnavailable};
        QTest::newRow("no tags, silent")
            << 200 << QByteArray("<html>Moved</html>") << false << QStringList{};
        QTest::newRow("empty page") << 200 << QByteArray() << true << QStringList{kUnavailable};
        QTest::newRow("closing tag first")
            << 200 << QByteArray("</version>9.0.0<version>") << true << QStringList{kUnavailable};
        QTest::newRow("version not a number")
            << 200 << page("soon") << true << QStringList{kUnavailable};
        QTest::newRow("binary page") << 200 << QByteArray("\x89PNG\r\n\x1a\n\0\xff<version\xfe", 17)
                                     << true << QStringList{kUnavailable};
        // Each of the 4 MB could be the start of a tag. The search still has to finish within the
        // 10 seconds ended() waits.
        QTest::newRow("huge page without tags")
            << 200 << QByteArray(4 * 1024 * 1024, '<') << true << QStringList{kUnavailable};
        // The body is a good page with a newer version, so this shows that the HTTP status is
        // looked at before the text.
        QTest::newRow("server error page")
            << 500 << page(newer) << true << QStringList{kUnavailable};
        QTest::newRow("server error page, silent") << 500 << page(newer) << false << QStringList{};
    }

    void pageDecidesWhatTheUserSees()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, showIfCurrent);
        QFETCH(QStringList, shown);
        server->setAnswer(kPagePath, {status, body});
        responder->answers << 1; // Cancel, where the download is offered

        QVERIFY(ended(mCodebaseStd::sCheckForUpdates(showIfCurrent, nullptr)));
        // One request, for the page, so cancelling the offer fetched no file.
        QCOMPARE(server->requests, QStringList{kPagePath});
        QCOMPARE(responder->texts(), shown);
        QVERIFY(responder->fileRequests.isEmpty());
        QVERIFY(!progressWindow());
    }

    void dialogsUseTheStopIconAndTheirButtons()
    {
        QWidget window;
        server->setAnswer(kPagePath, {200, page(programVersion())});
        QVERIFY(ended(mCodebaseStd::sCheckForUpdates(true, &window)));
        server->setAnswer(kPagePath, {200, page(newerVersion())});
        // Queued after the first check has ended, so the message with the single Close button
        // cannot use it up.
        responder->answers << 1;
        QVERIFY(ended(mCodebaseStd::sCheckForUpdates(true, &window)));

        QCOMPARE(responder->shown.size(), 2);
        const auto& latest = responder->shown.at(0);
        QCOMPARE(latest.icon, platform::MessageIcon::Stop);
        QCOMPARE(latest.buttons, QStringList{"Close"});
        QCOMPARE(latest.parent, &window);
        const auto& offer = responder->shown.at(1);
        QCOMPARE(offer.icon, platform::MessageIcon::Stop);
        QCOMPARE(offer.buttons, QStringList({"Download Now", "Cancel"}));
        QCOMPARE(offer.parent, nullptr); // modal for the whole program
    }

    void unreachablePageCountsAsUnavailable_data()
    {
        QTest::addColumn<bool>("serverListens");
        QTest::newRow("nobody listening") << false;
        QTest::newRow("server never answers") << true;
    }

    void unreachablePageCountsAsUnavailable()
    {
        QFETCH(bool, serverListens);
        // The last value keeps the server silent: it takes the request and sends nothing back,
        // which leaves the time-out to end the check.
        server->setAnswer(kPagePath, {200, page(newerVersion()), -1, false, true});
        if (!serverListens) {
            // The address is read while the server exists. Once the server is gone nothing listens
            // at that port and the connection fails without waiting for the time-out, so the
            // timing check below is skipped for this row.
            const QString address = server->address();
            server.reset();
            cAutoUpdate::setPageBaseAddress(address + "/autoupdate/");
        }
        cAutoUpdate::setPageTimeout(300);

        QElapsedTimer clock;
        clock.start();
        cAutoUpdate* check = mCodebaseStd::sCheckForUpdates(true, nullptr);
        // Nothing may be shown before the call returns, even where the connection fails at once.
        QVERIFY(responder->shown.isEmpty());
        QVERIFY(ended(check));
        const qint64 waited = clock.elapsed();
        QCOMPARE(responder->texts(), QStringList{kUnavailable});
        if (!serverListens)
            return;
        // The page was asked for and waited on for the time-out set (a timer may fire a little
        // early), not the usual 5 s.
        QCOMPARE(server->requests, QStringList{kPagePath});
        // 270 is the 300 ms set above less a tenth. 5000 is the value from init(), so reaching it
        // would mean the shorter time-out was ignored.
        QVERIFY2(waited >= 270 && waited < 5000, qPrintable(QString::number(waited)));
    }

    // The page is awaited without holding the program: the call returns at once, and typed
    // text and timers are handled before the answer comes.
    void windowKeepsTakingInputWhileThePageIsAwaited()
    {
        // The 0 is the number of body bytes sent before the server pauses. The rest waits for
        // release(), which lets the test act while the check is under way.
        server->setAnswer(kPagePath, {200, page(newerVersion()), 0});
        responder->answers << 1;
        QLineEdit field;
        field.show();
        // Key events need an active window, so typing must not start earlier.
        QVERIFY(QTest::qWaitForWindowActive(&field));
        bool timerRan = false;
        QTimer::singleShot(0, &field, [&] { timerRan = true; });

        // The check deletes itself, so it is held in a QPointer. The spy is made here and not
        // through ended(), because the test has work to do before the end.
        QPointer<cAutoUpdate> check = mCodebaseStd::sCheckForUpdates(true, &field);
        QSignalSpy end(check.data(), &cAutoUpdate::checkEnded);
        // Waits until the request has reached the server, so that the typing below really falls in
        // the time of waiting.
        QTRY_COMPARE(server->requests, QStringList{kPagePath});
        QTest::keyClicks(&field, "typed");
        QTRY_VERIFY(timerRan);
        QCOMPARE(field.text(), QString("typed"));
        QVERIFY(end.isEmpty());
        QVERIFY(responder->shown.isEmpty());

        server->release();
        QVERIFY(end.wait(10000));
        QCOMPARE(responder->texts(), QStringList{newVersionText(newerVersion())});
        QTRY_VERIFY(!check); // a check that started no download cleans up after itself
    }

    void cancellingTheOfferOrTheSaveDialogDownloadsNothing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("savedAs");
        QTest::addColumn<int>("saveDialogs");
        // An empty file name stands for a cancelled save dialog. In the first row that dialog must
        // not appear at all, hence 0.
        QTest::newRow("Cancel in the offer") << 1 << QString() << 0;
        QTest::newRow("save dialog cancelled") << 0 << QString() << 1;
    }

    void cancellingTheOfferOrTheSaveDialogDownloadsNothing()
    {
        QFETCH(int, answer);
        QFETCH(QString, savedAs);
        QFETCH(int, saveDialogs);
        // A download would show up as a second request, for /f.zip, in the last comparison.
        server->setAnswer(kPagePath, {200, page(newerVersion(), server->address() + "/f.zip")});
        responder->answers << answer;
        responder->fileNames << savedAs;
        QVERIFY(ended(mCodebaseStd::sCheckForUpdates(false, nullptr)));
        QCOMPARE(responder->fileRequests.size(), saveDialogs);
        QVERIFY(!progressWindow());
        QCOMPARE(server->requests, QStringList{kPagePath});
    }

    // The save dialog opens on the Desktop; without one, in the home folder, never in the
    // program's folder where the dialog would start by itself.
    void saveDialogStartsOnTheDesktopOrAtHome_data()
    {
        QTest::addColumn<bool>("desktopThere");
        QTest::newRow("Desktop there") << true;
        QTest::newRow("no Desktop") << false;
    }

    void saveDialogStartsOnTheDesktopOrAtHome()
    {
        QFETCH(bool, desktopThere);
        const QString desktop = platform::SpecialFolders::desktop();
        if (!desktopThere)
            QVERIFY(QDir(desktop).removeRecursively());
        server->setAnswer(kPagePath, {200, page(newerVersion(), server->address() + "/f.zip")});
        responder->answers << 0;
        responder->fileNames << QString();
        QVERIFY(ended(mCodebaseStd::sCheckForUpdates(false, nullptr)));
        // Puts the folder back before the comparisons, since a failing one leaves the function at
        // once and later tests use the Desktop too.
        QDir().mkpath(desktop);
        QCOMPARE(responder->fileRequests.size(), 1);
        QCOMPARE(responder->fileRequests.first().startPath,
                 desktopThere ? desktop : QDir::homePath());
    }

    void downloadShowsProgressThenHowToInstall()
    {
        const QByteArray body(2 * kMB, 'z');
        // Sends 1 MB of the 2 MB and then pauses, so the window can be examined half way without a
        // race.
        offerDownload({200, body, kMB});
        QWidget window;
        QVERIFY(ended(mCodebaseStd::sCheckForUpdates(true, &window)));

        QCOMPARE(responder->fileRequests.size(), 1);
        const auto& save = responder->fileRequests.first();
        QCOMPARE(save.kind, platform::FileDialogKind::SaveFile);
        QCOMPARE(save.title, QString("Select the Save Location"));
        QCOMPARE(save.startPath, platform::SpecialFolders::desktop());
        QCOMPARE(save.suggestedName, QString("Voskelpro_osx.zip"));
        QCOMPARE(save.parent, &window);

        wAutoUpdate* progress = progressWindow();
        QVERIFY(progress);
        QCOMPARE(progress->windowTitle(), QString("Downloading ..."));
        // The flags must match exactly: the window can be closed and minimised, but a maximise
        // button would fail this.
        QCOMPARE(WindowFrames::of(progress), Qt::Dialog | WindowFrames::kTitled |
                                                 Qt::WindowCloseButtonHint |
                                                 Qt::WindowMinimizeButtonHint);
        QVERIFY(WindowFrames::isFixedSize(progress));
        QCOMPARE(progress->stTitle->text(), QString("Voskelpro Next"));
        QTRY_COMPARE(progress->stProgress->text(), QString("1 MB of 2 MB"));
        // The bar counts bytes, here 1048576 of 2097152, while the label above it shows megabytes.
        QCOMPARE(progress->pbDownload->maximum(), int(2 * kMB));
        QCOMPARE(progress->pbDownload->value(), int(kMB));

        server->release();
        // The first message is the offer and the second the instructions. By then the progress
        // window must be gone.
        QTRY_COMPARE(responder->shown.size(), 2);
        QVERIFY(!progressWindow());
        QCOMPARE(responder->texts().last(),
                 "INFORMATION:|SOFTWARE UPDATE ...\r\rThank-you for Choosing Voskelpro from "
                 "Corvane Labs.\r\rTo Install the Update, Please Read the Following:\r\r1. "
                 "Extract the Program Folder from the Compressed Download\r2. Drag the "
                 "Application FROM the Download Folder ...\r3. Drop the Application INTO your "
                 "EXISTING Program Folder\r\rSupport Forum:  " +
                     mProgramInfo::GETpSupportForumAddress());
        QCOMPARE(read(zipPath()), body);
    }

    void failedDownloadSaysSoInsteadOfHowToInstall_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("cutShort");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("title");
        // The title is compared by its beginning. A dropped connection gives a number these rows
        // leave open, except that it may not be 0. An HTTP error status wins over the drop that
        // follows it, and -1 stands for a file that could not be written.
        QTest::newRow("HTTP error status") << 404 << false << true << "Error: 404";
        QTest::newRow("HTTP error status, connection dropped half way")
            << 500 << true << true << "Error: 500";
        QTest::newRow("connection dropped half way") << 200 << true << true << "Error: ";
        QTest::newRow("save location not writable") << 200 << false << false << "Error: -1";
    }

    void failedDownloadSaysSoInsteadOfHowToInstall()
    {
        QFETCH(int, status);
        QFETCH(bool, cutShort);
        QFETCH(bool, writable);
        QFETCH(QString, title);
        // When cut short, the server sends 1 MB and then drops the connection. Otherwise -1 makes
        // it send the whole body without a pause.
        offerDownload({status, QByteArray(2 * kMB, 'z'), cutShort ? kMB : -1, cutShort});
        if (!writable)
            responder->fileNames.head() = downloads.filePath("no such folder/Voskelpro_osx.zip");
        // Copied now, because the check takes the name off the queue.
        const QString chosen = responder->fileNames.head();
        QVERIFY(ended(mCodebaseStd::sCheckForUpdates(false, nullptr)));

        wAutoUpdate* progress = progressWindow();
        QVERIFY(progress);
        // Waits for any error first and compares the number afterwards, so a wrong number fails at
        // once instead of after the full polling time.
        QTRY_VERIFY(progress->stTitle->text().startsWith("Error: "));
        QVERIFY(progress->stTitle->text().startsWith(title));
        QVERIFY(progress->stTitle->text() != "Error: 0");
        QCOMPARE(responder->shown.size(), 1); // the offer, and no instructions
        QCOMPARE(progressWindow(), progress);
        // Nothing takes the chosen name, and nothing of the download is left beside it.
        QVERIFY(!QFileInfo::exists(chosen));
        // Hidden and system entries are listed too, so a temporary file with a leading dot would
        // be noticed.
        QCOMPARE(
            QDir(downloads.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList());
    }

    // A disk that fills part-way, or in the last flush that closes the file, fails the
    // download: its message, no instructions, and the file that was there before stays.
    void fullDiskFailsTheDownload_data()
    {
        QTest::addColumn<int>("disk");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("space");
        // Gives four rows, two sizes on each kind of disk. 2 MB runs out of the 65536 free bytes
        // early on. 9000 bytes are few enough to stay in the write buffer, so the 4096 free bytes
        // prove too little only when it is flushed.
        for (const int disk : {int(FullDisk::WriteSeam), int(FullDisk::SmallTmpfs)}) {
            const char* kind = disk == FullDisk::WriteSeam ? "write seam" : "small tmpfs";
            QTest::addRow("part-way, %s", kind) << disk << int(2 * kMB) << 65536;
            QTest::addRow("in the last flush, %s", kind) << disk << 9000 << 4096;
        }
    }
    void fullDiskFailsTheDownload()
    {
        QFETCH(int, disk);
        QFETCH(int, size);
        QFETCH(int, space);
        FullDisk full{FullDisk::Kind(disk)};
        if (!full.skipReason().isEmpty())
            QSKIP(qPrintable(full.skipReason()));
        const QString target = full.filePath("Voskelpro_osx.zip");
        QFile earlier(target);
        // Written before fill() takes the space away, as it might not fit afterwards.
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier download");
        earlier.close();
        offerDownload({200, QByteArray(size, 'z')});
        responder->fileNames.head() = target;
        // Comes last before the check, so the space left over is what the download meets.
        full.fill(space);

        QVERIFY(ended(mCodebaseStd::sCheckForUpdates(false, nullptr)));
        // If the window closes while the title is polled, the pointer turns null and the
        // comparison reports "<closed>" instead of crashing.
        const QPointer<wAutoUpdate> progress = progressWindow();
        QVERIFY(progress);
        QTRY_COMPARE(progress ? progress->stTitle->text() : QString("<closed>"),
                     QString("Error: -1"));
        QCOMPARE(responder->shown.size(), 1); // the offer, and no instructions
        QCOMPARE(progressWindow(), progress.data());
        // The old content survives only if the download is written elsewhere and takes the name
        // once it is complete.
        QCOMPARE(read(target), QByteArray("the earlier download"));
        // The comparison counts as 1 or 0 in mid(). For the write seam 1 drops ".filler" and
        // leaves the zip alone, while for the small tmpfs 0 keeps both names.
        QCOMPARE(QDir(full.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{".filler", "Voskelpro_osx.zip"}).mid(disk == FullDisk::WriteSeam));
    }

    void cancelStopsTheDownloadAndRemovesThePartialFile()
    {
        offerDownload({200, QByteArray(2 * kMB, 'z'), kMB});
        QVERIFY(ended(mCodebaseStd::sCheckForUpdates(false, nullptr)));
        wAutoUpdate* progress = progressWindow();
        QVERIFY(progress);
        // Makes sure that half the data has arrived, so the cancel meets a download in progress.
        QTRY_COMPARE(progress->stProgress->text(), QString("1 MB of 2 MB"));
        // The partial file has no name in the folder until it is complete.
        const auto written = [&] {
            return QDir(downloads.path()).entryList(QDir::Files | QDir::Hidden);
        };
        QVERIFY(written().isEmpty());
        QVERIFY(!QFile::exists(zipPath()));

        QTest::mouseClick(progress->btnCancel, Qt::LeftButton);
        QVERIFY(!progressWindow());
        QVERIFY(written().isEmpty());
        // Lets the server send the second half after the cancel. Late data must bring back neither
        // the file nor the instructions, so the folder and the message count are checked once
        // more.
        server->release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(responder->shown.size(), 1);
        QVERIFY(written().isEmpty());
    }

    void startupCheckFollowsThePreference_data()
    {
        QTest::addColumn<QString>("updateAtStartup");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("on") << "TRUE" << QStringList{kPagePath};
        QTest::newRow("on, small letters") << "true" << QStringList{kPagePath};
        QTest::newRow("off") << "FALSE" << QStringList{};
    }

    void startupCheckFollowsThePreference()
    {
        QFETCH(QString, updateAtStartup);
        QFETCH(QStringList, requests);
        mCodebaseStd::sSetFileNameConstants();
        // The third value is the preference under test. The file names are set first, because
        // saving the preferences may depend on them.
        mGeneralSettings::sSavePrefs({}, {}, updateAtStartup, {}, {}, "TRUE", {}, "FALSE", "FALSE");
        server->setAnswer(kPagePath, {200, page(programVersion())});
        // Gives null when the preference is off, so nothing is waited for and no request may
        // arrive.
        cAutoUpdate* check = mCodebaseStd::sCheckForUpdatesAtStartup(nullptr);
        QCOMPARE(check != nullptr, !requests.isEmpty());
        if (check)
            QVERIFY(ended(check));
        QCOMPARE(server->requests, requests);
        // The page offers the version already running, so this also shows that the check at
        // startup is a silent one.
        QVERIFY(responder->shown.isEmpty());
    }

    void versionsCompareAsNumbers_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("newer");
        QTest::newRow("1.10.0 after 1.9.0") << "1.10.0"
                                            << "1.9.0" << true;
        QTest::newRow("1.9.0 before 1.10.0") << "1.9.0"
                                             << "1.10.0" << false;
        QTest::newRow("1.1.3 after 1.1.2") << "1.1.3"
                                           << "1.1.2" << true;
        QTest::newRow("equal") << "3.1.0"
                               << "3.1.0" << false;
        QTest::newRow("missing part counts as 0") << "3.1"
                                                  << "3.1.0" << false;
        QTest::newRow("extra part") << "3.1.0.1"
                                    << "3.1.0" << true;
        QTest::newRow("blanks and line breaks around") << " 3.2.0\n"
                                                       << "3.1.0" << true;
        // The numbers alone would make it newer, but a version with a letter in it is refused as a
        // whole.
        QTest::newRow("not only numbers") << "3.2.0b"
                                          << "3.1.0" << false;
        QTest::newRow("empty") << ""
                               << "3.1.0" << false;
    }

    void versionsCompareAsNumbers()
    {
        QFETCH(QString, page);
        QFETCH(QString, program);
        QFETCH(bool, newer);
        QCOMPARE(cAutoUpdate::fIsNewerVersion(page, program), newer);
    }

    void progressInMegabytes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing yet") << qint64(0) << "0";
        QTest::newRow("whole") << 2 * kMB << "2";
        // Multiplies before dividing, which keeps the whole-number result exact: 1572864 bytes for
        // 1.5 MB.
        QTest::newRow("one and a half") << kMB * 3 / 2 << "1.5";
        QTest::newRow("five and a half") << kMB * 11 / 2 << "5.5";
        // The cast cuts this to 1234593 bytes, about 1.1774 MB, which rounds to 1.18.
        QTest::newRow("rounded to two decimals") << qint64(1.1774 * kMB) << "1.18";
        // Decimals that are zero are dropped, as in "2" above, but the zero of 10 has to stay.
        QTest::newRow("ten") << 10 * kMB << "10";
    }

    void progressInMegabytes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(cAutoUpdate::fMegabytes(bytes), text);
    }
};

// The class with Q_OBJECT is declared in this source file, so the moc result is included below it
// for the program to link.
VOSKEL_TEST_MAIN(TestAutoUpdate)
#include "tst_autoupdate.moc"
