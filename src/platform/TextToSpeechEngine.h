#pragma once

#include "SpeechEngine.h"

#include <QTextToSpeech>

namespace platform {

// The system's speech synthesis through Qt TextToSpeech (flite on Debian).
class TextToSpeechEngine : public SpeechEngine
{
public:
    TextToSpeechEngine();
    void speak(const QString& text, std::function<void()> done) override;

private:
    void finish();

    QTextToSpeech m_tts;
    std::function<void()> m_done;
};

} // namespace platform
