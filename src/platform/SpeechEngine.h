#pragma once

#include <QString>

#include <functional>

namespace platform {

// What speaks a text aloud. The speech queue hands it one text at a time; tests put a
// recording engine in place of the system's.
class SpeechEngine
{
public:
    virtual ~SpeechEngine() = default;
    // Starts speaking; calls done once the text has been spoken or cannot be.
    virtual void speak(const QString& text, std::function<void()> done) = 0;
};

} // namespace platform
