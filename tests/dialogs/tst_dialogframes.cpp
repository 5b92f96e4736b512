/*
 * Opens the item dialogs one per data row over a fresh main window and compares each one's window
 * flags and resizability with a table. The row's name drives open(), which returns the widget to
 * show, and the row's expected flags also decide which minimise behaviour is checked afterwards.
 * init() builds the database, the responder and the main window in that order for each row;
 * cleanup() takes them down in reverse.
 */
#include "DialogTestSupport.h"
#include "WindowFrames.h"

#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "dialogs/DialogOpeners.h"
#include "dialogs/ExpandedView.h"
#include "dialogs/wExportVault.h"
#include "dialogs/wFennar.h"
#include "dialogs/wNewCategory.h"
#include "dialogs/wNewHeading.h"
#include "dialogs/wQuickEntry.h"
#include "dialogs/wSelectVaultItem.h"
#include "mainwindow/ItemDialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"

// The frames of the item dialogs: each window's kind, the buttons of its title bar and
// whether the user can resize it; and that a window without a minimise button stays in
// reach when a window manager minimises it all the same.
class TestDialogFrames : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    // A QPointer reads null once the main window is gone, so the delete in cleanup() does no harm
    // if something else destroyed it first.
    QPointer<wMain> window;

    // Six names are answered by a class's instance(). The two expanded views are opened through
    // ItemDialogs and then looked up among the main window's children. A name that matches no test
    // lands in the last else, so a misspelt row would examine the vault view.
    QWidget* open(const QString& name)
    {
        if (name == "New Heading")
            return wNewHeading::instance();
        if (name == "New Category")
            return wNewCategory::instance();
        if (name == "Quick Entry")
            return wQuickEntry::instance();
        if (name == "contact picker")
            return wFennar::instance();
        if (name == "Export Vault")
            return wExportVault::instance();
        if (name == "link picker")
            return wSelectVaultItem::instance();
        if (name == "Expanded Task View")
            ItemDialogs::registered()->showExpandTask();
        else
            ItemDialogs::registered()->showExpandVault();
        // Qt appends children as they are added, so the last match is the newest among siblings.
        // With no view the result is null, which QVERIFY(dialog) in the caller reports as a
        // failure.
        const QList<ExpandedView*> views = window->findChildren<ExpandedView*>();
        return views.isEmpty() ? nullptr : views.last();
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
        DialogOpeners::install();
    }

    void init()
    {
        db.reset(new MainDatabaseFixture);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        responder.reset(new platform::ScriptedResponder);
        window = MainWindowDriver::open();
    }

    void cleanup()
    {
        delete wQuickEntry::instance();
        delete window; // and the windows that belong to it
        // Objects released with deleteLater() normally wait for the event loop. Sending their
        // events here destroys them while the responder and the database still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    void framesFollowTheirWindows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Qt::WindowFlags>("frame");
        QTest::addColumn<bool>("fixedSize");
        // These are whole flag sets compared for equality, so a surplus button fails a row just as
        // a missing one does.
        const Qt::WindowFlags sheet = Qt::Dialog | WindowFrames::kTitled;
        const Qt::WindowFlags document = Qt::Window | WindowFrames::kTitled;
        const Qt::WindowFlags zoom = Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint;
        QTest::newRow("New Heading")
            << "New Heading" << (sheet | Qt::WindowCloseButtonHint) << true;
        QTest::newRow("New Category")
            << "New Category" << (sheet | Qt::WindowCloseButtonHint) << true;
        QTest::newRow("Quick Entry")
            << "Quick Entry" << (document | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint)
            << false;
        QTest::newRow("contact picker") << "contact picker" << (sheet | zoom) << false;
        QTest::newRow("Export Vault") << "Export Vault" << (document | zoom) << false;
        QTest::newRow("link picker") << "link picker" << (sheet | zoom) << false;
        // This row and the next carry the minimise hint, so they alone must stay minimised in the
        // check below.
        QTest::newRow("Expanded Task View")
            << "Expanded Task View" << (document | zoom | Qt::WindowMinimizeButtonHint) << false;
        QTest::newRow("Expanded Vault View")
            << "Expanded Vault View" << (document | zoom | Qt::WindowMinimizeButtonHint) << false;
    }
    void framesFollowTheirWindows()
    {
        QFETCH(QString, name);
        QFETCH(Qt::WindowFlags, frame);
        QFETCH(bool, fixedSize);
        QWidget* dialog = open(name);
        QVERIFY(dialog);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(WindowFrames::of(dialog), frame);
        QCOMPARE(WindowFrames::isFixedSize(dialog), fixedSize);

        // As openbox does for a window that belongs to another: both go.
        if (dialog->parentWidget())
            window->setWindowState(Qt::WindowMinimized);
        dialog->setWindowState(Qt::WindowMinimized);
        if (frame & Qt::WindowMinimizeButtonHint) {
            // Delivers whatever the state change queued, so that a late handler undoing it would
            // show in the next line.
            QCoreApplication::sendPostedEvents();
            QVERIFY(dialog->isMinimized());
        } else {
            // The dialog may come back only after some events have run, hence the retrying check.
            // By then the main window must be restored too, which is checked without waiting.
            QTRY_VERIFY(!dialog->isMinimized());
            QVERIFY(!window->isMinimized());
            QVERIFY(dialog->isVisible());
        }
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it.
VOSKEL_TEST_MAIN(TestDialogFrames)
#include "tst_dialogframes.moc"
