/*
 * Copies the shared speech text when constructed and speaks that copy in run(), on the new thread.
 */
#include "tSpeech.h"

#include "core/mCodeBaseGlv.h"
#include "platform/Speech.h"

tSpeech::tSpeech() : m_text(mCodeBaseGlv::GETpSpeechText())
{
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void tSpeech::run()
{
    Event_Run();
}

void tSpeech::Event_Run()
{
    platform::Speech::say(m_text);
}
