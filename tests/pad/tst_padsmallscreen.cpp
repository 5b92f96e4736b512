#include "OpenboxDisplay.h"
#include "PadFixture.h"
#include "SmallScreen.h"

#include "pad/mCodeBaseCsh.h"
#include "platform/ProgramFolder.h"

using pad::wNanoVoskel;

// The pad on a 1024 x 700 screen with openbox: wholly on it, title bar and buttons in reach,
// whatever its cache row holds.
class TestPadSmallScreen : public QObject
{
    Q_OBJECT

    const QString m_fault;
    QScopedPointer<PadFixture> f;

public:
    explicit TestPadSmallScreen(const QString& fault) : m_fault(fault) {}

private Q_SLOTS:
    void initTestCase()
    {
        // The set-up installs every tool these tests need: one missing is a failure.
        if (!m_fault.isEmpty())
            QFAIL(qPrintable(m_fault));
        QCOMPARE(QGuiApplication::primaryScreen()->size(), SmallScreen::kSize);
        platform::ProgramFolder::setResourcesPath(VOSKEL_PICTURES_DIR);
    }

    void init()
    {
        f.reset(new PadFixture);
        pad::App()->Event_Open();
    }

    void cleanup() { f.reset(); }

    void padFits_data()
    {
        QTest::addColumn<QRect>("stored"); // empty for no row
        QTest::newRow("no row") << QRect();
        QTest::newRow("a larger screen's bottom right") << QRect(900, 600, 600, 400);
        QTest::newRow("larger than the screen") << QRect(30, 40, 1500, 1100);
    }
    void padFits()
    {
        QFETCH(QRect, stored);
        if (!stored.isEmpty()) {
            pad::mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition(
                "NanoVoskel", stored.height(), stored.width(), stored.x(), stored.y(), 100);
        }
        PadFixture::pressHotKey();
        wNanoVoskel* pad = PadFixture::openPad();
        QVERIFY(pad);
        const QString fault = SmallScreen::misfit(pad);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

int main(int argc, char** argv)
{
    TestHome home;
    OpenboxDisplay display(SmallScreen::kSize);
    FileTypes::_Initialize();
    pad::NanoVoskel app(argc, argv);
    TestPadSmallScreen test(display.fault());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_padsmallscreen.moc"
