#pragma once

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

// A named pipe with a writer waiting on it: code that wrongly opens it reads "data" and goes
// on, so the test fails instead of hanging.
class WaitingPipe
{
public:
    explicit WaitingPipe(const QString& path) : m_path(path)
    {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        m_writer.start(QStringLiteral("sh"),
                       {QStringLiteral("-c"), QStringLiteral("printf data > \"$0\""), path});
        QVERIFY(m_writer.waitForStarted());
    }
    ~WaitingPipe()
    {
        m_writer.kill();
        m_writer.waitForFinished();
    }
    WaitingPipe(const WaitingPipe&) = delete;
    WaitingPipe& operator=(const WaitingPipe&) = delete;

    QString path() const { return m_path; }

private:
    QString m_path;
    QProcess m_writer;
};
