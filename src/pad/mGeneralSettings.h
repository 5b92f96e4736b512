#pragma once

#include <QString>
#include <QStringList>

// The pad's reading of the main program's general-settings file: the first seven lines,
// by position. Only the database setting is used; it becomes the one the shared
// routines read.
namespace pad::mGeneralSettings {

// Key of the pad's third reserved line (its sixth line).
inline constexpr auto kReservedKey3 = "pReserved3";

// The seven keys in file order.
QStringList keys();

// Defaults first, then the file: a value the file lacks keeps its default. A missing file
// is written with the defaults; one that exists but cannot be read is left alone (the pad
// then runs on its defaults).
void sLoadPrefs();
// Stores the seven values and rewrites the file in one step. Throws std::runtime_error
// when it cannot write.
void sSavePrefs(const QString& reserved1, const QString& reserved2, const QString& updateAtStartup,
                const QString& lastDB, const QString& fennarseDB, const QString& reserved3,
                const QString& twoColourGrid);

QString GETpReserved1();
QString GETpReserved2();
QString GETpUpdateAtStartup();
QString GETpLastDB();
QString GETpFennarseDB();
QString GETpReserved3();
QString GETp2ColourGrid();

} // namespace pad::mGeneralSettings
