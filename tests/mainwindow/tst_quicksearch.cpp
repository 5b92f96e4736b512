#include "../data/MainDatabaseFixture.h"
#include "MainWindowDriver.h"

#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "mainwindow/wMain.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/TabPanel.h"

#include <QLineEdit>
#include <QTextEdit>

// The quick search as the user types into the search field.
class TestQuickSearch : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    QPointer<wMain> window;

    QStringList taskRows() const
    {
        QStringList result;
        for (int row = 0; row < window->lstItems->rowCount(); ++row)
            result << window->lstItems->cell(row, 0) + '|' + window->lstItems->cell(row, 1);
        return result;
    }

    QString heading(int column) const
    {
        const QTableWidgetItem* item = window->lstItems->horizontalHeaderItem(column);
        return item ? item->text() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
    }

    void init()
    {
        db.reset(new MainDatabaseFixture);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        responder.reset(new platform::ScriptedResponder);
        // Titles and texts in their stored form; the fixture's tasks hold the text "text".
        db->addTask("BobhEx27s plan");
        db->addTask("Rate 100% sure");
        db->addTask("Rate 1000 sure");
        db->addTask("my_file");
        db->addTask("myXfile");
        db->addTask("ahEx3Bb and hEx22quotedhEx22");
        db->addTask("C:\\temp");
        db->addTask("Alpha");
        db->addTask("alpha gone", "Next", "Notes", "1", 0);
        db->exec("UPDATE bas_tdo_main SET tdo_priority = 5 WHERE tdo_title = 'Rate 1000 sure'");
        window = MainWindowDriver::open();
    }

    void cleanup()
    {
        QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join(" / ")));
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    // Quotes, semicolons, percent signs, underscores and backslashes are found as typed.
    void tasksFound_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("lower case") << "alpha" << QStringList{"Alpha"};
        QTest::newRow("capitals") << "ALPHA" << QStringList{"Alpha"};
        QTest::newRow("apostrophe") << "b's" << QStringList{"Bob's plan"};
        QTest::newRow("double quote") << "\"quoted\"" << QStringList{"a;b and \"quoted\""};
        QTest::newRow("semicolon") << "a;b" << QStringList{"a;b and \"quoted\""};
        QTest::newRow("percent sign") << "100%" << QStringList{"Rate 100% sure"};
        QTest::newRow("percent alone") << "%" << QStringList{"Rate 100% sure"};
        QTest::newRow("underscore") << "_" << QStringList{"my_file"};
        QTest::newRow("backslash") << "c:\\t" << QStringList{"C:\\temp"};
        QTest::newRow("priority first") << "rate" << QStringList{"Rate 1000 sure", "Rate 100% sure"};
        QTest::newRow("texts too") << "TEX" << QStringList{"Rate 1000 sure", "Alpha",
                                                           "Bob's plan", "C:\\temp",
                                                           "Rate 100% sure",
                                                           "a;b and \"quoted\"", "myXfile",
                                                           "my_file"};
        QTest::newRow("nothing matches") << "zebra" << QStringList();
    }

    void tasksFound()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, titles);
        window->edtSearch->setText(typed);
        QStringList expected;
        for (const QString& title : titles)
            expected << '|' + title;
        QCOMPARE(taskRows(), expected);
        QCOMPARE(heading(0), QString("^"));
        QCOMPARE(heading(1), QString("Tasks [%1]").arg(titles.size()));
        for (int row = 0; row < window->lstItems->rowCount(); ++row)
            QVERIFY(window->lstItems->cellBold(row, 1));
    }

    // A picked result loads like any task; emptying the field empties the list for good.
    void pickingAndEmptying()
    {
        MainWindowDriver::pick(window, "Next");
        window->edtSearch->setText("b's");
        window->lstItems->setListIndex(0);
        QCOMPARE(window->edtTitle->text(), QString("Bob's plan"));
        window->edtSearch->clear();
        QCOMPARE(window->lstItems->rowCount(), 0);
        QCOMPARE(heading(1), QString("Tasks"));
        QCOMPARE(window->edtTitle->text(), QString("Bob's plan"));
        QCOMPARE(window->edtSearch->maxLength(), 20);
    }

    // On the My Life page the search lists nothing.
    void searchOnTheMyLifePage()
    {
        MainWindowDriver::pick(window, "Next");
        const int listed = window->lstItems->rowCount();
        window->tp1->setValue(2);
        window->edtSearch->setText("alpha");
        QCOMPARE(window->lstItems->rowCount(), listed);
    }
};

VOSKEL_TEST_MAIN(TestQuickSearch)
#include "tst_quicksearch.moc"
