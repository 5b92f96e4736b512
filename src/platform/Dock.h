#pragma once

// Linux desktops have no Dock tile to mark. The mark a message asks for is recorded
// instead, so callers need no platform test and tests can see what was asked.
namespace platform::Dock {

enum class Mark { None, Note, Caution };

bool isAvailable();
void drawMark(Mark mark);
void reset();
Mark currentMark();

} // namespace platform::Dock
