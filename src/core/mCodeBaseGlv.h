#pragma once

#include <QString>

// Values recorded at start-up for everybody, the text a speech thread speaks, and the
// one shared set of geometry values through which the cache hands a window its place.
namespace mCodeBaseGlv {

QString GETpGeneralSettingsFileName();
void SETpGeneralSettingsFileName(const QString& value);
QString GETpLocalCacheFileName();
void SETpLocalCacheFileName(const QString& value);

qint32 GETpMainScreenHeight();
void SETpMainScreenHeight(qint32 value);
qint32 GETpMainScreenWidth();
void SETpMainScreenWidth(qint32 value);

QString GETpPlatform();
void SETpPlatform(const QString& value);

QString GETpSpeechText();
void SETpSpeechText(const QString& value);

qint32 GETpWinHeight();
void SETpWinHeight(qint32 value);
qint32 GETpWinWidth();
void SETpWinWidth(qint32 value);
qint32 GETpWinLeft();
void SETpWinLeft(qint32 value);
qint32 GETpWinTop();
void SETpWinTop(qint32 value);
qint32 GETpWinTransp();
void SETpWinTransp(qint32 value);

} // namespace mCodeBaseGlv
