/*
 * Runs the charts and the print, speak and mail commands on a real main window over a fresh
 * database and compares what comes out: bar values, pixels, PDF text, spoken strings and mail
 * links. Each test gets its own database, cache database, responder and output folder before the
 * window opens, and they outlive the windows when the test ends. The speech engine and the mail
 * handler are registered once for the whole run, so only their recorded lists are emptied between
 * tests. Chart data has to be created before a chart is built, because building works on the
 * counts fetched last.
 */
#include "../data/MainDatabaseFixture.h"
#include "HookedResponder.h"
#include "MainWindowDriver.h"

#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mMenu.h"
#include "itemtools/mCharts.h"
#include "itemtools/wCharts.h"
#include "mainwindow/tbMain.h"
#include "mainwindow/wMain.h"
#include "platform/Canvas.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"
#include "platform/Speech.h"
#include "platform/SpeechEngine.h"
#include "platform/SqlConnection.h"
#include "platform/TabPanel.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QDesktopServices>
#include <QHorizontalBarSeries>
#include <QLineEdit>
#include <QProcess>
#include <QSlider>
#include <QTextEdit>
#include <QValueAxis>

namespace {

// Reports a text as finished before speak() returns, so no test waits for sound.
class RecordingEngine : public platform::SpeechEngine
{
public:
    QStringList spoken;
    void speak(const QString& text, std::function<void()> done) override
    {
        spoken << text;
        done();
    }
};

// Stands in for the desktop's mail program.
class MailLinks : public QObject
{
    Q_OBJECT

public:
    QStringList links;

public Q_SLOTS:
    // FullyEncoded keeps every percent escape, so mailing() can compare the link character by
    // character; the default form would turn %20 back into a blank.
    void open(const QUrl& url) { links << url.toString(QUrl::FullyEncoded); }
};

// The chart's bar values and the top of its value axis, as the chart was given them.
std::pair<QList<qreal>, qreal> shown(QChart* chart)
{
    // A chart without a horizontal bar series gives an empty list, and one without a horizontal
    // value axis gives -1, a top that no data row expects.
    auto* series = qobject_cast<QHorizontalBarSeries*>(chart->series().value(0));
    auto* axis = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).value(0));
    QList<qreal> values;
    for (int i = 0; series && i < series->barSets().value(0)->count(); ++i)
        values << series->barSets().value(0)->at(i);
    return {values, axis ? axis->max() : -1};
}

// The limits leave out the pale pixels where a bar's edge blends into the background: (220, 60,
// 60) counts, (255, 150, 150) does not.
bool isRed(const QColor& c)
{
    return c.red() > 180 && c.green() < 120 && c.blue() < 120;
}

// Pixels of the bars' red in a picture.
int redPixels(const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (isRed(picture.pixelColor(x, y)))
                ++count;
        }
    }
    return count;
}

} // namespace

// The statistics charts with their grow animation, and printing, speaking and mailing the
// item in the current page's editors.
class TestItemTools : public QObject
{
    Q_OBJECT

    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    QScopedPointer<QTemporaryDir> output;
    RecordingEngine engine;
    MailLinks mail;
    QPointer<wMain> window;

    void addHeading(const QString& name, int tasks) const
    {
        // The new row's key is read back as the largest hdr_pk. The tasks get 0, 1, 0, 1, ... as
        // their last argument, so two tasks under a heading already cover both settings.
        db->exec("INSERT INTO bas_hdr_main (hdr_updguid, hdr_heading) VALUES ('Virgin', ?)",
                 {name});
        const QString key = db->value("SELECT max(hdr_pk) FROM bas_hdr_main");
        for (int i = 0; i < tasks; ++i)
            db->addTask(name + QString::number(i), "Next", "Notes", key, i % 2);
    }

    QString addCategory(const QString& name) const
    {
        db->exec("INSERT INTO bas_cat_main (cat_updguid, cat_category) VALUES ('Virgin', ?)",
                 {name});
        // Callers hand this key to addVaultItem() to put an item into the new category.
        return db->value("SELECT max(cat_pk) FROM bas_cat_main");
    }

    void showItem(int page, const QString& title, const QString& text) const
    {
        // The commands act on the page in front, so the page is chosen together with the fields.
        // Any page other than 0 and 1 means the third one. Setting text from code works on
        // read-only fields too.
        window->tp1->setValue(page);
        QLineEdit* titleField = page == 0   ? window->edtTitle
                                : page == 1 ? window->edtVTitle
                                            : window->edtMyTitle;
        QTextEdit* textArea = page == 0   ? window->edtItem
                              : page == 1 ? window->edtVItem
                                          : window->edtMyDescription;
        titleField->setText(title);
        textArea->setPlainText(text);
    }

    QString printedText(const QString& pdf) const
    {
        QProcess pdftotext;
        // The final "-" sends the text to standard output instead of a file, where it is read once
        // the process has ended.
        pdftotext.start("pdftotext", {"-layout", pdf, "-"});
        // False when the program could not be started or did not end in time. qFatal then aborts
        // the whole run, since no printing row could give a result.
        if (!pdftotext.waitForFinished())
            qFatal("pdftotext did not run");
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
        platform::Speech::setEngine(&engine);
        // The handler is called by its name as a string, so open() has to stay a slot that takes
        // one QUrl.
        QDesktopServices::setUrlHandler("mailto", &mail, "open");
    }

    void cleanupTestCase()
    {
        // The engine and the mail handler are members of this object, so both registrations are
        // withdrawn before it is destroyed.
        platform::Speech::setEngine(nullptr);
        QDesktopServices::unsetUrlHandler("mailto");
    }

    void init()
    {
        // Order matters: the database and its cache are in place before the window reads them, and
        // the responder is there before opening could show a message.
        db.reset(new MainDatabaseFixture);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        responder.reset(new platform::ScriptedResponder);
        output.reset(new QTemporaryDir);
        engine.spoken.clear();
        mail.links.clear();
        window = MainWindowDriver::open();
    }

    void cleanup()
    {
        // A message that the test neither expected nor cleared fails it here, with the message
        // texts as the reason.
        QVERIFY2(responder->shown.isEmpty(), qPrintable(responder->texts().join(" / ")));
        // Either pointer may be null, for which delete does nothing. The windows go first, while
        // the responder and the database they use still exist.
        delete wCharts::current();
        delete window;
        // Objects given to deleteLater() would wait for an event loop; this deletes them now,
        // before the database goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    // Each heading's share of the tasks in percent (inactive tasks count too), every bar
    // capped where the largest has grown to; the axis keeps its range while they grow.
    void chartValues_data()
    {
        QTest::addColumn<QList<int>>("tasksPerHeading"); // headings "H0", "H1", ...
        QTest::addColumn<int>("counter");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<qreal>>("values");
        QTest::addColumn<qreal>("axisTop");
        QTest::newRow("no tasks") << QList<int>{0} << 1000 << QStringList() << QList<qreal>()
                                  << 5.0;
        QTest::newRow("one heading") << QList<int>{2} << 1000 << QStringList{"H0"}
                                     << QList<qreal>{100} << 105.0;
        // Four tasks in all: H1 has 3 of 4 = 75 percent, H0 has 1 of 4 = 25, and H2 without tasks
        // gets no bar. The axis ends 5 above the largest share, here 80.
        QTest::newRow("full length") << QList<int>{1, 3, 0} << 1000 << QStringList{"H1", "H0"}
                                     << QList<qreal>{75, 25} << 80.0;
        // At 500 of 1000 the largest bar has reached 75 * 500 / 1000 = 37.5. That is the cap for
        // every bar, and H0 with 25 is already below it, so it shows in full.
        QTest::newRow("half grown") << QList<int>{1, 3} << 500 << QStringList{"H1", "H0"}
                                    << QList<qreal>{37.5, 25} << 80.0;
        QTest::newRow("not grown") << QList<int>{1, 3} << 0 << QStringList{"H1", "H0"}
                                   << QList<qreal>{0, 0} << 80.0;
    }

    void chartValues()
    {
        QFETCH(QList<int>, tasksPerHeading);
        QFETCH(int, counter);
        QFETCH(QStringList, labels);
        QFETCH(QList<qreal>, values);
        QFETCH(qreal, axisTop);
        for (int i = 0; i < tasksPerHeading.size(); ++i)
            addHeading("H" + QString::number(i), tasksPerHeading.at(i));
        mCharts::sCreateChartData_0();
        QCOMPARE(mCharts::GETpLabels(0), labels);
        // Rendering twice gives the same: every render starts from the fetched counts.
        for (int render = 0; render < 2; ++render) {
            const std::unique_ptr<QChart> chart = mCharts::fBuildChart(0, counter);
            QCOMPARE(shown(chart.get()), std::pair(values, axisTop));
            QCOMPARE(chart->title(), QString("Task Headings"));
        }
        // The data holds what the last render drew, capped values included: 37.5 and 25 in the
        // half grown row.
        QCOMPARE(mCharts::GETpData(0), values);
        // Only 0 and 1 name a chart here; index 2 gives a null pointer.
        QVERIFY(!mCharts::fBuildChart(2, counter));
    }

    // Heading and category names are kept as stored and labelled as typed.
    void chartLabelsShowNamesAsTyped_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("apostrophe") << "JoehEx27s" << "Joe's";
        // A stored escape is hEx followed by the character's two hex digits: 27 is the apostrophe,
        // 3B the semicolon, 22 the double quote.
        QTest::newRow("quotes and semicolon") << "BobhEx27shEx3B hEx22xhEx22" << "Bob's; \"x\"";
        QTest::newRow("plain") << "Errands" << "Errands";
    }

    void chartLabelsShowNamesAsTyped()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        addHeading(stored, 2);
        // The same stored name serves as heading and as category, so one loop can check both
        // charts against one expected text.
        db->addVaultItem("Card", addCategory(stored));
        mCharts::sCreateChartData_0();
        mCharts::sCreateChartData_1();
        for (int which : {0, 1}) {
            // The labels keep the stored form; the escapes are turned back only when the chart's
            // axis is built.
            QCOMPARE(mCharts::GETpLabels(which), QStringList{stored});
            const std::unique_ptr<QChart> chart = mCharts::fBuildChart(which, 1000);
            auto* labels = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Vertical).value(0));
            QVERIFY(labels);
            QCOMPARE(labels->categories(), QStringList{shown});
        }
    }

    void vaultChartCountsItemsPerCategory()
    {
        db->addVaultItem("one", addCategory("Bank"));
        db->addVaultItem("two", addCategory("Cars"));
        // The third item looks up the existing Bank category instead of adding another, which
        // makes the counts Bank 2 and Cars 1.
        db->addVaultItem("three",
                         db->value("SELECT cat_pk FROM bas_cat_main WHERE cat_category = 'Bank'"));
        mCharts::sCreateChartData_1();
        QCOMPARE(mCharts::GETpLabels(1), QStringList({"Cars", "Bank"}));
        // The copy holds plain item counts, not shares in percent.
        QCOMPARE(mCharts::GETpDataCopy(1), QList<double>({1, 2}));
        QCOMPARE(mCharts::fBuildChart(1, 1000)->title(), QString("Vault Headings"));
    }

    // The bars start on the label axis, which stands at the plot area's left edge (115 pixels
    // in) however wide the labels are.
    void barsStartAtTheAxis_data()
    {
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("short labels") << QStringList{"A", "B", "C"};
        QTest::newRow("long labels") << QStringList{"Serial Numbers", "Business"};
    }

    void barsStartAtTheAxis()
    {
        QFETCH(QStringList, headings);
        for (const QString& heading : headings)
            addHeading(heading, 2);
        mCharts::sCreateChartData_0();
        const QImage picture = mCharts::fRenderChart(0, mCharts::kFullLength, QSize(520, 380));
        // Finds the leftmost red pixel. The inner loop stops at the best column so far, so left
        // can only shrink, and barRow keeps the row where that column was first met.
        int left = picture.width();
        int barRow = -1;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < left; ++x) {
                if (isRed(picture.pixelColor(x, y))) {
                    left = x;
                    barRow = y;
                }
            }
        }
        // Still -1 when the picture has no red pixel at all, and then there is no row to look for
        // the axis on.
        QVERIFY(barRow >= 0);
        QVERIFY2(left >= 115 && left <= 118, qPrintable(QString::number(left)));
        // Takes the darkest pixel of columns 112 to 117 on the bar's row. The axis line has to be
        // among them, so the darkest must be clearly dark.
        int axis = 255;
        for (int x = 112; x <= 117; ++x)
            axis = std::min(axis, picture.pixelColor(x, barRow).lightness());
        QVERIFY2(axis < 80, qPrintable(QString::number(axis)));
    }

    // From full length the counter drops to 0 and grows by 40 per tick; the tick that finds
    // it at 1000 stops the timer and draws nothing more.
    void chartsGrow()
    {
        addHeading("Work", 3);
        QSignalSpy redraws(window->slideAnimate0, &QSlider::valueChanged);
        QVERIFY(mCharts::sCreateChartData());
        window->sDrawCharts();
        QCOMPARE(window->slideAnimate0->value(), 0);
        QCOMPARE(window->slideAnimate1->value(), 0);
        QCOMPARE(window->timAnimation0->mode(), platform::Timer::ModeMultiple);
        QCOMPARE(window->timAnimation1->mode(), platform::Timer::ModeMultiple);
        // 25 ticks of 40 make exactly 1000. The timer still runs at that point, and only the 26th
        // tick turns it off.
        for (int tick = 1; tick <= 25; ++tick)
            window->timAnimation0->fire();
        QCOMPARE(window->slideAnimate0->value(), 1000);
        QCOMPARE(window->timAnimation0->mode(), platform::Timer::ModeMultiple);
        window->timAnimation0->fire();
        QCOMPARE(window->timAnimation0->mode(), platform::Timer::ModeOff);
        // One change for the drop from 1000 to 0 and 25 for the growth. The tick that stops the
        // timer changes no value and so adds none.
        QCOMPARE(redraws.count(), 26);
        QCOMPARE(window->picChart.size(), window->canChart0->size());
        QCOMPARE(mCharts::GETpData(0), QList<double>{100});
    }

    // The Charts command brings up both charts, drawn at the size of their canvases.
    void chartsWindowShowsBothCharts()
    {
        addHeading("Work", 3);
        addHeading("Home", 1);
        db->addVaultItem("Card", addCategory("Bank"));
        mMenu::instance()->item("OptionsCharts")->trigger();
        wCharts* charts = wCharts::current();
        QVERIFY(charts && charts->isVisible());
        // The ticks are fired by hand to skip the waiting; the loop ends when the tick at full
        // length turns the timer off.
        while (window->timAnimation0->mode() != platform::Timer::ModeOff)
            window->timAnimation0->fire();
        while (window->timAnimation1->mode() != platform::Timer::ModeOff)
            window->timAnimation1->fire();
        QCOMPARE(window->picChart.size(), charts->canChart0->size());
        QCOMPARE(charts->canChart1->backdrop(), window->picChart2);
        QVERIFY(redPixels(window->picChart) > 1000);
        QVERIFY(redPixels(window->picChart2) > 1000);
        QCOMPARE(window->tp1->value(), 0);
    }

    // While another program holds the database the charts' data is read before any window
    // shows: the warning comes with no Charts window on screen, and none opens. Once the
    // database is free the window opens with the charts.
    void heldDatabaseOpensNoChartsWindow()
    {
        addHeading("Work", 3);
        bool chartsShownAtWarning = false;
        // The hook runs at the moment a message is shown, so it catches a Charts window that was
        // up only then.
        responder.reset(new HookedResponder([&](const platform::MessageRequest&) {
            chartsShownAtWarning = wCharts::current() && wCharts::current()->isVisible();
        }));
        platform::SqlConnection otherProgram(db->path);
        QVERIFY(otherProgram.connect() && otherProgram.execute("BEGIN EXCLUSIVE"));
        const int busyTimeout = platform::SqlConnection::busyTimeout();
        // The short timeout makes the read give up quickly. The setting is shared by all
        // connections, so the old value is put back right after the command.
        platform::SqlConnection::setBusyTimeout(50);
        mMenu::instance()->item("OptionsCharts")->trigger();
        platform::SqlConnection::setBusyTimeout(busyTimeout);
        otherProgram.rollback();
        // One warning is expected, although two charts have data to read.
        QCOMPARE(responder->texts(),
                 QStringList("WARNING:|Warning:  Could Not Connect to Database (12) ...\nCode: 5  "
                             "Message: DATABASE IS LOCKED"));
        // Without this, cleanup() would fail the test for a message still on record.
        responder->clear();
        QVERIFY(!chartsShownAtWarning);
        QVERIFY(!wCharts::current());

        mMenu::instance()->item("OptionsCharts")->trigger();
        QVERIFY(wCharts::current() && wCharts::current()->isVisible());
        QCOMPARE(mCharts::GETpLabels(0), QStringList{"Work"});
    }

    void printing_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("printedLines");
        QTest::newRow("task") << 0 << "Shopping" << "Milk\nBread & butter"
                              << QStringList{"Shopping", "Milk", "Bread & butter"};
        QTest::newRow("vault item without title") << 1 << "" << "PIN 1234" << QStringList{"PIN 1234"};
        QTest::newRow("my life page") << 2 << "My Mission" << "Be kind"
                                      << QStringList{"My Mission", "Be kind"};
    }

    void printing()
    {
        QFETCH(int, page);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QStringList, printedLines);
        showItem(page, title, text);
        const QString pdf = output->filePath("page.pdf");
        // The queued name answers the next print dialog, so it has to be in place before the
        // command is triggered.
        responder->printFiles.enqueue(pdf);
        window->tbMain1->findChild<QAction*>("tooPrint")->trigger();
        QCOMPARE(responder->printRequests, 1);
        QStringList lines;
        // Blank lines and indents are dropped, so only the words and their order count, not the
        // layout.
        for (const QString& line : printedText(pdf).split('\n')) {
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        }
        QCOMPARE(lines, printedLines);
    }

    // No text: no dialog; a cancelled dialog prints nothing.
    void printingNothing()
    {
        showItem(0, "Title only", "");
        mMenu::instance()->item("OptionsEmailtheCurrentItem")->trigger();
        QCOMPARE(responder->printRequests, 0);
        showItem(0, "Title", "Text");
        // No file name is queued, so the dialog counts as cancelled: it was asked for once, and
        // the folder stays empty.
        window->sPrint();
        QCOMPARE(responder->printRequests, 1);
        QVERIFY(QDir(output->path()).isEmpty());
    }

    void speaking_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("spoken");
        QTest::newRow("task text") << 0 << "Call the bank" << QStringList{"Call the bank"};
        QTest::newRow("my life text") << 2 << "Be kind" << QStringList{"Be kind"};
        QTest::newRow("no text") << 0 << "" << QStringList();
        // A text that begins with the encryption marker is not read out. The next row has a blank
        // in front of its stars and is spoken as it stands.
        QTest::newRow("encrypted") << 1 << "***ENCRYPTED***\rAbCd==" << QStringList();
        QTest::newRow("stars after a blank") << 1 << " ***note" << QStringList{" ***note"};
    }

    void speaking()
    {
        QFETCH(int, page);
        QFETCH(QString, text);
        QFETCH(QStringList, spoken);
        showItem(page, "The title", text);
        window->tbMain1->findChild<QAction*>("tooSpeak")->trigger();
        mMenu::instance()->item("OptionsSpeaktheCurrentItem")->trigger();
        // The toolbar button and the menu command each speak the item, so every expected text
        // comes twice.
        QStringList twice = spoken + spoken;
        QTRY_COMPARE(engine.spoken, twice);
    }

    void mailing_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("links");
        // Characters with a meaning in a link are escaped, so & cannot end the subject early, and
        // both kinds of line break come out as %0D%0A.
        QTest::newRow("characters of a link")
            << "A & B? #1" << "100% sure\nline 2\r\nende"
            << QStringList{"mailto:support@corvanelabs.com?subject=A%20%26%20B%3F%20%231&body=100%25%"
                           "20sure%0D%0Aline%202%0D%0Aende"};
        QTest::newRow("no text") << "Title" << "" << QStringList();
    }

    void mailing()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QStringList, links);
        showItem(0, title, text);
        window->sEmail();
        QCOMPARE(mail.links, links);
    }
};

// The generated moc code is included below because the Q_OBJECT classes are defined in a source
// file; without it the program would not link.
VOSKEL_TEST_MAIN(TestItemTools)
#include "tst_itemtools.moc"
