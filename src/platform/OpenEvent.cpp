/*
 * Sends a control an Open event directly, so it is handled before raise() returns.
 */
#include "OpenEvent.h"

#include <QCoreApplication>
#include <QWidget>

namespace platform {

OpenEvent::OpenEvent() : QEvent(eventType()) {}

QEvent::Type OpenEvent::eventType()
{
    // Registered once, as each registration takes a new number.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void OpenEvent::raise(QWidget* control)
{
    OpenEvent event;
    QCoreApplication::sendEvent(control, &event);
}

} // namespace platform
