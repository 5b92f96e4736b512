#pragma once

#include <QString>

namespace platform {
class SpeechEngine;
}

// Speech that never cuts itself off: texts wait in line until the one being spoken has
// ended (Qt's say() would stop it).
namespace platform::Speech {

// Puts the text at the end of the line; callable from any thread. An empty text is
// dropped.
void say(const QString& text);

// Tests put a recording engine in place; nullptr brings back the system's. Not owned.
// Forgets the texts still waiting.
void setEngine(SpeechEngine* engine);

} // namespace platform::Speech
