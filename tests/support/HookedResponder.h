#pragma once

#include "platform/ScriptedResponder.h"

#include <functional>
#include <utility>

// Answers as the scripted responder does, after a hook has seen each message: the moment
// the user reads a warning, when a test lets another program act.
class HookedResponder : public platform::ScriptedResponder
{
public:
    explicit HookedResponder(std::function<void(const platform::MessageRequest&)> hook)
        : m_hook(std::move(hook))
    {
    }

    int message(const platform::MessageRequest& request) override
    {
        m_hook(request);
        return ScriptedResponder::message(request);
    }

private:
    std::function<void(const platform::MessageRequest&)> m_hook;
};
