/*
 * Hot key id 1 shows the pad; other ids do nothing.
 */
#include "myHotkey.h"

#include "pad/NanoVoskel.h"

namespace pad {

void myHotkey::Event_HotKeyPressed(qint32, qint32 id)
{
    if (id == 1)
        App()->sShowPad();
}

} // namespace pad
