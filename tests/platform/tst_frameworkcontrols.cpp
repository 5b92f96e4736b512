/*
 * Drives each control as a user or the calling code would and checks the signals, text, visibility
 * and pixels that come out. Before a test function, and before each row of a test table, init()
 * makes a fresh window; controls put in it are its children and go when it is replaced. Tests that
 * need a window on screen build their controls first and then call showWindow(). Painting tests
 * grab the control instead, and timers and the pop-up menu work with no window. The typing-limit
 * table carries functions as data, so one test body serves all its cases.
 */
#include "TestEnvironment.h"

#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "platform/RadioGroup.h"
#include "platform/RoundedBox.h"
#include "platform/TabPanel.h"
#include "platform/Timer.h"
#include "platform/TypingLimit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>

#include <functional>

using platform::Canvas;
using platform::Timer;

using FieldSteps = std::function<void(QLineEdit*)>;
// A test table handles its cells by meta-type, so the function type is declared as one to let
// addColumn and QFETCH carry it.
Q_DECLARE_METATYPE(FieldSteps)

namespace {

// Counts the keys that reach a window past its controls.
class KeyCatcher : public QWidget
{
public:
    // Presses alone count; the release that ends a key click adds nothing, so one unhandled click
    // gives 1.
    int keys = 0;

protected:
    // Qt offers a key event to the parent when the focused control ignores it. The event stops
    // here, as the base class is not called.
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

} // namespace

// The smaller framework controls: canvas, timer, pop-up menu, tab panel, radio group,
// rounded box and the typing limit of text fields.
class TestFrameworkControls : public QObject
{
    Q_OBJECT

    std::unique_ptr<KeyCatcher> window;

    // Hands the control back in its own type, so it can be made, placed and kept in one statement.
    // Ownership stays with the parent given to the constructor.
    template <class T> T* place(T* control, const QRect& rect)
    {
        control->setGeometry(rect);
        return control;
    }

    // Call this after the controls are made: a child added to a window already shown stays hidden
    // until it is shown itself. A failure ends the whole run through qFatal, because QVERIFY would
    // return from this helper alone and the test would go on.
    void showWindow()
    {
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not exposed");
    }

private Q_SLOTS:
    // The assignment deletes the former window with its child controls, so no focus, geometry or
    // key count passes from one table row to the next.
    void init()
    {
        window = std::make_unique<KeyCatcher>();
        window->resize(300, 200);
    }

    // Only a claimed press sends its drags and its release.
    void canvasPressCycle_data()
    {
        QTest::addColumn<bool>("claim");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("claimed") << true << QStringList{"down 5,6", "drag 20,6", "up 20,7"};
        QTest::newRow("not claimed") << false << QStringList{"down 5,6"};
    }

    void canvasPressCycle()
    {
        // The same press, move and release are sent in both cases; the handler's answer to the
        // press is all that differs.
        QFETCH(bool, claim);
        QFETCH(QStringList, expected);
        auto* canvas = place(new Canvas(window.get()), QRect(10, 10, 50, 50));
        QStringList events;
        // The return value is the claim. The lambdas hold references to locals, which is sound as
        // the events are sent before this function returns.
        canvas->onMouseDown = [&](int x, int y) {
            events << QString("down %1,%2").arg(x).arg(y);
            return claim;
        };
        connect(canvas, &Canvas::MouseDrag, this,
                [&](int x, int y) { events << QString("drag %1,%2").arg(x).arg(y); });
        connect(canvas, &Canvas::MouseUp, this,
                [&](int x, int y) { events << QString("up %1,%2").arg(x).arg(y); });
        showWindow();
        // Points are in the canvas's own coordinates: the press is reported as 5,6 although the
        // canvas stands at 10,10 in the window. The release lies one pixel below the last move, so
        // "up 20,7" shows that its place comes from the release and not from the drag.
        QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(5, 6));
        QTest::mouseMove(canvas, QPoint(20, 6));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(20, 7));
        QCOMPARE(events, expected);
    }

    void canvasKeyDown_data()
    {
        QTest::addColumn<bool>("handled");
        QTest::addColumn<int>("keysAtWindow");
        QTest::newRow("handled") << true << 0;
        QTest::newRow("not handled") << false << 1;
    }

    void canvasKeyDown()
    {
        // A key the handler refuses has to travel on to the window, one it handles must stop at
        // the canvas. The window's count tells the two apart.
        QFETCH(bool, handled);
        QFETCH(int, keysAtWindow);
        auto* canvas = place(new Canvas(window.get()), QRect(10, 10, 50, 50));
        canvas->setFocusPolicy(Qt::StrongFocus);
        QString key;
        canvas->onKeyDown = [&](const QString& k) {
            key = k;
            return handled;
        };
        showWindow();
        QTest::keyClick(canvas, Qt::Key_A);
        // Key_A without Shift carries the text "a", so the handler gets the lower-case letter and
        // not the name of the key.
        QCOMPARE(key, QString("a"));
        QCOMPARE(window->keys, keysAtWindow);
    }

    void canvasDrawsBackdropThenPaint()
    {
        // The canvas and its backdrop are both 20 by 20, so the picture covers the canvas with no
        // scaling to blur the samples.
        auto* canvas = place(new Canvas(window.get()), QRect(10, 10, 20, 20));
        QImage backdrop(20, 20, QImage::Format_RGB32);
        backdrop.fill(Qt::green);
        canvas->setBackdrop(backdrop);
        connect(canvas, &Canvas::Paint, this, [](QPainter& g) { g.fillRect(0, 0, 5, 5, Qt::red); });
        // grab() renders the control without showing it. Pixel 2,2 lies in the 5 by 5 square drawn
        // by the Paint handler and must be red; 10,10 lies outside it and must still show the
        // green backdrop.
        const QImage look = canvas->grab().toImage();
        QCOMPARE(look.pixel(2, 2), qRgb(255, 0, 0));
        QCOMPARE(look.pixel(10, 10), qRgb(0, 255, 0));
    }

    void singleShotFiresOnceFromCreation()
    {
        // The mode given to the constructor starts the timer. The spy is connected before the
        // event loop runs, which happens first inside the QTRY wait, so the shot cannot be missed.
        Timer timer(nullptr, 10, Timer::ModeSingle);
        QSignalSpy fired(&timer, &Timer::Action);
        QTRY_COMPARE_WITH_TIMEOUT(fired.count(), 1, 2000);
        QCOMPARE(timer.mode(), Timer::ModeOff);
    }

    void singleShotCanBeStartedAgainByItsHandler()
    {
        Timer timer(nullptr, 10);
        int fired = 0;
        // The first Action sets the mode again from inside the handler, the second does not, so
        // the count stops at 2. This holds the timer to turning itself off before it raises
        // Action; turned off afterwards, it would wipe out the handler's new start.
        connect(&timer, &Timer::Action, this, [&] {
            if (++fired == 1)
                timer.setMode(Timer::ModeSingle);
        });
        timer.setMode(Timer::ModeSingle);
        QTRY_COMPARE_WITH_TIMEOUT(fired, 2, 2000);
        QCOMPARE(timer.mode(), Timer::ModeOff);
    }

    void multipleKeepsFiring()
    {
        Timer timer(nullptr, 5, Timer::ModeMultiple);
        QSignalSpy fired(&timer, &Timer::Action);
        // Tested as "at least 3" because further shots may arrive between two looks of the waiting
        // loop.
        QTRY_VERIFY_WITH_TIMEOUT(fired.count() >= 3, 2000);
        QCOMPARE(timer.mode(), Timer::ModeMultiple);
        timer.setMode(Timer::ModeOff);
        // The count is taken once the timer is off, and no events run after that, so the one extra
        // Action can come from fire() alone. It is raised before fire() returns, and the mode
        // stays off.
        const int count = int(fired.count());
        timer.fire();
        QCOMPARE(fired.count(), count + 1);
        QCOMPARE(timer.mode(), Timer::ModeOff);
    }

    void offTimerNeverStarts()
    {
        // The periods are long and the test runs no event loop, so no shot comes by itself.
        // Setting a period must not start a timer that is off, and fire() uses up a pending single
        // shot, leaving the mode off.
        Timer timer(nullptr, 5000);
        QSignalSpy fired(&timer, &Timer::Action);
        QCOMPARE(timer.mode(), Timer::ModeOff);
        timer.setPeriod(1000);
        QCOMPARE(timer.mode(), Timer::ModeOff);
        timer.setMode(Timer::ModeSingle);
        timer.fire();
        QCOMPARE(fired.count(), 1);
        QCOMPARE(timer.mode(), Timer::ModeOff);
    }

    void popupMenuRowTags()
    {
        platform::PopupMenu popup;
        QSignalSpy changes(&popup, &platform::PopupMenu::Change);
        popup.addRow("Inbox", 12);
        popup.addRow("Calls", 13);
        // Takes the selection away and then empties the spy, so whatever was raised while filling
        // the menu does not count towards the one Change expected below.
        popup.setListIndex(-1);
        changes.clear();
        QCOMPARE(popup.listIndex(), -1);
        popup.setListIndex(1);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(popup.text(), QString("Calls"));
        QCOMPARE(popup.rowTag(1), QVariant(13));
        // A tag may change its kind: row 0 held the number 12 and now holds a text.
        popup.setRowTag(0, "key");
        QCOMPARE(popup.rowTag(0), QVariant("key"));
        popup.deleteAllRows();
        QCOMPARE(popup.listCount(), 0);
    }

    void tabPanelShowsOnePage()
    {
        auto* tabs =
            place(new platform::TabPanel({"Text", "Files"}, window.get()), QRect(10, 10, 280, 180));
        // Both children have the same rectangle on their own pages, so visibility alone can tell
        // which page is in front.
        auto* onText = place(new QWidget(tabs->page(0)), QRect(10, 40, 50, 20));
        auto* onFiles = place(new QWidget(tabs->page(1)), QRect(10, 40, 50, 20));
        QSignalSpy changes(tabs, &platform::TabPanel::Change);
        showWindow();
        QCOMPARE(tabs->value(), 0);
        QVERIFY(onText->isVisible());
        QVERIFY(!onFiles->isVisible());

        tabs->setValue(1);
        QCOMPARE(changes.count(), 1);
        QVERIFY(!onText->isVisible());
        QVERIFY(onFiles->isVisible());

        // The second switch goes through the tab bar inside the panel, as a user's click would. It
        // must raise Change just as setValue() did, bringing the total to 2.
        auto* bar = tabs->findChild<QTabBar*>();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        QCOMPARE(tabs->value(), 0);
        QCOMPARE(changes.count(), 2);
        QVERIFY(onText->isVisible());
    }

    void radioGroupReportsTheChosenMember()
    {
        platform::RadioGroup group;
        QRadioButton* copy = group.add("Copy", window.get());
        QRadioButton* move = group.add("Move", window.get());
        copy->setGeometry(10, 10, 80, 20);
        move->setGeometry(10, 40, 80, 20);
        QSignalSpy actions(&group, &platform::RadioGroup::Action);
        // A choice made by code raises Action too. The signal's argument is the button's place in
        // the order of adding, so Move gives 1 and the later click on Copy gives 0. Two switches
        // give two signals: the button that goes off raises none of its own.
        move->setChecked(true);
        showWindow();
        QTest::mouseClick(copy, Qt::LeftButton, {}, QPoint(5, 10));
        QCOMPARE(actions.count(), 2);
        QCOMPARE(actions.at(0).at(0).toInt(), 1);
        QCOMPARE(actions.at(1).at(0).toInt(), 0);
        QVERIFY(!move->isChecked());
    }

    void roundedBoxLook()
    {
        platform::RoundedBox box;
        box.resize(100, 40);
        box.setBorder(QColor(0xCC, 0xCC, 0xCC), 1);
        box.setFillColour(QColor(0xFF, 0xFF, 0xF0));
        // With a border one pixel wide, 0,20 is the middle of the left edge and 50,39 the last
        // pixel row of a box 40 high. The corner 0,0 lies outside the curve and so must not have
        // the border's colour.
        const QImage look = box.grab().toImage();
        QCOMPARE(look.pixel(50, 20), qRgb(0xFF, 0xFF, 0xF0));
        QCOMPARE(look.pixel(0, 20), qRgb(0xCC, 0xCC, 0xCC));
        QCOMPARE(look.pixel(50, 39), qRgb(0xCC, 0xCC, 0xCC));
        QVERIFY(look.pixel(0, 0) != qRgb(0xCC, 0xCC, 0xCC));
    }

    void typingLimit_data()
    {
        // Each row gives the text set by the program, the echo mode, the user's steps and the text
        // expected at the end. The limit is 5 throughout.
        QTest::addColumn<QString>("given");
        QTest::addColumn<QLineEdit::EchoMode>("echo");
        QTest::addColumn<FieldSteps>("steps");
        QTest::addColumn<QString>("text");
        // The typed text is captured by value, as the steps run long after this function has
        // returned. end(false) puts the cursor at the end without selecting, so the typing adds
        // and replaces nothing.
        const auto typeAtEnd = [](const QString& typed) {
            return FieldSteps([typed](QLineEdit* field) {
                field->end(false);
                QTest::keyClicks(field, typed);
            });
        };
        QTest::newRow("typing stops at the limit")
            << "" << QLineEdit::Normal << typeAtEnd("abcdefgh") << "abcde";
        QTest::newRow("secret typing stops at the limit")
            << "" << QLineEdit::Password << typeAtEnd("abcdefgh") << "abcde";
        QTest::newRow("a longer text from the program stays whole")
            << "abcdefghijkl" << QLineEdit::Normal << FieldSteps([](QLineEdit*) {})
            << "abcdefghijkl";
        QTest::newRow("nothing typed makes it longer still")
            << "abcdefghijkl" << QLineEdit::Normal << typeAtEnd("xy") << "abcdefghijkl";
        QTest::newRow("it can be edited within its length")
            << "abcdefghijkl" << QLineEdit::Normal << FieldSteps([](QLineEdit* field) {
                   // "def" is selected and X replaces it, leaving 10 characters; Y and Z bring it
                   // back to 12, and U and V are refused. Backspace takes the "l" away, "1" fills
                   // that place and "2" is refused.
                   field->setSelection(3, 3);
                   QTest::keyClicks(field, "XYZUV");
                   field->end(false);
                   QTest::keyClick(field, Qt::Key_Backspace);
                   QTest::keyClicks(field, "12");
               })
            << "abcXYZghijk1";
        QTest::newRow("emptied, the field takes the limit again")
            << "abcdefghijkl" << QLineEdit::Normal << FieldSteps([](QLineEdit* field) {
                   field->clear();
                   QTest::keyClicks(field, "abcdefgh");
               })
            << "abcde";
        QTest::newRow("a paste keeps what fits")
            << "ab" << QLineEdit::Normal << FieldSteps([](QLineEdit* field) {
                   // With 2 of 5 characters used there is room for 3, so "cde" goes in between "a"
                   // and "b".
                   QGuiApplication::clipboard()->setText("cdefgh");
                   field->setCursorPosition(1);
                   QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
               })
            << "acdeb";
        // One character in two UTF-16 units, typed in one key event as a keyboard or an
        // input method sends it.
        const QString emoji = QStringLiteral("\U0001F600");
        const auto typeEmojiAfter = [emoji](const QString& typed) {
            return FieldSteps([emoji, typed](QLineEdit* field) {
                QTest::keyClicks(field, typed);
                // The emoji goes in as the text of a single key event, so the field gets both
                // units together. After "abcd" they would make 6, after "abc" exactly 5.
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, emoji, Qt::NoModifier);
            });
        };
        QTest::newRow("a character that does not fit whole is not taken")
            << "" << QLineEdit::Normal << typeEmojiAfter("abcd") << "abcd";
        QTest::newRow("a secret character that does not fit whole is not taken")
            << "" << QLineEdit::Password << typeEmojiAfter("abcd") << "abcd";
        QTest::newRow("a character that fits is taken whole")
            << "" << QLineEdit::Normal << typeEmojiAfter("abc") << "abc" + emoji;
        QTest::newRow("a paste keeps no part of a character")
            << "ab" << QLineEdit::Normal << FieldSteps([emoji](QLineEdit* field) {
                   // After "abcd" one unit is free and the emoji needs two. The paste ends there:
                   // the "e" behind it is not taken either, though it would fit.
                   QGuiApplication::clipboard()->setText("cd" + emoji + "e");
                   field->end(false);
                   QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
               })
            << "abcd";
    }

    // What the user types never makes the text longer than the limit or than the text the
    // program put there; what the program puts there stays whole.
    void typingLimit()
    {
        QFETCH(QString, given);
        QFETCH(QLineEdit::EchoMode, echo);
        QFETCH(FieldSteps, steps);
        QFETCH(QString, text);
        auto* field = place(new QLineEdit(window.get()), {10, 10, 200, 24});
        field->setEchoMode(echo);
        // The limit is set before the text, so the rows with 12 letters also show that setText()
        // is not cut by a limit already in place.
        platform::TypingLimit::set(field, 5);
        QCOMPARE(platform::TypingLimit::of(field), 5);
        showWindow();
        field->setFocus();
        field->setText(given);
        steps(field);
        QCOMPARE(field->text(), text);
        // Text longer than the limit must still count as valid input, or the field would hold back
        // what depends on that, such as its returnPressed signal.
        QVERIFY(field->hasAcceptableInput());
    }

    void labelColour()
    {
        platform::Label label("None");
        label.setTextColour(QColor(0x33, 0x33, 0x33));
        // The colour is read from the palette entry that a label draws its text with. No text
        // interaction means the user cannot select the text with the mouse.
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0x33, 0x33, 0x33));
        QCOMPARE(label.textInteractionFlags(), Qt::NoTextInteraction);
    }
};

// The class has Q_OBJECT and is declared in a source file, so its moc output is included below,
// after the class it needs to see.
VOSKEL_TEST_MAIN(TestFrameworkControls)
#include "tst_frameworkcontrols.moc"
