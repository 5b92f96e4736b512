#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <functional>
#include <optional>

// A canvas that can draw through an off-screen picture of its own size, for a window system
// that would otherwise show a drawing half done. Qt already composes every widget off-screen,
// so here it paints directly; the buffered path is kept for a system version query that says
// the screen is drawn to straight away.
class BufferedCanvas : public platform::Canvas
{
    Q_OBJECT

public:
    using VersionQuery = std::function<std::optional<int>()>;

    explicit BufferedCanvas(QWidget* parent = nullptr);

    // Buffered: the buffer, made when there is none yet. Unbuffered, or when no buffer can be
    // made: nullptr, since Qt draws on a control only inside its paint event (use Refresh).
    QImage* Buffer();
    // Buffered with a buffer: the buffer's mask, made all black (nothing left out) when the
    // buffer has none. Where the mask is white the buffer's pixel is left out when drawn, grey
    // lets part of it through. Otherwise nullptr; a new buffer starts without a mask.
    QImage* Mask();
    void Refresh(bool eraseBackground = true) override;
    void RefreshRect(int x, int y, int w, int h, bool eraseBackground = true) override;
    bool RequiresBuffering() const { return isBuffered; }
    void Update();
    void UpdateRect(int x, int y, int w, int h);

    // Decides for canvases made afterwards; an empty query restores the system's.
    static void setVersionQuery(VersionQuery query);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A picture for the buffer, or a null one when there is no memory for it.
    virtual QImage newPicture(const QSize& size, QImage::Format format) const;

private:
    bool NewBuffer();
    void paintBuffer();
    QImage maskedBuffer() const;

    bool isBuffered = false;
    QImage mBuffer;
    QImage mMask;
};
