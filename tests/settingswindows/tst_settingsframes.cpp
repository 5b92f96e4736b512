/*
 * Opens each of three windows by name, compares its flags and its fixed or free size with a table
 * row, then minimises it and waits for it to return. A plain widget plays the main window:
 * Preferences and the database sheet are given it as their parent, while the viewer is made
 * without one. The opened window is closed before that widget is destroyed.
 */
#include "TestEnvironment.h"
#include "WindowFrames.h"

#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "platform/ScriptedResponder.h"
#include "settingswindows/wGeneralSettings.h"
#include "settingswindows/wSQLiteDB.h"
#include "settingswindows/wViewWinSettings.h"

// The frames of the settings windows: each window's kind, the buttons of its title bar and
// whether the user can resize it; and that a window without a minimise button stays in
// reach when a window manager minimises it all the same.
class TestSettingsFrames : public QObject
{
    Q_OBJECT

    QScopedPointer<TempProgramFolder> folder;
    QScopedPointer<platform::ScriptedResponder> responder;
    QScopedPointer<QWidget> mainWindow;
    QPointer<QWidget> opened;

    // A name other than the first two gives the viewer, so a new window needs a branch of its own
    // as well as a table row.
    QWidget* open(const QString& name)
    {
        if (name == "Preferences")
            return wGeneralSettings::instance(mainWindow.data());
        if (name == "database sheet")
            return wSQLiteDB::instance(mainWindow.data(), {});
        return wViewWinSettings::instance();
    }

private Q_SLOTS:
    void initTestCase() { mCodebaseStd::sSetFileNameConstants(); }

    void init()
    {
        folder.reset(new TempProgramFolder);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        responder.reset(new platform::ScriptedResponder);
        mCodeBaseGlv::SETpPlatform("L");
        mainWindow.reset(new QWidget);
        mainWindow->show();
    }

    void cleanup()
    {
        // The pointer is null if no window was opened or if it has already been deleted.
        if (opened)
            opened->close();
        mainWindow.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
    }

    void framesFollowTheirWindows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Qt::WindowFlags>("frame");
        QTest::addColumn<bool>("fixedSize");
        // The close button's flag is absent here, unlike in the two rows below.
        QTest::newRow("Preferences")
            << "Preferences" << (Qt::Dialog | WindowFrames::kTitled) << false;
        QTest::newRow("database sheet")
            << "database sheet" << (Qt::Dialog | WindowFrames::kTitled | Qt::WindowCloseButtonHint)
            << true;
        QTest::newRow("Window Settings")
            << "Window Settings"
            << (Qt::Window | WindowFrames::kTitled | Qt::WindowCloseButtonHint |
                Qt::WindowMaximizeButtonHint)
            << false;
    }
    void framesFollowTheirWindows()
    {
        QFETCH(QString, name);
        QFETCH(Qt::WindowFlags, frame);
        QFETCH(bool, fixedSize);
        opened = open(name);
        opened->show();
        QVERIFY(QTest::qWaitForWindowExposed(opened));
        QCOMPARE(WindowFrames::of(opened), frame);
        QCOMPARE(WindowFrames::isFixedSize(opened), fixedSize);

        // As openbox does for a window that belongs to another: both go.
        if (opened->parentWidget())
            mainWindow->setWindowState(Qt::WindowMinimized);
        opened->setWindowState(Qt::WindowMinimized);
        // The window comes back through later events, so the check is repeated until it holds or
        // times out.
        QTRY_VERIFY(!opened->isMinimized());
        // Checked once, without waiting: the main window must be back by the time the opened one
        // is.
        QVERIFY(!mainWindow->isMinimized());
        QVERIFY(opened->isVisible());
    }
};

VOSKEL_TEST_MAIN(TestSettingsFrames)
#include "tst_settingsframes.moc"
