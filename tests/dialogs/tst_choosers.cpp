#include "DialogTestSupport.h"

#include "controls/PillButton.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mMenu.h"
#include "dialogs/DialogOpeners.h"
#include "dialogs/wExportVault.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/TabPanel.h"
#include "platform/UrlPath.h"
#include "settingswindows/wGeneralSettings.h"
#include "settingswindows/wSQLiteDB.h"

#include <QPushButton>

// Where each file or folder chooser of the program opens: at home the first time, then in the
// folder last chosen in it; never in the folder the program was started from, where a careless
// click of the attach chooser would move one of the program's own files.
class TestChoosers : public QObject
{
    Q_OBJECT

    QTemporaryDir started; // the working folder, as the program's own folder would be
    QTemporaryDir chosen;
    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    QPointer<wMain> window;

    // Opens the chooser as the user would, the window it belongs to first.
    void openChooser(const QString& name)
    {
        if (name == "Tasks attach") {
            window->pilAttachTask->ButtonAction();
        } else if (name == "Vault attach") {
            window->pilAttach->ButtonAction();
        } else if (name == "database folder") {
            if (!window->findChild<wSQLiteDB*>())
                mMenu::instance()->dispatch("DatabaseOpenCreateLocalDB");
            window->findChild<wSQLiteDB*>()->findChild<QPushButton*>("pbSelect")->click();
        } else if (name == "vault export folder") {
            wExportVault::instance()->findChild<QPushButton*>("pbSelect")->click();
        } else {
            if (!window->findChild<wGeneralSettings*>())
                mMenu::instance()->dispatch("QMBPreferences");
            window->findChild<wGeneralSettings*>()->findChild<QPushButton*>(name)->click();
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
        DialogOpeners::install();
        QVERIFY(QDir::setCurrent(started.path()));
        QVERIFY(QDir::homePath() != QDir::currentPath());
    }

    void init()
    {
        db.reset(new MainDatabaseFixture);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        DialogTestSupport::setPaths({}, platform::UrlPath::fromLocalFolder(chosen.path()));
        db->addTask("Letter to Ann", "Inbox");
        responder.reset(new platform::ScriptedResponder);
        window = MainWindowDriver::open();
    }

    void cleanup()
    {
        delete window; // and the windows that belong to it
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    void choosersOpenAtHomeThenWhereLastUsed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("file"); // else a folder
        const bool file = true;
        const bool folder = false;
        QTest::newRow("Tasks attach") << "Tasks attach" << file;
        QTest::newRow("Vault attach") << "Vault attach" << file;
        QTest::newRow("database folder") << "database folder" << folder;
        QTest::newRow("contacts folder") << "btnSelectFennarseDB" << folder;
        QTest::newRow("attachments folder") << "btnSelectDocsPath" << folder;
        QTest::newRow("vault export folder") << "vault export folder" << folder;
    }
    void choosersOpenAtHomeThenWhereLastUsed()
    {
        QFETCH(QString, name);
        QFETCH(bool, file);
        DialogTestSupport::loadInboxTask(window, "Letter to Ann");
        if (name == "Vault attach") {
            window->tp1->setValue(1);
            window->edtVPK->setText(QString::number(db->addVaultItem("Passwords")));
        }
        // A file that is not there is chosen and refused; its folder is kept all the same.
        const QString inside = chosen.filePath("letters");
        QVERIFY(QDir().mkpath(inside));
        responder->fileNames << (file ? inside + "/gone.txt" : inside);

        openChooser(name);
        openChooser(name);

        QCOMPARE(responder->texts(), QStringList());
        QCOMPARE(responder->fileRequests.size(), 2);
        QCOMPARE(responder->fileRequests[0].kind, file ? platform::FileDialogKind::OpenFile
                                                       : platform::FileDialogKind::ChooseFolder);
        QCOMPARE(responder->fileRequests[0].startPath, QDir::homePath());
        QCOMPARE(responder->fileRequests[1].startPath, inside);
    }

    // Each chooser keeps a folder of its own: the one chosen in another is no start.
    void choosersKeepTheirOwnFolders()
    {
        DialogTestSupport::loadInboxTask(window, "Letter to Ann");
        responder->fileNames << chosen.path();
        openChooser("database folder");
        openChooser("btnSelectDocsPath");
        openChooser("Tasks attach");
        QCOMPARE(responder->fileRequests.size(), 3);
        QCOMPARE(responder->fileRequests[1].startPath, QDir::homePath());
        QCOMPARE(responder->fileRequests[2].startPath, QDir::homePath());
    }
};

VOSKEL_TEST_MAIN(TestChoosers)
#include "tst_choosers.moc"
