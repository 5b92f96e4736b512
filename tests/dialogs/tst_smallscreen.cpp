/*
 * Opens the organiser's windows one at a time on a small screen and asks misfit whether each fits:
 * an empty answer passes, other text becomes the failure message. main starts the display before
 * the application, because Qt connects to a screen when the application object is built, and hands
 * any display fault to the test object for initTestCase to report. Each test stores its settings
 * before it opens the main window.
 */
#include "DialogTestSupport.h"
#include "OpenboxDisplay.h"
#include "OrganiserWindows.h"
#include "SmallScreen.h"

#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "dialogs/DialogOpeners.h"
#include "itemtools/wCharts.h"
#include "platform/Canvas.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"

using SmallScreen::misfit;

// Every window of the organiser on a 1024 x 700 screen with openbox: wholly on it, title bar
// and buttons in reach, with "Save Window Settings" off and on. The charts, made wider than
// that screen, take its width and are drawn smaller.
class TestSmallScreen : public QObject
{
    Q_OBJECT

    const QString m_fault;
    QTemporaryDir files;
    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    QPointer<wMain> window;

    QWidget* open(const QString& name)
    {
        if (name == "main window")
            return window;
        return OrganiserWindows::open(name, window, files.path());
    }

    // The last database is read and handed straight back, so changing the window setting leaves it
    // as it was.
    static void setSaveWindowSettings(const QString& value)
    {
        mGeneralSettings::sSavePrefs({}, {}, "FALSE", mGeneralSettings::GETpLastDB(), {}, "FALSE",
                                     {}, value, "FALSE");
    }

    // These names label the data rows and select the window in open. Some differ from the names
    // positions are stored under, so everyWindowFits keeps its own list of those.
    static QStringList windowNames()
    {
        return {"main window",
                "Charts",
                "Expanded Task View",
                "Expanded Vault View",
                "Quick Entry",
                "New Heading",
                "New Category",
                "link picker",
                "contact picker",
                "Encrypt Todo Item",
                "file encryption",
                "file decryption",
                "About",
                "update window",
                "Preferences",
                "database sheet",
                "window settings",
                "Export Vault"};
    }

public:
    explicit TestSmallScreen(const QString& fault) : m_fault(fault) {}

private Q_SLOTS:
    void initTestCase()
    {
        // The set-up installs every tool these tests need: one missing is a failure.
        if (!m_fault.isEmpty())
            QFAIL(qPrintable(m_fault));
        // The fit checks depend on this size; a failure here stops the run before the first test.
        QCOMPARE(QGuiApplication::primaryScreen()->size(), SmallScreen::kSize);
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
        DialogOpeners::install();
    }

    // Leaves the main window unopened, because the tests still have settings and positions to
    // store.
    void init()
    {
        db.reset(new MainDatabaseFixture);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        setSaveWindowSettings("FALSE");
        db->addTask("Letter to Ann", "Inbox");
        responder.reset(new platform::ScriptedResponder);
    }

    void cleanup()
    {
        // Windows that do not belong to the main window would outlive its deletion, so they are
        // closed first.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top != window)
                top->close();
        }
        delete window; // and the windows that belong to it
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    // Stored where a larger screen had them: at its bottom right, at a size beyond this one.
    void everyWindowFits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("saved");
        for (const QString& name : windowNames()) {
            QTest::addRow("%s", qPrintable(name)) << name << false;
            QTest::addRow("%s, saved", qPrintable(name)) << name << true;
        }
    }
    void everyWindowFits()
    {
        QFETCH(QString, name);
        QFETCH(bool, saved);
        if (saved) {
            setSaveWindowSettings("TRUE");
            // The first two numbers are height and width: 1100 by 1500 exceeds the screen's 700 by
            // 1024.
            for (const char* stored :
                 {"Main", "Charts", "Expanded Task View", "Expanded Vault View", "Quick Entry",
                  "New Heading", "New Category", "Vault Item Selector", "FennarCRM Contacts",
                  "Encrypt Todo", "Encrypt", "Decrypt File", "About", "Preferences",
                  "Create Database", "Export Vault"})
                mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition(stored, 1100, 1500, 900, 600, 100);
        }
        window = MainWindowDriver::open();
        DialogTestSupport::loadInboxTask(window, "Letter to Ann");
        QWidget* opened = open(name);
        QVERIFY(opened);
        const QString fault = misfit(opened);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Wider than the screen: the charts share its width, each drawn at its canvas's size.
    void chartsTakeTheScreensWidth_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("settings off") << false;
        QTest::newRow("settings on") << true;
    }
    void chartsTakeTheScreensWidth()
    {
        QFETCH(bool, saved);
        if (saved) {
            setSaveWindowSettings("TRUE");
            // A height of 402 and a width of 1068, which is 44 more than the screen has.
            mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Charts", 402, 1068, 100, 140, 100);
        }
        window = MainWindowDriver::open();
        mMenu::instance()->dispatch("OptionsCharts");
        wCharts* charts = wCharts::instance();
        const QString fault = misfit(charts);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The frame is measured rather than the contents, so window borders count towards the
        // 1024.
        QCOMPARE(charts->windowHandle()->frameGeometry().width(), SmallScreen::kSize.width());
        // Only the width gives way: 402 is expected with the settings off as well as on.
        QCOMPARE(charts->height(), 402);
        // Two canvases of 520 would need 1040, more than the screen's 1024, so both are expected
        // to be narrower.
        for (const platform::Canvas* chart : {charts->canChart0, charts->canChart1}) {
            QVERIFY(chart->width() < 520);
            // Drawing may follow the resize a little later, hence the wait. Equal sizes mean the
            // chart was drawn for the canvas as it now is.
            QTRY_COMPARE_WITH_TIMEOUT(chart->backdrop().size(), chart->size(),
                                      SmallScreen::kWaitMs);
        }
    }
};

// Locals are destroyed in reverse order, so the application goes before the display it is
// connected to.
int main(int argc, char** argv)
{
    TestHome home;
    OpenboxDisplay display(SmallScreen::kSize);
    Voskelpro app(argc, argv);
    TestSmallScreen test(display.fault());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_smallscreen.moc"
