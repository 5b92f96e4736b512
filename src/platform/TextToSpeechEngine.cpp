#include "TextToSpeechEngine.h"

namespace platform {

TextToSpeechEngine::TextToSpeechEngine()
{
    QObject::connect(&m_tts, &QTextToSpeech::stateChanged, &m_tts,
                     [this](QTextToSpeech::State state) {
                         if (state == QTextToSpeech::Ready || state == QTextToSpeech::Error)
                             finish();
                     });
}

void TextToSpeechEngine::speak(const QString& text, std::function<void()> done)
{
    m_done = std::move(done);
    // Without a working synthesiser nothing will ever report the end of this text.
    if (m_tts.state() == QTextToSpeech::Error) {
        finish();
        return;
    }
    m_tts.say(text);
}

void TextToSpeechEngine::finish()
{
    if (auto done = std::exchange(m_done, nullptr))
        done();
}

} // namespace platform
