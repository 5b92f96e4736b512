#include "HttpSocket.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace platform {
namespace {

int httpStatus(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

HttpSocket::HttpSocket(QObject* parent) : QObject(parent) {}

HttpSocket::~HttpSocket()
{
    cancel();
}

void HttpSocket::getPage(const QUrl& url, int timeoutMs)
{
    QNetworkReply* reply = m_network.get(QNetworkRequest(url));
    // The whole answer must arrive in time, not merely each piece of it.
    auto* timeout = new QTimer(reply);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        const QByteArray body =
            reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        reply->deleteLater();
        Q_EMIT pageReceived(body);
    });
    timeout->start(timeoutMs);
}

void HttpSocket::getToFile(const QUrl& url, const QString& localPath)
{
    cancel();
    m_file = std::make_unique<FileWriter>(localPath);
    m_fileError = !m_file->open();
    if (m_fileError) {
        // Reported from the event loop, like every other end of a download.
        QTimer::singleShot(0, this, [this] { Q_EMIT failed(kFileNotWritable); });
        return;
    }
    m_received = 0;
    m_download = m_network.get(QNetworkRequest(url));
    connect(m_download, &QNetworkReply::readyRead, this, &HttpSocket::writeReceived);
    connect(m_download, &QNetworkReply::finished, this, &HttpSocket::downloadFinished);
}

void HttpSocket::cancel()
{
    if (!m_download)
        return;
    stopDownload();
    m_file.reset();
}

void HttpSocket::writeReceived()
{
    const QByteArray data = m_download->readAll();
    if (data.isEmpty())
        return;
    if (!m_fileError && !m_file->write(data))
        m_fileError = true;
    m_received += data.size();
    // Reported for every piece: Qt's own progress signal keeps quiet during the first
    // moments of a transfer.
    const QVariant length = m_download->header(QNetworkRequest::ContentLengthHeader);
    Q_EMIT receiveProgress(m_received, length.isValid() ? length.toLongLong() : -1);
}

void HttpSocket::downloadFinished()
{
    writeReceived();
    // A body cut short of its announced length ends in RemoteHostClosedError.
    const QNetworkReply::NetworkError error = m_download->error();
    const int status = httpStatus(m_download);
    stopDownload();
    // The last piece may reach the disk only now, so a full disk can show in the commit too.
    if (status < 400 && error == QNetworkReply::NoError && !m_fileError && !m_file->commit())
        m_fileError = true;
    m_file.reset();

    if (status >= 400)
        Q_EMIT failed(status);
    else if (error != QNetworkReply::NoError)
        Q_EMIT failed(int(error));
    else if (m_fileError)
        Q_EMIT failed(kFileNotWritable);
    else
        Q_EMIT downloadComplete();
}

void HttpSocket::stopDownload()
{
    QNetworkReply* reply = m_download;
    m_download = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

} // namespace platform
