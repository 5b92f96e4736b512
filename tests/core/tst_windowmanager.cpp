#include "OpenboxDisplay.h"
#include "TestEnvironment.h"
#include "WindowFrames.h"

#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/wAbout.h"
#include "platform/ProgramFolder.h"
#include "platform/WindowFrame.h"
#include "platform/WindowPlacement.h"

#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>

namespace {

// A loaded machine may take long for what the window manager does; nothing here waits longer
// than it must.
constexpr int kWaitMs = 30000;

// Runs xdotool on the test's display to its end.
bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// The window manager minimises the window as its title bar's minimise button would; back
// once it is off the screen.
bool minimiseByTheWindowManager(QWidget* window)
{
    return xdotool({"windowminimize", "--sync", QString::number(window->winId())});
}

// Whether the window manager has made the window the active one, the one typed keys go to:
// asked of the X server, as the program's own idea may lag behind.
bool isActiveOnTheServer(QWidget* window)
{
    QProcess query;
    query.start(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
    return query.waitForFinished() &&
           query.readAllStandardOutput().trimmed() == QByteArray::number(window->winId());
}

} // namespace

// What openbox does to windows that should not be minimised, and to where a window opens,
// on a real X server: the window comes back at once and takes the keys typed next, and the
// About window opens in the middle of the screen.
class TestWindowManager : public QObject
{
    Q_OBJECT

    const QString m_fault;
    QScopedPointer<TempProgramFolder> folder;

public:
    explicit TestWindowManager(const QString& fault) : m_fault(fault) {}

private Q_SLOTS:
    void initTestCase()
    {
        // The set-up installs every tool these tests need: one missing is a failure.
        if (!m_fault.isEmpty())
            QFAIL(qPrintable(m_fault));
        mCodebaseStd::sSetFileNameConstants();
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
        mCodeBaseGlv::SETpPlatform("L");
    }

    void init()
    {
        folder.reset(new TempProgramFolder);
        mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist();
        mGeneralSettings::sSavePrefs({}, {}, "TRUE", {}, {}, "TRUE", {}, "FALSE", "FALSE");
    }

    void cleanup()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A dialog without a minimise button goes with its window; both come back, and the
    // dialog takes what is typed next.
    void dialogComesBackWithTheKeyboard()
    {
        QWidget owner;
        platform::WindowFrame::set(&owner, platform::WindowFrame::Document,
                                   platform::WindowFrame::CloseButton |
                                       platform::WindowFrame::MinimizeButton);
        owner.resize(500, 400);
        owner.show();
        auto* dialog = new QDialog(&owner);
        platform::WindowFrame::set(dialog, platform::WindowFrame::Sheet,
                                   platform::WindowFrame::CloseButton);
        auto* edit = new QLineEdit(dialog);
        dialog->show();
        QTRY_VERIFY_WITH_TIMEOUT(isActiveOnTheServer(dialog), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), edit, kWaitMs);

        QVERIFY(minimiseByTheWindowManager(dialog));

        QTRY_VERIFY_WITH_TIMEOUT(isActiveOnTheServer(dialog), kWaitMs);
        // The window manager's word on the windows' states reaches the program after it.
        QTRY_VERIFY_WITH_TIMEOUT(
            !dialog->isMinimized() && !owner.isMinimized() && owner.isVisible(), kWaitMs);
        QVERIFY(xdotool({"type", "abc"}));
        QTRY_COMPARE_WITH_TIMEOUT(edit->text(), QString("abc"), kWaitMs);
    }

    // The About window has no minimise button either; back, Escape closes it.
    void aboutComesBackWithTheKeyboard()
    {
        const QPointer<wAbout> about = wAbout::instance();
        QTRY_VERIFY_WITH_TIMEOUT(isActiveOnTheServer(about), kWaitMs);

        QVERIFY(minimiseByTheWindowManager(about));

        QTRY_VERIFY_WITH_TIMEOUT(isActiveOnTheServer(about), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!about->isMinimized(), kWaitMs);
        QVERIFY(xdotool({"key", "Escape"}));
        QTRY_VERIFY_WITH_TIMEOUT(!about, kWaitMs);
    }

    // As on a bare display: in the middle of the main screen, not where openbox would put a
    // window that asks for no place (its top left corner).
    void aboutOpensInTheMiddle()
    {
        // The main window in the middle, as the About command finds it: openbox's own choice
        // would be the free area beside it.
        QWidget mainWindow;
        mainWindow.resize(936, 600);
        platform::WindowPlacement::centreOnMainScreen(&mainWindow);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow, kWaitMs));
        wAbout* about = wAbout::instance();
        QVERIFY(QTest::qWaitForWindowExposed(about, kWaitMs));
        const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
        // The frame openbox draws around it shifts it by no more than the frame's own size.
        QTRY_VERIFY_WITH_TIMEOUT(WindowFrames::isFramed(about), kWaitMs);
        const QSize margins = WindowFrames::frameOf(about).size() - about->size();
        QPoint off;
        const auto inTheMiddle = [&] {
            off = about->geometry().center() - middle;
            return qAbs(off.x()) <= margins.width() && qAbs(off.y()) <= margins.height();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(
            inTheMiddle(), qPrintable(QString("%1,%2 from the middle").arg(off.x()).arg(off.y())),
            kWaitMs);
    }
};

int main(int argc, char** argv)
{
    TestHome home;
    OpenboxDisplay display;
    Voskelpro app(argc, argv);
    TestWindowManager test(display.fault());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowmanager.moc"
