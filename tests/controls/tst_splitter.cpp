/*
 * Moves a Splitter with simulated mouse input and checks what happens to the controls on both
 * sides of it. makeWindow lays out a text area, the bar and a list through a Form, a test may add
 * one more control, and show opens the form before the window appears. drag and contextualClick
 * then work the bar, and the results are read back as the form's bounds. Expected positions follow
 * from the starting layout, so changing its numbers means recomputing those in the tests.
 */
#include "TestEnvironment.h"

#include "controls/Splitter.h"
#include "platform/Form.h"
#include "platform/RoundedBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextEdit>

using platform::Form;

// Lets a QVariant hold the factory functions that one test uses as a data column.
Q_DECLARE_METATYPE(std::function<QWidget*(QWidget*)>)

namespace {

const Form::Locks topLeft = Form::LockLeft | Form::LockTop;

using Maker = std::function<QWidget*(QWidget*)>;

// Returns a function that builds the control later: the data rows are made before the window
// exists, so they can name a type but cannot yet create the widget.
template <class T> Maker make()
{
    return [](QWidget* parent) -> QWidget* { return new T(parent); };
}

} // namespace

// The splitter bar: which neighbours a move changes and how, its margins, collapse and
// restore, and its grip.
class TestSplitter : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    // The bar, the text area and the list are children of window and last as long as it does;
    // makeWindow sets these pointers anew.
    Form* form = nullptr;
    Splitter* bar = nullptr;
    QWidget* text = nullptr;
    QWidget* list = nullptr;

    // The expanded views' layout: a text area, the bar and a list, in a window 900 wide.
    void makeWindow(int minimum = 200, int maximum = 200)
    {
        window = std::make_unique<QWidget>();
        form = new Form(window.get(), QSize(900, 400));
        // The text area ends at 404, six before the bar, and the list starts at 423, five after
        // the bar's end at 418. A move has to preserve both gaps and the list's right edge at 880.
        text = form->add("txtView", new QTextEdit(window.get()), QRect(20, 14, 384, 300), topLeft);
        bar = form->add("sp1", new Splitter(window.get()), QRect(410, 14, 8, 300), topLeft);
        list = form->add("lstAttach", new QListWidget(window.get()), QRect(423, 14, 457, 300),
                         topLeft);
        bar->Minimum = minimum;
        bar->Maximum = maximum;
    }

    void show()
    {
        form->open();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not exposed");
    }

    // Takes hold of the 8 by 300 bar at its centre and covers the whole distance in one move. The
    // points are relative to the bar.
    void drag(int dx, int dy = 0)
    {
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(4, 150));
        QTest::mouseMove(bar, QPoint(4 + dx, 150 + dy));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(4 + dx, 150 + dy));
    }

    void contextualClick()
    {
        QTest::mousePress(bar, Qt::RightButton, {}, QPoint(4, 150));
        QTest::mouseRelease(bar, Qt::RightButton, {}, QPoint(4, 150));
    }

private Q_SLOTS:
    void dragMovesTheNeighbours()
    {
        makeWindow();
        show();
        QSignalSpy moved(bar, &Splitter::Moved);
        drag(10);
        // The text area grows by the ten pixels, while the list starts ten later and is ten
        // narrower, so its right edge stays at 880.
        QCOMPARE(form->bounds(text), QRect(20, 14, 394, 300));
        QCOMPARE(form->bounds(list), QRect(433, 14, 447, 300));
        QCOMPARE(form->bounds(bar), QRect(420, 14, 8, 300));
        // The widget itself has to follow, not just the form's record of it.
        QCOMPARE(list->geometry(), QRect(433, 14, 447, 300));
        QCOMPARE(moved.count(), 1);
    }

    // The first three rows are left alone for their type, though they lie within the bar's length.
    // The last two are lists, a type that is normally resized, but reach past the bar's span of 14
    // to 314: one starts at 13, the other ends at 315.
    void controlsLeftAlone_data()
    {
        QTest::addColumn<Maker>("maker");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("push button") << make<QPushButton>() << QRect(430, 100, 80, 20);
        QTest::newRow("label") << make<QLabel>() << QRect(430, 100, 80, 20);
        QTest::newRow("check box") << make<QCheckBox>() << QRect(430, 100, 80, 20);
        QTest::newRow("starts a pixel above") << make<QListWidget>() << QRect(430, 13, 50, 50);
        QTest::newRow("ends a pixel below") << make<QListWidget>() << QRect(430, 265, 50, 50);
    }

    void controlsLeftAlone()
    {
        QFETCH(Maker, maker);
        QFETCH(QRect, rect);
        makeWindow();
        QWidget* other = form->add("other", maker(window.get()), rect, topLeft);
        show();
        drag(10);
        QCOMPARE(form->bounds(other), rect);
        // The list still moves, which proves the drag took effect and the other control was passed
        // over.
        QCOMPARE(form->bounds(list), QRect(433, 14, 447, 300));
    }

    void controlInAnotherContainerIsLeftAlone()
    {
        makeWindow();
        auto* box = form->add("rrBox", new platform::RoundedBox(window.get()),
                              QRect(430, 50, 200, 200), topLeft);
        QWidget* inner =
            form->add("lstInner", new QListWidget(box), QRect(440, 60, 50, 50), topLeft);
        show();
        drag(10);
        QCOMPARE(form->bounds(box), QRect(440, 50, 190, 200));
        QCOMPARE(form->bounds(inner), QRect(440, 60, 50, 50));
        // The box's left edge went from 430 to 440 while the inner list kept its place in the
        // window, so its position within the box goes from (10, 10) to (0, 10).
        QCOMPARE(inner->pos(), QPoint(0, 10));
    }

    // A vertical scroll bar keeps its width and is shifted whole. A horizontal one is treated like
    // a list: on the right 430 to 630 becomes 440 to 630, on the left its width grows from 200 to
    // 210.
    void scrollBars_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("after");
        QTest::newRow("vertical, right: moves")
            << int(Qt::Vertical) << QRect(600, 14, 15, 300) << QRect(610, 14, 15, 300);
        QTest::newRow("vertical, left: moves")
            << int(Qt::Vertical) << QRect(5, 14, 15, 300) << QRect(15, 14, 15, 300);
        QTest::newRow("horizontal, right: resized")
            << int(Qt::Horizontal) << QRect(430, 290, 200, 15) << QRect(440, 290, 190, 15);
        QTest::newRow("horizontal, left: resized")
            << int(Qt::Horizontal) << QRect(30, 290, 200, 15) << QRect(30, 290, 210, 15);
    }

    void scrollBars()
    {
        QFETCH(int, orientation);
        QFETCH(QRect, rect);
        QFETCH(QRect, after);
        makeWindow();
        QWidget* scroll = form->add(
            "sb", new QScrollBar(Qt::Orientation(orientation), window.get()), rect, topLeft);
        show();
        drag(10);
        QCOMPARE(form->bounds(scroll), after);
    }

    void margins_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("left");
        // 410 less 260 would be 150, so the bar stops at its Minimum of 200.
        QTest::newRow("near margin") << 900 << -260 << 200;
        // The far limit is the window's width less Maximum and the bar's own 8: 900 - 200 - 8 is
        // 692.
        QTest::newRow("far margin") << 900 << 400 << 692;
        // Here the limits cross: 350 - 200 - 8 is 142, below the Minimum of 200, and the far limit
        // wins.
        QTest::newRow("window narrower than both margins") << 350 << 1 << 142;
    }

    void margins()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, dx);
        QFETCH(int, left);
        makeWindow();
        show();
        window->resize(windowWidth, 400);
        drag(dx);
        QCOMPARE(form->bounds(bar).left(), left);
    }

    // Mended: a move stops where a neighbour would be left with a negative size.
    void neighboursNeverGoNegative()
    {
        // Without margins the neighbours' sizes are what stops the bar.
        makeWindow(0, 0);
        show();
        drag(-400);
        QCOMPARE(form->bounds(text), QRect(20, 14, 0, 300));
        // The text area has 384 pixels to give, so the bar goes from 410 to 26 instead of 10, and
        // the list gains the same 384.
        QCOMPARE(form->bounds(bar).left(), 26);
        QCOMPARE(form->bounds(list), QRect(39, 14, 841, 300));
    }

    void pressWithoutMovement()
    {
        makeWindow();
        show();
        QSignalSpy moved(bar, &Splitter::Moved);
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(4, 150));
        // A press and release on the spot still raises Moved once, though nothing changed place.
        QCOMPARE(moved.count(), 1);
        QCOMPARE(form->bounds(bar).left(), 410);
        QCOMPARE(form->bounds(text).width(), 384);
    }

    void contextualClickCollapsesAndRestores()
    {
        makeWindow();
        show();
        QSignalSpy moved(bar, &Splitter::Moved);
        contextualClick();
        QCOMPARE(bar->restorePos, 410);
        QVERIFY(bar->Minimized);
        // Collapsing goes to Minimum, a shift of 210: the text area shrinks from 384 to 174 and
        // the list grows from 457 to 667.
        QCOMPARE(form->bounds(bar).left(), 200);
        QCOMPARE(form->bounds(text).width(), 174);
        QCOMPARE(form->bounds(list), QRect(213, 14, 667, 300));
        // Each right click, collapsing or restoring, raises Moved twice.
        QCOMPARE(moved.count(), 2);

        contextualClick();
        QVERIFY(!bar->Minimized);
        QCOMPARE(form->bounds(bar).left(), 410);
        QCOMPARE(form->bounds(list), QRect(423, 14, 457, 300));
        QCOMPARE(moved.count(), 4);
    }

    void restoreStopsAtTheFarMargin()
    {
        makeWindow();
        show();
        contextualClick();
        window->resize(600, 400);
        contextualClick();
        // In the narrower window the far limit is 392, short of the remembered 410.
        QCOMPARE(form->bounds(bar).left(), 600 - 200 - 8);
    }

    void dragClearsMinimizedAndKeepsRestorePos()
    {
        makeWindow();
        show();
        contextualClick();
        // Starts from the collapsed position, 200, so the bar ends at 250. The drag ends the
        // collapsed state but leaves the remembered 410; the next collapse replaces it with 250.
        drag(50);
        QVERIFY(!bar->Minimized);
        QCOMPARE(bar->restorePos, 410);
        QCOMPARE(form->bounds(bar).left(), 250);
        contextualClick();
        QCOMPARE(bar->restorePos, 250);
    }

    void lockRefusesUnforcedToggles()
    {
        makeWindow();
        show();
        bar->Lock = true;
        QSignalSpy moved(bar, &Splitter::Moved);
        // With the bar locked this call must change nothing and stay silent, while the right click
        // after it still collapses the bar.
        bar->ToggleMinimized(false, false);
        QVERIFY(!bar->Minimized);
        QCOMPARE(moved.count(), 0);
        contextualClick();
        QVERIFY(bar->Minimized);
    }

    // The bar's shape decides its direction: 900 by 8 moves up and down, 8 by 100 sideways, as the
    // cursors show. The second splitter lies below the first and within its length, yet must stay
    // where it is.
    void horizontalBar()
    {
        window = std::make_unique<QWidget>();
        form = new Form(window.get(), QSize(900, 420));
        QWidget* above =
            form->add("txtTop", new QTextEdit(window.get()), QRect(10, 10, 880, 190), topLeft);
        bar = form->add("sp1", new Splitter(window.get()), QRect(0, 200, 900, 8), topLeft);
        QWidget* below = form->add("lstBottom", new QListWidget(window.get()),
                                   QRect(10, 210, 880, 180), topLeft);
        QWidget* otherBar =
            form->add("sp2", new Splitter(window.get()), QRect(400, 210, 8, 100), topLeft);
        show();
        QCOMPARE(bar->cursor().shape(), Qt::SplitVCursor);
        QCOMPARE(otherBar->cursor().shape(), Qt::SplitHCursor);
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(450, 4));
        QTest::mouseMove(bar, QPoint(450, 24));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(450, 24));
        QCOMPARE(form->bounds(above), QRect(10, 10, 880, 210));
        QCOMPARE(form->bounds(below), QRect(10, 230, 880, 160));
        QCOMPARE(form->bounds(otherBar), QRect(400, 210, 8, 100));
        QCOMPARE(form->bounds(bar).top(), 220);
    }

    void gripAndPadlock()
    {
        makeWindow();
        bar->enableLock = true;
        show();
        // The dots are drawn for an active window, so the test waits for activation before it
        // grabs the bar.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // RGB32 reads back with full alpha, so the pixels can be compared directly with qRgb
        // values.
        QImage look = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Five dots, four rows apart, are centred on 150, the middle of a bar 300 high. Each is a
        // dark pixel with a light one diagonally below it.
        for (int y : {142, 146, 150, 154, 158}) {
            QCOMPARE(look.pixel(4, y), qRgb(0x33, 0x33, 0x33));
            QCOMPARE(look.pixel(5, y + 1), qRgb(0xFF, 0xFF, 0xFF));
        }
        QCOMPARE(look.pixel(1, 291), qRgb(0x33, 0x33, 0x33));
        QCOMPARE(look.pixel(3, 290), qRgb(0xFF, 0xFF, 0x33));
        QCOMPARE(look.pixel(6, 295), qRgb(0x00, 0x00, 0x00));

        // In an inactive window the dots go; the padlock stays.
        QWidget other;
        other.show();
        // Activating a second window takes the activation away from the first, whose bar is then
        // grabbed again.
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        look = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(look.pixel(4, 150) != qRgb(0x33, 0x33, 0x33));
        QCOMPARE(look.pixel(3, 290), qRgb(0xFF, 0xFF, 0x33));
    }
};

VOSKEL_TEST_MAIN(TestSplitter)
#include "tst_splitter.moc"
