/*
 * Opens the real About window and checks its texts, frame, menus and stored position. init() gives
 * each test a new program folder, a cache database, saving of window positions switched off and
 * the platform letter L, and cleanup() closes the window again. The window is built by the first
 * wAbout::instance() call, so a test has to set preferences, platform letter and stored row before
 * that call. What the window writes on closing is read straight from the database by aboutRow().
 */
#include "TestEnvironment.h"
#include "WindowFrames.h"

#include "core/Pictures.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mProgramInfo.h"
#include "core/mStd.h"
#include "core/wAbout.h"
#include "platform/Canvas.h"
#include "platform/ProgramFolder.h"
#include "platform/SqlConnection.h"

#include <QLabel>
#include <QMenuBar>

class TestAbout : public QObject
{
    Q_OBJECT

    QScopedPointer<TempProgramFolder> folder;

    // Opens the window if none is open, since it goes through instance(). The name must be that of
    // an existing label: findChild() gives null for an unknown one and text() would then crash the
    // test.
    static QString label(const char* name)
    {
        return wAbout::instance()->findChild<QLabel*>(name)->text();
    }

    // Closes the open About window, if any, as its close button would.
    static void closeAbout()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<wAbout*>(window))
                window->close();
        }
        // Deferred deletes normally wait for the event loop. Sending them here destroys a window
        // that deletes itself on closing, so the next instance() call does not meet the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void setSaveWindowSettings(const QString& value)
    {
        mGeneralSettings::sSavePrefs({}, {}, "TRUE", {}, {}, "TRUE", {}, value, "FALSE");
    }

    // Gives height, width, x, y and transparency in that order. Fields count from 1 and the first
    // is left out. An empty list means no connection or no row, so a comparison fails without a
    // crash.
    QVariantList aboutRow()
    {
        platform::SqlConnection db(mCodeBaseCsh::cacheFilePath());
        if (!db.connect())
            return {};
        auto found = db.select("SELECT * FROM csh_win_main WHERE win_name = 'About'");
        if (!found || found->recordCount() == 0)
            return {};
        QVariantList row;
        for (int i = 2; i <= found->fieldCount(); ++i)
            row << found->field(i).toInt();
        return row;
    }

private Q_SLOTS:
    void initTestCase()
    {
        mCodebaseStd::sSetFileNameConstants();
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
    }

    void init()
    {
        // The folder is replaced first, so that the database and the preference made next belong
        // to this test and not to the one before.
        folder.reset(new TempProgramFolder);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        setSaveWindowSettings("FALSE");
        mCodeBaseGlv::SETpPlatform("L");
    }

    // Qt Test runs this after a failed test too, so an open window does not reach the next one.
    void cleanup() { closeAbout(); }

    void showsIconNameTaglineAndRights()
    {
        wAbout* about = wAbout::instance();
        QVERIFY(about->isVisible());
        QCOMPARE(about->windowTitle(), QString("About"));
        QCOMPARE(label("sttProgramName"), mProgramInfo::GETpProgramName());
        QCOMPARE(label("sttProgramSubName"), mProgramInfo::GETpProgramSubName());
        QCOMPARE(label("sttRights"), QString("All Rights Reserved"));
        QVERIFY(label("sttCopyright").startsWith("Copyright"));
        const auto* icon = about->findChild<platform::Canvas*>("can1");
        QCOMPARE(icon->backdrop(), *Pictures::ico_Voskelpro());
        QCOMPARE(about->centralWidget()->size(), QSize(426, 163));
        // Equal limits leave the user no way to resize the window.
        QCOMPARE(about->minimumSize(), about->maximumSize());
    }

    // A close box only, and a size of its own. A window manager that minimises it all the
    // same (openbox draws every button) gets it back at once.
    void frameHasACloseBoxOnly()
    {
        wAbout* about = wAbout::instance();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QCOMPARE(WindowFrames::of(about),
                 Qt::Window | WindowFrames::kTitled | Qt::WindowCloseButtonHint);
        QVERIFY(WindowFrames::isFixedSize(about));
        // Minimises from code, as a window manager would. The state comes back through events, so
        // the next line polls for it.
        about->setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(!about->isMinimized());
        QVERIFY(about->isVisible());
    }

    void installsTheDialogMenuBar()
    {
        QStringList menus;
        for (const QAction* menu : wAbout::instance()->menuBar()->actions())
            menus << menu->objectName();
        QCOMPARE(menus, QStringList({"FileMenu", "EditMenu"}));
        // Compares pointers: the menu must be the very item mStd holds, not another with the same
        // name.
        QCOMPARE(wAbout::instance()->menuBar()->actions().first(),
                 mStd::instance()->item("FileMenu"));
    }

    void versionLineNamesThePlatform_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("word");
        QTest::newRow("L") << "L"
                           << "Linux";
        QTest::newRow("W") << "W"
                           << "Windows";
        QTest::newRow("M") << "M"
                           << "Macintosh";
        QTest::newRow("m") << "m"
                           << "Macintosh";
        QTest::newRow("l") << "l"
                           << "Linux";
        QTest::newRow("empty") << ""
                               << "...";
        QTest::newRow("other") << "X"
                               << "...";
    }

    void versionLineNamesThePlatform()
    {
        QFETCH(QString, letter);
        QFETCH(QString, word);
        // Must come before label(), which opens the window and so fixes the text. Row "m" then
        // expects the version, " - Macintosh - " and the build.
        mCodeBaseGlv::SETpPlatform(letter);
        QCOMPARE(label("sttVersion"), mProgramInfo::GETpProgramVersion() + " - " + word + " - " +
                                          mProgramInfo::GETpProgramBuild());
    }

    void askingAgainKeepsTheOpenWindow()
    {
        wAbout* first = wAbout::instance();
        mCodeBaseGlv::SETpPlatform("W");
        QCOMPARE(wAbout::instance(), first);
        QVERIFY(label("sttVersion").contains(" - Linux - "));
    }

    void escapeClosesIt()
    {
        // Closing may delete the window, which turns the QPointer null. A deleted window and a
        // hidden one both count as closed.
        QPointer<wAbout> window = wAbout::instance();
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!window || !window->isVisible());
    }

    void restoresTheStoredPlaceNeverBelowItsSize()
    {
        setSaveWindowSettings("TRUE");
        // The values are height 100, width 300, x 150, y 120 and transparency 100. The size is
        // below the 426 by 163 of the content alone, so the place is used and the size is raised
        // to the minimum.
        mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("About", 100, 300, 150, 120, 100);
        wAbout* about = wAbout::instance();
        QCOMPARE(about->geometry(), QRect(QPoint(150, 120), about->minimumSize()));
    }

    void closingStoresTheGeometryWithTransparency100()
    {
        setSaveWindowSettings("TRUE");
        wAbout::instance()->move(210, 230);
        // Read before closing, while the window exists. move() places the frame but geometry()
        // leaves the frame out, so x and y may differ from 210 and 230.
        const QRect closed = wAbout::instance()->geometry();
        closeAbout();
        QCOMPARE(aboutRow(),
                 QVariantList({closed.height(), closed.width(), closed.x(), closed.y(), 100}));
    }

    void settingOffNeitherReadsNorWrites()
    {
        setSaveWindowSettings("TRUE");
        mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("About", 300, 500, 150, 120, 100);
        setSaveWindowSettings("FALSE");
        QVERIFY(wAbout::instance()->pos() != QPoint(150, 120));
        // A place unlike the stored one, so that a write on closing would change the row and show
        // up below.
        wAbout::instance()->move(400, 410);
        closeAbout();
        QCOMPARE(aboutRow(), QVariantList({300, 500, 150, 120, 100}));
    }
};

VOSKEL_TEST_MAIN(TestAbout)
#include "tst_about.moc"
