#pragma once

#include <QString>

namespace platform::Files {

// Moves a file without ever replacing one at the destination.
bool moveWithoutReplacing(const QString& from, const QString& to);
// Copies a file without ever replacing one at the destination.
bool copyWithoutReplacing(const QString& from, const QString& to);

} // namespace platform::Files
