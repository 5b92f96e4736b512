#include "../data/MainDatabaseFixture.h"
#include "../mainwindow/MainWindowDriver.h"
#include "HookedResponder.h"

#include "controls/ActionBar.h"
#include "controls/PillButton.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "dialogs/DialogOpeners.h"
#include "dialogs/wNewCategory.h"
#include "dialogs/wNewHeading.h"
#include "mainwindow/ItemDialogs.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/SqlConnection.h"
#include "platform/Timer.h"
#include "platform/TypingLimit.h"

#include <QLineEdit>
#include <QScopeGuard>

// The New Heading and New Category sheets as the user meets them: typing a name, the two
// clicks on Save, the time-out, names that exist already, and writes that fail.
class TestNewNameSheets : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    QPointer<wMain> window;

    static bool isCategory()
    {
        return QTest::currentDataTag() &&
               QByteArray(QTest::currentDataTag()).startsWith("category");
    }

    NewNameSheet* openSheet() const
    {
        window->setFocus();
        if (isCategory()) {
            ItemDialogs::registered()->showNewCategory();
            return wNewCategory::instance();
        }
        window->adMain->AddButtonPressed();
        return wNewHeading::instance();
    }

    QString table() const { return isCategory() ? "bas_cat_main" : "bas_hdr_main"; }
    QString names() const
    {
        return db
            ->rows(isCategory() ? "SELECT cat_updguid, cat_category FROM bas_cat_main"
                                : "SELECT hdr_updguid, hdr_heading FROM bas_hdr_main")
            .join(',');
    }
    bool dirty() const
    {
        return isCategory() ? App()->GETpVDirtyWindow() : App()->GETpDirtyWindow();
    }

    static void clickSave(NewNameSheet* sheet)
    {
        QTest::mouseClick(sheet->pilWrite, Qt::LeftButton, {}, sheet->pilWrite->rect().center());
    }

    static void type(NewNameSheet* sheet, const QString& text)
    {
        sheet->edtHeading->setFocus();
        sheet->edtHeading->selectAll();
        QTest::keyClicks(sheet->edtHeading, text);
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
        db->exec("INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('Virgin', 'Ideas')");
        db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('Virgin', 'Ideas')");
        db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES (NULL, '^ Journal')");
        responder.reset(new platform::ScriptedResponder);
        window = MainWindowDriver::open();
        App()->SETpDirtyWindow(false);
        App()->SETpVDirtyWindow(false);
    }

    void cleanup()
    {
        delete window; // and the sheets with it
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    void twoClickWrite_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("heading") << "Virgin|Ideas,Virgin|iPhone shed";
        QTest::newRow("category") << "Virgin|Ideas,<null>|^ Journal,Virgin|iPhone shed";
    }

    // The first click asks for a second within 5000 ms; only the second writes, and the
    // name goes in as typed; the sheet then closes.
    void twoClickWrite()
    {
        QFETCH(QString, stored);
        if (!isCategory())
            MainWindowDriver::pick(window, "Ideas");
        QPointer<NewNameSheet> sheet = openSheet();
        QVERIFY(sheet->isVisible());
        QVERIFY(!sheet->pilWrite->isEnabled());
        QCOMPARE(sheet->sttInfo->text(), isCategory() ? QString("Input the New Category ...")
                                                      : QString("Input the New Heading ..."));
        QCOMPARE(platform::TypingLimit::of(sheet->edtHeading), isCategory() ? 16 : 14);
        type(sheet, "iPhone shed");
        QVERIFY(sheet->pilWrite->isEnabled());

        clickSave(sheet);
        QCOMPARE(sheet->pilWrite->caption(), QString("Confirm ?"));
        QCOMPARE(sheet->sttInfo->text(), QString("Awaiting Write Confirmation ..."));
        QCOMPARE(sheet->timWrite->mode(), platform::Timer::ModeSingle);
        QCOMPARE(sheet->timWrite->period(), 5000);
        QVERIFY(dirty());
        QVERIFY(!names().contains("shed"));

        clickSave(sheet);
        QTRY_VERIFY(!sheet);
        QCOMPARE(names(), stored);
        QVERIFY(responder->shown.isEmpty());
        if (!isCategory()) {
            // The task editor's heading pop-up offers the new heading at once.
            bool offered = false;
            for (int row = 0; row < window->popupHEADING->listCount(); ++row)
                offered |= window->popupHEADING->list(row) == "iPhone shed";
            QVERIFY(offered);
            // It still shows the heading the editor's next task goes under.
            QCOMPARE(window->edtHeadingPK->text(), QString("1"));
            QCOMPARE(window->popupHEADING->text(), QString("Ideas"));
        }
    }

    void countsAfterTheSheet_data()
    {
        QTest::addColumn<int>("unused");
        QTest::newRow("heading") << 0;
        QTest::newRow("category") << 0;
    }

    // The window activated again after the sheet rebuilds its list; every entry, the new
    // name's too, comes back with its count.
    void countsAfterTheSheet()
    {
        db->exec("INSERT INTO bas_tdo_main (tdo_updguid, tdo_active, tdo_urgency, tdo_title) "
                 "VALUES ('Virgin', 1, 'Inbox', 'Call home')");
        QPointer<NewNameSheet> sheet = openSheet();
        type(sheet, "Travel");
        clickSave(sheet);
        clickSave(sheet);
        QTRY_VERIFY(!sheet);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(window, &activate);
        QVERIFY(!dirty());

        const platform::ListBox* list = isCategory() ? window->lst2nd : window->lst1st;
        const int row = MainWindowDriver::rowOf(list, "Travel");
        QVERIFY(row >= 0);
        QCOMPARE(list->cell(row, 1), QString("[0]"));
        QCOMPARE(list->cell(MainWindowDriver::rowOf(list, isCategory() ? "^ Journal" : "Inbox"), 1),
                 isCategory() ? QString("[0]") : QString("[1]"));
        for (int entry = 0; entry < list->rowCount(); ++entry) {
            const QString name = list->cell(entry, 0);
            const bool header = name.isEmpty() || name == name.toUpper();
            QVERIFY2(header || !list->cell(entry, 1).isEmpty(), qPrintable(name));
        }
    }

    void timeOut_data()
    {
        QTest::addColumn<int>("unused");
        QTest::newRow("heading") << 0;
        QTest::newRow("category") << 0;
    }

    // A first click left alone turns back; the next click asks again and nothing is written.
    void timeOut()
    {
        NewNameSheet* sheet = openSheet();
        const QString before = names();
        type(sheet, "Later");
        clickSave(sheet);
        sheet->timWrite->fire();
        QCOMPARE(sheet->pilWrite->caption(), QString("Save"));
        QCOMPARE(sheet->sttInfo->text(), QString("Write Cancelled ..."));
        QCOMPARE(sheet->timWrite->mode(), platform::Timer::ModeOff);
        clickSave(sheet);
        QCOMPARE(sheet->pilWrite->caption(), QString("Confirm ?"));
        QCOMPARE(names(), before);
        // Cancel writes nothing, yet the page reloads when next activated.
        QTest::mouseClick(sheet->pilCancel, Qt::LeftButton, {}, sheet->pilCancel->rect().center());
        QTRY_VERIFY(!sheet->isVisible());
        QCOMPARE(names(), before);
        QVERIFY(dirty());
    }

    void existingNameRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("confirming");
        for (const char* kind : {"heading", "category"}) {
            QTest::addRow("%s lower case", kind) << "ideas" << false;
            QTest::addRow("%s capitals", kind) << "IDEAS" << false;
            QTest::addRow("%s mixed", kind) << "iDeAs" << false;
            QTest::addRow("%s on the confirming click", kind) << "Ideas" << true;
        }
        QTest::newRow("category system") << "^ JOURNAL" << false;
    }

    // A name stored already, in any letter case, is refused on either click and changes
    // nothing: no write, no state change, no dirty flag beyond the first click's. A
    // confirmation under way still waits for its click.
    void existingNameRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, confirming);
        NewNameSheet* sheet = openSheet();
        const QString before = names();
        if (confirming) {
            type(sheet, "Travel");
            clickSave(sheet);
        }
        const QString status = sheet->sttInfo->text();
        type(sheet, typed);
        clickSave(sheet);
        QCOMPARE(responder->texts(), QStringList{"WARNING:|This Record Already Exists ..."});
        // Over the sheet that raised it.
        QCOMPARE(responder->shown.first().parent, sheet);
        QCOMPARE(sheet->pilWrite->caption(), confirming ? QString("Confirm ?") : QString("Save"));
        QCOMPARE(sheet->sttInfo->text(), status);
        QCOMPARE(sheet->timWrite->mode(),
                 confirming ? platform::Timer::ModeSingle : platform::Timer::ModeOff);
        QCOMPARE(dirty(), confirming);
        QCOMPARE(names(), before);
        QVERIFY(sheet->isVisible());
    }

    void storedForm_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("lower case") << "new list"
                                    << "new list";
        QTest::newRow("capitals") << "NEW LIST"
                                  << "NEW LIST";
        QTest::newRow("mixed") << "iPhone"
                               << "iPhone";
        QTest::newRow("apostrophe") << "o'brien's list"
                                    << "ohEx27brienhEx27s list";
        QTest::newRow("encoded already") << "ohEx27brien"
                                         << "ohEx27brien";
        QTest::newRow("blanks") << "   "
                                << "   ";
    }

    // The letter case as typed, one stored form whether or not the field encoded the text.
    void storedForm()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(NewNameSheet::fStoredName(typed), stored);
    }

    void secondSpellingRefused_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("heading") << "Virgin|Ideas,Virgin|work";
        QTest::newRow("category") << "Virgin|Ideas,<null>|^ Journal,Virgin|work";
    }

    // A name typed again in another letter case after it was stored is refused; the one
    // stored keeps its own spelling.
    void secondSpellingRefused()
    {
        QFETCH(QString, stored);
        QPointer<NewNameSheet> sheet = openSheet();
        type(sheet, "work");
        clickSave(sheet);
        clickSave(sheet);
        QTRY_VERIFY(!sheet);
        sheet = openSheet();
        type(sheet, "Work");
        clickSave(sheet);
        QCOMPARE(responder->texts(), QStringList{"WARNING:|This Record Already Exists ..."});
        QCOMPARE(names(), stored);
    }

    void focusLossEncodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("heading") << "a'b"
                                 << "ahEx27b";
        // The stored-text form may be longer than a name can be typed; it is kept whole.
        QTest::newRow("heading as long as can be typed") << "o'brien's list"
                                                         << "ohEx27brienhEx27s list";
    }

    // Leaving the field shows the stored-text form, which is the name stored.
    void focusLossEncodes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QPointer<NewNameSheet> sheet = openSheet();
        type(sheet, typed);
        QCOMPARE(sheet->edtHeading->text(), typed);
        Q_EMIT sheet->edtHeading->editingFinished();
        QCOMPARE(sheet->edtHeading->text(), shown);
        clickSave(sheet);
        clickSave(sheet);
        QTRY_VERIFY(!sheet);
        QCOMPARE(names(), "Virgin|Ideas,Virgin|" + shown);
    }

    void failedNameLookUpStopsTheInsert_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::newRow("heading")
            << "INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('Other', 'Travel')";
        QTest::newRow("category")
            << "INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('Other', 'Travel')";
    }

    // Between the two clicks another program adds the same name and holds the database
    // until the user has read the warning of the look-up that could not read. The sheet stops
    // there with the name: the name is not stored a second time. The confirmed save had begun:
    // however long the look-up waited, the confirmation does not run out under the warning.
    void failedNameLookUpStopsTheInsert()
    {
        QFETCH(QString, insert);
        NewNameSheet* sheet = openSheet();
        type(sheet, "Travel");
        clickSave(sheet);
        QCOMPARE(sheet->pilWrite->caption(), QString("Confirm ?"));

        platform::SqlConnection otherProgram(db->path);
        const int busyTimeout = platform::SqlConnection::busyTimeout();
        const auto restore =
            qScopeGuard([&] { platform::SqlConnection::setBusyTimeout(busyTimeout); });
        platform::SqlConnection::setBusyTimeout(50);
        QVERIFY(otherProgram.connect() && otherProgram.execute("BEGIN EXCLUSIVE") &&
                otherProgram.execute(insert));
        responder.reset();
        QString statusUnderTheWarning;
        responder.reset(new HookedResponder([&](const platform::MessageRequest&) {
            // The user reads the warning for longer than the confirmation would wait.
            if (sheet->timWrite->mode() != platform::Timer::ModeOff)
                sheet->timWrite->fire();
            statusUnderTheWarning = sheet->sttInfo->text();
            otherProgram.commit();
        }));
        clickSave(sheet);
        QCOMPARE(statusUnderTheWarning, QString("Awaiting Write Confirmation ..."));
        QCOMPARE(sheet->sttInfo->text(), QString("Record Insert Aborted with Error ..."));
        QCOMPARE(sheet->pilWrite->caption(), QString("Save"));
        QCOMPARE(sheet->timWrite->mode(), platform::Timer::ModeOff);
        QCOMPARE(responder->texts().size(), 1);
        QVERIFY2(responder->texts().constFirst() ==
                     "WARNING:|Warning:  Could Not Connect to Database (1) ...\nCode: 5  Message: "
                     "DATABASE IS LOCKED",
                 qPrintable(responder->texts().join('\n')));
        QCOMPARE(db->value("SELECT count(*) FROM " + table() + " WHERE " +
                           (isCategory() ? "cat_category" : "hdr_heading") + " = 'Travel'"),
                 QString("1"));
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->edtHeading->text(), QString("Travel"));
    }

    void failedWriteKeepsTheSheet_data()
    {
        QTest::addColumn<bool>("noDatabase");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("heading refused") << false << QStringList{"WARNING:"};
        QTest::newRow("category refused") << false << QStringList{"WARNING:"};
        QTest::newRow("heading no database")
            << true
            << QStringList{
                   "INFORMATION:|Please Open or Select a Database from the Database Menu ..."};
        QTest::newRow("category no database")
            << true
            << QStringList{
                   "INFORMATION:|Please Open or Select a Database from the Database Menu ..."};
    }

    // Nothing stored: the sheet stays with the typed name and says so; no success is shown.
    void failedWriteKeepsTheSheet()
    {
        QFETCH(bool, noDatabase);
        QFETCH(QStringList, messages);
        NewNameSheet* sheet = openSheet();
        type(sheet, "Travel");
        clickSave(sheet);
        if (noDatabase)
            MainDatabaseFixture::setLastDB({});
        else
            db->refuse(table(), "INSERT");
        clickSave(sheet);
        QCOMPARE(sheet->sttInfo->text(), QString("Record Insert Aborted with Error ..."));
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->edtHeading->text(), QString("Travel"));
        QCOMPARE(sheet->pilWrite->caption(), QString("Save"));
        QStringList headings;
        for (const QString& text : responder->texts())
            headings << (messages.first().contains('|') ? text : text.section('|', 0, 0));
        QCOMPARE(headings, messages);
        if (noDatabase)
            QCOMPARE(responder->shown.first().parent, sheet);
        QVERIFY(dirty());
    }
};

VOSKEL_TEST_MAIN(TestNewNameSheets)
#include "tst_newnamesheets.moc"
