/*
 * Keeps the last mark asked for in one process-wide variable; nothing is drawn.
 */
#include "Dock.h"

namespace platform::Dock {
namespace {
Mark g_mark = Mark::None;
}

bool isAvailable()
{
    return true;
}

void drawMark(Mark mark)
{
    g_mark = mark;
}

void reset()
{
    g_mark = Mark::None;
}

Mark currentMark()
{
    return g_mark;
}

} // namespace platform::Dock
