/*
 * Holds process-wide values in file-local variables, reached from outside through getter and
 * setter pairs. Strings start empty and numbers at zero, so a getter called before its setter
 * returns that default. The speech text alone is locked; the other values must not be stored while
 * another thread uses them.
 */
#include "mCodeBaseGlv.h"

#include <QMutex>

namespace mCodeBaseGlv {
namespace {
QString pGeneralSettingsFileName;
QString pLocalCacheFileName;
// Both sizes stay zero when sSetMainScreenResolution finds no primary screen.
qint32 pMainScreenHeight = 0;
qint32 pMainScreenWidth = 0;
QString pPlatform;
QString pSpeechText;
QMutex speechTextGuard; // the speech threads copy the text while the main thread may store it
// These five are stored by separate calls, so read them as one window's set only after the last
// store and before the next window's.
qint32 pWinHeight = 0;
qint32 pWinWidth = 0;
qint32 pWinLeft = 0;
qint32 pWinTop = 0;
qint32 pWinTransp = 0;
} // namespace

QString GETpGeneralSettingsFileName() { return pGeneralSettingsFileName; }
void SETpGeneralSettingsFileName(const QString& value) { pGeneralSettingsFileName = value; }
QString GETpLocalCacheFileName() { return pLocalCacheFileName; }
void SETpLocalCacheFileName(const QString& value) { pLocalCacheFileName = value; }

qint32 GETpMainScreenHeight() { return pMainScreenHeight; }
void SETpMainScreenHeight(qint32 value) { pMainScreenHeight = value; }
qint32 GETpMainScreenWidth() { return pMainScreenWidth; }
void SETpMainScreenWidth(qint32 value) { pMainScreenWidth = value; }

QString GETpPlatform() { return pPlatform; }
void SETpPlatform(const QString& value) { pPlatform = value; }

QString GETpSpeechText()
{
    QMutexLocker lock(&speechTextGuard);
    // The returned copy is built before the lock is released, so a later store cannot change the
    // caller's text.
    return pSpeechText;
}

void SETpSpeechText(const QString& value)
{
    QMutexLocker lock(&speechTextGuard);
    pSpeechText = value;
}

qint32 GETpWinHeight() { return pWinHeight; }
void SETpWinHeight(qint32 value) { pWinHeight = value; }
qint32 GETpWinWidth() { return pWinWidth; }
void SETpWinWidth(qint32 value) { pWinWidth = value; }
qint32 GETpWinLeft() { return pWinLeft; }
void SETpWinLeft(qint32 value) { pWinLeft = value; }
qint32 GETpWinTop() { return pWinTop; }
void SETpWinTop(qint32 value) { pWinTop = value; }
qint32 GETpWinTransp() { return pWinTransp; }
void SETpWinTransp(qint32 value) { pWinTransp = value; }

} // namespace mCodeBaseGlv
