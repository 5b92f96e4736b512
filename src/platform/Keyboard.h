#pragma once

namespace platform::Keyboard {

// The keyboard's state as the framework polls it: which keys are down at this moment, not
// which key raised the event being handled. Qt offers no such query for ordinary keys, so
// the state is followed from the key events the application receives; call track() once
// before the first key arrives.
void track();

// Qt::Key codes.
bool asyncKeyDown(int key);
bool asyncShiftKey();

} // namespace platform::Keyboard
