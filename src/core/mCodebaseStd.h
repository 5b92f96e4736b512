#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

class QWidget;
class cAutoUpdate;

// Routines shared by every window: messages, stored-text encoding, value helpers, the
// start-up steps, speech, window transitions and the update check.
namespace mCodebaseStd {

// Messages; one raised by a window other than the main one is given that window, and shows
// over it.
void sDisplayInformationMessage(const QString& text, QWidget* parent = nullptr);
void sDisplayWarningMessage(const QString& text, QWidget* parent = nullptr);
// A message box without heading or icon: the text alone.
void sDisplayPlainMessage(const QString& text);
void sDrawNoteIconDock();
void sDrawCautionIconDock();
void sResetDockIcon();

// Stored-text encoding and value helpers
QByteArray fSQLFriendlyEncode(const QString& text);
QString fSQLFriendlyDecode(const QString& text);
qint32 fCreateGUID();
qint32 fCreateGUIDAt(const QDateTime& localTime);
QString fDBTypeFromLastDB();
QString fFileNameFromLastDB();
QString fGetLongDateDisplay();
QString fGetLongDateDisplayAt(const QDateTime& localTime);
QString fParseXMLTypeFile(const QString& line, const QString& key);
// A colour from its stored text form; a text outside that form gives no colour (invalid).
QColor fStringToColor(const QString& text);
// The stored text form of a colour, "&h" and six capital hexadecimal digits.
QString fColorToString(const QColor& colour);

// Start-up steps
void sSetFileNameConstants();
void sSetMainScreenResolution();
void sSetPlatformVariable();
// False when the program cannot run without its cache; the caller then quits.
bool sSetupLocalCache(bool withDisplayDefaults = true);
void sSetupLocalDB_InitNew();
void sFirstTimeInstallMessage();

// Speech: the caller returns at once; texts are spoken one after the other.
void sSpeakText(const QString& text);
void sSpeakText_IfSet(const QString& text);

// Plays a closing transition over the window where the platform can (every kind and
// direction fades the window out) and returns when it has ended; elsewhere does nothing.
void sFXWindowTransition(const QString& type, const QString& direction, qint32 seconds,
                         qint32 showErrors, QWidget* window);

// Update check of the main program's page; showIfCurrent also reports a current version
// and an unreadable page. Returns the running check, which ends on its own (see cAutoUpdate).
cAutoUpdate* sCheckForUpdates(bool showIfCurrent, QWidget* parent);
// The silent check after start-up, made only while "Check for Updates at Startup" is on;
// nullptr when it is off.
cAutoUpdate* sCheckForUpdatesAtStartup(QWidget* parent);
// How to install a downloaded update.
void sUpdateMessage();

} // namespace mCodebaseStd
