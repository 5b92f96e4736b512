#include "Speech.h"

#include "TextToSpeechEngine.h"

#include <QCoreApplication>
#include <QQueue>

#include <memory>

namespace platform::Speech {
namespace {

// Touched on the main thread only: say() hands its text over through the event loop.
QQueue<QString> g_waiting;
bool g_speaking = false;
SpeechEngine* g_engine = nullptr;
std::unique_ptr<TextToSpeechEngine> g_systemEngine;

SpeechEngine* engine()
{
    if (g_engine)
        return g_engine;
    if (!g_systemEngine)
        g_systemEngine = std::make_unique<TextToSpeechEngine>();
    return g_systemEngine.get();
}

void speakNext();

void finished()
{
    g_speaking = false;
    speakNext();
}

void speakNext()
{
    if (g_speaking || g_waiting.isEmpty())
        return;
    g_speaking = true;
    SpeechEngine* current = engine();
    current->speak(g_waiting.dequeue(), [current] {
        // An engine may report the end from inside speak(); take it up from the loop.
        QMetaObject::invokeMethod(
            qApp,
            [current] {
                if (current == engine())
                    finished();
            },
            Qt::QueuedConnection);
    });
}

} // namespace

void say(const QString& text)
{
    if (text.isEmpty())
        return;
    QMetaObject::invokeMethod(qApp, [text] {
        g_waiting.enqueue(text);
        speakNext();
    });
}

void setEngine(SpeechEngine* engine)
{
    g_engine = engine;
    g_waiting.clear();
    g_speaking = false;
}

} // namespace platform::Speech
