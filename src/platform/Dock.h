#pragma once

// Linux has no Dock tile: the mark a message asks for is only recorded, so the
// code that asks for it behaves as it would with a Dock.
namespace platform::Dock {

enum class Mark { None, Note, Caution };

bool isAvailable();
void drawMark(Mark mark);
void reset();
Mark currentMark();

} // namespace platform::Dock
