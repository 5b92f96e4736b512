#pragma once

#include <QWidget>
#include <QWindow>

// What a window's frame is given: its kind and its title-bar buttons, without the hints Qt
// adds of its own (the system menu).
namespace WindowFrames {

// The hints every frame of ours carries: only the buttons named are shown.
constexpr Qt::WindowFlags kTitled = Qt::CustomizeWindowHint | Qt::WindowTitleHint;

inline Qt::WindowFlags of(const QWidget* window)
{
    return window->windowFlags() &
           (Qt::WindowType_Mask | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
            Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
            Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint);
}

// Shown, so that its layout has set its limits.
inline bool isFixedSize(const QWidget* window)
{
    return window->minimumSize() == window->maximumSize();
}

// The frame drawn around a shown window, as the window system tells it now: the widget's own
// copy is refreshed only when the window moves, and may hold one measured before the window
// manager had drawn it, or while it was drawing it.
inline QRect frameOf(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameGeometry() : window->frameGeometry();
}

// Once the window manager has framed the window: its frame drawn whole around it.
inline bool isFramed(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (!handle)
        return false;
    const QRect frame = handle->frameGeometry();
    return frame != handle->geometry() && frame.contains(handle->geometry());
}

} // namespace WindowFrames
