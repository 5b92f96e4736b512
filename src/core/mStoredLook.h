#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// How the editors' look is read where it is stored: the display defaults in the local cache
// and the style string of each task and vault item ("Verdana,10,&h000000,&hfffEB9"). Reading
// never fails: a value that cannot be read takes the display defaults' fallback value for
// it, so a damaged row never leaves the user typing black on black or at no size at all.
namespace mStoredLook {

// The fallback set: the row a new cache is made with, and the look where no row can be read.
inline const QString kFontName = QStringLiteral("Verdana");
inline const QString kFontSize = QStringLiteral("10");
inline const QString kTextColour = QStringLiteral("&h000000");
inline const QString kBackColour = QStringLiteral("&hfffEB9");

// The stored font name and size; a name of blanks only or a size that is no text size (not
// a number, not above 0, or beyond what a text area can show a line of) takes the fallback.
QFont fFont(const QString& fontName, const QString& size);
// A stored colour text; one outside the colour form takes the fallback colour.
QColor fTextColour(const QString& text);
QColor fBackColour(const QString& text);

} // namespace mStoredLook
