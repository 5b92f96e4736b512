#include "TestEnvironment.h"

#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "platform/Speech.h"
#include "platform/SpeechEngine.h"

namespace {

// Records each text it is given and ends it only when the test says so; with endAtOnce it
// ends every text from inside speak(), as an engine without a voice would.
class RecordingEngine : public platform::SpeechEngine
{
public:
    QStringList spoken;
    bool endAtOnce = false;

    void speak(const QString& text, std::function<void()> done) override
    {
        spoken << text;
        if (endAtOnce)
            done();
        else
            m_done = std::move(done);
    }

    void endCurrent() { std::exchange(m_done, nullptr)(); }

private:
    std::function<void()> m_done;
};

} // namespace

class TestSpeech : public QObject
{
    Q_OBJECT

    RecordingEngine engine;

private Q_SLOTS:
    void init()
    {
        engine.spoken.clear();
        engine.endAtOnce = false;
        platform::Speech::setEngine(&engine);
    }

    void cleanupTestCase() { platform::Speech::setEngine(nullptr); }

    void speechInProgressIsNeverCutOff()
    {
        platform::Speech::say("first");
        platform::Speech::say("second");
        platform::Speech::say("third");
        QCOMPARE(engine.spoken, QStringList{"first"});
        engine.endCurrent();
        QTRY_COMPARE(engine.spoken, QStringList({"first", "second"}));
        engine.endCurrent();
        QTRY_COMPARE(engine.spoken, QStringList({"first", "second", "third"}));
    }

    void aTextEndedAtOnceDoesNotHoldUpTheNext()
    {
        engine.endAtOnce = true;
        platform::Speech::say("one");
        platform::Speech::say("two");
        QTRY_COMPARE(engine.spoken, QStringList({"one", "two"}));
    }

    void callerReturnsBeforeTheSpeechStarts()
    {
        mCodebaseStd::sSpeakText("Read this item");
        QVERIFY(engine.spoken.isEmpty());
        QCOMPARE(mCodeBaseGlv::GETpSpeechText(), QString("Read this item"));
        QTRY_COMPARE(engine.spoken, QStringList{"Read this item"});
    }

    // Each call speaks its own text, also when the next call stores a new text before the
    // first thread runs.
    void quickSuccessionSpeaksEachText()
    {
        engine.endAtOnce = true;
        mCodebaseStd::sSpeakText("Encryption Complete");
        mCodebaseStd::sSpeakText_IfSet("Decryption Complete");
        QTRY_COMPARE(engine.spoken.size(), 2);
        QStringList sorted = engine.spoken;
        sorted.sort();
        QCOMPARE(sorted, QStringList({"Decryption Complete", "Encryption Complete"}));
    }

    void emptyTextSpeaksNothing()
    {
        engine.endAtOnce = true;
        mCodebaseStd::sSpeakText("");
        mCodebaseStd::sSpeakText("after");
        QTRY_COMPARE(engine.spoken, QStringList{"after"});
    }
};

VOSKEL_TEST_MAIN(TestSpeech)
#include "tst_speech.moc"
