#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>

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
// server did not come up.
inline QString startXServer(QProcess& xvfb)
{
    xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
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

// Presses the program's own quit command: the program ends by itself, with success.
inline void quit(QProcess& program, const std::function<void()>& pressQuit)
{
    pressQuit();
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

} // namespace E2ESupport
