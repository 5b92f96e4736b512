#pragma once

#include <QImage>

// The program's pictures, one accessor each, named after the picture. A picture is read from
// the Resources folder on first use and kept for the run: every call returns the same
// object. A file that cannot be read gives nullptr, and the next call tries again. Four
// pictures get a mask from a picture of their own (black keeps a pixel, white makes it
// transparent), drawn once, when they are read.
namespace Pictures {

const QImage* focuspic();
const QImage* mission();
const QImage* inspiration();
const QImage* values();
const QImage* thoughts();
const QImage* search();
const QImage* Corvane_red_blue_tp_100();
const QImage* goals();
const QImage* dropfilesheretoencrypy();
const QImage* print1();
const QImage* speak1();
const QImage* mask_left();
const QImage* mask_mid();
const QImage* mask_right();
const QImage* popclickleft();
const QImage* popclickmid();
const QImage* popclickrightnomenu();
const QImage* popclickright();
const QImage* popdisright();
const QImage* popnormleft();
const QImage* popnormmid();
const QImage* popnormrightnomenu();
const QImage* popnormright();
const QImage* supportMask();
const QImage* support();
const QImage* ico_Voskelpro();
const QImage* unlock();
const QImage* lockMask();
const QImage* unlockMask();
const QImage* lock();
const QImage* prefs();
const QImage* prefsMask();
const QImage* ico_clipboard();
const QImage* actionMenuButton();
const QImage* AddButton();
const QImage* DeleteButton();
const QImage* HelpButton();
const QImage* RemoveButton();
const QImage* addrecord_small();
const QImage* Corvane_red_blue_tp155_vert();
const QImage* copytoclipboard();
const QImage* savetodisk();
// The utility tool's.
const QImage* Corvane_red_blue_tp();
const QImage* Corvane_vert();
const QImage* process();
const QImage* processMask();
const QImage* sqlite();

} // namespace Pictures
