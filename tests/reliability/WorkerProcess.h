#pragma once

#include "platform/KillPoint.h"

#include <QProcess>
#include <QStringList>
#include <QtTest>

// One run of reliability_worker on a program folder, with a home folder of its own.
class WorkerProcess
{
public:
    WorkerProcess(const QString& job, const QString& programFolder, const QString& home,
                  const QStringList& more = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        env.remove("XDG_DESKTOP_DIR");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.start(RELIABILITY_WORKER, QStringList{job, programFolder} + more);
    }

    ~WorkerProcess()
    {
        process.kill();
        process.waitForFinished();
    }

    // Reads lines until one passes the test; false when the worker ends first.
    template <class Test> bool waitFor(Test&& test)
    {
        for (;;) {
            while (process.canReadLine()) {
                lines << QString::fromUtf8(process.readLine()).trimmed();
                if (test(lines.last()))
                    return true;
            }
            if (!process.waitForReadyRead(120000)) {
                lines << QString::fromUtf8(process.readAll()).trimmed()
                      << QString::fromUtf8(process.readAllStandardError());
                return false;
            }
        }
    }

    bool waitForReady()
    {
        return waitFor([](const QString& line) { return line == QLatin1String("ready"); });
    }

    // Waits for the end of a run that was to be ended at the nth place a crash can land:
    // "ended" when the seam ended it, "finished" when it ran to its end past exactly the n - 1
    // places before (it has no nth), else what happened instead. A seam that ends a run
    // elsewhere, or never, would prove nothing.
    QString endAtPlace(int nth)
    {
        if (!process.waitForFinished(120000))
            return QStringLiteral("still running at place %1").arg(nth);
        lines << QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        const bool normalExit = process.exitStatus() == QProcess::NormalExit;
        if (normalExit && process.exitCode() == platform::KillPoint::kExitCode)
            return QStringLiteral("ended");
        if (normalExit && process.exitCode() == 0 &&
            lines.contains(QStringLiteral("passed %1").arg(nth - 1)))
            return QStringLiteral("finished");
        return QStringLiteral("to end at place %1, it exited with %2:\n%3\n%4")
            .arg(nth)
            .arg(process.exitCode())
            .arg(lines.join('\n'), QString::fromUtf8(process.readAllStandardError()));
    }

    // The worker's output, for failure messages.
    QByteArray output() const { return lines.join('\n').toUtf8(); }

    QProcess process;
    QStringList lines;
};
