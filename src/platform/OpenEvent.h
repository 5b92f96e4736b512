#pragma once

#include <QEvent>

class QWidget;

namespace platform {

// The framework's Open event of a control: sent once to every control of a window, in
// creation order, after the window's form has built them and before the window opens.
class OpenEvent : public QEvent
{
public:
    OpenEvent();

    static QEvent::Type eventType();
    static void raise(QWidget* control);
};

} // namespace platform
