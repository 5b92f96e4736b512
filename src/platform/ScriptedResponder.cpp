#include "ScriptedResponder.h"

namespace platform {

ScriptedResponder::ScriptedResponder()
{
    Messages::setResponder(this);
}

ScriptedResponder::~ScriptedResponder()
{
    Messages::setResponder(nullptr);
}

int ScriptedResponder::message(const MessageRequest& request)
{
    shown << request;
    return answers.isEmpty() ? 0 : answers.dequeue();
}

QString ScriptedResponder::fileName(const FileRequest& request)
{
    fileRequests << request;
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

std::optional<QColor> ScriptedResponder::colour(const ColourRequest& request)
{
    colourRequests << request;
    const QColor chosen = colours.isEmpty() ? QColor() : colours.dequeue();
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

QStringList ScriptedResponder::texts() const
{
    QStringList result;
    for (const auto& m : shown)
        result << m.heading + '|' + m.text;
    return result;
}

void ScriptedResponder::clear()
{
    shown.clear();
    fileRequests.clear();
    answers.clear();
    fileNames.clear();
    colourRequests.clear();
    colours.clear();
}

} // namespace platform
