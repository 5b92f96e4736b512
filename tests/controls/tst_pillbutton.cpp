/*
 * Checks how a PillButton draws itself from small named pictures, how it answers presses and how
 * it keeps its menu rows. Before a test, init fills a table of plainly coloured pieces and
 * installs a lookup that reads it, so a pixel's colour reveals which piece was drawn there.
 * makeButton then opens a captioned button on a white window, and rendering grabs it for the pixel
 * checks. The press and menu tests compare one pixel of the middle piece with its normal and
 * pressed colours to tell the button's state.
 */
#include "TestEnvironment.h"

#include "controls/ControlPictures.h"
#include "controls/PillButton.h"
#include "platform/OpenEvent.h"

#include <QMenu>
#include <QSignalSpy>

namespace {

// Pieces are 18 high, the height the button takes when it opens.
QImage solid(int width, unsigned colour)
{
    QImage piece(width, 18, QImage::Format_RGB32);
    piece.fill(QColor::fromRgb(colour));
    return piece;
}

// End masks: black keeps, white hides the outermost column's top pixel, grey half-hides it.
QImage endMask(int column)
{
    // The column is the outermost one of the piece: 0 on the left end, 7 on the right. Its two
    // marked pixels test full and partial hiding separately.
    QImage mask = solid(8, 0x000000);
    mask.setPixel(column, 0, qRgb(255, 255, 255));
    mask.setPixel(column, 1, qRgb(128, 128, 128));
    return mask;
}

// In ARGB32 an opaque pixel reads as 0xFF followed by its colour, which is why the expected
// colours are combined with 0xFF000000.
QImage rendering(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The darkest grey between the two end pieces, where the caption is.
int darkest(const QImage& image)
{
    // Starts at the lightest grey and keeps the minimum, so a few caption pixels are enough to set
    // the result; the end pieces, 8 columns each, are left out because their dark colours would
    // win.
    int result = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 8; x < image.width() - 8; ++x)
            result = std::min(result, qGray(image.pixel(x, y)));
    }
    return result;
}

// Green for both states, but far enough apart for a single pixel to tell normal from pressed.
const unsigned normMid = 0x30A030;
const unsigned clickMid = 0x205020;

} // namespace

// The pill button: its press cycle, menu, rows and the pieces its looks are made of.
class TestPillButton : public QObject
{
    Q_OBJECT

    QHash<QString, QImage> pieces;
    std::unique_ptr<QWidget> window;
    PillButton* button = nullptr;

    // The height is set to 22 on purpose, so that opening has something to correct to 18. The menu
    // flag is set before the open event, and the white window makes gaps and curved ends
    // measurable.
    PillButton* makeButton(bool hasMenu = false)
    {
        window = std::make_unique<QWidget>();
        window->resize(300, 100);
        window->setStyleSheet("background: #ffffff");
        button = new PillButton(window.get());
        button->setGeometry(20, 20, 100, 22);
        button->setCaption("Save");
        button->setHasMenu(hasMenu);
        platform::OpenEvent::raise(button);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not exposed");
        return button;
    }

    // Column 50 is in the middle piece; row 2 must stay clear of the caption for the exact colour
    // comparisons to hold.
    QRgb middle() const { return rendering(button).pixel(50, 2); }

private Q_SLOTS:
    // Runs before every test function and data row, so a test may alter the table without harm to
    // the next.
    void init()
    {
        pieces = {
            {"popnormleft", solid(8, 0xC00000)},
            {"popnormmid", solid(1, normMid)},
            {"popnormright", solid(8, 0x0000C0)},
            {"popnormrightnomenu", solid(8, 0x0000F0)},
            {"popdisright", solid(8, 0x808080)},
            {"popclickleft", solid(8, 0x600000)},
            {"popclickmid", solid(1, clickMid)},
            {"popclickright", solid(8, 0x000060)},
            {"popclickrightnomenu", solid(8, 0x000070)},
            {"mask_left", endMask(0)},
            {"mask_mid", solid(1, 0x000000)},
            {"mask_right", endMask(7)},
        };
        // The lookup reads the table at the time of the call, so a piece changed or removed before
        // makeButton takes effect. An unknown name yields a null image.
        ControlPictures::setLookup([this](const QString& name) { return pieces.value(name); });
    }

    // The installed lambda points at this test object, so it is taken out again once the test is
    // over.
    void cleanup() { ControlPictures::setLookup({}); }

    void opensEighteenHigh()
    {
        makeButton();
        QCOMPARE(button->height(), 18);
    }

    void piecesComposeThePill()
    {
        makeButton();
        const QImage look = rendering(button);
        QCOMPARE(look.pixel(3, 10), qRgb(0xC0, 0x00, 0x00));
        QCOMPARE(look.pixel(50, 2), 0xFF000000u | normMid);
        // The right end covers columns 92 to 99; without a menu it comes from the piece made for
        // that case.
        QCOMPARE(look.pixel(96, 10), qRgb(0x00, 0x00, 0xF0));
        // The curved ends let the window show through.
        QCOMPARE(look.pixel(0, 0), qRgb(0xFF, 0xFF, 0xFF));
        QCOMPARE(look.pixel(99, 0), qRgb(0xFF, 0xFF, 0xFF));
        // Half of the white window over a piece with no green gives about 127, or 0x7F, well
        // inside these limits.
        QVERIFY(qGreen(look.pixel(0, 1)) > 0x60 && qGreen(look.pixel(0, 1)) < 0xA0);
    }

    void rightEndFollowsMenuAndEnabled_data()
    {
        QTest::addColumn<bool>("hasMenu");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<unsigned>("colour");
        QTest::newRow("menu, enabled") << true << true << 0x0000C0u;
        QTest::newRow("menu, disabled") << true << false << 0x808080u;
        QTest::newRow("no menu, enabled") << false << true << 0x0000F0u;
        // Disabling changes the right end where there is a menu; without one the same piece is
        // expected in both states.
        QTest::newRow("no menu, disabled") << false << false << 0x0000F0u;
    }

    void rightEndFollowsMenuAndEnabled()
    {
        QFETCH(bool, hasMenu);
        QFETCH(bool, enabled);
        QFETCH(unsigned, colour);
        makeButton(hasMenu);
        button->setEnabled(enabled);
        QCOMPARE(rendering(button).pixel(96, 10), 0xFF000000u | colour);
    }

    // The caption's dark copy: #323232, or #898989 on a disabled button.
    void disabledCaptionIsGrey()
    {
        // The usual green has a grey value of 104, darker than the disabled caption's 137, so the
        // search for the darkest pixel would find the background. A light middle piece leaves the
        // caption as the darkest thing.
        pieces["popnormmid"] = solid(1, 0xF0F0F0);
        makeButton();
        QVERIFY(darkest(rendering(button)) < 0x50);
        button->setEnabled(false);
        const int disabled = darkest(rendering(button));
        // 0x89 is 137, between the limits 120 and 152; the room on both sides allows for smoothed
        // text edges.
        QVERIFY2(disabled > 0x78 && disabled < 0x98, qPrintable(QString::number(disabled)));
    }

    // A missing piece leaves its place empty; the rest of the button still draws.
    void missingPieceDrawsNothing()
    {
        pieces.remove("popnormmid");
        makeButton();
        const QImage look = rendering(button);
        QCOMPARE(look.pixel(50, 2), qRgb(0xFF, 0xFF, 0xFF));
        QCOMPARE(look.pixel(3, 10), qRgb(0xC0, 0x00, 0x00));
    }

    void pressCycle_data()
    {
        QTest::addColumn<QList<QPoint>>("drags");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<int>("actions");
        QTest::addColumn<bool>("downAtEnd");
        QTest::newRow("click") << QList<QPoint>{} << QPoint(50, 9) << 1 << false;
        QTest::newRow("out and back in")
            << QList<QPoint>{{150, 9}, {50, 9}} << QPoint(50, 9) << 1 << false;
        QTest::newRow("out, released outside")
            << QList<QPoint>{{150, 9}} << QPoint(150, 9) << 0 << false;
        // The button covers columns 0 to 99 and rows 0 to 17, so x 100 and y 18 are the first
        // positions outside and (99, 17) is the last one inside.
        QTest::newRow("released at x = Width")
            << QList<QPoint>{{100, 9}} << QPoint(100, 9) << 0 << false;
        QTest::newRow("released at y = Height")
            << QList<QPoint>{{50, 18}} << QPoint(50, 18) << 0 << false;
        QTest::newRow("released on the last column")
            << QList<QPoint>{{99, 17}} << QPoint(99, 17) << 1 << false;
    }

    // The look follows the pointer while pressed; only a release inside raises ButtonAction.
    void pressCycle()
    {
        QFETCH(QList<QPoint>, drags);
        QFETCH(QPoint, release);
        QFETCH(int, actions);
        makeButton();
        QSignalSpy spy(button, &PillButton::ButtonAction);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 9));
        QCOMPARE(middle(), 0xFF000000u | clickMid);
        for (const QPoint& p : drags) {
            QTest::mouseMove(button, p);
            // rect().contains applies the same bounds as the rows, so the look is checked after
            // each drag and not just at the end.
            const bool inside = button->rect().contains(p);
            QCOMPARE(middle(), 0xFF000000u | (inside ? clickMid : normMid));
        }
        QTest::mouseRelease(button, Qt::LeftButton, {}, release);
        QCOMPARE(spy.count(), actions);
    }

    void captionChangedInTheHandlerShows()
    {
        makeButton();
        connect(button, &PillButton::ButtonAction, this, [this] {
            QCOMPARE(middle(), 0xFF000000u | clickMid); // still pressed while it runs
            button->setCaption("Confirm ?");
        });
        // The signal is delivered during the release, so the handler has finished and the new
        // caption is set when this call returns.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(50, 9));
        QCOMPARE(button->caption(), QString("Confirm ?"));
        QCOMPARE(middle(), 0xFF000000u | normMid);
    }

    void menuChoiceRaisesMenuAction_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("second row chosen") << true;
        QTest::newRow("dismissed") << false;
    }

    void menuChoiceRaisesMenuAction()
    {
        QFETCH(bool, choose);
        makeButton(true);
        button->AddRow("One", QImage(), 1);
        button->AddDivider();
        button->AddRow("Two", QImage(), 2);
        QSignalSpy clicks(button, &PillButton::ButtonAction);
        QString chosenText;
        QVariant chosenTag;
        connect(button, &PillButton::MenuAction, this, [&](QAction* item) {
            chosenText = item->text();
            chosenTag = item->data();
        });
        // These variables are filled by the timer's lambda through references, which works because
        // it runs while this function is still waiting on the menu.
        QRgb lookWhileOpen = 0;
        QStringList shownRows;
        // Queued before the press, as the open menu holds up the calls below; its event loop is
        // what gives the timer its turn.
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            lookWhileOpen = middle();
            for (QAction* a : menu->actions())
                shownRows << (a->isSeparator() ? QString("-") : a->text());
            if (choose) {
                // The divider takes index 1, so the second choosable row is at index 2.
                menu->setActiveAction(menu->actions().at(2));
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 9));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(50, 9));

        QCOMPARE(shownRows, QStringList({"One", "-", "Two"}));
        QCOMPARE(lookWhileOpen, 0xFF000000u | clickMid);
        QCOMPARE(chosenText, choose ? QString("Two") : QString());
        QCOMPARE(chosenTag, choose ? QVariant(2) : QVariant());
        // A button with a menu reports the choice through MenuAction alone; the press that opens
        // the menu must not count as a ButtonAction.
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(middle(), 0xFF000000u | normMid);
    }

    // ListCount gives the index of the last row, so -1 means empty and 2 means three rows. Indexes
    // out of range are ignored on writing and give empty values on reading.
    void rows()
    {
        PillButton b;
        QCOMPARE(b.ListCount(), -1);
        QCOMPARE(b.List(0), QString());
        QVERIFY(b.Icon(0).isNull());
        QVERIFY(!b.RowTag(0).isValid());
        b.RemoveRow(0);
        QCOMPARE(b.ListCount(), -1);

        b.AddRow("a", QImage(), "tag a");
        b.AddRow("b");
        b.AddRow("c");
        QCOMPARE(b.ListCount(), 2);
        // Index 3 is one past the last row; inserting there does not append.
        b.InsertRow(3, "beyond");
        QCOMPARE(b.ListCount(), 2);
        b.InsertRow(0, "first", QImage(), 7);
        QCOMPARE(b.List(0), QString("first"));
        QCOMPARE(b.RowTag(0), QVariant(7));
        QCOMPARE(b.RowTag(1), QVariant("tag a"));
        // The rows are now first, a, b, c, so this removes c and leaves 2 as the last index.
        b.RemoveRow(3);
        QCOMPARE(b.ListCount(), 2);
        QCOMPARE(b.List(2), QString("b"));
        // The divider takes a row of its own: first, -, a, b. That makes the last index 3, and the
        // write to row 9 below leaves it so.
        b.InsertDivider(1);
        QCOMPARE(b.List(1), QString("-"));
        QVERIFY(!b.RowTag(1).isValid());
        b.setList(9, "nowhere");
        b.setRowTag(0, "new tag");
        QCOMPARE(b.RowTag(0), QVariant("new tag"));
        QCOMPARE(b.ListCount(), 3);
    }
};

VOSKEL_TEST_MAIN(TestPillButton)
#include "tst_pillbutton.moc"
