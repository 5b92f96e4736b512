#pragma once

#include "Messages.h"

#include <QList>
#include <QQueue>

namespace platform {

// Test seam: records every message and answers from queues, so nothing blocks.
// Installs itself on construction; on destruction the responder it replaced answers again,
// also when a test made its next one before this one was gone.
class ScriptedResponder : public MessageResponder
{
public:
    ScriptedResponder();
    ~ScriptedResponder() override;

    int message(const MessageRequest& request) override;
    QString fileName(const FileRequest& request) override;
    std::optional<QColor> colour(const ColourRequest& request) override;
    bool print(const PrintRequest& request) override;

    QList<MessageRequest> shown;
    QList<FileRequest> fileRequests;
    // Keys in place of a button index: the dialog's default or escape button is pressed.
    static constexpr int PressReturn = -1;
    static constexpr int PressEscape = -2;

    QQueue<int> answers;       // button indexes, or the keys above; Return when empty
    QQueue<QString> fileNames; // local paths; empty (cancel) when empty
    QList<ColourRequest> colourRequests;
    QQueue<QColor> colours; // an invalid colour, or none queued, cancels
    int printRequests = 0;
    QQueue<QString> printFiles; // PDF files the page goes to; none queued cancels

    // "HEADING|text" of each message shown, in order.
    QStringList texts() const;
    void clear();

private:
    MessageResponder* m_replaced;
};

} // namespace platform
