#include "KillPoint.h"

#include <unistd.h>

namespace platform::KillPoint {
namespace {

int g_killAt = 0;
int g_reached = 0;

} // namespace

void reached()
{
    if (++g_reached == g_killAt)
        ::_exit(kExitCode);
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

} // namespace platform::KillPoint
