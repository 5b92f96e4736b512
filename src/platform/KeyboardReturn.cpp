#include "KeyboardReturn.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace platform {

void KeyboardReturn::watch(QWidget* window, QWidget* to)
{
    new KeyboardReturn(window, to);
}

KeyboardReturn::KeyboardReturn(QWidget* window, QWidget* to)
    : QObject(window), m_window(window), m_to(to), m_toOwner(!to)
{
    window->installEventFilter(this);
}

bool KeyboardReturn::eventFilter(QObject* watched, QEvent* event)
{
    // Our own hide, not a window manager's minimising.
    if (watched != m_window || event->type() != QEvent::Hide || event->spontaneous())
        return false;
    QWidget* to = m_to;
    if (m_toOwner && m_window->parentWidget())
        to = m_window->parentWidget()->window();
    if (!to || !to->isVisible())
        return false;
    // The keyboard is taken from no other window that holds it (one closed just before holds
    // nothing). A window closed at once may not have been given it yet: `to` still holds it.
    const QWidget* active = QApplication::activeWindow();
    if (active && active != m_window && active != to && active->isVisible())
        return false;
    to->activateWindow();
    return false;
}

} // namespace platform
