#include "OpenboxDisplay.h"
#include "TestEnvironment.h"

#include "platform/Messages.h"
#include "platform/WindowFrame.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTimer>

namespace {

// A loaded machine may take long to show a window; nothing here waits longer than it must.
constexpr int kWaitMs = 30000;

// Runs xdotool on the test's display to its end; what it printed.
QByteArray xdotool(const QStringList& arguments)
{
    QProcess run;
    run.start(QStringLiteral("xdotool"), arguments);
    run.waitForFinished(kWaitMs);
    return run.readAllStandardOutput().trimmed();
}

// Whether the X server sends typed keys to the window: asked of the server, as the program's
// own idea may lag behind.
bool holdsTheKeyboard(const QWidget* window)
{
    return window && xdotool({"getwindowfocus"}) == QByteArray::number(window->winId());
}

} // namespace

// On an X server without a window manager: once a sheet or a message closes, the window it
// came from takes the keyboard again, so the next shortcut works without a click first.
class TestKeyboardReturn : public QObject
{
    Q_OBJECT

    const QString m_fault;
    QScopedPointer<QWidget> window;
    int shortcuts = 0;

    // A sheet of the window, as the program's sheets are made.
    QDialog* newSheet()
    {
        auto* sheet = new QDialog(window.data());
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowModality(Qt::WindowModal);
        platform::WindowFrame::set(sheet, platform::WindowFrame::Sheet,
                                   platform::WindowFrame::CloseButton);
        new QLineEdit(sheet);
        sheet->show();
        return sheet;
    }

    // The user answers the message with Return once it holds the keyboard.
    static void answerTheMessage()
    {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!holdsTheKeyboard(box))
                return;
            xdotool({"key", "Return"});
            poll->deleteLater();
        });
        poll->start(50);
    }

    static void showMessage()
    {
        answerTheMessage();
        platform::MessageRequest request;
        request.heading = QStringLiteral("INFORMATION:");
        request.text = QStringLiteral("Read Me ...");
        platform::Messages::show(request);
    }

public:
    explicit TestKeyboardReturn(const QString& fault) : m_fault(fault) {}

private Q_SLOTS:
    void initTestCase()
    {
        // The set-up installs every tool these tests need: one missing is a failure.
        if (!m_fault.isEmpty())
            QFAIL(qPrintable(m_fault));
        // The real message box, answered as the user would.
        platform::Messages::setResponder(nullptr);
    }

    void init()
    {
        window.reset(new QWidget);
        platform::WindowFrame::set(window.data(), platform::WindowFrame::Document,
                                   platform::WindowFrame::CloseButton |
                                       platform::WindowFrame::MinimizeButton);
        window->resize(500, 400);
        auto* shortcut = new QAction(window.data());
        shortcut->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
        window->addAction(shortcut);
        shortcuts = 0;
        connect(shortcut, &QAction::triggered, this, [this] { ++shortcuts; });
        window->show();
        window->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(holdsTheKeyboard(window.data()), kWaitMs);
        // As when the user acts in it: the program knows it too.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), window.data(), kWaitMs);
    }

    void cleanup() { window.reset(); }

    void keysGoBackToTheWindow_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::newRow("sheet") << "sheet";
        QTest::newRow("message") << "message";
        QTest::newRow("message, then its sheet") << "message from a sheet";
    }

    void keysGoBackToTheWindow()
    {
        QFETCH(QString, closing);
        if (closing == "message") {
            showMessage();
        } else {
            const QPointer<QDialog> sheet = newSheet();
            QTRY_VERIFY_WITH_TIMEOUT(holdsTheKeyboard(sheet), kWaitMs);
            if (closing == "sheet") {
                xdotool({"key", "Escape"});
            } else {
                // A sheet that tells something, then closes itself (a link stored, say).
                showMessage();
                sheet->close();
            }
            QTRY_VERIFY_WITH_TIMEOUT(!sheet, kWaitMs);
        }
        QTRY_VERIFY_WITH_TIMEOUT(holdsTheKeyboard(window.data()), kWaitMs);
        xdotool({"key", "ctrl+k"});
        QTRY_COMPARE_WITH_TIMEOUT(shortcuts, 1, kWaitMs);
    }
};

int main(int argc, char** argv)
{
    TestHome home;
    OpenboxDisplay display(QSize(1280, 1024), OpenboxDisplay::NoWindowManager);
    Voskelpro app(argc, argv);
    TestKeyboardReturn test(display.fault());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyboardreturn.moc"
