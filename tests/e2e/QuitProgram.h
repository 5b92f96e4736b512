#pragma once

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstdio>

// Ends a real program the way the user's session does, with SIGTERM, which the programs take
// as their Quit command: they return from main, so a sanitized build reports what it found.
namespace QuitProgram {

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

// Fails the running test unless the program quits cleanly.
inline void stop(QProcess& program)
{
    QTRY_VERIFY_WITH_TIMEOUT(catchesTerm(program), 20000);
    program.terminate();
    QVERIFY2(program.waitForFinished(30000), "the program did not quit");
    const bool clean = program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    // The whole report (a sanitizer's, say) goes to the log; a test message is cut short.
    if (!clean)
        std::fputs(program.readAllStandardError().constData(), stderr);
    QVERIFY2(clean, qPrintable(program.program() +
                               (program.exitStatus() == QProcess::NormalExit
                                    ? " ended with code "
                                    : " crashed with signal ") +
                               QString::number(program.exitCode())));
}

} // namespace QuitProgram
