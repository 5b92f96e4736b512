/*
 * Stands in for the user in dialogs: each request is recorded or counted, then answered from the
 * front of its queue, with a fallback when the queue is empty. Living responders form a chain
 * through the one each replaced, and a shared list lets that chain be mended when they are
 * destroyed out of order.
 */
#include "ScriptedResponder.h"

#include <QPrinter>

namespace platform {
namespace {

QList<ScriptedResponder*> g_alive;

} // namespace

ScriptedResponder::ScriptedResponder() : m_replaced(Messages::responder())
{
    Messages::setResponder(this);
    g_alive << this;
}

ScriptedResponder::~ScriptedResponder()
{
    g_alive.removeOne(this);
    // One made while this one answered takes its place in the chain.
    for (ScriptedResponder* responder : g_alive) {
        // If B was made while A answered and A goes first, B takes over A's predecessor, so B's
        // own end does not reinstall a destroyed A.
        if (responder->m_replaced == this)
            responder->m_replaced = m_replaced;
    }
    // When a later responder is answering, it stays in place; only its link has changed.
    if (Messages::responder() == this)
        Messages::setResponder(m_replaced);
}

int ScriptedResponder::message(const MessageRequest& request)
{
    shown << request;
    const int answer = answers.isEmpty() ? PressReturn : answers.dequeue();
    if (answer == PressReturn)
        return request.returnIndex();
    if (answer == PressEscape)
        return request.escapeIndex();
    return answer;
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

bool ScriptedResponder::print(const PrintRequest& request)
{
    ++printRequests;
    if (printFiles.isEmpty())
        return false;
    // Sends the page to a PDF file, so no real printer is needed.
    request.printer->setOutputFormat(QPrinter::PdfFormat);
    request.printer->setOutputFileName(printFiles.dequeue());
    return true;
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
    printRequests = 0;
    printFiles.clear();
}

} // namespace platform
