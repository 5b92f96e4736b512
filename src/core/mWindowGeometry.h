#pragma once

#include <QString>

class QWidget;

// How the secondary windows keep their size and place in the local cache under their window
// name. A restored window is never smaller than its minimum size and always fits the screen
// it opens on (platform::WindowPlacement::place), in all three programs, so a row left by an
// unplugged monitor or a damaged cache never hides a window.
namespace mWindowGeometry {

// While "Save Window Settings" is on: the cached geometry of the window name. Otherwise the
// window is given no place, and opens over the window it belongs to (platform::WindowPlacement).
void sRestore(QWidget* window, const QString& windowName);
// Sheets: as sRestore. Where sheets hang from their window's title (the "M" platform letter)
// their place is their window's, so they keep the size they were made with.
void sRestoreSheet(QWidget* window, const QString& windowName);
// The vault export window: whatever the setting, with a left below 20 or a top below 60
// (but not negative) moved to 20 or 60.
void sRestoreExport(QWidget* window, const QString& windowName);

// Stores the window's height, width, left and top (those it has out of full screen) with
// transparency 100; the cache writes only while "Save Window Settings" is on.
void sStore(const QWidget* window, const QString& windowName);

} // namespace mWindowGeometry
