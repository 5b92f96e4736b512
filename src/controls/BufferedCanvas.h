#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <functional>
#include <optional>

// A canvas that can draw through an off-screen picture of its own size. Whether it does is
// decided from the system version ("sysv" encoding, 0x1049 for 10.4.9): only below 10.0, or
// when no version can be had. Qt composes every widget off-screen already, as the 10.0
// systems did, so the version reported here is 10.0 and the canvas paints directly; the
// buffered path stays for a query that says otherwise.
class BufferedCanvas : public platform::Canvas
{
    Q_OBJECT

public:
    using VersionQuery = std::function<std::optional<int>()>;

    explicit BufferedCanvas(QWidget* parent = nullptr);

    // Buffered: the buffer, made when there is none yet. Unbuffered, or when no buffer can be
    // made: nullptr, since Qt draws on a control only inside its paint event (use Refresh).
    QImage* Buffer();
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

    bool isBuffered = false;
    QImage mBuffer;
};
