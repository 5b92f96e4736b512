/*
 * Drives an AutoButton through presses, drags and releases and checks which picture it then shows
 * and which signals it raised. makeButton builds a fresh window, connects the button's signals to
 * the shared events list and raises the open event, so a test starts with a button that is ready.
 * look then turns the shown picture into a word by comparing it with the three the button keeps.
 * Since the list goes on growing, a test that cares about one gesture clears it just before.
 */
#include "TestEnvironment.h"

#include "controls/AutoButton.h"
#include "platform/OpenEvent.h"

#include <QLabel>

namespace {

// Value 192 of 255, about 0.75: high enough to lose 0.2 without reaching black, and the numbers in
// the darkening checks depend on it.
const QRgb red = qRgb(0xC0, 0, 0);

// White ground, a red block, one pixel a step off white and one nearly black.
QImage testPicture()
{
    // RGB32 holds no alpha, so the transparency found later in the looks has to come from the
    // button and cannot come from this picture.
    QImage pic(10, 10, QImage::Format_RGB32);
    pic.fill(Qt::white);
    for (int y = 2; y < 8; ++y) {
        for (int x = 2; x < 8; ++x)
            pic.setPixel(x, y, red);
    }
    // This pixel tells an exact test for white from a tolerant one: it must stay visible in the
    // looks where pure white vanishes.
    pic.setPixel(1, 1, qRgb(254, 255, 255));
    pic.setPixel(8, 8, qRgb(0x10, 0x10, 0x10));
    return pic;
}

} // namespace

// The picture button: its three looks, the events of each gesture and the toggle.
class TestAutoButton : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    // Both button and label are children of window, so they die with it; after the next makeButton
    // call, earlier pointers are dangling.
    AutoButton* button = nullptr;
    QLabel* label = nullptr;
    QStringList events;

    // The order counts. The backdrop, the toggle flag and the enabled state are set before the
    // open event, as the looks are expected to exist once that has been raised, and the signals
    // are connected before it so that "open" itself is recorded. The button is 10 by 10, the size
    // of the picture, so picture and button coordinates agree.
    AutoButton* makeButton(bool toggle = false, bool enabled = true)
    {
        window = std::make_unique<QWidget>();
        window->resize(100, 100);
        button = new AutoButton(window.get());
        button->setGeometry(20, 20, 10, 10);
        button->setBackdrop(testPicture());
        button->Toggle = toggle;
        button->setEnabled(enabled);
        label = new QLabel("Copy", window.get());
        label->move(40, 20);
        button->myText = label;
        events.clear();
        connect(button, &AutoButton::open, this, [this] { events << "open"; });
        connect(button, &AutoButton::MouseDown, this, [this] { events << "MouseDown"; });
        connect(button, &AutoButton::Action, this, [this] { events << "Action"; });
        connect(button, &AutoButton::MouseUp, this, [this] { events << "MouseUp"; });
        platform::OpenEvent::raise(button);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not exposed");
        return button;
    }

    // Compares cache keys, not pixels: copies of a QImage share a key until one is changed, while
    // a separately built picture has its own key even with equal pixels. Such a picture gives
    // "other".
    QString look() const
    {
        const qint64 shown = button->backdrop().cacheKey();
        if (shown == button->enabledIcon.cacheKey())
            return "up";
        if (shown == button->pressedIcon.cacheKey())
            return "down";
        if (shown == button->disabledIcon.cacheKey())
            return "disabled";
        return "other";
    }

    // Presses and releases at one point with no move in between; the default point is inside the
    // red block, away from the edges.
    void click(const QPoint& at = QPoint(5, 5))
    {
        QTest::mousePress(button, Qt::LeftButton, {}, at);
        QTest::mouseRelease(button, Qt::LeftButton, {}, at);
    }

private Q_SLOTS:
    void looksAreMadeWhenItOpens()
    {
        makeButton();
        QCOMPARE(events, QStringList{"open"});
        QCOMPARE(look(), QString("up"));
        const QImage up = button->enabledIcon;
        QCOMPARE(qAlpha(up.pixel(0, 0)), 0);
        QCOMPARE(up.pixel(3, 3), red);

        const QImage down = button->pressedIcon;
        QCOMPARE(qAlpha(down.pixel(0, 0)), 0);
        // 192 / 255 is 0.753; less 0.2 that is 0.553, or 141 of 255, within the one step allowed
        // around 140.
        QVERIFY(qAbs(qRed(down.pixel(3, 3)) - 140) <= 1); // value 0.75 less 0.2
        QCOMPARE(qGreen(down.pixel(3, 3)), 0);
        QCOMPARE(qAlpha(down.pixel(1, 1)), 255); // a step off white is darkened too
        // The near-white pixel has value 1.0, which falls to 0.8, so its red ends near 203.
        QVERIFY(qRed(down.pixel(1, 1)) < 210);
        // A value below 0.2 goes to black.
        QCOMPARE(down.pixel(8, 8), qRgb(0, 0, 0));

        const QImage disabled = button->disabledIcon;
        QCOMPARE(qAlpha(disabled.pixel(0, 0)), 0);
        // The red block and the near-white pixel get the same partial alpha; pure white is fully
        // clear, as in the other looks.
        QCOMPARE(qAlpha(disabled.pixel(3, 3)), 130);
        QCOMPARE(qAlpha(disabled.pixel(1, 1)), 130);
        QCOMPARE(disabled.size(), button->size());
    }

    // The button is 10 wide, so x 0 is its first column and x 10 lies just past its last. The rows
    // expect those two points to give MouseUp without Action, and x 20 to give neither.
    void gestures_data()
    {
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<bool>("startOn");
        QTest::addColumn<QList<QPoint>>("drags");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("finalLook");
        QTest::addColumn<bool>("toggleOn");
        // Only the press and the drags set the label; the end of a press leaves it.
        QTest::addColumn<bool>("labelBold");
        const QStringList clickEvents{"MouseDown", "Action", "MouseUp"};
        QTest::newRow("click") << false << false << QList<QPoint>{} << QPoint(5, 5) << clickEvents
                               << "up" << false << false;
        QTest::newRow("out and back in") << false << false << QList<QPoint>{{20, 5}, {5, 5}}
                                         << QPoint(5, 5) << clickEvents << "up" << true << false;
        QTest::newRow("released outside")
            << false << false << QList<QPoint>{{20, 5}} << QPoint(20, 5) << QStringList{"MouseDown"}
            << "up" << false << false;
        QTest::newRow("released on column 0")
            << false << false << QList<QPoint>{} << QPoint(0, 5)
            << QStringList{"MouseDown", "MouseUp"} << "up" << false << true;
        QTest::newRow("released on x = Width")
            << false << false << QList<QPoint>{{10, 5}} << QPoint(10, 5)
            << QStringList{"MouseDown", "MouseUp"} << "up" << false << true;
        QTest::newRow("toggle off, click") << true << false << QList<QPoint>{} << QPoint(5, 5)
                                           << clickEvents << "down" << true << true;
        QTest::newRow("toggle off, released outside")
            << true << false << QList<QPoint>{{20, 5}} << QPoint(20, 5) << QStringList{"MouseDown"}
            << "up" << false << false;
        // The button is already down from an earlier click, so this press lets it up and no Action
        // is expected.
        QTest::newRow("toggle on, press")
            << true << true << QList<QPoint>{} << QPoint(5, 5)
            << QStringList{"MouseDown", "MouseUp"} << "up" << false << false;
    }

    void gestures()
    {
        QFETCH(bool, toggle);
        QFETCH(bool, startOn);
        QFETCH(QList<QPoint>, drags);
        QFETCH(QPoint, release);
        QFETCH(QStringList, expected);
        QFETCH(QString, finalLook);
        QFETCH(bool, toggleOn);
        QFETCH(bool, labelBold);
        makeButton(toggle);
        // Reaches the on state by a real click, so flag and picture change together as they would
        // in use; the clear after it drops that click's events.
        if (startOn)
            click();
        events.clear();

        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        for (const QPoint& p : drags)
            QTest::mouseMove(button, p);
        QTest::mouseRelease(button, Qt::LeftButton, {}, release);
        QCOMPARE(events, expected);
        QCOMPARE(look(), finalLook);
        QCOMPARE(button->toggleOn, toggleOn);
        QCOMPARE(label->font().bold(), labelBold);
    }

    // Only beyond an edge is outside: x = Width keeps the button down, Width + 1 lets it up.
    void dragEdges()
    {
        makeButton();
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(label->font().bold());
        // The last column is 9, so x 10 is already past the pixels and still counts as inside.
        QTest::mouseMove(button, QPoint(10, 5));
        QCOMPARE(look(), QString("down"));
        QTest::mouseMove(button, QPoint(11, 5));
        QCOMPARE(look(), QString("up"));
        QVERIFY(!label->font().bold());
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(11, 5));
        events.clear();
        // A full click straight after a release outside shows that the abandoned press left
        // nothing behind to upset the next one.
        click();
        QCOMPARE(events, QStringList({"MouseDown", "Action", "MouseUp"}));
    }

    // The button is disabled before it opens, so opening has to pick the disabled look by itself.
    // enableMe and disableMe must then carry the label along with the picture.
    void disabledLookAndEnableMe()
    {
        makeButton(false, false);
        QCOMPARE(look(), QString("disabled"));
        button->myText = label;
        button->enableMe();
        QCOMPARE(look(), QString("up"));
        QVERIFY(button->isEnabled());
        QVERIFY(label->isEnabled());
        button->disableMe();
        QCOMPARE(look(), QString("disabled"));
        QVERIFY(!label->isEnabled());
    }

    // enableMe puts the up picture back but leaves toggleOn set. The next click therefore runs as
    // one on a raised button, with an Action, and flips the flag to off; compare the gesture row
    // where the down picture is showing and no Action comes.
    void enableMeOnAToggleThatIsOn()
    {
        makeButton(true);
        click();
        QVERIFY(button->toggleOn);
        button->enableMe();
        QCOMPARE(look(), QString("up"));
        QVERIFY(button->toggleOn);
        events.clear();
        click();
        QCOMPARE(events, QStringList({"MouseDown", "Action", "MouseUp"}));
        QVERIFY(!button->toggleOn);
        QCOMPARE(look(), QString("up"));
    }

    void pictureFromOutside_data()
    {
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("finalLook");
        QTest::newRow("normal: no press taken") << false << QStringList{} << "other";
        QTest::newRow("toggle: back to up") << true << QStringList{"MouseDown", "MouseUp"} << "up";
    }

    void pictureFromOutside()
    {
        QFETCH(bool, toggle);
        QFETCH(QStringList, expected);
        QFETCH(QString, finalLook);
        makeButton(toggle);
        // Same pixels as before but a new cache key, so the button now shows none of its three
        // looks. A normal button is expected to ignore the click and keep the picture, a toggle to
        // go back to its up look.
        button->setBackdrop(testPicture());
        events.clear();
        click();
        QCOMPARE(events, expected);
        QCOMPARE(look(), finalLook);
    }
};

VOSKEL_TEST_MAIN(TestAutoButton)
#include "tst_autobutton.moc"
