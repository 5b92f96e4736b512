/*
 * Checks when a BufferedCanvas draws through a stored picture and when it calls its Paint handler
 * directly. A test sets the version query that decides between the two, then watch connects a
 * handler that counts its calls and fills the canvas with red. Grabbing the widget forces a paint,
 * so the count tells whether a stored buffer was drawn again and the pixels tell what reached the
 * screen. The query is shared by the whole class, so it is reset after a test.
 */
#include "TestEnvironment.h"

#include "controls/BufferedCanvas.h"

#include <QPainter>

// Lets a QVariant hold this type, which the version column of the test data needs.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Refuses the picture formats it is told to, as a system short of memory would.
class ShortOfMemoryCanvas : public BufferedCanvas
{
public:
    QList<QImage::Format> refused;

protected:
    // A null QImage is also what Qt gives when it cannot allocate the pixels, so the canvas meets
    // the same sign of failure as in a real shortage.
    QImage newPicture(const QSize& size, QImage::Format format) const override
    {
        return refused.contains(format) ? QImage() : BufferedCanvas::newPicture(size, format);
    }
};

} // namespace

// When the canvas buffers, and what reaches its Paint handler either way.
class TestBufferedCanvas : public QObject
{
    Q_OBJECT

    int paints = 0;

    // Starts the count afresh and connects before the first grab, so no paint is missed. The fill
    // stays 40 by 20 even if a test resizes the canvas later; the pixels checked lie inside it.
    void watch(BufferedCanvas* canvas)
    {
        paints = 0;
        canvas->resize(40, 20);
        connect(canvas, &platform::Canvas::Paint, this, [this](QPainter& g) {
            ++paints;
            g.fillRect(0, 0, 40, 20, Qt::red);
        });
    }

    // An empty version turns buffering on and 0x1049 turns it off. It is static state, so the
    // tests call this before they make their canvas.
    static void buffered(bool on)
    {
        BufferedCanvas::setVersionQuery([on]() -> std::optional<int> {
            return on ? std::optional<int>() : std::optional<int>(0x1049);
        });
    }

private Q_SLOTS:
    // Qt Test runs this after every test function and data row, even a failed one, so one test's
    // query cannot decide the next one's result.
    void cleanup() { BufferedCanvas::setVersionQuery({}); }

    void systemVersionDecides_data()
    {
        QTest::addColumn<std::optional<int>>("version");
        QTest::addColumn<bool>("buffered");
        QTest::newRow("10.4.9") << std::optional<int>(0x1049) << false;
        // 4096 is 0x1000, the first version that does without a buffer; 4095 is one less and still
        // buffers.
        QTest::newRow("just below 10.0") << std::optional<int>(4095) << true;
        QTest::newRow("10.0") << std::optional<int>(4096) << false;
        QTest::newRow("no version") << std::optional<int>() << true;
    }

    void systemVersionDecides()
    {
        QFETCH(std::optional<int>, version);
        QFETCH(bool, buffered);
        BufferedCanvas::setVersionQuery([version] { return version; });
        BufferedCanvas canvas;
        QCOMPARE(canvas.RequiresBuffering(), buffered);
    }

    void unbufferedPaintsEveryTime()
    {
        BufferedCanvas canvas;
        QVERIFY(!canvas.RequiresBuffering());
        QVERIFY(!canvas.Buffer());
        watch(&canvas);
        canvas.grab();
        canvas.grab();
        // Checked before the pixel test, whose own grab would paint a third time.
        QCOMPARE(paints, 2);
        QCOMPARE(canvas.grab().toImage().pixel(5, 5), qRgb(255, 0, 0));
        QVERIFY(!canvas.Mask());
    }

    void bufferedPaintsOnlyForNewContent()
    {
        buffered(true);
        BufferedCanvas canvas;
        watch(&canvas);
        canvas.grab();
        QCOMPARE(paints, 1);
        canvas.grab();
        QCOMPARE(paints, 1); // the same buffer drawn again
        QCOMPARE(canvas.grab().toImage().pixel(5, 5), qRgb(255, 0, 0));
        // The stored picture no longer fits the new width, so the next grab has to paint again.
        canvas.resize(50, 20);
        canvas.grab();
        QCOMPARE(paints, 2);
        // Refresh calls the handler at once: the count rises with no grab in between.
        canvas.Refresh(false);
        QCOMPARE(paints, 3);
        QCOMPARE(canvas.Buffer()->size(), QSize(50, 20));
    }

    // The mask's white leaves the buffer's pixels out, so what lies below shows there; a new
    // mask leaves everything in, and a new buffer starts without one.
    void maskLeavesPixelsOut_data()
    {
        QTest::addColumn<QColor>("maskColour");
        QTest::addColumn<QRgb>("shown");
        QTest::newRow("black keeps") << QColor(Qt::black) << qRgb(255, 0, 0);
        QTest::newRow("white leaves out") << QColor(Qt::white) << qRgb(0, 0, 255);
        // Grey 128 lets 128 of 255 of the blue through and keeps 127 of the red; the check allows
        // two steps for rounding.
        QTest::newRow("grey lets half through") << QColor(128, 128, 128) << qRgb(127, 0, 128);
    }

    void maskLeavesPixelsOut()
    {
        QFETCH(QColor, maskColour);
        QFETCH(QRgb, shown);
        buffered(true);
        QWidget below;
        below.resize(40, 20);
        below.setAutoFillBackground(true);
        QPalette blue = below.palette();
        blue.setColor(QPalette::Window, Qt::blue);
        below.setPalette(blue);
        auto* canvas = new BufferedCanvas(&below);
        watch(canvas);
        // Grabs the parent, not the canvas, so the pixel shows the canvas blended over the blue
        // behind it.
        const auto pixel = [&below](int x) { return below.grab().toImage().pixel(x, 5); };
        QVERIFY(!canvas->Mask()); // no buffer yet
        canvas->Refresh(false);
        QImage* mask = canvas->Mask();
        QVERIFY(mask);
        QCOMPARE(mask->size(), QSize(40, 20));
        QCOMPARE(pixel(5), qRgb(255, 0, 0));
        {
            // The inner block ends this painter before Update runs, so the mask is no longer being
            // painted on when the canvas uses it.
            QPainter g(mask);
            // Covers columns 0 to 19, so column 5 is masked and column 30 serves as the untouched
            // comparison.
            g.fillRect(0, 0, 20, 20, maskColour);
        }
        canvas->Update();
        const QRgb seen = pixel(5);
        QVERIFY2(std::abs(qRed(seen) - qRed(shown)) <= 2 && qGreen(seen) == 0 &&
                     std::abs(qBlue(seen) - qBlue(shown)) <= 2,
                 qPrintable(QString::number(seen, 16)));
        QCOMPARE(pixel(30), qRgb(255, 0, 0));
        // Neither Update nor the grabs called the handler again; a changed mask is applied to the
        // content already stored.
        QCOMPARE(paints, 1);

        canvas->Refresh(false);
        QCOMPARE(pixel(5), qRgb(255, 0, 0));
        // The mask is asked for again, because the earlier pointer belongs to the buffer that
        // Refresh has replaced.
        QCOMPARE(QColor(canvas->Mask()->pixel(5, 5)), QColor(Qt::black));
    }

    void updateWithoutABufferRefreshes()
    {
        buffered(true);
        BufferedCanvas canvas;
        watch(&canvas);
        canvas.Update();
        QCOMPARE(paints, 1);
        QVERIFY(canvas.Buffer());
    }

    void shortOfMemory_data()
    {
        QTest::addColumn<bool>("refuse16");
        QTest::addColumn<bool>("stillBuffered");
        QTest::newRow("16 bits still possible") << false << true;
        QTest::newRow("no picture at all") << true << false;
    }

    void shortOfMemory()
    {
        QFETCH(bool, refuse16);
        QFETCH(bool, stillBuffered);
        buffered(true);
        ShortOfMemoryCanvas canvas;
        // The first refusal should make the canvas fall back to 16 bits. With that refused as well
        // it gives up buffering, and the paint in which this happens does not reach the handler,
        // hence a count of 0.
        canvas.refused << QImage::Format_ARGB32_Premultiplied;
        if (refuse16)
            canvas.refused << QImage::Format_RGB16;
        watch(&canvas);
        canvas.grab();
        QCOMPARE(canvas.RequiresBuffering(), stillBuffered);
        QCOMPARE(paints, stillBuffered ? 1 : 0);
        if (stillBuffered)
            QCOMPARE(canvas.Buffer()->format(), QImage::Format_RGB16);
        // From now on a paint that is not buffered reaches the handler directly.
        canvas.grab();
        // Both rows arrive at 1 by different ways: the buffered canvas redraws its stored picture,
        // the other calls the handler for the first time.
        QCOMPARE(paints, 1);
        QCOMPARE(canvas.grab().toImage().pixel(5, 5), qRgb(255, 0, 0));
    }
};

VOSKEL_TEST_MAIN(TestBufferedCanvas)
#include "tst_bufferedcanvas.moc"
