#pragma once

#include "FileWriter.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class QNetworkReply;

namespace platform {

// The HTTP client of the update check: a GET of a small page and a GET whose body goes into
// a file. Both answer through signals, so the caller's window keeps taking input meanwhile.
class HttpSocket : public QObject
{
    Q_OBJECT

public:
    explicit HttpSocket(QObject* parent = nullptr);
    // Stops a running download the way cancel() does.
    ~HttpSocket() override;

    // Asks for the page at url; pageReceived() follows with its body, or with nothing when the
    // server cannot be reached, answers with an error status or has not answered within
    // timeoutMs.
    void getPage(const QUrl& url, int timeoutMs);

    // Starts writing the body at url into the file at localPath, which replaces a file there
    // only once the whole body is written. Ends in exactly one of downloadComplete() and
    // failed().
    void getToFile(const QUrl& url, const QString& localPath);
    // Stops a running download and leaves nothing of it; nothing follows.
    void cancel();

    // failed() codes other than HTTP statuses and QNetworkReply::NetworkError values.
    static constexpr int kFileNotWritable = -1;

Q_SIGNALS:
    void pageReceived(const QByteArray& body);
    void receiveProgress(qint64 received, qint64 total); // total -1 when the server did not say
    // The HTTP status of an error answer (400 and above), else the network error, or
    // kFileNotWritable.
    void failed(int code);
    void downloadComplete();

private:
    void writeReceived();
    void downloadFinished();
    void stopDownload();

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_download;
    std::unique_ptr<FileWriter> m_file;
    qint64 m_received = 0;
    bool m_fileError = false;
};

} // namespace platform
