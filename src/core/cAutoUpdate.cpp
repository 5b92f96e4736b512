/*
 * Fetches a small tagged page, compares the version in it with the program's and, after the user
 * agrees, downloads a file to a chosen path. sCheckVersion() stores the request and starts the
 * read; the socket's signals drive the rest. sPageReceived() passes the text to sOfferUpdate(),
 * which asks its questions in dialogs and may call sUpdate(). From then on the download events
 * write to the shared progress window. The base address and timeout are common to all updaters,
 * while the remaining state belongs to one check at a time.
 */
#include "cAutoUpdate.h"

#include "core/mCodebaseStd.h"
#include "core/mProgramInfo.h"
#include "core/wAutoUpdate.h"
#include "platform/Messages.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QVersionNumber>

#include <cmath>

namespace {

// While this is empty, the address from mProgramInfo is used.
QString g_pageBaseAddress;
int g_pageTimeout = 5000;

// Dot-separated numbers and nothing else (blanks around them aside); null otherwise.
QVersionNumber versionNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    // Parsing stops at the first character that does not fit, and end records where. For "1.2b" it
    // is 3 while the size is 4, so the text is rejected rather than read as 1.2.
    const QVersionNumber number = QVersionNumber::fromString(trimmed, &end);
    // Normalizing drops trailing zeros, so "1.2.0" equals "1.2" instead of counting as newer. A
    // version made of zeros alone becomes null too.
    return end == trimmed.size() ? number.normalized() : QVersionNumber();
}

// The index of the button pressed.
int showStopMessage(const QString& message, const QString& explanation, const QStringList& buttons,
                    QWidget* parent)
{
    platform::MessageRequest request;
    request.icon = platform::MessageIcon::Stop;
    request.heading = message;
    request.text = explanation;
    request.buttons = buttons;
    request.parent = parent;
    return platform::Messages::show(request);
}

} // namespace

cAutoUpdate::cAutoUpdate(QObject* parent)
    : QObject(parent), m_programVersion(mProgramInfo::GETpProgramVersion()),
      m_installMessage(mCodebaseStd::sUpdateMessage)
{
    connect(&m_http, &platform::HttpSocket::pageReceived, this, &cAutoUpdate::sPageReceived);
    connect(&m_http, &platform::HttpSocket::receiveProgress, this,
            &cAutoUpdate::Event_ReceiveProgress);
    connect(&m_http, &platform::HttpSocket::failed, this, &cAutoUpdate::Event_Error);
    connect(&m_http, &platform::HttpSocket::downloadComplete, this,
            &cAutoUpdate::Event_DownloadComplete);
}

// Call this before the check starts: the version is read when the page arrives and the function
// when the download completes. The function must be callable, since it is invoked without a test.
void cAutoUpdate::setProgram(const QString& version, std::function<void()> installMessage)
{
    m_programVersion = version;
    m_installMessage = std::move(installMessage);
}

void cAutoUpdate::sCheckVersion(QWidget* parent, const QString& updateKey, bool showIfCurrent)
{
    // Held as a QPointer, so a window destroyed while the page is being read turns into nullptr.
    m_parent = parent;
    m_updateKey = updateKey;
    m_showIfCurrent = showIfCurrent;
    const QString base =
        g_pageBaseAddress.isEmpty() ? mProgramInfo::GETpUpdateBaseAddress() : g_pageBaseAddress;
    // The parts are joined as they stand, so the base address must bring its own closing slash.
    m_http.getPage(QUrl(base + updateKey + QStringLiteral(".html")), g_pageTimeout);
}

void cAutoUpdate::sPageReceived(const QByteArray& body)
{
    sOfferUpdate(QString::fromUtf8(body), m_parent);
    Q_EMIT checkEnded();
    // Tested after the offer, because starting a download can give this object an owner. Deletion
    // is deferred because this runs inside a signal of m_http, a member that must outlive the
    // emission.
    if (!parent())
        deleteLater();
}

void cAutoUpdate::sOfferUpdate(const QString& page, QWidget* parent)
{
    const QString dialogKey =
        QStringLiteral("Version Download for ") + m_updateKey.toUpper() + QLatin1Char('\n');

    UpdateVersion = fParseKey(QStringLiteral("version"), page);
    // An empty page or one without the version tag ends here as well, since a missing value parses
    // to null.
    if (versionNumber(UpdateVersion).isNull()) {
        if (m_showIfCurrent)
            showStopMessage(dialogKey + QStringLiteral("Currently Unavailable ..."),
                            QStringLiteral("Please Try Again Later ..."), {QStringLiteral("Close")},
                            parent);
        return;
    }
    if (!fIsNewerVersion(UpdateVersion, m_programVersion)) {
        if (m_showIfCurrent)
            showStopMessage(dialogKey + QStringLiteral("You Currently Have the Latest Version ..."),
                            QStringLiteral("Please Try Again at a Later Date ..."),
                            {QStringLiteral("Close")}, parent);
        return;
    }

    UpdateURL = fParseKey(QStringLiteral("url"), page);
    UpdateName = fParseKey(QStringLiteral("name"), page);
    UpdateDescription = fParseKey(QStringLiteral("description"), page);
    // Modal for the whole program, attached to no window.
    const int answer =
        showStopMessage(QStringLiteral("Version Available:  ") + UpdateVersion,
                        UpdateName + QStringLiteral("\nVersion: ") + UpdateVersion +
                            QStringLiteral("\n\n") + UpdateDescription,
                        {QStringLiteral("Download Now"), QStringLiteral("Cancel")}, nullptr);
    // Index 0 is "Download Now", the first button in the list; any other answer ends the check.
    if (answer != 0)
        return;

    platform::FileRequest save;
    save.kind = platform::FileDialogKind::SaveFile;
    save.title = QStringLiteral("Select the Save Location");
    // Without a Desktop folder the dialog would open in the program's folder.
    const QString desktop = platform::SpecialFolders::desktop();
    save.startPath = QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
    save.suggestedName = m_updateKey + QStringLiteral(".zip");
    save.parent = parent;
    SaveItem = platform::Messages::chooseFile(save);
    if (!SaveItem.isEmpty())
        sUpdate(SaveItem, parent);
}

// Takes the text between the first opening and the first closing tag, ignoring case. In
// "<version>1.4</version>" the opening tag is 9 long and the closing one starts at 12, which
// leaves 3 characters, "1.4". Blanks inside the tags are kept, so callers trim where it matters.
QString cAutoUpdate::fParseKey(const QString& key, const QString& page) const
{
    const QString open = QLatin1Char('<') + key + QLatin1Char('>');
    const QString close = QStringLiteral("</") + key + QLatin1Char('>');
    const qsizetype start = page.indexOf(open, 0, Qt::CaseInsensitive);
    const qsizetype end = page.indexOf(close, 0, Qt::CaseInsensitive);
    // A missing tag, or a closing tag before the opening one, gives no value.
    if (start < 0 || end < start + open.size())
        return QString();
    return page.mid(start + open.size(), end - start - open.size());
}

void cAutoUpdate::sUpdate(const QString& file, QWidget*)
{
    wAutoUpdate* window = wAutoUpdate::instance();
    // The window is tied to this updater before the transfer starts, so it is ready when the first
    // progress or error event arrives.
    window->Associate(this);
    window->stTitle->setText(UpdateName);
    m_http.getToFile(QUrl(UpdateURL.trimmed()), file);
}

void cAutoUpdate::Event_DownloadComplete()
{
    wAutoUpdate::instance()->close();
    m_installMessage();
}

void cAutoUpdate::Event_Error(int code)
{
    // The window is left open with the code in its title, so the user can read it.
    wAutoUpdate::instance()->stTitle->setText(QStringLiteral("Error: ") + QString::number(code));
}

void cAutoUpdate::Event_ReceiveProgress(qint64 received, qint64 total)
{
    wAutoUpdate* window = wAutoUpdate::instance();
    // A range of 0 to 0 turns the progress bar into a busy indicator.
    if (total < 0) {
        // The server did not say how much is coming.
        window->pbDownload->setRange(0, 0);
        window->stProgress->setText(fMegabytes(received) + QStringLiteral(" MB"));
        return;
    }
    // The maximum goes first: QProgressBar ignores a value outside its range, so 4096 bytes would
    // be lost against the default maximum of 100.
    window->pbDownload->setMaximum(int(total));
    window->pbDownload->setValue(int(received));
    window->stProgress->setText(fMegabytes(received) + QStringLiteral(" MB of ") +
                                fMegabytes(total) + QStringLiteral(" MB"));
}

void cAutoUpdate::Close()
{
    m_http.cancel();
}

bool cAutoUpdate::fIsNewerVersion(const QString& pageVersion, const QString& programVersion)
{
    const QVersionNumber page = versionNumber(pageVersion);
    // Parts compare as numbers, so 1.10 comes after 1.9. An unreadable page version is never
    // newer, while an unreadable program version is null and sorts before any readable one.
    return !page.isNull() && page > versionNumber(programVersion);
}

QString cAutoUpdate::fMegabytes(qint64 bytes)
{
    // Rounded to hundredths: 1234567 bytes are about 1.1774 and give 1.18.
    const double megabytes = std::round(double(bytes) / 1048576.0 * 100.0) / 100.0;
    QString text = QString::number(megabytes, 'f', 2);
    // The decimal point stops this loop, so zeros of the whole part survive: "10.00" shrinks to
    // "10." and then to "10", and "0.00" to "0".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

void cAutoUpdate::setPageBaseAddress(const QString& address)
{
    // Takes effect with the next check started; an empty address brings back the default.
    g_pageBaseAddress = address;
}

void cAutoUpdate::setPageTimeout(int milliseconds)
{
    g_pageTimeout = milliseconds;
}
