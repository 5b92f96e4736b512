#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace platform {

// The framework's canvas: a control the program paints itself, over an optional backdrop
// picture. Events without a result are signals; the window answers MouseDown and KeyDown
// through handlers that return whether they handled the event. A subclass that takes an
// event for itself overrides its Event_ function, and the window no longer sees it.
class Canvas : public QWidget
{
    Q_OBJECT

public:
    explicit Canvas(QWidget* parent = nullptr);

    QImage backdrop() const { return m_backdrop; }
    // Shows the picture at once, at its own size, at the top-left corner.
    void setBackdrop(const QImage& picture);

    // Repaints now. The flag is the framework's erase flag: Qt always composes a control
    // over its container, so there is nothing left to erase.
    virtual void Refresh(bool eraseBackground = true);
    virtual void RefreshRect(int x, int y, int w, int h, bool eraseBackground = true);

    // True claims the press: its drags and its release follow.
    std::function<bool(int x, int y)> onMouseDown;
    // True consumes the key; otherwise it goes on to the window.
    std::function<bool(const QString& key)> onKeyDown;

Q_SIGNALS:
    void Open();
    void Paint(QPainter& g);
    void MouseDrag(int x, int y);
    void MouseUp(int x, int y);
    void MouseMove(int x, int y);
    void MouseEnter();
    void MouseExit();

protected:
    virtual void Event_Open();
    virtual void Event_Paint(QPainter& g);
    virtual bool Event_MouseDown(int x, int y);
    virtual void Event_MouseDrag(int x, int y);
    virtual void Event_MouseUp(int x, int y);
    virtual void Event_MouseMove(int x, int y);
    virtual void Event_MouseEnter();
    virtual void Event_MouseExit();
    virtual bool Event_KeyDown(const QString& key);

    // The press being handled is a contextual click (the right button).
    bool IsContextualClick() const { return m_contextualPress; }
    // The backdrop, then the Paint event.
    void drawContent(QPainter& g);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_backdrop;
    bool m_opened = false;
    bool m_tracking = false;
    bool m_contextualPress = false;
};

} // namespace platform
