#pragma once

#include <QWidget>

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

} // namespace WindowFrames
