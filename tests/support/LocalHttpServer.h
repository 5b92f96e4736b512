#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// A tiny HTTP server for tests, listening on 127.0.0.1 only on a port of its own. It answers
// each path with what the test set, or 404; everything stops with the object.
class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        // Bytes of the body sent at once; the rest waits for release(). -1 sends all.
        qint64 sendFirst = -1;
        // Drop the connection after the first bytes instead of waiting.
        bool cutShort = false;
        // Read the request and never answer.
        bool silent = false;
    };

    LocalHttpServer();

    // "http://127.0.0.1:<port>"
    QString address() const;
    void setAnswer(const QString& path, const Answer& answer);
    // Sends the rest of every held body and ends those answers.
    void release();

    QStringList requests; // paths asked, in order

private:
    void readRequest(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> m_held;
};
