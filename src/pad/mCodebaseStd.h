#pragma once

#include <QDateTime>
#include <QString>

// The pad's own forms of shared routines: its fixed file names, its long date and the
// global hot key.
namespace pad::mCodebaseStd {

// The main program's settings and cache files, whatever the pad is called.
void sSetFileNameConstants();
// "2010/05/07  09:03:04": two blanks between date and time.
QString fGetLongDateDisplay();
QString fGetLongDateDisplayAt(const QDateTime& localTime);
// Shift+Option+Return (Shift+Alt+Return here), system-wide, id 1.
void sSetupHotKeys();

} // namespace pad::mCodebaseStd
