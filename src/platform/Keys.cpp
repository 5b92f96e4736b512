/*
 * Turns a key event into handler text: the arrows have no text of their own, so they are mapped
 * before event.text() is asked.
 */
#include "Keys.h"

#include <QKeyEvent>

namespace platform::Keys {

QString keyText(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    default:
        return event.text();
    }
}

} // namespace platform::Keys
