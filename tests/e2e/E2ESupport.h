#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <functional>

// What the end-to-end tests share: the program folder they start the real programs from and
// the environment those programs see on the test's own X server.
namespace E2ESupport {

// Copies the build's program folder, pictures and starter databases included.
inline bool copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (it.fileInfo().isDir()) {
            QDir().mkpath(target);
        } else if (!QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

// A home folder of the test's own, and the X server at the display, never Wayland.
inline QProcessEnvironment onDisplay(const QString& home, const QString& display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.remove("XDG_DOCUMENTS_DIR");
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("WAYLAND_DISPLAY");
    return env;
}

// True when the tools that run and drive the programs on an X server of their own are there.
inline bool hasXTools()
{
    return !QStandardPaths::findExecutable("Xvfb").isEmpty() &&
           !QStandardPaths::findExecutable("xdotool").isEmpty();
}

// Starts an X server on a display it picks itself; that display (":N"), or empty when the
// server did not come up. The server keeps running as it is when its last client leaves
// (xdotool, or a program the test ended) instead of resetting while the next one connects.
inline QString startXServer(QProcess& xvfb)
{
    xvfb.start("Xvfb",
               {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"});
    if (!xvfb.waitForStarted())
        return {};
    while (!xvfb.canReadLine()) {
        if (!xvfb.waitForReadyRead(20000))
            return {};
    }
    return ":" + QString::fromLatin1(xvfb.readLine()).trimmed();
}

inline void stopXServer(QProcess& xvfb)
{
    xvfb.terminate();
    xvfb.waitForFinished();
}

// Runs a command to its end in the environment and returns what it printed.
inline QString run(const QProcessEnvironment& env, const QString& program,
                   const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Gives the window the keyboard (there is no window manager to do it) and presses the keys.
inline void keys(const QProcessEnvironment& env, const QString& window, const QStringList& pressed)
{
    run(env, "xdotool", {"windowfocus", "--sync", window});
    run(env, "xdotool", QStringList{"key", "--clearmodifiers"} + pressed);
}

// Fails the running test unless the program ended normally with success. What it wrote to
// stderr (a sanitizer's report, say) then goes to the log whole: a test message is cut short.
inline void checkEndedCleanly(QProcess& program)
{
    const bool clean = program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    if (!clean)
        std::fputs(program.readAllStandardError().constData(), stderr);
    QVERIFY2(clean, qPrintable(program.program() + (program.exitStatus() == QProcess::NormalExit
                                                        ? " ended with code "
                                                        : " crashed with signal ") +
                               QString::number(program.exitCode())));
}

// Presses the program's own quit command, again should a press come before its window takes
// keys: the program ends by itself, with success.
inline void quit(QProcess& program, const std::function<void()>& pressQuit)
{
    QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning ||
                                 (pressQuit(), program.waitForFinished(2000)),
                             30000);
    checkEndedCleanly(program);
}

// Whether the program has put in its SIGTERM handler; before that the signal ends it.
inline bool catchesTerm(const QProcess& program)
{
    QFile status(QString("/proc/%1/status").arg(program.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

// Ends the program as the user's session does, with SIGTERM, which the programs take as
// their Quit command.
inline void terminate(QProcess& program)
{
    QTRY_VERIFY_WITH_TIMEOUT(catchesTerm(program), 20000);
    program.terminate();
    QVERIFY2(program.waitForFinished(30000), "the program did not quit");
    checkEndedCleanly(program);
}

// An X server, a home folder and a copy of the program folder, all the test's own: what an
// end-to-end test runs the real programs in.
class Session
{
public:
    QProcess xvfb;
    QString display;
    QTemporaryDir home;
    QTemporaryDir programs;

    // Starts the server (on a display it picks itself) and copies the programs.
    bool open()
    {
        display = startXServer(xvfb);
        return !display.isEmpty() && copyFolder(VOSKEL_BIN_DIR, programs.path());
    }

    void close() { stopXServer(xvfb); }

    QProcessEnvironment environment() const { return onDisplay(home.path(), display); }

    QString run(const QString& program, const QStringList& arguments) const
    {
        return E2ESupport::run(environment(), program, arguments);
    }

    QString query(const QString& database, const QString& sql) const
    {
        return run("sqlite3", {database, sql});
    }

    // What the server shows, a line per visible window with its id and title, how the
    // program and the server stand, and what each wrote to stderr: the story of a window
    // that never came.
    QString whatCame(QProcess& program)
    {
        const auto state = [](QProcess& process) {
            if (process.state() == QProcess::Running)
                return QString("runs");
            if (process.exitStatus() == QProcess::CrashExit)
                return QString("crashed");
            return "ended with code " + QString::number(process.exitCode());
        };
        QString story = "visible windows:";
        const QString ids = run("xdotool", {"search", "--onlyvisible", "--name", ""});
        for (const QString& id : ids.split('\n', Qt::SkipEmptyParts))
            story += "\n  " + id + " \"" + run("xdotool", {"getwindowname", id}) + '"';
        story += "\nthe program " + state(program) + ", its stderr:\n" +
                 QString::fromLocal8Bit(program.readAllStandardError());
        story += "\nthe X server " + state(xvfb) + ", its stderr:\n" +
                 QString::fromLocal8Bit(xvfb.readAllStandardError());
        return story;
    }

    // Whether the window came; when not, what came instead goes to the log whole.
    bool came(const QString& window, const QString& title, QProcess& program)
    {
        if (window.isEmpty())
            std::fputs(qPrintable(title + " never came; " + whatCame(program) + '\n'), stderr);
        return !window.isEmpty();
    }

    // Starts the named program of the copied folder; it runs until the test ends it.
    void start(QProcess& program, const QString& name) const
    {
        program.setProcessEnvironment(environment());
        program.setWorkingDirectory(home.path());
        program.start(programs.filePath(name), {});
        QVERIFY(program.waitForStarted());
    }

    // Types the folder into the "Find Directory" chooser and accepts it, again until the chooser
    // is gone: keys typed while it is still settling can be lost. Each try waits a while for
    // the chooser to go, since keys meant for it that come after it has gone reach the window
    // below (where a blank presses the focused button).
    void chooseFolder(const QString& chooser, const QString& folder) const
    {
        const auto closed = [&] {
            return run("xdotool", {"search", "--onlyvisible", "--name", "^Find Directory$"})
                .isEmpty();
        };
        for (int attempt = 0; attempt < 8 && !closed(); ++attempt) {
            keys(environment(), chooser, {"ctrl+a"});
            run("xdotool", {"type", "--delay", "20", folder});
            keys(environment(), chooser, {"Return"});
            static_cast<void>(QTest::qWaitFor(closed, 5000));
        }
        QVERIFY(closed());
    }
};

} // namespace E2ESupport
