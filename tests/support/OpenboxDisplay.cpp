#include "OpenboxDisplay.h"

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The whole run may be slow on a loaded machine; a server that has not come by then will not.
constexpr int kStartMs = 60000;
constexpr int kStepMs = 50;

pid_t spawn(const QList<QByteArray>& arguments, const posix_spawn_file_actions_t* actions)
{
    QList<char*> argv;
    for (const QByteArray& argument : arguments)
        argv << const_cast<char*>(argument.constData());
    argv << nullptr;
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv.first(), actions, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

void end(pid_t& pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

bool running(pid_t pid)
{
    return ::waitpid(pid, nullptr, WNOHANG) == 0;
}

} // namespace

OpenboxDisplay::OpenboxDisplay()
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        m_fault = QStringLiteral("Xvfb, openbox and xdotool are needed");
    else if (!startServer())
        m_fault = QStringLiteral("the X server did not start");
    else if (!startOpenbox())
        m_fault = QStringLiteral("openbox did not start");
    qputenv("QT_QPA_PLATFORM", m_fault.isEmpty() ? "xcb" : "offscreen");
    qunsetenv("WAYLAND_DISPLAY");
}

OpenboxDisplay::~OpenboxDisplay()
{
    end(m_openbox);
    end(m_server);
}

// The server picks a free display itself and writes its number once it takes clients.
bool OpenboxDisplay::startServer()
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    m_server = spawn({"Xvfb", "-displayfd", QByteArray::number(pipeEnds[1]), "-screen", "0",
                      "1280x1024x24", "-nolisten", "tcp", "-noreset"},
                     &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    QByteArray number;
    pollfd readable{pipeEnds[0], POLLIN, 0};
    while (m_server > 0 && !number.endsWith('\n') && ::poll(&readable, 1, kStartMs) > 0) {
        char c = 0;
        if (::read(pipeEnds[0], &c, 1) != 1)
            break;
        number += c;
    }
    ::close(pipeEnds[0]);
    if (!number.endsWith('\n'))
        return false;
    qputenv("DISPLAY", ":" + number.trimmed());
    return true;
}

// Openbox runs its start-up command once it manages the screen.
bool OpenboxDisplay::startOpenbox()
{
    const QString ready = m_dir.filePath(QStringLiteral("ready"));
    m_openbox =
        spawn({"openbox", "--sm-disable", "--startup", "touch " + ready.toLocal8Bit()}, nullptr);
    for (int waited = 0; m_openbox > 0 && waited < kStartMs; waited += kStepMs) {
        if (QFileInfo::exists(ready))
            return true;
        if (!running(m_openbox))
            break;
        ::usleep(kStepMs * 1000);
    }
    return false;
}
