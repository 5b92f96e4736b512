/*
 * Translates Qt's widget events into the virtual Event_ functions, whose base versions emit the
 * matching signal or, for a press or a key, ask the window's handler. The answer to a press is
 * kept in m_tracking and decides whether its drags and release are passed on.
 */
#include "Canvas.h"

#include "Keys.h"
#include "OpenEvent.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    // Without this Qt sends moves only while a button is held, and mouseMoveEvent would never
    // reach Event_MouseMove.
    setMouseTracking(true);
}

void Canvas::setBackdrop(const QImage& picture)
{
    m_backdrop = picture;
    update();
}

void Canvas::Refresh(bool)
{
    // Paints before it returns, so a Paint handler that calls this would recurse.
    repaint();
}

void Canvas::RefreshRect(int x, int y, int w, int h, bool)
{
    repaint(x, y, w, h);
}

void Canvas::Event_Open()
{
    Q_EMIT Open();
}

void Canvas::Event_Paint(QPainter& g)
{
    Q_EMIT Paint(g);
}

bool Canvas::Event_MouseDown(int x, int y)
{
    // A handler that is not set counts as not handled, so the press is not tracked.
    return onMouseDown && onMouseDown(x, y);
}

void Canvas::Event_MouseDrag(int x, int y)
{
    Q_EMIT MouseDrag(x, y);
}

void Canvas::Event_MouseUp(int x, int y)
{
    Q_EMIT MouseUp(x, y);
}

void Canvas::Event_MouseMove(int x, int y)
{
    Q_EMIT MouseMove(x, y);
}

void Canvas::Event_MouseEnter()
{
    Q_EMIT MouseEnter();
}

void Canvas::Event_MouseExit()
{
    Q_EMIT MouseExit();
}

bool Canvas::Event_KeyDown(const QString& key)
{
    return onKeyDown && onKeyDown(key);
}

void Canvas::drawContent(QPainter& g)
{
    if (!m_backdrop.isNull())
        g.drawImage(0, 0, m_backdrop);
    Event_Paint(g);
}

bool Canvas::event(QEvent* event)
{
    if (event->type() == OpenEvent::eventType()) {
        // Open is raised once per canvas; a repeated event is consumed without effect.
        if (!m_opened) {
            m_opened = true;
            Event_Open();
        }
        return true;
    }
    return QWidget::event(event);
}

void Canvas::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    drawContent(g);
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Set before Event_MouseDown, so that an override can already ask IsContextualClick().
    m_contextualPress = event->button() == Qt::RightButton;
    m_tracking = Event_MouseDown(p.x(), p.y());
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->buttons() == Qt::NoButton)
        Event_MouseMove(p.x(), p.y());
    else if (m_tracking)
        Event_MouseDrag(p.x(), p.y());
}

void Canvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    const QPoint p = event->position().toPoint();
    Event_MouseUp(p.x(), p.y());
}

void Canvas::enterEvent(QEnterEvent*)
{
    Event_MouseEnter();
}

void Canvas::leaveEvent(QEvent*)
{
    Event_MouseExit();
}

void Canvas::keyPressEvent(QKeyEvent* event)
{
    // An ignored key event goes on to the parent widget.
    if (!Event_KeyDown(Keys::keyText(*event)))
        event->ignore();
}

} // namespace platform
