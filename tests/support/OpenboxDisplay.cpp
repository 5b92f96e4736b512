#include "OpenboxDisplay.h"

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The whole run may be slow on a loaded machine; a server that has not come by then will not.
constexpr int kStartMs = 60000;
constexpr int kStepMs = 50;

// The child writes nowhere the test's own output goes: should the test die before it ends
// them, a server still holding the test runner's pipe would keep the runner waiting.
// closeFd: a descriptor of ours the child must not inherit, or -1.
pid_t spawn(const QList<QByteArray>& arguments, int closeFd = -1)
{
    QList<char*> argv;
    for (const QByteArray& argument : arguments)
        argv << const_cast<char*>(argument.constData());
    argv << nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (closeFd >= 0)
        posix_spawn_file_actions_addclose(&actions, closeFd);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv.first(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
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

OpenboxDisplay::OpenboxDisplay(const QSize& screen, Manager manager)
{
    const bool openbox = manager == Openbox;
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        (openbox && QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        m_fault = openbox ? QStringLiteral("Xvfb, openbox and xdotool are needed")
                          : QStringLiteral("Xvfb and xdotool are needed");
    else if (!startServer(screen))
        m_fault = QStringLiteral("the X server did not start");
    else if (openbox && !startOpenbox())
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
bool OpenboxDisplay::startServer(const QSize& screen)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return false;
    const QByteArray geometry =
        QByteArray::number(screen.width()) + 'x' + QByteArray::number(screen.height()) + "x24";
    m_server = spawn({"Xvfb", "-displayfd", QByteArray::number(pipeEnds[1]), "-screen", "0",
                      geometry, "-nolisten", "tcp", "-noreset"},
                     pipeEnds[0]);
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
    m_openbox = spawn({"openbox", "--sm-disable", "--startup", "touch " + ready.toLocal8Bit()});
    for (int waited = 0; m_openbox > 0 && waited < kStartMs; waited += kStepMs) {
        if (QFileInfo::exists(ready))
            return true;
        if (!running(m_openbox))
            break;
        ::usleep(kStepMs * 1000);
    }
    return false;
}
