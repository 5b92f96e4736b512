/*
 * Drives a real, exposed ActionBar with simulated mouse input and checks it through signal counts,
 * geometry and the colours of single pixels. Each test builds its own bar through one helper,
 * which sets the buttons and the size before raising the Open event. Pixel checks work on a
 * grabbed image, so they pin down the exact drawing at the chosen points as well as the pressed or
 * idle state. The data tables hold the boundary columns on both sides of a zone.
 */
#include "TestEnvironment.h"

#include "controls/ActionBar.h"
#include "platform/OpenEvent.h"

#include <QSignalSpy>

namespace {

QImage rendering(QWidget* w)
{
    // The fixed 32-bit format makes pixel() return an opaque value that can be compared directly
    // with the result of rgb().
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb rgb(unsigned colour)
{
    // Sets the alpha byte to full, so 0x969696 becomes 0xFF969696, the form QRgb has for an opaque
    // pixel.
    return 0xFF000000u | colour;
}

// Single bits, so that a set of buttons fits in one number: Add | Remove is 3. Combining them
// yields an int, while a lone value needs int() in the data rows, because QTest requires the exact
// column type.
enum Buttons
{
    Add = 1,
    Remove = 2,
    Action = 4,
    Thumb = 8
};

} // namespace

// The add / remove / action strip under a list: its size, press zones, drags, looks and the
// resize thumb.
class TestActionBar : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    // Owned by window, not by this pointer; it is valid until makeBar replaces the window.
    ActionBar* bar = nullptr;

    ActionBar* makeBar(int buttons, int width = 100)
    {
        // Destroys the previous window together with its bar, so signal spies have to be created
        // after makeBar.
        window = std::make_unique<QWidget>();
        window->resize(400, 100);
        bar = new ActionBar(window.get());
        bar->hasAddButton = buttons & Add;
        bar->hasRemovebutton = buttons & Remove;
        bar->hasActionMenu = buttons & Action;
        bar->hasResizeThumb = buttons & Thumb;
        // The height of 30 differs on purpose from the 22 that is expected later, so the size test
        // shows that the bar sets its own height. The flags and this geometry precede the Open
        // event because the opening size depends on them.
        bar->setGeometry(10, 10, width, 30);
        platform::OpenEvent::raise(bar);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not exposed");
        return bar;
    }

private Q_SLOTS:
    // Supplies the rows for the test of the same name without the suffix; QTest runs that test
    // once per row.
    void opensAtItsLeastSize_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("placedWidth");
        QTest::addColumn<int>("minimumWidth");
        QTest::addColumn<int>("width");
        // The expected width is the larger of the placed and the minimum width: 100 against 80
        // stays 100, 100 against 120 grows to 120, and 60 against 80 grows to 80.
        QTest::newRow("defaults") << int(Add) << 100 << 80 << 100;
        QTest::newRow("add and remove") << (Add | Remove) << 100 << 90 << 100;
        QTest::newRow("all three") << (Add | Remove | Action) << 100 << 120 << 120;
        QTest::newRow("placed narrow") << int(Add) << 60 << 80 << 80;
    }

    void opensAtItsLeastSize()
    {
        QFETCH(int, buttons);
        QFETCH(int, placedWidth);
        QFETCH(int, minimumWidth);
        QFETCH(int, width);
        makeBar(buttons, placedWidth);
        QCOMPARE(bar->height(), 22);
        QCOMPARE(bar->minimumWidth, minimumWidth);
        QCOMPARE(bar->width(), width);
    }

    // A press shows the pressed look of the slot it hit; a release there raises its event.
    void pressZones_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("pressedSlot"); // left column of the pressed slot, -1 none
        QTest::addColumn<QString>("event");
        // Slots repeat every 30 columns, with separators at 30 and 60 that belong to no button.
        // Column 0 presses Add, but with Remove alone in the first slot the zone starts at column
        // 1.
        QTest::newRow("add, first column") << (Add | Remove) << 0 << 0 << "add";
        QTest::newRow("add, last column") << (Add | Remove) << 29 << 0 << "add";
        QTest::newRow("separator") << (Add | Remove) << 30 << -1 << "";
        QTest::newRow("remove, first") << (Add | Remove) << 31 << 30 << "remove";
        QTest::newRow("remove, last") << (Add | Remove) << 59 << 30 << "remove";
        QTest::newRow("beyond the buttons") << (Add | Remove) << 60 << -1 << "";
        QTest::newRow("remove alone, column 0") << int(Remove) << 0 << -1 << "";
        QTest::newRow("remove alone, column 1") << int(Remove) << 1 << 0 << "remove";
        QTest::newRow("remove alone, column 29") << int(Remove) << 29 << 0 << "remove";
        // The event is empty although the slot shows its pressed look: no signal is expected from
        // a plain press and release here.
        QTest::newRow("action, first") << (Add | Remove | Action) << 61 << 60 << "";
        QTest::newRow("action, last") << (Add | Remove | Action) << 89 << 60 << "";
        QTest::newRow("after action") << (Add | Remove | Action) << 90 << -1 << "";
    }

    void pressZones()
    {
        QFETCH(int, buttons);
        QFETCH(int, x);
        QFETCH(int, pressedSlot);
        QFETCH(QString, event);
        // 130 exceeds the minimum of 120 for three buttons, so the bar keeps its width and column
        // 90 is still inside it.
        makeBar(buttons, 130);
        QSignalSpy added(bar, &ActionBar::AddButtonPressed);
        QSignalSpy removed(bar, &ActionBar::RemoveButtonPressed);
        QSignalSpy action(bar, &ActionBar::ActionButtonAction);

        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(x, 11));
        const QImage pressed = rendering(bar);
        // Samples columns 5, 35 and 65 in the upper band, left of the glyphs. Comparing two
        // booleans checks both directions: with pressedSlot 30 only column 35 may be dark, and
        // with -1 none may be.
        for (int slot : {0, 30, 60})
            QCOMPARE(pressed.pixel(slot + 5, 5) == rgb(0x969696), slot == pressedSlot);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(x, 11));

        QCOMPARE(added.count(), event == "add" ? 1 : 0);
        QCOMPARE(removed.count(), event == "remove" ? 1 : 0);
        // Holds for all rows, including the two that press the action slot.
        QCOMPARE(action.count(), 0);
        // After the release the first slot must be back to its idle colour, whichever button was
        // pressed.
        QCOMPARE(rendering(bar).pixel(5, 5), rgb(0xFBFBFB));
    }

    void dragsDecideTheRelease_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("dragTo");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("removed");
        QTest::newRow("add, off to the right") << QPoint(10, 11) << QPoint(45, 11) << 0 << 0;
        // Only the horizontal position decides: y = 60 is far below the 22 rows of the bar and
        // still counts. The Add zone is also open to the left, so x = -5 counts, while x = 45 lies
        // over Remove and cancels.
        QTest::newRow("add, below the bar") << QPoint(10, 11) << QPoint(10, 60) << 1 << 0;
        QTest::newRow("add, left of the bar") << QPoint(10, 11) << QPoint(-5, 11) << 1 << 0;
        QTest::newRow("remove, over add") << QPoint(40, 11) << QPoint(10, 11) << 0 << 0;
        QTest::newRow("remove, below") << QPoint(40, 11) << QPoint(40, 60) << 0 << 1;
    }

    void dragsDecideTheRelease()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, dragTo);
        QFETCH(int, added);
        QFETCH(int, removed);
        makeBar(Add | Remove);
        QSignalSpy addSpy(bar, &ActionBar::AddButtonPressed);
        QSignalSpy removeSpy(bar, &ActionBar::RemoveButtonPressed);
        QTest::mousePress(bar, Qt::LeftButton, {}, press);
        QTest::mouseMove(bar, dragTo);
        // Off its zone the pressed button shows its normal look.
        const int slot = press.x() < 30 ? 5 : 35;
        // The look during the drag must foretell the release: dark exactly when one event is
        // expected. A press at 10 samples column 5, a press at 40 samples column 35.
        QCOMPARE(rendering(bar).pixel(slot, 5) == rgb(0x969696), added + removed > 0);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, dragTo);
        QCOMPARE(addSpy.count(), added);
        QCOMPARE(removeSpy.count(), removed);
        QCOMPARE(rendering(bar).pixel(slot, 5), rgb(0xFBFBFB));
    }

    // Makes two abandoned presses in a row on one bar, so state left over from the first would
    // show up in the second.
    void releaseAfterAnAbandonedPressRaisesNothing()
    {
        makeBar(Add | Remove);
        QSignalSpy addSpy(bar, &ActionBar::AddButtonPressed);
        QSignalSpy removeSpy(bar, &ActionBar::RemoveButtonPressed);
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(40, 11));
        QTest::mouseMove(bar, QPoint(80, 11));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(80, 11));
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(10, 11));
        // Ends over Remove after starting on Add. Neither may fire: Add was left, and Remove was
        // never pressed.
        QTest::mouseMove(bar, QPoint(40, 11));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(40, 11));
        QCOMPARE(addSpy.count(), 0);
        QCOMPARE(removeSpy.count(), 0);
    }

    // Bands, separators with their light lines, frame and glyphs of an idle bar.
    void idleLook_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<unsigned>("colour");
        // Column 80 lies beyond both buttons, so these rows see the bare bands. The colour changes
        // between rows 9 and 10; rows 0 and 21 belong to the frame.
        QTest::newRow("upper band") << QPoint(80, 1) << 0xFBFBFBu;
        QTest::newRow("upper band, row 9") << QPoint(80, 9) << 0xFBFBFBu;
        QTest::newRow("lower band") << QPoint(80, 10) << 0xE6E5E5u;
        QTest::newRow("lower band, row 20") << QPoint(80, 20) << 0xE6E5E5u;
        // Light lines lie on both sides of each separator: 29 and 31 around 30, 59 and 61 around
        // 60.
        QTest::newRow("light line 29") << QPoint(29, 1) << 0xF2F3F2u;
        QTest::newRow("light line 31") << QPoint(31, 20) << 0xF2F3F2u;
        QTest::newRow("light line 59") << QPoint(59, 5) << 0xF2F3F2u;
        QTest::newRow("light line 61") << QPoint(61, 15) << 0xF2F3F2u;
        QTest::newRow("separator 30") << QPoint(30, 1) << 0xA5A4A5u;
        QTest::newRow("separator 60") << QPoint(60, 20) << 0xA5A4A5u;
        QTest::newRow("frame top") << QPoint(50, 0) << 0xA5A4A5u;
        QTest::newRow("frame bottom") << QPoint(80, 21) << 0xA5A4A5u;
        QTest::newRow("frame right") << QPoint(99, 10) << 0xA5A4A5u;
        QTest::newRow("frame left") << QPoint(0, 10) << 0xA5A4A5u;
        QTest::newRow("plus, top of stem") << QPoint(15, 6) << 0x222222u;
        QTest::newRow("plus, foot of stem") << QPoint(16, 15) << 0x222222u;
        QTest::newRow("plus, bar left") << QPoint(11, 10) << 0x222222u;
        QTest::newRow("plus, bar right") << QPoint(20, 11) << 0x222222u;
        QTest::newRow("plus, light edge") << QPoint(12, 12) << 0xF2F3F2u;
        // The minus spans the same columns as the bar of the plus, moved by one slot: 11 + 30 = 41
        // and 20 + 30 = 50.
        QTest::newRow("minus left") << QPoint(41, 10) << 0x222222u;
        QTest::newRow("minus right") << QPoint(50, 11) << 0x222222u;
        QTest::newRow("minus, light edge") << QPoint(54, 12) << 0xF2F3F2u;
    }

    void idleLook()
    {
        QFETCH(QPoint, pixel);
        QFETCH(unsigned, colour);
        makeBar(Add | Remove);
        QCOMPARE(rendering(bar).pixel(pixel), rgb(colour));
    }

    void pressedAddLook()
    {
        makeBar(Add | Remove);
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(5, 11));
        const QImage look = rendering(bar);
        // The four corner samples bound the pressed area to columns 1 to 28 and rows 1 to 20, with
        // the band change still between rows 9 and 10. Columns 29 and 30 then have darker line
        // colours of their own.
        QCOMPARE(look.pixel(1, 1), rgb(0x969696));
        QCOMPARE(look.pixel(28, 9), rgb(0x969696));
        QCOMPARE(look.pixel(1, 10), rgb(0x888888));
        QCOMPARE(look.pixel(28, 20), rgb(0x888888));
        QCOMPARE(look.pixel(29, 1), rgb(0x999999));
        QCOMPARE(look.pixel(30, 20), rgb(0x707070));
        QCOMPARE(look.pixel(15, 10), rgb(0x222222));
        QCOMPARE(look.pixel(12, 12), rgb(0x888888)); // no light edge under the plus
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(5, 11));
    }

    void gearTurnsDarkerWhenPressed()
    {
        // With no other button the gear takes the first slot, so the press at column 10 hits it
        // and the sampled columns need no offset.
        makeBar(int(Action));
        // Grabbed before the press, since both looks are compared only after the button has been
        // released.
        const QImage idle = rendering(bar);
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(10, 11));
        const QImage pressed = rendering(bar);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(10, 11));
        // Body, hub and corner change; teeth and arrow keep their colours.
        QCOMPARE(idle.pixel(11, 7), rgb(0xB6B6B6));
        QCOMPARE(pressed.pixel(11, 7), rgb(0x808080));
        QCOMPARE(idle.pixel(12, 10), rgb(0xEEEEEE));
        QCOMPARE(pressed.pixel(12, 10), rgb(0x888888));
        QCOMPARE(idle.pixel(9, 7), rgb(0x828284));
        QCOMPARE(pressed.pixel(9, 7), rgb(0x606060));
        QCOMPARE(idle.pixel(12, 6), rgb(0x323131));
        QCOMPARE(pressed.pixel(12, 6), rgb(0x323131));
        QCOMPARE(pressed.pixel(24, 10), rgb(0x323131));
        QCOMPARE(pressed.pixel(22, 10), rgb(0x828284));
    }

    void thumbGrooves()
    {
        makeBar(Add | Thumb, 200);
        const QImage look = rendering(bar);
        // On a bar 200 wide the grooves start 12, 9 and 6 columns from its right end. Each dark
        // line covers rows 6 to 15, and its light copy sits one column to the right and one row
        // lower.
        for (int x : {188, 191, 194}) {
            QCOMPARE(look.pixel(x, 6), rgb(0x222222));
            QCOMPARE(look.pixel(x, 15), rgb(0x222222));
            QCOMPARE(look.pixel(x + 1, 7), rgb(0xF2F3F2));
            QCOMPARE(look.pixel(x + 1, 16), rgb(0xF2F3F2));
        }
        // A point away from the thumb, on a row the grooves use, must show the plain upper band.
        QCOMPARE(look.pixel(150, 6), rgb(0xFBFBFB));
    }

    void thumbResizesTheBar()
    {
        makeBar(Add | Thumb, 200);
        QSignalSpy resized(bar, &ActionBar::Resized);
        // No button is held yet: the cursor alone marks the resize zone, which begins at column
        // 185, 15 columns before the right end of a bar 200 wide.
        QTest::mouseMove(bar, QPoint(184, 10));
        QCOMPARE(bar->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(bar, QPoint(185, 1));
        QCOMPARE(bar->cursor().shape(), Qt::SplitHCursor);

        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(190, 10));
        QTest::mouseMove(bar, QPoint(200, 10));
        // The pointer moved from 190 to 200, so the width grows by the same 10, from 200 to 210.
        QCOMPARE(bar->width(), 210);
        QCOMPARE(resized.count(), 1);
        QCOMPARE(resized.at(0).at(0).toInt(), 210);
        // Narrower than minimumWidth: ignored, the bar keeps its last width.
        QTest::mouseMove(bar, QPoint(40, 10));
        // That move asks for a width of 50, which is 150 less than the 200 at the press.
        QCOMPARE(bar->width(), 210);
        QTest::mouseMove(bar, QPoint(190, 10));
        // Back at the press position the bar has its starting width again, so the ignored move has
        // not shifted the reference point.
        QCOMPARE(bar->width(), 200);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(190, 10));
        // Two signals in total, for 210 and for 200; neither the ignored move nor the release adds
        // one.
        QCOMPARE(resized.count(), 2);
        QCOMPARE(bar->height(), 22);
    }
};

// The moc output is included after this line because the Q_OBJECT class is defined in this source
// file and not in a header.
VOSKEL_TEST_MAIN(TestActionBar)
#include "tst_actionbar.moc"
