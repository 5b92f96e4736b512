#pragma once

#include "platform/HotKey.h"

namespace pad {

// Receives the presses of the pad's global hot key.
class myHotkey : public platform::ApplicationEvents
{
    Q_OBJECT

protected:
    void Event_HotKeyPressed(qint32 signature, qint32 id) override;
};

} // namespace pad
