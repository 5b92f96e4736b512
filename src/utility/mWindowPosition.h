#pragma once

#include <QString>

class QWidget;

// How the tool's windows keep their size and place in the tool's cache, whatever any setting
// says: the window's presets, then its cached row; the size never below the window's minimum,
// and a left edge of 0 to 19 or a top edge of 0 to 59 moved to 20 or 60 (negative values,
// for screens left of or above the main one, stay).
namespace utility::mWindowPosition {

void sRestore(QWidget* window, const QString& windowName, int presetLeft, int presetTop);
// Stores the window's height, width, left and top with transparency 100.
void sStore(const QWidget* window, const QString& windowName);

} // namespace utility::mWindowPosition
