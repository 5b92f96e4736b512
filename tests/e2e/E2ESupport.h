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

// What sqlite3 prints for the statement; it waits while a program holds the database locked.
// A statement that failed reads as "sqlite3 failed: " and its error, never as an empty answer,
// and its error goes to stderr as well.
inline QString query(const QString& database, const QString& sql)
{
    QProcess sqlite;
    sqlite.start("sqlite3", {"-bail", "-cmd", ".timeout 5000", database, sql});
    const bool finished = sqlite.waitForFinished(20000);
    const QString errors = QString::fromLocal8Bit(sqlite.readAllStandardError()).trimmed();
    if (finished && sqlite.exitStatus() == QProcess::NormalExit && sqlite.exitCode() == 0 &&
        errors.isEmpty())
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    const QString failure =
        "sqlite3 failed: " +
        (finished ? errors + " (exit code " + QString::number(sqlite.exitCode()) + ')'
                  : "no answer within 20 s: " + sqlite.errorString());
    std::fputs(qPrintable(failure + " on " + database + ": " + sql + '\n'), stderr);
    return failure;
}

// Another program (sqlite3, as an open shell would) takes the database in an exclusive
// transaction and holds it until letGo(); whether it holds it.
inline bool holdDatabase(QProcess& holder, const QString& database)
{
    holder.start("sqlite3", {"-bail", "-cmd", ".timeout 5000", database});
    if (!holder.waitForStarted())
        return false;
    holder.write("BEGIN EXCLUSIVE;\n.shell echo locked\n");
    QByteArray said;
    return QTest::qWaitFor(
        [&] {
            said += holder.readAllStandardOutput();
            return said.contains("locked");
        },
        20000);
}

// The program holding the database rolls back and ends; whether it did.
inline bool letGo(QProcess& holder)
{
    holder.write("ROLLBACK;\n.quit\n");
    holder.closeWriteChannel();
    return holder.waitForFinished(20000) && holder.exitStatus() == QProcess::NormalExit &&
           holder.exitCode() == 0;
}

// The top-most window the server shows. Only that one takes clicks and keys for sure: one under
// a chooser or a message is blocked, and one under a completion list loses its next click to
// closing the list, which holds the pointer.
inline QString topWindow(const QProcessEnvironment& env)
{
    return run(env, "xdotool", {"search", "--maxdepth", "1", "--onlyvisible", "--name", ""})
        .section('\n', -1);
}

// Whether the window comes to the top within 30 s; when not, the running test fails.
inline bool cameToTop(const QProcessEnvironment& env, const QString& window)
{
    if (QTest::qWaitFor([&] { return topWindow(env) == window; }, 30000))
        return true;
    QTest::qFail(
        qPrintable(window + " never came to the top; " + topWindow(env) + " stays over it"),
        __FILE__, __LINE__);
    return false;
}

// Once the window is the top-most one, gives it the keyboard (there is no window manager to do
// it) and presses the keys.
inline void keys(const QProcessEnvironment& env, const QString& window, const QStringList& pressed)
{
    if (!cameToTop(env, window))
        return;
    run(env, "xdotool", {"windowfocus", "--sync", window});
    run(env, "xdotool", QStringList{"key", "--clearmodifiers"} + pressed);
}

// Once the window is the top-most one, clicks at that point of it.
inline void click(const QProcessEnvironment& env, const QString& window, int x, int y)
{
    if (!cameToTop(env, window))
        return;
    const QString left = QString::number(x);
    const QString top = QString::number(y);
    run(env, "xdotool", {"mousemove", "--sync", "--window", window, left, top, "click", "1"});
}

// Fails the running test unless the program ended normally with success. What it wrote to
// stderr (a sanitizer's report, say) then goes to the log whole: a test message is cut short.
inline void checkEndedCleanly(QProcess& program)
{
    const bool clean = program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    if (!clean)
        std::fputs(program.readAllStandardError().constData(), stderr);
    QVERIFY2(clean,
             qPrintable(program.program() +
                        (program.exitStatus() == QProcess::NormalExit ? " ended with code "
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
        return E2ESupport::query(database, sql);
    }

    void keys(const QString& window, const QStringList& pressed) const
    {
        E2ESupport::keys(environment(), window, pressed);
    }

    void click(const QString& window, int x, int y) const
    {
        E2ESupport::click(environment(), window, x, y);
    }

    // Once the window is the top-most one, gives it the keyboard and types the text.
    void type(const QString& window, const QString& text) const
    {
        if (!cameToTop(environment(), window))
            return;
        run("xdotool", {"windowfocus", "--sync", window});
        run("xdotool", {"type", "--delay", "20", text});
    }

    // Presses the keys on the window until done() holds. A program reads keys only a moment
    // after its window first shows: when done() does not hold within 5 s, the keys are pressed
    // again while the window is still the top-most one.
    bool pressUntil(const QString& window, const QStringList& pressed,
                    const std::function<bool()>& done) const
    {
        for (int press = 0; press < 6 && !done(); ++press) {
            if (topWindow(environment()) == window)
                keys(window, pressed);
            static_cast<void>(QTest::qWaitFor(done, 5000));
        }
        return done();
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

    // Types the folder into the "Find Directory" chooser and accepts it. The folder ends in a
    // slash, so the chooser's completion list has nothing to offer (the folders the tests choose
    // hold no folder): a list that came late, when the chooser has gone, would take the next
    // click meant for the window below.
    void chooseFolder(const QString& chooser, const QString& folder) const
    {
        keys(chooser, {"ctrl+a"});
        type(chooser, folder + '/');
        keys(chooser, {"Return"});
        QTRY_VERIFY_WITH_TIMEOUT(
            run("xdotool", {"search", "--onlyvisible", "--name", "^Find Directory$"}).isEmpty(),
            30000);
    }
};

} // namespace E2ESupport
