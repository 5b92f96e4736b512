/*
 * Moves window geometry between widgets and the local cache. Restoring runs through fetched(),
 * which loads a row and raises its size to the window's minimum, and then WindowPlacement applies
 * it; storing hands the current geometry to the cache under the same window name.
 */
#include "mWindowGeometry.h"

#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mGeneralSettings.h"
#include "platform/WindowPlacement.h"

#include <QWidget>

namespace mWindowGeometry {
namespace {

// Fetches the window's row into the shared values; the size never below the window's minimum.
QRect fetched(const QWidget* window, const QString& windowName)
{
    using namespace mCodeBaseGlv;
    // Must come before the getters below, which read the shared values that this call fills.
    mCodeBaseCsh::SQL_s_Cache_FetchWindowPosition(windowName);
    return QRect(GETpWinLeft(), GETpWinTop(), qMax(GETpWinWidth(), window->minimumWidth()),
                 qMax(GETpWinHeight(), window->minimumHeight()));
}

int clearOfTheEdge(int value, int nearest)
{
    // With nearest 20, 5 becomes 20, while 20 and -5 stay: a negative place can lie on a monitor
    // to the left or above.
    return value >= 0 && value < nearest ? nearest : value;
}

} // namespace

void sRestore(QWidget* window, const QString& windowName)
{
    if (mGeneralSettings::isOn(mGeneralSettings::GETpSaveWindowSettings()))
        platform::WindowPlacement::place(window, fetched(window, windowName));
}

void sRestoreSheet(QWidget* window, const QString& windowName)
{
    if (mCodeBaseGlv::GETpPlatform().compare(QLatin1String("M"), Qt::CaseInsensitive) != 0)
        sRestore(window, windowName);
}

void sRestoreExport(QWidget* window, const QString& windowName)
{
    QRect geometry = fetched(window, windowName);
    geometry.moveTo(clearOfTheEdge(geometry.x(), 20), clearOfTheEdge(geometry.y(), 60));
    platform::WindowPlacement::place(window, geometry);
}

void sStore(const QWidget* window, const QString& windowName)
{
    // A full-screen window is stored at the size it returns to, not the screen's.
    const QRect geometry = window->isFullScreen() ? window->normalGeometry() : window->geometry();
    // The cache takes height before width, unlike QRect.
    mCodeBaseCsh::SQL_s_Cache_UpdateWindowPosition(windowName, geometry.height(), geometry.width(),
                                                   geometry.x(), geometry.y(), 100);
}

} // namespace mWindowGeometry
