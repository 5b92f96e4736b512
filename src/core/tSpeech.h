#pragma once

#include <QString>
#include <QThread>

// A short-lived thread that hands one text to the speech synthesis; it deletes itself when
// its run ends.
class tSpeech : public QThread
{
    Q_OBJECT

public:
    // Takes the shared speech text as it stands now, so that a text stored for a later
    // thread cannot replace this one before it runs.
    tSpeech();

protected:
    void run() override;

private:
    void Event_Run();

    QString m_text;
};
