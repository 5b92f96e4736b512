#include "myHotkey.h"

#include "pad/wNanoVoskel.h"

namespace pad {

void myHotkey::Event_HotKeyPressed(qint32, qint32 id)
{
    if (id == 1)
        wNanoVoskel::instance()->Show();
}

} // namespace pad
