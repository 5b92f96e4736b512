/*
 * Paints content into an off-screen image and copies that to the widget, or leaves the work to
 * Canvas when buffering is off. Refresh and RefreshRect redraw the content into a new buffer,
 * Update and UpdateRect show the buffer there is, and paintEvent makes one if it is absent or has
 * the wrong size.
 */
#include "BufferedCanvas.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int firstUnbufferedVersion = 0x1000;

BufferedCanvas::VersionQuery& versionQuery()
{
    static BufferedCanvas::VersionQuery query;
    return query;
}

std::optional<int> systemVersion()
{
    const auto& query = versionQuery();
    return query ? query() : std::optional<int>(firstUnbufferedVersion);
}

} // namespace

BufferedCanvas::BufferedCanvas(QWidget* parent) : Canvas(parent)
{
    const std::optional<int> version = systemVersion();
    // An unknown version counts as old and gets a buffer. With no query set, systemVersion returns
    // the threshold itself, which turns buffering off.
    isBuffered = !version || *version < firstUnbufferedVersion;
}

void BufferedCanvas::setVersionQuery(VersionQuery query)
{
    // Canvases already built keep their mode, as the version is read in the constructor.
    versionQuery() = std::move(query);
}

QImage* BufferedCanvas::Buffer()
{
    if (!isBuffered || (mBuffer.isNull() && !NewBuffer()))
        return nullptr;
    return &mBuffer;
}

QImage* BufferedCanvas::Mask()
{
    if (!isBuffered || mBuffer.isNull())
        return nullptr;
    if (mMask.isNull()) {
        // The mask must match the buffer's size for setAlphaChannel in maskedBuffer.
        mMask = QImage(mBuffer.size(), QImage::Format_RGB32);
        if (mMask.isNull())
            return nullptr;
        mMask.fill(Qt::black);
    }
    return &mMask;
}

void BufferedCanvas::Refresh(bool eraseBackground)
{
    if (!isBuffered) {
        Canvas::Refresh(eraseBackground);
        return;
    }
    // NewBuffer also drops the mask, so it has to be painted again after a Refresh.
    if (!NewBuffer())
        return;
    paintBuffer();
    if (eraseBackground)
        update();
    else
        Update();
}

void BufferedCanvas::RefreshRect(int x, int y, int w, int h, bool eraseBackground)
{
    if (!isBuffered) {
        Canvas::RefreshRect(x, y, w, h, eraseBackground);
        return;
    }
    if (!NewBuffer())
        return;
    paintBuffer();
    if (eraseBackground)
        update(x, y, w, h);
    else
        repaint(x, y, w, h);
}

void BufferedCanvas::Update()
{
    // This cannot loop, because Refresh(true) ends in update() and not in Update().
    if (mBuffer.isNull())
        Refresh(true);
    else
        repaint();
}

void BufferedCanvas::UpdateRect(int x, int y, int w, int h)
{
    if (mBuffer.isNull())
        RefreshRect(x, y, w, h, true);
    else
        repaint(x, y, w, h);
}

void BufferedCanvas::paintEvent(QPaintEvent* event)
{
    if (!isBuffered) {
        Canvas::paintEvent(event);
        return;
    }
    if (mBuffer.isNull() || mBuffer.size() != size()) {
        // On failure isBuffered is now false and another paint is queued, which goes to Canvas.
        if (!NewBuffer())
            return;
        paintBuffer();
    }
    QPainter g(this);
    g.drawImage(0, 0, maskedBuffer());
}

QImage BufferedCanvas::newPicture(const QSize& size, QImage::Format format) const
{
    return QImage(size, format);
}

// A fresh buffer every time; without memory for one the canvas paints directly from now on.
bool BufferedCanvas::NewBuffer()
{
    mMask = QImage();
    mBuffer = newPicture(size(), QImage::Format_ARGB32_Premultiplied);
    if (mBuffer.isNull())
        mBuffer = newPicture(size(), QImage::Format_RGB16);
    if (!mBuffer.isNull()) {
        mBuffer.fill(Qt::transparent);
        return true;
    }
    isBuffered = false;
    update();
    return false;
}

void BufferedCanvas::paintBuffer()
{
    QPainter g(&mBuffer);
    drawContent(g);
}

// The buffer as it reaches the screen: the mask's black keeps a pixel, its white leaves it out.
QImage BufferedCanvas::maskedBuffer() const
{
    if (mMask.isNull())
        return mBuffer;
    QImage shown = mBuffer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage kept = mMask.convertToFormat(QImage::Format_Grayscale8);
    // Mask black, 0, becomes alpha 255, and white, 255, becomes 0.
    kept.invertPixels();
    shown.setAlphaChannel(kept);
    return shown;
}
