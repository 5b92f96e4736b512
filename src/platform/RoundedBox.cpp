#include "RoundedBox.h"

#include "Keys.h"

#include <QKeyEvent>
#include <QPainter>

namespace platform {

RoundedBox::RoundedBox(QWidget* parent) : QWidget(parent) {}

void RoundedBox::setCornerSize(int width, int height)
{
    m_corner = QSize(width, height);
    update();
}

void RoundedBox::setBorder(const QColor& colour, int width)
{
    m_borderColour = colour;
    m_borderWidth = width;
    update();
}

void RoundedBox::setFillColour(const QColor& colour)
{
    m_fill = colour;
    update();
}

void RoundedBox::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal inset = m_borderWidth / 2.0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    g.setPen(m_borderWidth > 0 ? QPen(m_borderColour, m_borderWidth) : QPen(Qt::NoPen));
    g.setBrush(m_fill);
    // The corner size is the ellipse's, the radii half of it.
    g.drawRoundedRect(box, m_corner.width() / 2.0, m_corner.height() / 2.0);
}

void RoundedBox::keyPressEvent(QKeyEvent* event)
{
    // Keys that a control inside left unhandled come here too; they are not the box's own.
    if (!(hasFocus() && onKeyDown && onKeyDown(Keys::keyText(*event))))
        QWidget::keyPressEvent(event);
}

} // namespace platform
