#pragma once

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

    // The worker's output, for failure messages.
    QByteArray output() const { return lines.join('\n').toUtf8(); }

    QProcess process;
    QStringList lines;
};
