/*
 * Puts controls on a real, shown window, resizes it and compares where they end up with positions
 * worked out by hand. A fresh window and form are made before each test and each data row, so no
 * control carries over. Two measures are used side by side: geometry() counts from the control's
 * parent, bounds() from the window, and they differ once a control stands inside a container. The
 * font tests depend on the fonts installed on the machine.
 */
#include "TestEnvironment.h"

#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/Form.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/RoundedBox.h"
#include "platform/TabPanel.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>

using platform::Form;

namespace {

// Short names keep the tables readable. A combination is stored as int in a data column and turned
// back into Form::Locks by the test.
const Form::Locks L = Form::LockLeft;
const Form::Locks T = Form::LockTop;
const Form::Locks R = Form::LockRight;
const Form::Locks B = Form::LockBottom;

} // namespace

// The form engine: window-relative placement, anchors on resize, containers, fonts, focus
// order and the controls' Open events.
class TestForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    // Replaced together with the window by makeWindow, so it must not be kept from one test to the
    // next.
    Form* form = nullptr;

    void makeWindow()
    {
        window = std::make_unique<QWidget>();
        // The size the controls' rectangles are given for. The tests resize from here, mostly by
        // 100 across and 50 down, either way.
        form = new Form(window.get(), QSize(936, 538));
        // A hidden window learns of its new size only when it shows.
        window->show();
        // A failed QVERIFY would only leave this helper and let the test run on with an unusable
        // window, so the whole run is stopped instead.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not exposed");
    }

private Q_SLOTS:
    // Text in any script has a font to show it, so nothing the user types shows as boxes.
    void everyScriptHasAFont_data()
    {
        QTest::addColumn<int>("script");
        QTest::newRow("Chinese") << int(QFontDatabase::SimplifiedChinese);
        QTest::newRow("Japanese") << int(QFontDatabase::Japanese);
        QTest::newRow("Korean") << int(QFontDatabase::Korean);
        QTest::newRow("Arabic") << int(QFontDatabase::Arabic);
        QTest::newRow("Devanagari") << int(QFontDatabase::Devanagari);
    }

    void everyScriptHasAFont()
    {
        QFETCH(int, script);
        // Asks for families that claim the writing system; an empty list means that no installed
        // font covers it.
        QVERIFY(!QFontDatabase::families(QFontDatabase::WritingSystem(script)).isEmpty());
    }

    void emojiHaveAFont()
    {
        // The code point lies above 0xFFFF and does not fit into one QChar, hence the UCS-4 call.
        QVERIFY(QFontMetrics(QFont("Noto Color Emoji")).inFontUcs4(0x1F600));
    }

    // Qt Test calls this slot before each test function and each data row, so the tests can use
    // window and form at once.
    void init() { makeWindow(); }

    // A locked side keeps its distance to that side of the window. With only the right locked the
    // control moves, with left and right it stretches; top and bottom work the same way.
    void anchorsKeepTheirDistance_data()
    {
        QTest::addColumn<int>("locks");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("grown");  // window 1036 x 588
        QTest::addColumn<QRect>("shrunk"); // window 836 x 488
        QTest::newRow("left top") << int(L | T) << QRect(20, 10, 100, 20) << QRect(20, 10, 100, 20)
                                  << QRect(20, 10, 100, 20);
        QTest::newRow("all four (tp1)") << int(L | T | R | B) << QRect(20, 10, 896, 466)
                                        << QRect(20, 10, 996, 516) << QRect(20, 10, 796, 416);
        QTest::newRow("left bottom (adMain)") << int(L | B) << QRect(27, 442, 175, 22)
                                              << QRect(27, 492, 175, 22) << QRect(27, 392, 175, 22);
        QTest::newRow("right bottom (pilWriteMy)")
            << int(R | B) << QRect(796, 446, 100, 18) << QRect(896, 496, 100, 18)
            << QRect(696, 396, 100, 18);
        QTest::newRow("top right (abC2C3)") << int(T | R) << QRect(873, 53, 26, 26)
                                            << QRect(973, 53, 26, 26) << QRect(773, 53, 26, 26);
        // The right edge is at 607 + 309 = 916, 20 short of 936. In the grown window it is at 607
        // + 409 = 1016, again 20 short of 1036, while the bottom lock alone moves the control down
        // by 50.
        QTest::newRow("left right bottom (sttInfo)")
            << int(L | R | B) << QRect(607, 496, 309, 20) << QRect(607, 546, 409, 20)
            << QRect(607, 446, 209, 20);
        QTest::newRow("left top bottom (lst1st)")
            << int(L | T | B) << QRect(27, 57, 175, 386) << QRect(27, 57, 175, 436)
            << QRect(27, 57, 175, 336);
        // Distances may be negative: the right edge at 763 + 440 = 1203 lies 267 beyond the
        // window, and 763 + 540 = 1303 lies 267 beyond the grown one.
        QTest::newRow("hidden, below the content (grpHidden)")
            << int(L | T | R | B) << QRect(763, 604, 440, 387) << QRect(763, 604, 540, 437)
            << QRect(763, 604, 340, 337);
        QTest::newRow("negative position") << int(L | T) << QRect(-50, -30, 10, 10)
                                           << QRect(-50, -30, 10, 10) << QRect(-50, -30, 10, 10);
    }

    void anchorsKeepTheirDistance()
    {
        QFETCH(int, locks);
        QFETCH(QRect, rect);
        QFETCH(QRect, grown);
        QFETCH(QRect, shrunk);
        // The parent is the window itself, so geometry() and bounds() have to agree here.
        QWidget* control = form->add("ctl", new QWidget(window.get()), rect, Form::Locks(locks));
        QCOMPARE(control->geometry(), rect);
        window->resize(1036, 588);
        QCOMPARE(control->geometry(), grown);
        QCOMPARE(form->bounds(control), grown);
        // Goes straight from the grown size to the shrunk one, and then back to the first, so
        // errors that add up from one resize to the next would show.
        window->resize(836, 488);
        QCOMPARE(control->geometry(), shrunk);
        window->resize(936, 538);
        QCOMPARE(control->geometry(), rect);
    }

    // A window smaller than a control's room shows it at size 0 and gives the room back.
    void sizesBelowZeroComeBack()
    {
        QWidget* control =
            form->add("lst", new QWidget(window.get()), QRect(27, 57, 175, 386), L | T | R | B);
        window->resize(500, 100);
        QCOMPARE(control->size(), QSize(0, 0));
        // The window lost 436 across and 438 down: 175 - 436 = -261 and 386 - 438 = -52. The form
        // has to remember these values; counting from the widget's 0 instead, growing back would
        // give a width of 436, not 175.
        QCOMPARE(form->bounds(control).size(), QSize(-261, -52));
        window->resize(936, 538);
        QCOMPARE(control->geometry(), QRect(27, 57, 175, 386));
    }

    void containersUseWindowPositions()
    {
        // Rectangles are given in window positions even for controls inside a box or on a page;
        // the form turns them into positions within the parent.
        auto* box = form->add("rr4", new platform::RoundedBox(window.get()),
                              QRect(20, 489, 437, 28), L | B);
        QWidget* search =
            form->add("edtSearch", new QLineEdit(box), QRect(60, 494, 363, 18), L | B);
        auto* tabs = form->add("tp1", new platform::TabPanel({"Tasks", "Vault"}, window.get()),
                               QRect(20, 10, 896, 466), L | T | R | B);
        QWidget* onPage =
            form->add("lst1st", new QWidget(tabs->page(0)), QRect(27, 57, 175, 386), L | T | B);
        QWidget* topRight =
            form->add("abC2C2", new QWidget(tabs->page(1)), QRect(872, 77, 26, 26), T | R);
        // The box starts at (20, 489), so (60, 494) becomes (40, 5). The tab panel starts at (20,
        // 10), so (27, 57) on its page becomes (7, 47).
        QCOMPARE(search->pos(), QPoint(40, 5));
        QCOMPARE(onPage->pos(), QPoint(7, 47));

        window->resize(1036, 588);
        QCOMPARE(form->bounds(search), QRect(60, 544, 363, 18));
        // Box and edit both moved down by 50, so the position inside the box is unchanged.
        QCOMPARE(search->pos(), QPoint(40, 5));
        QCOMPARE(onPage->geometry(), QRect(7, 47, 175, 436));
        // The locks count from the window's edges: 872 + 100 = 972 across, less the panel's 20, is
        // 952; down, 77 - 10 = 67 stays.
        QCOMPARE(topRight->geometry(), QRect(952, 67, 26, 26));
    }

    // A control that sets its own size (a bar widened by the user) keeps it on resizes.
    void sizesSetByCodeAreKept()
    {
        QWidget* pill =
            form->add("pil", new QWidget(window.get()), QRect(796, 446, 100, 22), R | B);
        // Changed behind the form's back, from 22 high to 18.
        pill->resize(100, 18);
        window->resize(1036, 588);
        // The top left corner moves by the full (100, 50) from where it was placed, and the height
        // stays 18. The gap below therefore grows from the original 70 to 74.
        QCOMPARE(pill->geometry(), QRect(896, 496, 100, 18));
    }

    void controlsByName()
    {
        auto* list = form->add("lstItems", new platform::ListBox(2, window.get()),
                               QRect(0, 0, 10, 10), L | T);
        QCOMPARE(form->control("lstItems"), list);
        QCOMPARE(form->find<platform::ListBox>("lstItems"), list);
        // A name that exists but belongs to another type gives null, so callers can test the
        // result instead of getting a wrongly cast pointer.
        QCOMPARE(form->find<platform::PopupMenu>("lstItems"), nullptr);
        QCOMPARE(form->control("missing"), nullptr);
        QCOMPARE(Form::of(list), form);
        QCOMPARE(list->objectName(), QString("lstItems"));
    }

    void openRaisesOpenInCreationOrder()
    {
        QStringList opened;
        auto* canvas = form->add("can", new platform::Canvas(window.get()), QRect(), L | T);
        auto* list = form->add("lst", new platform::ListBox(1, window.get()), QRect(), L | T);
        auto* popup = form->add("popup", new platform::PopupMenu(window.get()), QRect(), L | T);
        // Connected in another order than the controls were added, so the order of the connections
        // cannot account for the expected result.
        connect(popup, &platform::PopupMenu::Open, this, [&] { opened << "popup"; });
        connect(canvas, &platform::Canvas::Open, this, [&] { opened << "can"; });
        connect(list, &platform::ListBox::Open, this, [&] { opened << "lst"; });
        form->open();
        QCOMPARE(opened, QStringList({"can", "lst", "popup"}));
    }

    void tabFollowsTabNumbers()
    {
        // Tab numbers, order of creation and position on the window all disagree, so only
        // following the numbers passes. By creation alone, Tab would go from "a" to "s".
        auto* third = form->add("c", new QLineEdit(window.get()), QRect(10, 10, 50, 20), L | T, 2);
        auto* first = form->add("a", new QLineEdit(window.get()), QRect(10, 40, 50, 20), L | T, 0);
        // Added without a tab number: it can be clicked into, but Tab passes over it.
        auto* skipped = form->add("s", new QLineEdit(window.get()), QRect(10, 70, 50, 20), L | T);
        auto* second =
            form->add("b", new QLineEdit(window.get()), QRect(10, 100, 50, 20), L | T, 1);
        form->open();
        // Children made after their window was shown start out hidden, and a hidden widget cannot
        // take the focus.
        for (QWidget* edit : form->controls())
            edit->show();
        window->activateWindow();
        // Qt reports a focus widget only for the active window, so the keys have to wait for that.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), second);
        QTest::keyClick(second, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), third);
        QCOMPARE(skipped->focusPolicy(), Qt::ClickFocus);
    }

    void fonts_data()
    {
        QTest::addColumn<QString>("macName");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        // A size of 0 asks for the standard size of that name: 13, 11 or 12 here. Other sizes are
        // taken over as pixels one for one, so 14 points give 14 pixels.
        QTest::newRow("System") << "System" << 0 << "DejaVu Sans" << 13;
        QTest::newRow("SmallSystem") << "SmallSystem" << 0 << "DejaVu Sans" << 11;
        QTest::newRow("Verdana 14") << "Verdana" << 14 << "DejaVu Sans" << 14;
        QTest::newRow("Verdana, standard size") << "Verdana" << 0 << "DejaVu Sans" << 12;
        QTest::newRow("Monaco 10") << "Monaco" << 10 << "DejaVu Sans Mono" << 10;
        // A name without a replacement is passed on; family() returns the name asked for, so this
        // row needs no such font installed.
        QTest::newRow("other names as they stand") << "Courier" << 9 << "Courier" << 9;
    }

    void fonts()
    {
        QFETCH(QString, macName);
        QFETCH(int, points);
        QFETCH(QString, family);
        QFETCH(int, pixels);
        const QFont font = platform::Fonts::font(macName, points, true, true);
        QCOMPARE(font.family(), family);
        // pixelSize() is -1 for a font whose size was set in points, so this also checks which
        // unit was used.
        QCOMPARE(font.pixelSize(), pixels);
        QVERIFY(font.bold() && font.italic() && !font.underline());
    }
};

VOSKEL_TEST_MAIN(TestForm)
#include "tst_form.moc"
