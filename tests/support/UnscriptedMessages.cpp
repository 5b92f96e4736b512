// Linked into every test program: a message or dialog that no responder of the test answers
// fails the test at once with its text, where the real one would wait for a user forever.
// A test that means to show the real ones says so (Messages::setResponder(nullptr)).

#include "platform/Messages.h"

#include <QtTest>

namespace {

class UnscriptedMessages : public platform::MessageResponder
{
public:
    UnscriptedMessages() { platform::Messages::setResponder(this); }
    ~UnscriptedMessages() override
    {
        if (platform::Messages::responder() == this)
            platform::Messages::setResponder(nullptr);
    }

    int message(const platform::MessageRequest& request) override
    {
        fail("message", request.heading + ' ' + request.text);
        return request.escapeIndex();
    }

    QString fileName(const platform::FileRequest& request) override
    {
        fail("file dialog", request.title);
        return {};
    }

    std::optional<QColor> colour(const platform::ColourRequest& request) override
    {
        fail("colour picker", request.prompt);
        return std::nullopt;
    }

    bool print(const platform::PrintRequest&) override
    {
        fail("print dialog", {});
        return false;
    }

private:
    static void fail(const char* what, const QString& text)
    {
        const QByteArray told = QString("A %1 nothing answers: %2")
                                    .arg(what, platform::Messages::withLineBreaks(text))
                                    .toLocal8Bit();
        // Outside a test function there is no test to fail: the program ends with the text.
        if (!QTest::currentTestFunction())
            qFatal("%s", told.constData());
        QTest::qFail(told.constData(), __FILE__, __LINE__);
    }
};

const UnscriptedMessages unscripted;

} // namespace
