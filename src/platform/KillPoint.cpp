/*
 * Counts the places reached; a place can end the process or run a test's pause function.
 */
#include "KillPoint.h"

#include <unistd.h>

namespace platform::KillPoint {
namespace {

int g_killAt = 0;
int g_reached = 0;
std::function<void(int)> g_pause;
bool g_pausing = false;

} // namespace

void reached()
{
    if (g_pausing)
        return;
    // Counting comes first, so the number is at least 1 and a g_killAt of 0 matches nothing.
    if (++g_reached == g_killAt)
        ::_exit(kExitCode);
    if (g_pause) {
        g_pausing = true;
        g_pause(g_reached);
        g_pausing = false;
    }
}

void setForTests(int nth)
{
    g_killAt = nth;
    g_reached = 0;
}

int reachedCount()
{
    return g_reached;
}

void setPauseForTests(std::function<void(int nth)> pause)
{
    g_pause = std::move(pause);
}

} // namespace platform::KillPoint
