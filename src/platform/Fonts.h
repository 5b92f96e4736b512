#pragma once

#include <QFont>
#include <QString>

namespace platform::Fonts {

// A font as the forms name it: a Mac font name and a size in points. The Mac drew one point
// as one pixel, so sizes become pixel sizes. "System" and "SmallSystem" are the interface
// fonts (13 and 11 pixels); Verdana and Monaco become DejaVu Sans and DejaVu Sans Mono, since
// Qt's own matching picks a proportional face for Monaco. Points 0 mean the font's standard
// size; other names go to Qt's matching as they stand.
QFont font(const QString& macName, int points = 0, bool bold = false, bool italic = false,
           bool underline = false);

} // namespace platform::Fonts
