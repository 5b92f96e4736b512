#pragma once

#include "platform/Canvas.h"

#include <QImage>

// A bar the user drags to share a window's room between the controls on either side. A bar
// narrower than it is high is vertical and moves sideways; any other bar moves up and down.
// It finds its neighbours in its window's form by position and kind, keeps Minimum and
// Maximum pixels from the window's edges, collapses on a contextual click and comes back on
// the next, and raises Moved.
class Splitter : public platform::Canvas
{
    Q_OBJECT

public:
    explicit Splitter(QWidget* parent = nullptr);

    int Minimum = 0;
    int Maximum = 0;
    int restorePos = 0;
    bool Minimized = false;
    bool Lock = false;
    bool enableLock = false;

    void ToggleMinimized(bool toFarSide, bool force);

    // The padlock shared by all bars; null until the first bar opens.
    static QImage LockPicture();

Q_SIGNALS:
    void Moved();

protected:
    bool event(QEvent* event) override;
    void Event_Open() override;
    void Event_MouseEnter() override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Event_Paint(QPainter& g) override;

    bool IsVertical() const { return width() < height(); }
    void PickCursor();
    void VerticalSplit(int delta);
    void HorizontalSplit(int delta);
    void DrawHandlePoint(QPainter& g, int x, int y);
    static void CreateLock();

    int mXAnchor = 0;
    int mYAnchor = 0;

private:
    void split(int delta, bool vertical);
    bool chosen(const QWidget* control, const QRect& bar, bool vertical) const;
    QRect bounds(const QWidget* control) const;
    void setBounds(QWidget* control, const QRect& rect);
    QSize contentSize() const;
};
