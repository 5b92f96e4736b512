#pragma once

#include <optional>

class QWidget;

// Window transitions: Linux window managers offer no flip or cube, so a window fades out by
// its opacity, which only a compositing manager shows.
namespace platform::WindowTransition {

// True where the window can fade: an X11 display with a compositing manager running.
bool isAvailable(QWidget* window);

// Fades the window out over durationMs and returns when the fade has ended, never later;
// user input waits meanwhile.
void fadeOut(QWidget* window, int durationMs);

// Tests decide what isAvailable() says; std::nullopt asks the display again.
void setAvailableForTesting(std::optional<bool> available);

} // namespace platform::WindowTransition
