// Draws every picture the programs load, under the file names they look for. Masked pictures
// are drawn opaque over white, with a mask picture beside them (black keeps a pixel, white
// makes it transparent). Names ending in .gif hold PNG content: Qt writes no GIF and reads
// either by content.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>

namespace {

// The shared palette. Most pictures take their colours from here, often through lighter() or
// darker(), so changing one value recolours many files at once.
const QColor navy(0x1F, 0x3B, 0x73);
const QColor blue(0x2F, 0x6F, 0xD0);
const QColor sky(0xDD, 0xE9, 0xF8);
const QColor teal(0x2A, 0x9D, 0x8F);
const QColor amber(0xF2, 0xA5, 0x41);
const QColor red(0xC8, 0x45, 0x3C);
const QColor slate(0x4A, 0x55, 0x60);
const QColor paper(0xF5, 0xF7, 0xFA);

// Set once by main before the first save; every file name is resolved against it.
QString g_folder;
// Cleared by save on a failed write and never set again. Drawing goes on after a failure, so one
// run reports every file that could not be written, and main turns the flag into the exit code.
bool g_ok = true;

// A new QImage holds undefined pixels, so the fill is needed even for a transparent picture. The
// premultiplied format is the one QPainter blends into most efficiently.
QImage blank(int w, int h, const QColor& fill = Qt::transparent)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// Turns smoothing on for every drawing in one place. Plain QPainter is used only where a finished
// image is laid over another and there are no edges to smooth.
struct Painter : QPainter
{
    explicit Painter(QImage* image) : QPainter(image)
    {
        setRenderHint(QPainter::Antialiasing);
        setRenderHint(QPainter::TextAntialiasing);
    }
};

// The ending of the name picks the format: .jpg gives JPEG, .tif and .tiff give TIFF, and anything
// else, .gif included, gives PNG.
void save(const QImage& image, const QString& name)
{
    const QString path = QDir(g_folder).filePath(name);
    QImage out = image;
    const char* format = "png";
    // -1 leaves the quality to the format's default; only JPEG changes it.
    int quality = -1;
    if (name.endsWith(".jpg")) {
        // No alpha in JPEG: flatten over white.
        out = blank(image.width(), image.height(), Qt::white);
        // The temporary painter ends with this statement, so out is no longer being painted on
        // when the next line converts it.
        QPainter(&out).drawImage(0, 0, image);
        out = out.convertToFormat(QImage::Format_RGB32);
        format = "jpeg";
        // The highest quality, because the small button pieces and their masks are JPEG too and
        // block noise would show at their edges.
        quality = 100;
    } else if (name.endsWith(".tif") || name.endsWith(".tiff")) {
        format = "tiff";
    }
    // The format is passed explicitly, so the writer does not go by the file's ending; this is
    // what lets a .gif name hold PNG.
    QImageWriter writer(path, format);
    writer.setQuality(quality);
    writer.setCompression(1); // LZW for TIFF; the other formats ignore it
    // Premultiplied pixels are turned into plain ARGB, or into RGB32 when there is no alpha,
    // before they reach the format's writer.
    if (!writer.write(out.convertToFormat(out.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                : QImage::Format_RGB32))) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        g_ok = false;
    }
}

// An opaque picture over white and its mask, both from one drawing with alpha.
void saveMasked(const QImage& shape, const QString& name, const QString& maskName)
{
    // Half-transparent edge pixels are blended with white here, while their share of transparency
    // goes into the mask.
    QImage picture = blank(shape.width(), shape.height(), Qt::white);
    QPainter(&picture).drawImage(0, 0, shape);
    save(picture.convertToFormat(QImage::Format_RGB32), name);

    QImage mask(shape.size(), QImage::Format_RGB32);
    const QImage straight = shape.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            // The mask is inverted alpha: opaque 255 becomes 0 (black), alpha 64 becomes 191 and
            // fully transparent becomes 255 (white), so smoothed edges turn into greys.
            const int v = 255 - qAlpha(straight.pixel(x, y));
            mask.setPixel(x, y, qRgb(v, v, v));
        }
    save(mask, maskName);
}

// Sizes are in pixels, not points, so the text fills the same part of a picture whatever the
// screen's resolution. If this family is not installed Qt substitutes another, and the text widths
// change with it.
QFont font(int pixels, bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// top and bottom are picture coordinates, not relative to the shape painted, so callers pass the
// shape's own extent. Beyond the two ends the end colours continue.
QLinearGradient vertical(qreal top, qreal bottom, const QColor& from, const QColor& to)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    return g;
}

// ---- My Life pages: a card with a symbol and the page's title ----

QImage lifeCard(const QString& title, const QColor& accent)
{
    // The fill is opaque, so a card has no transparency and saving one as .jpg loses nothing to
    // the flattening.
    QImage image = blank(221, 202, paper);
    Painter p(&image);
    p.setPen(Qt::NoPen);
    // lighter(185) makes the accent 1.85 times as bright, a pale tint at the top that fades to the
    // paper colour at the bottom.
    p.setBrush(vertical(0, 202, accent.lighter(185), paper));
    p.drawRoundedRect(QRectF(6, 6, 209, 190), 14, 14);
    p.setPen(QPen(accent.lighter(130), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6.5, 6.5, 208, 189), 14, 14);
    p.setPen(accent.darker(140));
    p.setFont(font(17));
    // The title has the band from y 152 to 184. The symbols the callers add afterwards end at y
    // 140 or above, so a new symbol should keep to that space.
    p.drawText(QRectF(6, 152, 209, 32), Qt::AlignCenter, title);
    return image;
}

QImage focusPicture()
{
    QImage image = lifeCard(QStringLiteral("My Focus"), red);
    Painter p(&image);
    const QPointF c(110, 82);
    // Rings are painted from the largest down, each covering the middle of the last: radii 56, 42,
    // 28 and 14 in red, white, red, white.
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? QColor(Qt::white) : red);
        p.drawEllipse(c, 56 - i * 14, 56 - i * 14);
    }
    p.setPen(QPen(navy, 4, Qt::SolidLine, Qt::RoundCap));
    // The shaft stops 4 pixels short of the centre in both directions, so its round end stays
    // hidden under the arrowhead, whose tip is exactly at c.
    p.drawLine(c + QPointF(52, -52), c + QPointF(4, -4));
    p.setPen(Qt::NoPen);
    p.setBrush(navy);
    p.drawPolygon(QPolygonF({c, c + QPointF(14, -4), c + QPointF(4, -14)}));
    p.setBrush(amber);
    // Two feathers, mirror images across the shaft, both starting from its outer end.
    p.drawPolygon(QPolygonF({c + QPointF(52, -52), c + QPointF(64, -50), c + QPointF(54, -44)}));
    p.drawPolygon(QPolygonF({c + QPointF(52, -52), c + QPointF(50, -64), c + QPointF(44, -54)}));
    return image;
}

QImage missionPicture()
{
    QImage image = lifeCard(QStringLiteral("My Mission"), blue);
    Painter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(slate.lighter(150));
    // Painted from back to front: the far range, the main peak, its snow cap and then the flag.
    // The cap and the pole both start at the summit (110, 44), so moving the peak means moving all
    // three.
    p.drawPolygon(QPolygonF({{30, 140}, {88, 62}, {126, 112}, {146, 90}, {192, 140}}));
    p.setBrush(navy);
    p.drawPolygon(QPolygonF({{46, 140}, {110, 44}, {176, 140}}));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{110, 44}, {124, 65}, {114, 60}, {106, 68}, {97, 64}}));
    p.setPen(QPen(slate, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(110, 44), QPointF(110, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawPolygon(QPolygonF({{111, 14}, {138, 21}, {111, 29}}));
    return image;
}

QImage inspirationPicture()
{
    QImage image = lifeCard(QStringLiteral("My Inspiration"), amber);
    Painter p(&image);
    const QPointF c(110, 70);
    p.setPen(QPen(amber, 4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        // Angles start at -90 degrees because y grows downwards, which puts ray 0 straight up.
        // Steps of 45 degrees then go clockwise, and rays 3 to 5, at 45, 90 and 135 degrees, are
        // the ones pointing down.
        const double a = (i * 45 - 90) * M_PI / 180.0;
        if (i >= 3 && i <= 5)
            continue; // no rays below the bulb
        p.drawLine(c + QPointF(std::cos(a) * 46, std::sin(a) * 46),
                   c + QPointF(std::cos(a) * 60, std::sin(a) * 60));
    }
    // The third argument is the focal point: the pale spot sits up and to the left of the centre,
    // which makes the glass look round.
    QRadialGradient glow(c, 38, c - QPointF(10, 12));
    glow.setColorAt(0, QColor(0xFF, 0xF6, 0xC8));
    glow.setColorAt(1, amber);
    p.setPen(QPen(amber.darker(130), 2));
    p.setBrush(glow);
    QPainterPath bulb;
    bulb.moveTo(c + QPointF(-16, 30));
    bulb.cubicTo(c + QPointF(-18, 18), c + QPointF(-36, 8), c + QPointF(-36, -6));
    // The arc begins at the left end of its circle, (c.x - 36, c.y - 6), just where the first
    // curve stopped. The sweep of -180 goes clockwise over the top to the matching point on the
    // right, where the second curve takes over. Other numbers would add a straight joining line.
    bulb.arcTo(QRectF(c.x() - 36, c.y() - 42, 72, 72), 180, -180);
    bulb.cubicTo(c + QPointF(36, 8), c + QPointF(18, 18), c + QPointF(16, 30));
    bulb.closeSubpath();
    p.drawPath(bulb);
    p.setPen(Qt::NoPen);
    p.setBrush(slate);
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(c.x() - 16, c.y() + 33 + i * 8, 32, 6), 3, 3);
    return image;
}

QImage valuesPicture()
{
    QImage image = lifeCard(QStringLiteral("My Values"), teal);
    Painter p(&image);
    // The facet lines below reuse these corners, (84, 34), (136, 34) and the tip (110, 132), so
    // they have to change together with the outline.
    const QPolygonF gem({{62, 62}, {84, 34}, {136, 34}, {158, 62}, {110, 132}});
    p.setPen(QPen(teal.darker(150), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(vertical(34, 132, teal.lighter(160), teal));
    p.drawPolygon(gem);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(62, 62), QPointF(158, 62));
    p.drawPolyline(QPolygonF({{84, 34}, {96, 62}, {110, 34}, {124, 62}, {136, 34}}));
    p.drawPolyline(QPolygonF({{96, 62}, {110, 132}, {124, 62}}));
    p.setPen(Qt::NoPen);
    // Half-transparent white over one upper facet lets the gradient show through as a highlight.
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawPolygon(QPolygonF({{84, 34}, {96, 62}, {110, 34}}));
    return image;
}

QImage thoughtsPicture()
{
    QImage image = lifeCard(QStringLiteral("My Thoughts"), blue);
    Painter p(&image);
    p.setPen(QPen(blue.darker(130), 2));
    p.setBrush(Qt::white);
    QPainterPath cloud;
    cloud.addEllipse(QPointF(82, 70), 30, 26);
    cloud.addEllipse(QPointF(112, 56), 32, 28);
    cloud.addEllipse(QPointF(142, 72), 28, 24);
    cloud.addEllipse(QPointF(112, 88), 40, 22);
    p.drawPath(cloud.simplified());
    // Two shrinking bubbles lead away from the cloud to the lower left; they keep the pen and
    // brush set for it.
    p.drawEllipse(QPointF(74, 118), 9, 8);
    p.drawEllipse(QPointF(60, 134), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(blue.lighter(140));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(94 + i * 18, 74), 5, 5);
    return image;
}

QImage goalsPicture()
{
    QImage image = lifeCard(QStringLiteral("My Goals"), teal);
    Painter p(&image);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        // lighter(100) leaves a colour as it is, so the factors 160, 140, 120 and 100 run from a
        // pale first bar to full teal on the last.
        p.setBrush(teal.lighter(100 + (3 - i) * 20));
        // The bars share the base line y 128 and rise by 22 each: 22, 44, 66 and 88 high. The top
        // is worked out from the base because a rectangle is given by its upper left corner.
        p.drawRect(QRectF(40 + i * 34, 128 - (i + 1) * 22, 34, (i + 1) * 22));
    }
    QPolygonF star;
    // Ten corners at 36 degree steps alternate between radius 20 and 9, which makes five points
    // with the first straight up. The centre x of 159 is the middle of the tallest bar, and the
    // lowest points end near y 38, just above its top at 40.
    for (int i = 0; i < 10; ++i) {
        const double a = (i * 36 - 90) * M_PI / 180.0;
        const double r = i % 2 ? 9 : 20;
        star << QPointF(159 + std::cos(a) * r, 22 + std::sin(a) * r);
    }
    p.setBrush(amber);
    p.setPen(QPen(amber.darker(130), 1.5));
    p.drawPolygon(star);
    return image;
}

// ---- small icons ----

QImage searchIcon()
{
    QImage image = blank(27, 23);
    Painter p(&image);
    p.setPen(QPen(slate, 2.2));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(11.5, 9.5), 6, 6);
    p.setPen(QPen(slate, 3.2, Qt::SolidLine, Qt::RoundCap));
    // Starts where the circle's edge lies at 45 degrees, about (15.7, 13.7), so the handle meets
    // the lens without a gap.
    p.drawLine(QPointF(16, 14), QPointF(21, 19));
    return image;
}

// Used twice: saved as a picture of its own and enlarged inside padClipboardIcon, so a change here
// shows in both.
QImage clipboardIcon()
{
    QImage image = blank(26, 26);
    Painter p(&image);
    p.setPen(QPen(QColor(0x8A, 0x5A, 0x2B), 1));
    p.setBrush(QColor(0xB9, 0x80, 0x48));
    // The half coordinates put a line one pixel wide on pixel centres, which keeps it sharp; on
    // whole coordinates smoothing would spread it over two pixels. The other small icons do the
    // same.
    p.drawRoundedRect(QRectF(4.5, 3.5, 17, 21), 2.5, 2.5);
    p.setPen(QPen(QColor(0xC8, 0xCE, 0xD6), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 7.5, 11, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(slate);
    p.drawRoundedRect(QRectF(9, 1.5, 8, 5), 1.5, 1.5);
    p.setPen(QPen(slate.lighter(160), 1));
    // Four lines of text at y 11.5, 14.5, 17.5 and 20.5; the last ends at 13.5 instead of 16.5,
    // like the end of a paragraph.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(9.5, 11.5 + i * 3), QPointF(i == 3 ? 13.5 : 16.5, 11.5 + i * 3));
    return image;
}

QImage printIcon()
{
    QImage image = blank(32, 32);
    Painter p(&image);
    p.setPen(QPen(slate, 1));
    p.setBrush(Qt::white);
    // Three layers in order: the sheet going in, the body that hides its lower edge, and the
    // printed sheet over the front of the body.
    p.drawRect(QRectF(9.5, 3.5, 13, 10));
    p.setBrush(vertical(11, 25, QColor(0xB8, 0xC2, 0xCE), QColor(0x7D, 0x89, 0x96)));
    p.drawRoundedRect(QRectF(3.5, 11.5, 25, 13), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9.5, 19.5, 13, 9));
    p.setPen(QPen(slate.lighter(160), 1));
    p.drawLine(QPointF(11.5, 22.5), QPointF(20.5, 22.5));
    p.drawLine(QPointF(11.5, 25.5), QPointF(18.5, 25.5));
    p.setPen(Qt::NoPen);
    p.setBrush(teal);
    p.drawEllipse(QPointF(24.5, 15.5), 1.6, 1.6);
    return image;
}

QImage speakIcon()
{
    QImage image = blank(32, 32);
    Painter p(&image);
    p.setPen(QPen(navy, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(vertical(8, 24, blue.lighter(130), navy));
    p.drawPolygon(QPolygonF({{4, 12}, {10, 12}, {17, 5}, {17, 27}, {10, 20}, {4, 20}}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(blue, 2, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts in sixteenths of a degree, with 0 at three o'clock. Starting at -55 and
    // spanning 110 centres each wave on the right, facing away from the speaker.
    p.drawArc(QRectF(13, 10, 10, 12), -55 * 16, 110 * 16);
    p.drawArc(QRectF(12, 6, 16, 20), -55 * 16, 110 * 16);
    p.drawArc(QRectF(11, 2, 20, 28), -55 * 16, 110 * 16);
    return image;
}

QImage supportShape()
{
    QImage image = blank(32, 32);
    Painter p(&image);
    const QPointF c(16, 16);
    // Both circles are in one path, and the default odd-even rule leaves the inner one unfilled.
    // That hole stays transparent and so comes out white in the mask.
    QPainterPath ring;
    ring.addEllipse(c, 14, 14);
    ring.addEllipse(c, 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(ring);
    p.setBrush(red);
    for (int i = 0; i < 4; ++i) {
        QPainterPath band;
        band.moveTo(c);
        // Each band is a slice of 40 degrees centred on a diagonal: 25 to 65, 115 to 155, 205 to
        // 245 and 295 to 335. The path starts at the centre, so the slice reaches inwards until
        // the inner circle is subtracted.
        band.arcTo(QRectF(2, 2, 28, 28), 45 + i * 90 - 20, 40);
        band.closeSubpath();
        p.drawPath(band.subtracted([&] {
            QPainterPath hole;
            hole.addEllipse(c, 7, 7);
            return hole;
        }()));
    }
    // The outlines come last, so that they cover the edges where red and white meet.
    p.setPen(QPen(slate, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 14, 14);
    p.drawEllipse(c, 7, 7);
    return image;
}

QImage padlockShape(bool open)
{
    QImage image = blank(32, 32);
    Painter p(&image);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x8C, 0x96, 0xA3), 3.5, Qt::SolidLine, Qt::FlatCap));
    QPainterPath shackle;
    // When open, the shackle stands further right and its free end stops at y 12, clear of the
    // body that begins at 14.5. When closed, both ends go down to y 15.
    if (open) {
        shackle.moveTo(20, 15);
        shackle.lineTo(20, 10);
        shackle.arcTo(QRectF(20, 3, 10, 14), 180, -180);
        shackle.lineTo(30, 12);
    } else {
        shackle.moveTo(10, 15);
        shackle.lineTo(10, 10);
        shackle.arcTo(QRectF(10, 3, 12, 14), 180, -180);
        shackle.lineTo(22, 15);
    }
    // Drawn before the body, which then covers the flat ends of the shackle.
    p.drawPath(shackle);
    const QColor body = open ? teal : amber;
    p.setPen(QPen(body.darker(150), 1));
    p.setBrush(vertical(14, 30, body.lighter(130), body.darker(110)));
    p.drawRoundedRect(QRectF(5.5, 14.5, 21, 15), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(body.darker(200));
    p.drawEllipse(QPointF(16, 20.5), 2.4, 2.4);
    p.drawRect(QRectF(15, 21, 2, 5));
    return image;
}

QImage gearShape(int size, const QColor& colour)
{
    QImage image = blank(size, size);
    Painter p(&image);
    const QPointF c(size / 2.0, size / 2.0);
    // All radii follow from the size, so the gear can be drawn for the preferences picture at 32
    // pixels and for the menu button at 26. At 32 they are about 15, 11.5 and 4.8.
    const double outer = size * 0.47, inner = size * 0.36, hole = size * 0.15;
    QPolygonF teeth;
    for (int i = 0; i < 32; ++i) {
        // 32 corners lie 11.25 degrees apart; the extra half step keeps the teeth level with the
        // axes.
        const double a = i * M_PI / 16 + M_PI / 32;
        // The integer division groups the corners in pairs: 0 and 1 outside, 2 and 3 inside, and
        // so on, which makes eight teeth with flat tops.
        const double r = (i / 2) % 2 ? inner : outer;
        teeth << c + QPointF(std::cos(a) * r, std::sin(a) * r);
    }
    QPainterPath gear;
    gear.addPolygon(teeth);
    gear.closeSubpath();
    QPainterPath centre;
    centre.addEllipse(c, hole, hole);
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(vertical(0, size, colour.lighter(140), colour));
    // The hole is cut out of the path, not painted over, so the background shows through and the
    // mask picks it up.
    p.drawPath(gear.subtracted(centre));
    return image;
}

QImage programIcon()
{
    QImage image = blank(128, 126);
    Painter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    // The shadow: the same rounded square as the tile painted next, moved 3 pixels right and 4
    // down.
    p.drawRoundedRect(QRectF(8, 8, 114, 114), 26, 26);
    p.setBrush(vertical(4, 118, blue.lighter(125), navy));
    p.drawRoundedRect(QRectF(5, 4, 114, 114), 26, 26);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(5, 4, 114, 52), 26, 26);
    p.setPen(QPen(Qt::white, 15, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({{30, 58}, {54, 88}, {94, 30}}));
    // Shrunk with smooth scaling from the 32 pixel padlock's larger copy of itself, drawn at 42 so
    // it fits the lower right corner: from 74 it ends at 116, inside the tile.
    const QImage lock =
        padlockShape(false).scaled(42, 42, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage(QPointF(74, 74), lock);
    return image;
}

QImage corvaneLogo()
{
    QImage image = blank(103, 37);
    Painter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawEllipse(QPointF(15, 18.5), 12, 12);
    p.setBrush(Qt::white);
    // The crescent comes from a white disc laid over the red one, not from a hole, so it stays
    // white on any background.
    p.drawEllipse(QPointF(18, 18.5), 7, 7);
    p.setPen(navy);
    p.setFont(font(15));
    p.drawText(QRectF(30, 3, 73, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Corvane"));
    p.setPen(red);
    p.setFont(font(9, false));
    p.drawText(QRectF(31, 21, 73, 12), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("L A B S"));
    return image;
}

QImage dropArea()
{
    QImage image = blank(422, 50, paper);
    Painter p(&image);
    p.setPen(QPen(QColor(0x7A, 0x8C, 0xA8), 1.5, Qt::DashLine));
    p.setBrush(QColor(0xEE, 0xF3, 0xFA));
    p.drawRoundedRect(QRectF(1.5, 1.5, 419, 47), 8, 8);
    // The padlock is 32 high, so y 9 centres it in the strip of 50.
    p.drawImage(QPointF(118, 9), padlockShape(false));
    p.setPen(slate);
    p.setFont(font(14));
    p.drawText(QRectF(156, 0, 260, 50), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Drop Files Here to Encrypt"));
    return image;
}

// ---- pill button pieces: a pill 18 high, cut into ends and a middle ----

enum class PillLook
{
    Normal,
    Pressed,
    Disabled
};

// look changes two things: Pressed darkens the outline and the fill, and Disabled only greys the
// menu arrow. A disabled pill without a menu would therefore equal the normal one.
QImage pill(int width, bool menu, PillLook look)
{
    QImage image = blank(width, 18, Qt::white);
    Painter p(&image);
    const bool pressed = look == PillLook::Pressed;
    p.setPen(QPen(pressed ? QColor(0x5E, 0x6B, 0x7A) : QColor(0x8A, 0x93, 0x9E), 1));
    p.setBrush(pressed ? vertical(0, 18, QColor(0xA9, 0xB6, 0xC6), QColor(0xC9, 0xD3, 0xDF))
                       : vertical(0, 18, QColor(0xFF, 0xFF, 0xFF), QColor(0xD9, 0xDE, 0xE4)));
    p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, 17), 8.5, 8.5);
    if (menu) {
        // Measured from the right end. For the 48 wide pill the divider is at 28.5 and the arrow
        // spans 34 to 42, so all of it falls inside the 22 wide right piece, which starts at 26.
        const double x = width - 19.5;
        p.setPen(QPen(QColor(0xA3, 0xAB, 0xB5), 1));
        p.drawLine(QPointF(x, 3), QPointF(x, 15));
        p.setPen(Qt::NoPen);
        p.setBrush(look == PillLook::Disabled ? QColor(0xB4, 0xBA, 0xC1) : slate);
        p.drawPolygon(QPolygonF({{width - 14.0, 7.5}, {width - 6.0, 7.5}, {width - 10.0, 12}}));
    }
    return image;
}

// Black where the pill is, white outside. The shape spans the full width and height without the
// half pixel inset of pill, so the outline is kept as well.
QImage pillMask(int width)
{
    QImage shape = blank(width, 18);
    {
        // The inner block ends this painter before shape is used as a source below.
        Painter p(&shape);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(0, 0, width, 18), 9, 9);
    }
    QImage mask = blank(width, 18, Qt::white);
    QPainter(&mask).drawImage(0, 0, shape);
    return mask;
}

void savePillPieces()
{
    // All pieces are cut from pills of this one width, so the ends and the middle fit together
    // without a step.
    const int w = 48;
    const auto left = [](const QImage& image) { return image.copy(0, 0, 8, 18); };
    // Columns 20 to 27 of a pill without a menu are all alike, so this piece can be repeated or
    // stretched to any length between the ends.
    const auto mid = [w](const QImage& image) { return image.copy(w / 2 - 4, 0, 8, 18); };
    // The width counts back from the right edge: 8 gives columns 40 to 47, the bare round end, and
    // 22 gives columns 26 to 47 with the divider and the arrow.
    const auto right = [w](const QImage& image, int width) {
        return image.copy(w - width, 0, width, 18);
    };
    const QImage normal = pill(w, false, PillLook::Normal);
    const QImage normalMenu = pill(w, true, PillLook::Normal);
    const QImage disabledMenu = pill(w, true, PillLook::Disabled);
    const QImage pressed = pill(w, false, PillLook::Pressed);
    const QImage pressedMenu = pill(w, true, PillLook::Pressed);
    const QImage mask = pillMask(w);

    save(left(normal), "pop-norm-left.jpg");
    save(mid(normal), "pop-norm-mid.jpg");
    save(right(normal, 8), "pop-norm-right-nomenu.jpg");
    save(right(normalMenu, 22), "pop-norm-right.jpg");
    save(right(disabledMenu, 22), "pop-dis-right.jpg");
    save(left(pressed), "pop-click-left.jpg");
    save(mid(pressed), "pop-click-mid.jpg");
    save(right(pressed, 8), "pop-click-right-nomenu.jpg");
    save(right(pressedMenu, 22), "pop-click-right.jpg");
    save(left(mask), "mask_left.jpg");
    save(mid(mask), "mask_mid.jpg");
    save(right(mask, 8), "mask_right.jpg");
}

// ---- picture buttons of the pad: 51 x 52, a glyph on a rounded key ----

QImage buttonKey()
{
    // The base of the pad's picture buttons. Each button function takes a fresh copy and paints
    // its glyph on top, so a change here alters all of them alike.
    QImage image = blank(51, 52);
    Painter p(&image);
    p.setPen(QPen(QColor(0x8C, 0x99, 0xAA), 1));
    p.setBrush(vertical(2, 50, QColor(0xFB, 0xFC, 0xFE), QColor(0xD8, 0xDF, 0xE9)));
    p.drawRoundedRect(QRectF(2.5, 2.5, 46, 47), 10, 10);
    return image;
}

QImage plusMinusButton(bool plus)
{
    QImage image = buttonKey();
    Painter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(plus ? teal : red);
    // Both bars are centred on (25.5, 26), so the minus is the plus without its upright and sits
    // at the same height.
    p.drawRoundedRect(QRectF(13, 23, 25, 6), 3, 3);
    if (plus)
        p.drawRoundedRect(QRectF(22.5, 13.5, 6, 25), 3, 3);
    return image;
}

QImage helpButton()
{
    QImage image = buttonKey();
    Painter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawEllipse(QPointF(25.5, 26), 14, 14);
    p.setPen(Qt::white);
    p.setFont(font(20));
    // The text box is 28 square, the same square that encloses the disc, so centring the text in
    // it centres it on the disc.
    p.drawText(QRectF(11.5, 12, 28, 28), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

QImage deleteButton()
{
    QImage image = buttonKey();
    Painter p(&image);
    p.setPen(QPen(red.darker(130), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(red.lighter(125));
    // The bin narrows downwards, from 19 wide at the rim to 15 at the foot; the lid and its handle
    // are separate shapes resting on top.
    p.drawPolygon(QPolygonF({{16, 18}, {35, 18}, {33, 40}, {18, 40}}));
    p.drawRoundedRect(QRectF(13, 14, 25, 4), 2, 2);
    p.drawRect(QRectF(22, 10.5, 7, 3.5));
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(21 + i * 4.5, 22), QPointF(21 + i * 4.5, 36));
    return image;
}

QImage actionMenuButtonPicture()
{
    QImage image = buttonKey();
    Painter p(&image);
    // gearShape has a transparent background, so the key shows around the gear and through its
    // hole.
    p.drawImage(QPointF(9, 12), gearShape(26, slate.lighter(130)));
    p.setPen(Qt::NoPen);
    p.setBrush(slate);
    p.drawPolygon(QPolygonF({{35, 34}, {43, 34}, {39, 39}}));
    return image;
}

// ---- The pad's logo strip and its three buttons (51 x 52 tiles) ----

QImage padTile()
{
    // Like buttonKey, but with a shadow under a smaller square; the space to the right and below
    // is left for that shadow.
    QImage image = blank(51, 52);
    Painter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawRoundedRect(QRectF(4, 5, 45, 45), 9, 9);
    p.setPen(QPen(QColor(0x6B, 0x76, 0x82), 1));
    p.setBrush(vertical(2, 48, Qt::white, QColor(0xDC, 0xE3, 0xEC)));
    p.drawRoundedRect(QRectF(2.5, 2.5, 45, 45), 9, 9);
    return image;
}

QImage padInboxIcon()
{
    QImage image = padTile();
    Painter p(&image);
    p.setPen(QPen(navy, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(sky);
    p.drawPolygon(QPolygonF({{10, 26}, {16, 14}, {34, 14}, {40, 26}, {40, 38}, {10, 38}}));
    p.setBrush(Qt::white);
    // The front panel repeats the tray's lower corners and dips to y 30 in the middle, which makes
    // the opening of the tray. It has to be painted after the tray.
    p.drawPolygon(QPolygonF({{10, 26}, {19, 26}, {21, 30}, {29, 30}, {31, 26}, {40, 26},
                             {40, 38}, {10, 38}}));
    p.setPen(Qt::NoPen);
    p.setBrush(teal);
    // The badge reaches from x 28 to 44 and y 5 to 21, overlapping the tray but staying inside the
    // tile. The plus has arms of 4.5 around the same centre.
    p.drawEllipse(QPointF(36, 13), 8, 8);
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(36, 8.5), QPointF(36, 17.5));
    p.drawLine(QPointF(31.5, 13), QPointF(40.5, 13));
    return image;
}

QImage padDiskIcon()
{
    QImage image = padTile();
    Painter p(&image);
    p.setPen(QPen(navy, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(vertical(10, 40, blue.lighter(120), navy));
    // The upper right corner is cut off between (35, 10) and (40, 15), as on a floppy disk; the
    // shutter and the label follow on top.
    p.drawPolygon(QPolygonF({{11, 10}, {35, 10}, {40, 15}, {40, 40}, {11, 40}}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0xCE, 0xD6));
    p.drawRect(QRectF(17, 11, 15, 9));
    p.setBrush(navy);
    p.drawRect(QRectF(27, 12.5, 3, 6));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(15, 25, 21, 14), 1.5, 1.5);
    p.setPen(QPen(slate.lighter(160), 1));
    p.drawLine(QPointF(18, 30), QPointF(33, 30));
    p.drawLine(QPointF(18, 34), QPointF(30, 34));
    return image;
}

QImage padClipboardIcon()
{
    QImage image = padTile();
    Painter p(&image);
    // Enlarges the 26 pixel icon to 30; its transparent edges let the tile show.
    p.drawImage(QRectF(8, 9, 30, 30), clipboardIcon());
    p.setPen(QPen(amber.darker(130), 1));
    p.setBrush(amber);
    p.drawPolygon(QPolygonF({{28, 31}, {35, 31}, {35, 27}, {43, 34}, {35, 41}, {35, 37}, {28, 37}}));
    return image;
}

QImage padLogoStrip()
{
    QImage image = blank(46, 158);
    Painter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 155));
    p.drawRoundedRect(QRectF(1, 1, 44, 156), 10, 10);
    p.setBrush(red);
    p.drawEllipse(QPointF(23, 22), 13, 13);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(26, 22), 7.5, 7.5);
    // Everything drawn after these two lines is turned: x runs up the strip from y 150 and y runs
    // to the right from x 23. The discs are painted earlier because they use upright coordinates.
    // Text 110 long ends at y 40, below the red disc, which ends at 35.
    p.translate(23, 150);
    p.rotate(-90);
    p.setPen(navy);
    p.setFont(font(17));
    p.drawText(QRectF(0, -16, 110, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Corvane"));
    p.setPen(blue);
    p.setFont(font(9, false));
    // In the turned axes y 4 to 16 is x 27 to 39 on the strip, so the small line stands just right
    // of the large one.
    p.drawText(QRectF(1, 4, 110, 12), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("N A N O V O S K E L"));
    return image;
}

} // namespace

// ---- The utility tool ----

// Two database drums joined by a turning arrow: a database being worked on.
QImage processShape()
{
    QImage image = blank(128, 126);
    Painter p(&image);
    auto drum = [&p](qreal x, qreal y, qreal w, qreal h, const QColor& colour) {
        // The height of the ellipse that closes the drum at each end, taken from the drum's height
        // so that both drums have the same slant.
        const qreal lid = h * 0.22;
        p.setPen(QPen(colour.darker(160), 1.5));
        p.setBrush(vertical(y, y + h, colour.lighter(150), colour));
        QPainterPath body;
        body.moveTo(x, y + lid / 2);
        body.lineTo(x, y + h - lid / 2);
        // arcTo takes whole degrees: from 180 it runs 180 anticlockwise, along the bottom to the
        // right side. The drawArc calls below need the factor 16.
        body.arcTo(QRectF(x, y + h - lid, w, lid), 180, 180);
        body.lineTo(x + w, y + lid / 2);
        body.closeSubpath();
        p.drawPath(body);
        p.setBrush(colour.lighter(170));
        // The lighter lid covers the straight line that closeSubpath drew across the top.
        p.drawEllipse(QRectF(x, y, w, lid));
        p.setBrush(Qt::NoBrush);
        // Lower halves of the same ellipse at 33 and 58 percent of the height, which divide the
        // drum into three discs.
        p.drawArc(QRectF(x, y + h * 0.33, w, lid), 180 * 16, 180 * 16);
        p.drawArc(QRectF(x, y + h * 0.58, w, lid), 180 * 16, 180 * 16);
    };
    drum(8, 20, 58, 84, blue);
    drum(70, 36, 50, 72, teal);
    p.setPen(QPen(amber.darker(120), 7, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // From 20 to 160 degrees, an arch over both drums; the triangle below sits on its right end as
    // the arrowhead.
    p.drawArc(QRectF(34, 4, 64, 40), 20 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(amber.darker(120));
    p.drawPolygon(QPolygonF({{88, 2}, {102, 20}, {82, 22}}));
    return image;
}

// The layout follows from the height: the mark fills a square of side h and the text begins at x =
// h. Only the blue disc's shift of 6 pixels is fixed.
QImage toolLogo(int w, int h)
{
    QImage image = blank(w, h);
    Painter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawEllipse(QPointF(h / 2.0, h / 2.0), h * 0.34, h * 0.34);
    p.setBrush(blue);
    p.drawEllipse(QPointF(h / 2.0 + 6, h / 2.0), h * 0.2, h * 0.2);
    p.setPen(navy);
    p.setFont(font(h / 3));
    // The two lines of text meet at 62 percent of the height: the upper is aligned to the bottom
    // of its box, the lower to the top, so they stay together at any size.
    p.drawText(QRectF(h, 0, w - h, h * 0.62), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("Corvane"));
    p.setPen(red);
    p.setFont(font(h / 6, false));
    p.drawText(QRectF(h + 2, h * 0.62, w - h, h * 0.3), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("L A B S   ·   U T I L I T I E S"));
    return image;
}

QImage verticalLogo()
{
    QImage image = blank(40, 160);
    Painter p(&image);
    // Moves the origin to the lower left corner and turns left, so the 160 x 40 logo fills the 40
    // x 160 picture exactly and reads upwards.
    p.translate(0, 160);
    p.rotate(-90);
    p.drawImage(QPointF(0, 0), toolLogo(160, 40));
    return image;
}

QImage sqliteBanner()
{
    QImage image = blank(337, 109, paper);
    Painter p(&image);
    p.setPen(QPen(QColor(0x7A, 0x8C, 0xA8), 1));
    p.setBrush(vertical(0, 109, sky, paper));
    p.drawRoundedRect(QRectF(0.5, 0.5, 336, 108), 10, 10);
    // Scales the 128 x 126 picture to 86 x 85, which nearly keeps its proportions.
    p.drawImage(QRectF(16, 12, 86, 85), processShape());
    p.setPen(navy);
    p.setFont(font(28));
    p.drawText(QRectF(116, 14, 214, 48), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("SQLite"));
    p.setPen(slate);
    p.setFont(font(13, false));
    p.drawText(QRectF(118, 60, 214, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Database Location"));
    return image;
}

int main(int argc, char** argv)
{
    // Has to exist before the first picture, since Qt cannot draw text without a GUI application
    // object.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawpictures <folder>\n");
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    // Makes missing parent folders too and accepts a folder that already exists. If it cannot be
    // made, each save reports its own failure.
    QDir().mkpath(g_folder);

    save(focusPicture(), "focuspic.png");
    save(missionPicture(), "mission.gif");
    save(inspirationPicture(), "inspiration.png");
    save(valuesPicture(), "values.gif");
    save(thoughtsPicture(), "thoughts.png");
    save(goalsPicture(), "goals.jpg");
    save(searchIcon(), "search.png");
    save(corvaneLogo(), "Corvane_red_blue_tp_100.png");
    save(dropArea(), "dropfilesheretoencrypy.png");
    save(printIcon(), "print.png");
    save(speakIcon(), "speak.png");
    savePillPieces();
    // saveMasked is for shapes with transparent parts; it writes two files, and both names have to
    // be given.
    saveMasked(supportShape(), "support.png", "supportMask.png");
    save(programIcon(), "ico_Voskelpro.png");
    saveMasked(padlockShape(true), "unlock.png", "unlockMask.png");
    saveMasked(padlockShape(false), "lock.png", "lockMask.png");
    saveMasked(gearShape(32, slate.lighter(120)), "prefs.png", "prefsMask.png");
    save(clipboardIcon(), "ico_clipboard.png");
    save(actionMenuButtonPicture(), "actionMenuButton.tif");
    save(plusMinusButton(true), "AddButton.tif");
    save(deleteButton(), "DeleteButton.tiff");
    save(helpButton(), "HelpButton.tif");
    save(plusMinusButton(false), "RemoveButton.tif");
    save(padInboxIcon(), "addrecord small.png");
    save(padDiskIcon(), "savetodisk.png");
    save(padClipboardIcon(), "copytoclipboard.png");
    save(padLogoStrip(), "Corvane_red_blue_tp155_vert.png");
    save(toolLogo(301, 80), "Corvane_red_blue_tp.png");
    save(verticalLogo(), "Corvane_vert.png");
    saveMasked(processShape(), "process.png", "processMask.png");
    save(sqliteBanner(), "sqlite.gif");
    // 0 only when every picture was written; a wrong call has already returned 2.
    return g_ok ? 0 : 1;
}
