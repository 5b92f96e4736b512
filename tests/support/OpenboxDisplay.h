#pragma once

#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

// An X server of the test's own, managed by openbox, for what a real window manager does to
// our windows; or by none, for what is left to the program where no window manager runs.
// Define one before the application object, which then connects to it; without Xvfb or
// openbox the application runs offscreen and fault() says why. Both end with this object.
class OpenboxDisplay
{
public:
    enum Manager
    {
        Openbox,
        NoWindowManager
    };

    explicit OpenboxDisplay(const QSize& screen = QSize(1280, 1024), Manager manager = Openbox);
    ~OpenboxDisplay();
    OpenboxDisplay(const OpenboxDisplay&) = delete;
    OpenboxDisplay& operator=(const OpenboxDisplay&) = delete;

    QString fault() const { return m_fault; }

private:
    bool startServer(const QSize& screen);
    bool startOpenbox();

    QTemporaryDir m_dir;
    pid_t m_server = -1;
    pid_t m_openbox = -1;
    QString m_fault;
};
