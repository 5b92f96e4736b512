#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The user's preferences: held in memory, kept in the general-settings file beside
// the program, one "<key>value</key>" line per setting in a fixed order.
namespace mGeneralSettings {

// Keys of the two reserved lines that open the file.
inline constexpr auto kReservedKey1 = "pReserved1";
inline constexpr auto kReservedKey2 = "pReserved2";

// The nine keys in file order.
QStringList keys();

// Every line end (CR, LF, CR LF) splits the text; a final line end adds no line.
QStringList splitLines(const QByteArray& contents);

void sLoadPrefs();
// Rewrites the file with the nine values in one step, then holds them in memory. Throws
// std::runtime_error when it cannot write; the old file and the values in memory then stay
// as they were.
void sSavePrefs(const QString& reserved1, const QString& reserved2, const QString& updateAtStartup,
                const QString& lastDB, const QString& fennarseDB, const QString& twoColourGrid,
                const QString& docsPath, const QString& saveWindowSettings,
                const QString& hideToolbar);

// The values of the settings file's lines, taken by position under the keys; a line that
// does not hold its key's value (past the end of a short file, say) gives the default. No
// value when the file cannot be opened.
std::optional<QStringList> readSettingsFile(const QStringList& keys, const QStringList& defaults);
// Rewrites the settings file in one step, one "<key>value</key>" line per key; throws
// std::runtime_error when it cannot write.
void writeSettingsFile(const QStringList& keys, const QStringList& lineValues);

// The local path of the settings file, or empty when its name is not set yet.
QString settingsFilePath();

QString GETpReserved1();
QString GETpReserved2();
QString GETpUpdateAtStartup();
QString GETpLastDB();
QString GETpFennarseDB();
QString GETp2ColourGrid();
QString GETpDocsPath();
QString GETpSaveWindowSettings();
QString GETpHideToolbar();

// Names another database in memory only, leaving the file as it is: the database sheet
// tries a database this way before it saves the choice, and the companion programs make the
// setting they read the one every shared routine sees.
void SETpLastDB(const QString& value);
// Names the contact-manager database in memory only: the first-run set-up uses the starter
// it has put in place even when the settings file could not be written.
void SETpFennarseDB(const QString& value);

// A switch setting is on when it reads "TRUE" in any letter case.
bool isOn(const QString& value);

} // namespace mGeneralSettings
