/*
 * Serves preset answers over loopback HTTP, one request per connection. Each new socket feeds
 * readRequest(), which gathers the header, records the path and looks up its answer, then sends it
 * whole, cuts it off, stays silent or parks the rest in m_held for release(). Qt signals drive
 * this, so the event loop must run, and an answer must be set before its request is read.
 */
#include "LocalHttpServer.h"

#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

LocalHttpServer::LocalHttpServer()
{
    // Requests to the test server must never take a detour through a proxy.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        }
    });
}

QString LocalHttpServer::address() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void LocalHttpServer::setAnswer(const QString& path, const Answer& answer)
{
    m_answers.insert(path, answer);
}

void LocalHttpServer::release()
{
    // The QPointer is null if the socket was destroyed while its rest was held.
    for (const auto& [socket, rest] : std::as_const(m_held)) {
        if (!socket)
            continue;
        socket->write(rest);
        socket->disconnectFromHost();
    }
    m_held.clear();
}

void LocalHttpServer::readRequest(QTcpSocket* socket)
{
    // A header may arrive in several pieces, so what came so far is kept on the socket itself.
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    // One answer per connection: bytes arriving later must not start a second one.
    socket->disconnect(this);

    const QString path = QString::fromLatin1(request.split(' ').value(1));
    requests << path;
    const Answer answer = m_answers.value(path, Answer{404, "not here"});
    if (answer.silent) {
        // Bounded all the same: a client that waits for ever is dropped after a while.
        QTimer::singleShot(30000, socket, &QTcpSocket::abort);
        return;
    }

    socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\nContent-Length: " +
                  QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n");
    if (answer.sendFirst < 0) {
        socket->write(answer.body);
        socket->disconnectFromHost();
        return;
    }
    // With a 10-byte body and sendFirst 4, the header has promised 10 bytes but only 4 go out now.
    socket->write(answer.body.left(answer.sendFirst));
    if (answer.cutShort) {
        socket->flush();
        socket->disconnectFromHost();
    } else {
        m_held.append({socket, answer.body.mid(answer.sendFirst)});
    }
}
