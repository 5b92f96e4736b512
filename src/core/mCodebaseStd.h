#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

// Routines shared by every window: messages, stored-text encoding, value helpers and
// the start-up steps.
namespace mCodebaseStd {

// Messages
void sDisplayInformationMessage(const QString& text);
void sDisplayWarningMessage(const QString& text);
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
QColor fStringToColor(const QString& text);

// Start-up steps
void sSetFileNameConstants();
void sSetMainScreenResolution();
void sSetPlatformVariable();
// False when the program cannot run without its cache; the caller then quits.
bool sSetupLocalCache();
void sSetupLocalDB_InitNew();
void sFirstTimeInstallMessage();

} // namespace mCodebaseStd
