/*
 * Moves a window's geometry through the shared mCodeBaseGlv values: presets go in first, the cache
 * fetch may replace them, and the result is read back, corrected and applied. Storing bypasses
 * those values.
 */
#include "mWindowPosition.h"

#include "core/mCodeBaseGlv.h"
#include "pad/mCodeBaseCsh.h"
#include "platform/WindowPlacement.h"

#include <QWidget>

namespace utility::mWindowPosition {
namespace {

int clearOfTheEdge(int value, int nearest)
{
    // A left edge of 5 becomes 20, while 20 and -300 stay as they are.
    return value >= 0 && value < nearest ? nearest : value;
}

} // namespace

void sRestore(QWidget* window, const QString& windowName, int presetLeft, int presetTop)
{
    using namespace mCodeBaseGlv;
    // Seed before the fetch: windows share these values, so without a cached row a previous
    // window's numbers would be applied.
    SETpWinHeight(window->minimumHeight());
    SETpWinWidth(window->minimumWidth());
    SETpWinTransp(100);
    SETpWinLeft(presetLeft);
    SETpWinTop(presetTop);
    pad::mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition(windowName);
    platform::WindowPlacement::place(window, QRect(clearOfTheEdge(GETpWinLeft(), 20),
                                                   clearOfTheEdge(GETpWinTop(), 60),
                                                   qMax(GETpWinWidth(), window->minimumWidth()),
                                                   qMax(GETpWinHeight(), window->minimumHeight())));
}

void sStore(const QWidget* window, const QString& windowName)
{
    const QRect geometry = window->geometry();
    pad::mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition(
        windowName, geometry.height(), geometry.width(), geometry.x(), geometry.y(), 100);
}

} // namespace utility::mWindowPosition
