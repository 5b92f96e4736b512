#include "WindowFrame.h"

#include "KeyboardReturn.h"
#include "WindowPlacement.h"

#include <QEvent>
#include <QWidget>

namespace platform {

namespace {

Qt::WindowFlags kindFlags(WindowFrame::Kind kind)
{
    switch (kind) {
    case WindowFrame::Sheet:
        return Qt::Dialog;
    case WindowFrame::Floating:
        return Qt::Window | Qt::WindowStaysOnTopHint;
    case WindowFrame::Document:
        break;
    }
    return Qt::Window;
}

} // namespace

void WindowFrame::set(QWidget* window, Kind kind, Buttons buttons)
{
    // Without the customize hint Qt adds the buttons it thinks the kind should have.
    Qt::WindowFlags flags = kindFlags(kind) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags.setFlag(Qt::WindowCloseButtonHint, buttons.testFlag(CloseButton));
    flags.setFlag(Qt::WindowMinimizeButtonHint, buttons.testFlag(MinimizeButton));
    flags.setFlag(Qt::WindowMaximizeButtonHint, buttons.testFlag(ZoomButton));
    window->setWindowFlags(flags);
    WindowPlacement::watch(window);
    if (kind == Sheet)
        KeyboardReturn::watch(window);
    if (!buttons.testFlag(MinimizeButton))
        new WindowFrame(window);
}

WindowFrame::WindowFrame(QWidget* window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

bool WindowFrame::eventFilter(QObject* watched, QEvent* event)
{
    // After the window manager has done its part, or it would undo ours.
    if (watched == m_window && event->type() == QEvent::WindowStateChange &&
        m_window->isMinimized())
        QMetaObject::invokeMethod(this, &WindowFrame::restore, Qt::QueuedConnection);
    return false;
}

void WindowFrame::restore()
{
    QWidget* owner = m_window->parentWidget() ? m_window->parentWidget()->window() : nullptr;
    for (QWidget* window : {owner, m_window}) {
        if (window && window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
    // The window manager gives the focus back to neither: keys typed next would go nowhere.
    m_window->activateWindow();
}

} // namespace platform
