#include "DialogTestSupport.h"

#include "controls/PillButton.h"
#include "controls/Splitter.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mMenu.h"
#include "crypto/wDecryptSheet.h"
#include "dialogs/DialogOpeners.h"
#include "dialogs/ExpandedView.h"
#include "mainwindow/ItemDialogs.h"
#include "platform/Files.h"
#include "platform/ListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"

#include <QDir>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>

// The expanded task and vault views: the snapshot of the editor, the attachment list of the
// item's own kind, and which files a double-click opens.
class TestExpandedViews : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    QPointer<wMain> window;
    QString docs;
    QStringList opened;

    bool isVault() const { return QByteArray(QTest::currentDataTag()).startsWith("vault"); }

    void addAttachment(qint64 owner, int source, const QString& name, const QString& date,
                       const QString& localPath) const
    {
        db->exec("INSERT INTO bas_doc_main (doc_updguid, doc_header, doc_hdr_pk, doc_date, "
                 "doc_directory, doc_viewname, doc_diskname, doc_freetext, doc_source) VALUES "
                 "('Virgin', '', ?, ?, ?, ?, ?, '', ?)",
                 {owner, date, platform::UrlPath::fromLocalFile(localPath), name,
                  QFileInfo(localPath).fileName(), source});
    }

    static void touch(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
    }

    // The new view of the page's editor that its Expand button opened, if any.
    ExpandedView* tryExpand() const
    {
        const QList<ExpandedView*> before = window->findChildren<ExpandedView*>();
        if (isVault())
            ItemDialogs::registered()->showExpandVault();
        else
            QTest::mouseClick(window->pilExpandTask, Qt::LeftButton, {},
                              window->pilExpandTask->rect().center());
        for (ExpandedView* view : window->findChildren<ExpandedView*>()) {
            if (!before.contains(view))
                return view;
        }
        return nullptr;
    }

    ExpandedView* expand() const
    {
        ExpandedView* view = tryExpand();
        if (!view)
            qFatal("no view opened");
        return view;
    }

    static QStringList rows(const ExpandedView* view)
    {
        QStringList result;
        for (int row = 0; row < view->lstAttach->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 4; ++column)
                cells << view->lstAttach->cell(row, column);
            result << cells.join('|');
        }
        return result;
    }

    // Loads an item with the key into the page's editor and types unsaved text into it.
    void loadItem(qint64 key) const
    {
        if (isVault()) {
            window->edtVPK->setText(QString::number(key));
            window->edtVItem->setPlainText("vault text, edited");
        } else {
            DialogTestSupport::loadInboxTask(window, "Pay rent");
            window->edtItem->setPlainText("task text, edited");
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
        DialogOpeners::install();
        platform::Files::setSystemOpener([this](const QString& path) {
            opened << path;
            return true;
        });
    }

    void init()
    {
        db.reset(new MainDatabaseFixture);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        docs = db->folder.filePath("Attachments");
        QDir().mkpath(docs);
        DialogTestSupport::setPaths({}, platform::UrlPath::fromLocalFolder(docs));
        responder.reset(new platform::ScriptedResponder);
        opened.clear();
        window = MainWindowDriver::open();
    }

    void cleanup()
    {
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    void contents_data()
    {
        QTest::addColumn<int>("unused");
        QTest::newRow("task") << 0;
        QTest::newRow("vault") << 0;
    }

    // The editor's text as it stands, and only the attachments of the item and its kind.
    void contents()
    {
        const qint64 key = db->addTask("Pay rent", "Inbox");
        const int source = isVault() ? 0 : 1;
        touch(docs + "/lease.pdf");
        addAttachment(key, source, "lease.pdf", "2024/02/03 04:05:06", docs + "/lease.pdf");
        addAttachment(key, source, "gone.txt", "2024/01/01 00:00:01", docs + "/gone.txt");
        addAttachment(key, 1 - source, "other kind.txt", "2024/01/01 00:00:02", docs + "/o.txt");
        addAttachment(key + 1, source, "other item.txt", "2024/01/01 00:00:03", docs + "/i.txt");
        loadItem(key);

        ExpandedView* view = expand();
        QVERIFY(view->isVisible());
        QCOMPARE(view->windowTitle(),
                 isVault() ? QString("Expanded Vault View") : QString("Expanded Task View"));
        QCOMPARE(view->edtItem->toPlainText(),
                 isVault() ? QString("vault text, edited") : QString("task text, edited"));
        QVERIFY(view->edtItem->isReadOnly());
        const QString goneKey = db->value("SELECT doc_pk FROM bas_doc_main WHERE doc_viewname = "
                                          "'gone.txt'");
        const QString leaseKey = db->value("SELECT doc_pk FROM bas_doc_main WHERE doc_viewname = "
                                           "'lease.pdf'");
        QCOMPARE(rows(view), QStringList({"gone.txt|2024/01/01 00:00:01|*Unavailable*|" + goneKey,
                                          "lease.pdf|2024/02/03 04:05:06|Available|" + leaseKey}));
        QCOMPARE(view->lstAttach->rowTag(1).toString(),
                 platform::UrlPath::fromLocalFile(docs + "/lease.pdf"));
        // At the opening size all three columns fit, the status drawn whole inside the list.
        const platform::ListBox* list = view->lstAttach;
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        const QImage look = list->viewport()->grab().toImage();
        const QRect status = list->visualRect(list->model()->index(0, 2));
        QVERIFY(status.right() < list->viewport()->width());
        int ink = 0;
        int edgeInk = 0;
        for (int y = status.top(); y <= status.bottom(); ++y) {
            for (int x = status.left(); x <= status.right(); ++x) {
                const bool dark = qGray(look.pixel(x, y)) < 160;
                ink += dark ? 1 : 0;
                edgeInk += dark && x > status.right() - 4 ? 1 : 0;
            }
        }
        QVERIFY(ink > 0);
        QCOMPARE(edgeInk, 0);

        // Each click opens a window of its own, with the contents of its moment.
        (isVault() ? window->edtVItem : window->edtItem)->setPlainText("later");
        ExpandedView* second = expand();
        QVERIFY(second != view);
        QCOMPARE(second->edtItem->toPlainText(), QString("later"));
        QCOMPARE(view->edtItem->toPlainText().endsWith("edited"), true);
    }

    // With nothing loaded the view opens empty.
    void nothingLoaded()
    {
        ExpandedView* view = expand();
        QCOMPARE(view->edtItem->toPlainText(), QString());
        QCOMPARE(view->lstAttach->rowCount(), 0);
    }

    void heldDatabaseOpensNoView_data() { contents_data(); }

    // While another program holds the database the item's files cannot be read: that is told
    // once, and no view opens whose empty list would read as "no files". Once the database is
    // free the view opens with them.
    void heldDatabaseOpensNoView()
    {
        const qint64 key = db->addTask("Pay rent", "Inbox");
        addAttachment(key, isVault() ? 0 : 1, "lease.pdf", "2024/02/03 04:05:06",
                      docs + "/lease.pdf");
        loadItem(key);
        platform::SqlConnection otherProgram(db->path);
        QVERIFY(otherProgram.connect() && otherProgram.execute("BEGIN EXCLUSIVE"));
        const int busyTimeout = platform::SqlConnection::busyTimeout();
        platform::SqlConnection::setBusyTimeout(50);
        ExpandedView* view = tryExpand();
        platform::SqlConnection::setBusyTimeout(busyTimeout);
        otherProgram.rollback();
        QVERIFY(!view);
        QCOMPARE(responder->texts(),
                 QStringList("WARNING:|Warning:  Could Not Connect to Database (3) ...\nCode: 5  "
                             "Message: DATABASE IS LOCKED"));
        responder->clear();

        view = expand();
        QVERIFY(view->isVisible());
        QCOMPARE(rows(view).size(), 1);
        QVERIFY(rows(view).first().startsWith("lease.pdf|2024/02/03 04:05:06|"));
    }

    void gripFollowsActivation_data() { contents_data(); }

    // A newly opened view's splitter shows its grip as soon as the view is the active window,
    // with no click on the bar; the grip goes while another window is active and comes back.
    void gripFollowsActivation()
    {
        ExpandedView* view = expand();
        // What the screen shows at the middle grip dot.
        const auto gripShown = [view] {
            const QPoint dot = view->sp1->mapTo(view, QPoint(4, view->sp1->height() / 2));
            const QImage shown =
                view->screen()->grabWindow(view->winId(), dot.x(), dot.y(), 1, 1).toImage();
            return shown.pixel(0, 0) == qRgb(0x33, 0x33, 0x33);
        };
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        QTRY_VERIFY(gripShown());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTRY_VERIFY(!gripShown());
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        QTRY_VERIFY(gripShown());
    }

    void menuCommand_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::newRow("task") << true;
        QTest::newRow("task, nothing loaded") << false;
        QTest::newRow("vault") << true;
        QTest::newRow("vault, nothing loaded") << false;
    }

    // Actions > Expanded Tasks Window and Expanded Vault Window open the Expand button's view
    // of the item in the editor, and nothing while the editor holds none.
    void menuCommand()
    {
        QFETCH(bool, loaded);
        const qint64 key = db->addTask("Pay rent", "Inbox");
        if (loaded)
            loadItem(key);
        const QList<ExpandedView*> before = window->findChildren<ExpandedView*>();
        const QString command =
            isVault() ? "ActionsExpandedVaultWindow" : "ActionsExpandedTasksWindow";
        QCOMPARE(mMenu::instance()->dispatch(command), loaded);
        QList<ExpandedView*> views;
        for (ExpandedView* view : window->findChildren<ExpandedView*>())
            if (!before.contains(view))
                views << view;
        QCOMPARE(views.size(), loaded ? 1 : 0);
        if (loaded) {
            QVERIFY(views.first()->isVisible());
            QCOMPARE(views.first()->windowTitle(),
                     isVault() ? QString("Expanded Vault View") : QString("Expanded Task View"));
            QCOMPARE(views.first()->edtItem->toPlainText(),
                     isVault() ? QString("vault text, edited") : QString("task text, edited"));
        }
        QVERIFY(responder->shown.isEmpty());
    }

    void doubleClick_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("answer"); // to the question a file outside the folder brings
        QTest::addColumn<QString>("message");
        const QString outside = "WARNING:|This File is Not in the Attachments Folder ...\r%1\rDo "
                                "You Want to Open it?";
        QTest::newRow("in the folder") << "lease.pdf" << true << 0 << QString();
        QTest::newRow("below the folder") << "2024/lease.pdf" << true << 0 << QString();
        QTest::newRow("outside the folder, opened") << "../secret.txt" << true << 0 << outside;
        QTest::newRow("beside the folder, cancelled")
            << "../Attachments2/x.txt" << true << 1 << outside;
        QTest::newRow("encrypted") << "sealed.Q73ENC" << true << 0 << QString();
        QTest::newRow("missing")
            << "gone.pdf" << false << 0
            << "WARNING:|ERROR:  Cannot Find this File ...\rIs the Media Mounted and Available ?";
        QTest::newRow("vault, in the folder") << "lease.pdf" << true << 0 << QString();
        QTest::newRow("vault, outside the folder, opened")
            << "../secret.txt" << true << 0 << outside;
        QTest::newRow("vault, outside the folder, cancelled")
            << "../secret.txt" << true << 1 << outside;
        QTest::newRow("vault, encrypted outside the folder, opened")
            << "../sealed.q73Enc" << true << 0 << outside;
    }

    // A file inside the attachments folder is handed to the system at once, one elsewhere
    // after the user confirmed the question naming it; an encrypted one goes to the
    // decryption window; a missing one is reported.
    void doubleClick()
    {
        QFETCH(QString, file);
        QFETCH(bool, present);
        QFETCH(int, answer);
        QFETCH(QString, message);
        const QString path = QDir::cleanPath(docs + "/" + file);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (present)
            touch(path);
        message = message.arg(path);
        const qint64 key = db->addTask("Pay rent", "Inbox");
        addAttachment(key, isVault() ? 0 : 1, "the file", "2024/02/03 04:05:06", path);
        loadItem(key);
        ExpandedView* view = expand();
        App()->pfolFile.clear();

        view->lstAttach->DoubleClick(); // no row chosen: nothing
        QVERIFY(opened.isEmpty());
        QVERIFY(responder->shown.isEmpty());

        view->lstAttach->setListIndex(0);
        responder->answers.enqueue(answer);
        view->lstAttach->DoubleClick();
        const bool opens = present && answer == 0;
        const bool encrypted = file.endsWith(".Q73ENC", Qt::CaseInsensitive);
        QCOMPARE(opened, opens && !encrypted ? QStringList{path} : QStringList{});
        QCOMPARE(App()->pfolFile, opens ? path : QString());
        QCOMPARE(responder->texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty() && present)
            QCOMPARE(responder->shown.first().buttons, QStringList({"Open", "Cancel"}));
        // An encrypted file, and only that, brings up the file-decryption window.
        QList<QWidget*> sheets;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<wDecryptSheet*>(window))
                sheets << window;
        QCOMPARE(sheets.size(), opens && encrypted ? 1 : 0);
        qDeleteAll(sheets);
    }

    void doubleClickOnAStaleRow_data()
    {
        QTest::addColumn<int>("unused");
        QTest::newRow("task") << 0;
        QTest::newRow("vault") << 0;
    }

    // Since the view was opened, another program deleted the row's record and attached
    // another file of the same name: the double-click opens nothing, tells the user that the
    // record no longer exists, and the row goes.
    void doubleClickOnAStaleRow()
    {
        const QString path = docs + "/lease.pdf";
        touch(path);
        const qint64 key = db->addTask("Pay rent", "Inbox");
        addAttachment(key, isVault() ? 0 : 1, "lease.pdf", "2024/02/03 04:05:06", path);
        loadItem(key);
        ExpandedView* view = expand();
        db->exec("DELETE FROM bas_doc_main");
        addAttachment(key + 1, isVault() ? 0 : 1, "lease.pdf", "2024/03/04 05:06:07", path);
        view->lstAttach->setListIndex(0);
        view->lstAttach->DoubleClick();
        QCOMPARE(opened, QStringList());
        QCOMPARE(responder->texts(), QStringList{"WARNING:|This Record No Longer Exists ...\r"
                                                 "lease.pdf"});
        QCOMPARE(view->lstAttach->rowCount(), 0);
        QCOMPARE(db->value("SELECT count(*) FROM bas_doc_main"), QString("1"));
    }
};

VOSKEL_TEST_MAIN(TestExpandedViews)
#include "tst_expandedviews.moc"
