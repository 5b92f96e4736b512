#include "UpdateTokenSink.h"

namespace {
UpdateTokenSink* g_current = nullptr;
}

UpdateTokenSink::~UpdateTokenSink()
{
    // A sink that goes away takes its registration with it.
    if (g_current == this)
        g_current = nullptr;
}

UpdateTokenSink* UpdateTokenSink::current()
{
    return g_current;
}

void UpdateTokenSink::setCurrent(UpdateTokenSink* sink)
{
    g_current = sink;
}
