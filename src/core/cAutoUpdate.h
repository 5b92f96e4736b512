#pragma once

#include "platform/HttpSocket.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// One update check: reads the maker's update page for an update key, compares its version
// with the program's and, when it is newer and the user agrees, downloads the file into a
// place the user picks. The file is only saved; nothing opens or runs it.
class cAutoUpdate : public QObject
{
    Q_OBJECT

public:
    explicit cAutoUpdate(QObject* parent = nullptr);

    // A companion program checks for its own version and gives its own installation
    // instructions; by default those of the main program.
    void setProgram(const QString& version, std::function<void()> installMessage);

    // Starts the check and returns at once: the page is read while the program goes on taking
    // input, then the check runs up to the start of a download and checkEnded() follows.
    // showIfCurrent also reports a current version and an unreadable page. An updater without
    // a parent deletes itself at the end, unless the progress window took it over.
    void sCheckVersion(QWidget* parent, const QString& updateKey, bool showIfCurrent);

    // The download's events; they reach the progress window through its accessor.
    void Event_DownloadComplete();
    void Event_Error(int code);
    void Event_ReceiveProgress(qint64 received, qint64 total);

    // Stops a running download and removes the partly written file.
    void Close();

    // True when the page's version, read as numbers part by part, comes after the program's.
    static bool fIsNewerVersion(const QString& pageVersion, const QString& programVersion);
    // "1.5" for one and a half times 1048576 bytes: at most two decimals, no trailing zeros.
    static QString fMegabytes(qint64 bytes);

    // Tests point the check at a local server and shorten the 5 s wait.
    static void setPageBaseAddress(const QString& address);
    static void setPageTimeout(int milliseconds);

Q_SIGNALS:
    void checkEnded();

protected:
    QString fParseKey(const QString& key, const QString& page) const;
    void sUpdate(const QString& file, QWidget* parent);

    QString SaveItem;
    QString UpdateDescription;
    QString UpdateName;
    QString UpdateURL;
    QString UpdateVersion;

private:
    void sPageReceived(const QByteArray& body);
    // From the page read to the start of a download.
    void sOfferUpdate(const QString& page, QWidget* parent);

    platform::HttpSocket m_http;
    QPointer<QWidget> m_parent;
    QString m_updateKey;
    bool m_showIfCurrent = false;
    QString m_programVersion;
    std::function<void()> m_installMessage;
};
