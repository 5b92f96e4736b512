#include "OpenboxDisplay.h"
#include "SmallScreen.h"
#include "TestEnvironment.h"

#include "controls/PillButton.h"
#include "core/cAutoUpdate.h"
#include "core/mCodeBaseGlv.h"
#include "pad/mCodeBaseCsh.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "utility/VoskelUtils.h"
#include "utility/mMenu.h"
#include "utility/wAbout.h"
#include "utility/wMain.h"
#include "utility/wSQLiteDB.h"
#include "utility/wSQLiteDBpro.h"

using utility::wMain;

// The tool's windows on a 1024 x 700 screen with openbox: each wholly on it, title bar and
// buttons in reach, with no row in the cache and with rows a larger screen left.
class TestUtilitySmallScreen : public QObject
{
    Q_OBJECT

    const QString m_fault;
    QScopedPointer<TempProgramFolder> folder;
    QScopedPointer<platform::ScriptedResponder> responder;

    static QWidget* open(const QString& name)
    {
        wMain* window = wMain::instance();
        if (name == "About") {
            window->menu->dispatch("HelpAbout");
            return utility::wAbout::instance();
        }
        if (name == "database sheet") {
            Q_EMIT window->pbChoose->ButtonAction();
            return utility::wSQLiteDB::instance();
        }
        if (name == "contact database sheet") {
            Q_EMIT window->pbChoosePro->ButtonAction();
            return utility::wSQLiteDBpro::instance();
        }
        return window;
    }

public:
    explicit TestUtilitySmallScreen(const QString& fault) : m_fault(fault) {}

private Q_SLOTS:
    void initTestCase()
    {
        // The set-up installs every tool these tests need: one missing is a failure.
        if (!m_fault.isEmpty())
            QFAIL(qPrintable(m_fault));
        QCOMPARE(QGuiApplication::primaryScreen()->size(), SmallScreen::kSize);
        // The update check of a stray timer stays on this machine.
        cAutoUpdate::setPageBaseAddress("http://127.0.0.1:1/");
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
    }

    void init()
    {
        folder.reset(new TempProgramFolder);
        responder.reset(new platform::ScriptedResponder);
        mCodeBaseGlv::SETpPlatform({});
        QVERIFY(utility::App()->Event_Open());
    }

    void cleanup()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
    }

    void everyWindowFits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stored");
        for (const char* name :
             {"main window", "About", "database sheet", "contact database sheet"}) {
            QTest::addRow("%s", name) << QString(name) << false;
            QTest::addRow("%s, stored", name) << QString(name) << true;
        }
    }
    void everyWindowFits()
    {
        QFETCH(QString, name);
        QFETCH(bool, stored);
        if (stored) {
            // Rows a larger screen left: at its bottom right, at a size beyond this one.
            for (const char* row : {"Main", "About", "Create Database"})
                pad::mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition(row, 1100, 1500, 900, 600, 100);
        }
        QWidget* opened = open(name);
        QVERIFY(opened);
        opened->show();
        const QString fault = SmallScreen::misfit(opened);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

int main(int argc, char** argv)
{
    TestHome home;
    OpenboxDisplay display(SmallScreen::kSize);
    utility::VoskelUtils app(argc, argv);
    TestUtilitySmallScreen test(display.fault());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_utilitysmallscreen.moc"
