#pragma once

#include <QString>

class QKeyEvent;

namespace platform::Keys {

// The key as the KeyDown handlers receive it: the typed text, or for the arrow keys the
// framework's control characters 28 (left), 29 (right), 30 (up) and 31 (down).
QString keyText(const QKeyEvent& event);

} // namespace platform::Keys
