#include "DialogTestSupport.h"
#include "OpenboxDisplay.h"
#include "OrganiserWindows.h"
#include "WindowFrames.h"

#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "dialogs/DialogOpeners.h"
#include "itemtools/wCharts.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedResponder.h"

#include <QScreen>

namespace {

// A loaded machine may take long for what the window manager does; nothing here waits longer
// than it must.
constexpr int kWaitMs = 30000;

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString shown(const QRect& r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

using WindowFrames::frameOf;

} // namespace

// Where the program's windows open on a real X server, with openbox or with no window manager
// at all: every one wholly on the screen, frame included, and one whose place nothing gives
// centred over the main window, which stands away from the screen's middle and its top left
// corner.
class TestWindowPlaces : public QObject
{
    Q_OBJECT

    const QString m_fault;
    // No window manager: no frames, and nothing places a window but the program.
    const bool m_bare;
    QTemporaryDir files;
    QScopedPointer<MainDatabaseFixture> db;
    QScopedPointer<platform::ScriptedResponder> responder;
    QPointer<wMain> window;

    QWidget* open(const QString& name)
    {
        return OrganiserWindows::open(name, window, files.path());
    }

    // Shown and framed by the window manager (if one runs), wholly on the screen.
    bool onScreen(QWidget* opened) const
    {
        if (!QTest::qWaitForWindowExposed(opened, kWaitMs))
            return false;
        if (!m_bare && !QTest::qWaitFor([&] { return WindowFrames::isFramed(opened); }, kWaitMs))
            return false;
        return QTest::qWaitFor([&] { return screenArea().contains(frameOf(opened)); }, kWaitMs);
    }

    // Its frame may shift it by no more than the frame's own size.
    bool isOverTheMainWindow(const QWidget* opened) const
    {
        const QPoint off = frameOf(opened).center() - frameOf(window).center();
        const QSize margins = frameOf(opened).size() - opened->size();
        return qAbs(off.x()) <= margins.width() && qAbs(off.y()) <= margins.height();
    }

    void verifyOverTheMainWindow(const QWidget* opened) const
    {
        QVERIFY2(QTest::qWaitFor([&] { return isOverTheMainWindow(opened); }, kWaitMs),
                 qPrintable(QString("%1 for the main window at %2")
                                .arg(shown(frameOf(opened)), shown(frameOf(window)))));
    }

    void setSaveWindowSettings(const QString& value) const
    {
        mGeneralSettings::sSavePrefs({}, {}, "FALSE", mGeneralSettings::GETpLastDB(), {}, "FALSE",
                                     {}, value, "FALSE");
    }

public:
    TestWindowPlaces(const QString& fault, bool bare) : m_fault(fault), m_bare(bare) {}

private Q_SLOTS:
    void initTestCase()
    {
        // The set-up installs every tool these tests need: one missing is a failure.
        if (!m_fault.isEmpty())
            QFAIL(qPrintable(m_fault));
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
        DialogOpeners::install();
    }

    void init()
    {
        db.reset(new MainDatabaseFixture);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        setSaveWindowSettings("FALSE");
        db->addTask("Letter to Ann", "Inbox");
        responder.reset(new platform::ScriptedResponder);
        window = MainWindowDriver::open();
        DialogTestSupport::loadInboxTask(window, "Letter to Ann");
        // Low on the screen: neither in its middle nor in its top left corner.
        QVERIFY(onScreen(window));
        const QRect area = screenArea();
        const QSize frame = frameOf(window).size();
        const QPoint target(area.left() + 100, area.bottom() - frame.height() - 10);
        window->move(target);
        QVERIFY2(QTest::qWaitFor([&] { return frameOf(window).topLeft() == target; }, kWaitMs),
                 qPrintable(shown(frameOf(window))));
    }

    void cleanup()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top != window)
                top->close();
        }
        delete window; // and the windows that belong to it
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        responder.reset();
        db.reset();
    }

    void windowsOpenOnTheScreen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("overMain"); // else its place is its own
        for (const char* name :
             {"Charts", "Expanded Task View", "Expanded Vault View", "Quick Entry", "New Heading",
              "New Category", "link picker", "contact picker", "Encrypt Todo Item",
              "file encryption", "file decryption", "About", "update window", "Preferences",
              "database sheet"})
            QTest::newRow(name) << QString(name) << true;
        // At 20, 60, or in the middle of the screen, whatever the main window.
        for (const char* name : {"Export Vault", "window settings"})
            QTest::newRow(name) << QString(name) << false;
    }
    void windowsOpenOnTheScreen()
    {
        QFETCH(QString, name);
        QFETCH(bool, overMain);
        QWidget* opened = open(name);
        QVERIFY(opened);
        QVERIFY2(onScreen(opened), qPrintable(shown(frameOf(opened))));
        if (overMain)
            verifyOverTheMainWindow(opened);
    }

    // Openbox cascades a second window that asks for no place, below the screen's edge.
    void secondExpandedViewOverTheMainWindowToo()
    {
        QWidget* first = open("Expanded Task View");
        QVERIFY(onScreen(first));
        QWidget* second = open("Expanded Task View");
        QVERIFY(second && second != first);
        QVERIFY2(onScreen(second), qPrintable(shown(frameOf(second))));
        verifyOverTheMainWindow(first);
        verifyOverTheMainWindow(second);
    }

    // A stored place is kept where it lies on the screen, and moved onto it where it would
    // put the window partly off it.
    void storedPlacesOnTheScreen_data()
    {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<bool>("kept");
        QTest::newRow("on the screen") << QPoint(150, 170) << true;
        QTest::newRow("below the bottom right corner") << QPoint(1000, 900) << false;
        QTest::newRow("above the top left corner") << QPoint(-300, -100) << false;
    }
    void storedPlacesOnTheScreen()
    {
        QFETCH(QPoint, stored);
        QFETCH(bool, kept);
        setSaveWindowSettings("TRUE");
        mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition("Expanded Task View", 400, 950, stored.x(),
                                                       stored.y(), 100);
        QWidget* opened = open("Expanded Task View");
        QVERIFY(opened);
        QVERIFY2(onScreen(opened), qPrintable(shown(frameOf(opened))));
        QCOMPARE(opened->size(), QSize(950, 400));
        if (kept)
            QCOMPARE(opened->geometry().topLeft(), stored);
    }
};

// With "-bare" first, on a display that no window manager runs.
int main(int argc, char** argv)
{
    const bool bare = argc > 1 && qstrcmp(argv[1], "-bare") == 0;
    if (bare) {
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    TestHome home;
    OpenboxDisplay display(QSize(1280, 1024),
                           bare ? OpenboxDisplay::NoWindowManager : OpenboxDisplay::Openbox);
    Voskelpro app(argc, argv);
    TestWindowPlaces test(display.fault(), bare);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowplaces.moc"
