#pragma once

#include <QFile>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkReply;

namespace platform {

// The HTTP client of the update check: a synchronous GET of a small page and an
// asynchronous GET whose body goes into a file.
class HttpSocket : public QObject
{
    Q_OBJECT

public:
    explicit HttpSocket(QObject* parent = nullptr);
    // Stops a running download the way cancel() does.
    ~HttpSocket() override;

    // The body, or empty when the server cannot be reached, answers with an error status or
    // has not answered within timeoutMs. Holds the caller meanwhile; user input waits.
    QByteArray get(const QUrl& url, int timeoutMs);

    // Starts writing the body at url into the file at localPath, replacing the file.
    // Ends in exactly one of downloadComplete() and failed().
    void getToFile(const QUrl& url, const QString& localPath);
    // Stops a running download and removes what it wrote; nothing follows.
    void cancel();

    // failed() codes other than HTTP statuses and QNetworkReply::NetworkError values.
    static constexpr int kFileNotWritable = -1;

Q_SIGNALS:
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
    QFile m_file;
    qint64 m_received = 0;
    bool m_fileError = false;
};

} // namespace platform
