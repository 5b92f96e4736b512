#include "mCodebaseStd.h"

#include "core/cAutoUpdate.h"
#include "core/mCodeBaseCsh.h"
#include "core/mCodeBaseGlv.h"
#include "core/mGeneralSettings.h"
#include "core/mProgramInfo.h"
#include "core/tSpeech.h"
#include "platform/Dock.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/SpecialFolders.h"
#include "platform/UrlPath.h"
#include "platform/WindowTransition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>

#include <exception>

namespace mCodebaseStd {
namespace {

// The Dock mark follows the platform letter: a program that never set it (the pad)
// leaves the mark alone.
bool dockMarkWanted()
{
    return !mCodeBaseGlv::GETpPlatform().isEmpty() && platform::Dock::isAvailable();
}

void showMessage(platform::MessageIcon icon, const QString& heading, const QString& text,
                 QWidget* parent)
{
    platform::MessageRequest request;
    request.icon = icon;
    request.heading = heading;
    request.text = text;
    request.parent = parent;
    platform::Messages::show(request);
}

int lastDBBracket(const QString& lastDB)
{
    return int(lastDB.indexOf(QLatin1Char(']'))) + 1; // 1-based, 0 when absent
}

} // namespace

void sDisplayInformationMessage(const QString& text, QWidget* parent)
{
    sDrawNoteIconDock();
    showMessage(platform::MessageIcon::Note, QStringLiteral("INFORMATION:"), text, parent);
    sResetDockIcon();
}

void sDisplayWarningMessage(const QString& text, QWidget* parent)
{
    sDrawCautionIconDock();
    showMessage(platform::MessageIcon::Caution, QStringLiteral("WARNING:"), text, parent);
    sResetDockIcon();
}

void sDisplayPlainMessage(const QString& text)
{
    platform::MessageRequest request;
    request.heading = text;
    platform::Messages::show(request);
}

void sDrawNoteIconDock()
{
    if (dockMarkWanted())
        platform::Dock::drawMark(platform::Dock::Mark::Note);
}

void sDrawCautionIconDock()
{
    if (dockMarkWanted())
        platform::Dock::drawMark(platform::Dock::Mark::Caution);
}

void sResetDockIcon()
{
    if (dockMarkWanted())
        platform::Dock::reset();
}

QByteArray fSQLFriendlyEncode(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char('\''), QLatin1String("hEx27"));
    result.replace(QLatin1Char('"'), QLatin1String("hEx22"));
    result.replace(QLatin1Char(';'), QLatin1String("hEx3B"));
    return result.toUtf8();
}

// One pass over the text, as the three replacements in turn would give: the marks cannot
// overlap, and what replaces them starts no new one. A list of many rows decodes each title,
// most of them holding no mark.
QString fSQLFriendlyDecode(const QString& text)
{
    const auto markedCharacter = [&text](qsizetype at) -> QChar {
        // The marks are plain ASCII, in either case.
        const auto is = [&text](qsizetype i, char16_t letter) {
            const char16_t c = text.at(i).unicode();
            return c == letter || c == letter - (u'a' - u'A');
        };
        if (!is(at, u'h') || !is(at + 1, u'e') || !is(at + 2, u'x'))
            return {};
        if (text.at(at + 3) == u'2' && text.at(at + 4) == u'7')
            return u'\'';
        if (text.at(at + 3) == u'2' && text.at(at + 4) == u'2')
            return u'"';
        if (text.at(at + 3) == u'3' && is(at + 4, u'b'))
            return u';';
        return {};
    };
    QString result;
    qsizetype copied = 0;
    for (qsizetype at = 0; at + 5 <= text.size(); ++at) {
        const QChar plain = markedCharacter(at);
        if (plain.isNull())
            continue;
        if (result.isNull())
            result.reserve(text.size());
        result.append(QStringView(text).sliced(copied, at - copied)).append(plain);
        at += 4;
        copied = at + 1;
    }
    if (result.isNull())
        return text;
    return result.append(QStringView(text).sliced(copied));
}

qint32 fCreateGUID()
{
    return fCreateGUIDAt(QDateTime::currentDateTime());
}

qint32 fCreateGUIDAt(const QDateTime& localTime)
{
    // Seconds since 1904-01-01 00:00:00 counted in local wall-clock time, low 32 bits.
    static const QDateTime epoch(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime wall(localTime.date(), localTime.time(), Qt::UTC);
    const qint64 seconds = epoch.secsTo(wall);
    return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(seconds)));
}

QString fDBTypeFromLastDB()
{
    const QString s = mGeneralSettings::GETpLastDB();
    return s.left(lastDBBracket(s));
}

QString fFileNameFromLastDB()
{
    const QString s = mGeneralSettings::GETpLastDB();
    return s.mid(lastDBBracket(s) + 1);
}

QString fGetLongDateDisplay()
{
    return fGetLongDateDisplayAt(QDateTime::currentDateTime());
}

QString fGetLongDateDisplayAt(const QDateTime& localTime)
{
    return localTime.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QString fParseXMLTypeFile(const QString& line, const QString& key)
{
    const QString open = QLatin1Char('<') + key + QLatin1Char('>');
    const QString close = QLatin1String("</") + key + QLatin1Char('>');
    const qsizetype a = line.indexOf(open, 0, Qt::CaseInsensitive) + 1;
    const qsizetype start = a + key.size() + 2;
    const qsizetype b = line.indexOf(close, 0, Qt::CaseInsensitive) + 1;
    const qsizetype count = b - start;
    if (count < 0)
        return QString(); // no closing tag after the value: nothing to take
    return line.mid(start - 1, count);
}

QColor fStringToColor(const QString& text)
{
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("&h[0-9a-f]{6}")),
        QRegularExpression::CaseInsensitiveOption);
    if (!form.match(text).hasMatch())
        return QColor();
    const uint rgb = text.mid(2).toUInt(nullptr, 16);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

QString fColorToString(const QColor& colour)
{
    return QStringLiteral("&h") +
           QStringLiteral("%1").arg(colour.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

void sSetFileNameConstants()
{
    mCodeBaseGlv::SETpGeneralSettingsFileName(mProgramInfo::GETpProgramName() +
                                              QStringLiteral("_GeneralSettings.q73"));
    mCodeBaseGlv::SETpLocalCacheFileName(mProgramInfo::GETpProgramName() +
                                         QStringLiteral("_Cache.q73"));
}

void sSetMainScreenResolution()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    mCodeBaseGlv::SETpMainScreenHeight(screen->geometry().height());
    mCodeBaseGlv::SETpMainScreenWidth(screen->geometry().width());
}

void sSetPlatformVariable()
{
    mCodeBaseGlv::SETpPlatform(QStringLiteral("L"));
}

bool sSetupLocalCache(bool withDisplayDefaults)
{
    mCodeBaseCsh::sZQDB_CreateCacheDatabaseIfNotExist(withDisplayDefaults);
    if (mCodeBaseCsh::fZQDB_ConnectToLocalCache())
        return true;
    sDisplayWarningMessage(QStringLiteral("Warning:  Could Not Connect to Local Cache (1) ...\n"
                                          "Please Contact:  ") +
                           mProgramInfo::GETpSupportContact() + QStringLiteral(" ..."));
    return false;
}

void sSetupLocalDB_InitNew()
{
    if (!mGeneralSettings::GETpLastDB().isEmpty() || !mGeneralSettings::GETpFennarseDB().isEmpty())
        return;

    const QString configuringFailed =
        QStringLiteral("An Error Occurred Configuring FennarCRM ...\r"
                       "Please Check Permissions on your Documents Folder ...");
    try {
        const QString documents = platform::SpecialFolders::documents();
        const QString root = documents + QStringLiteral("/FennarCRM");
        // A Linux home need not have a Documents folder yet: make it with the tree.
        for (const QString& folder :
             {root, root + QStringLiteral("/Images"), root + QStringLiteral("/Logos"),
              root + QStringLiteral("/Documents"), root + QStringLiteral("/Databases")}) {
            QDir().mkpath(folder);
        }
        const QString databases = root + QStringLiteral("/Databases/");
        // The starters ship beside the executable. When the program's folder had to fall
        // back elsewhere, the install is not the user's to change: they are copied.
        const QString install = platform::ProgramFolder::installPath();
        const bool move = QDir(install) == QDir(platform::ProgramFolder::path());
        // A main database already in the tree is the user's, from an earlier run (the
        // settings file lost its lines): it is used as it is, and no first run is told. A
        // whole copy of the starter there was left by a first run killed half-way.
        const QString mainDatabase = databases + QStringLiteral("Voskelpro_DB");
        const bool firstRun =
            !QFileInfo::exists(mainDatabase) ||
            platform::Files::sameContents(QDir(install).filePath(QStringLiteral("Voskelpro_DB")),
                                          mainDatabase);
        bool inPlace = true;
        for (const QString& name :
             {QStringLiteral("FennarCRM_DB"), QStringLiteral("Voskelpro_DB")}) {
            const QString starter = QDir(install).filePath(name);
            if (move) {
                platform::Files::moveWithoutReplacing(starter, databases + name);
                // A first run killed between copying the starter onto another disk and
                // removing it left both: the copy is in place, the starter goes.
                if (platform::Files::sameContents(starter, databases + name))
                    QFile::remove(starter);
            } else
                platform::Files::copyWithoutReplacing(starter, databases + name);
            inPlace = inPlace && QFileInfo::exists(databases + name);
        }
        // Settings that point at no database would only fail at every later start.
        if (!inPlace) {
            sDisplayWarningMessage(configuringFailed);
            return;
        }

        const QString databasesUrl = platform::UrlPath::fromLocalFolder(databases);
        const QString lastDB =
            QStringLiteral("[SQLite] ") + databasesUrl + QStringLiteral("Voskelpro_DB");
        const QString fennarseDB = databasesUrl + QStringLiteral("FennarCRM_DB");
        try {
            mGeneralSettings::sSavePrefs(
                mGeneralSettings::GETpReserved1(), mGeneralSettings::GETpReserved2(),
                mGeneralSettings::GETpUpdateAtStartup(), lastDB, fennarseDB,
                mGeneralSettings::GETp2ColourGrid(), mGeneralSettings::GETpDocsPath(),
                mGeneralSettings::GETpSaveWindowSettings(), mGeneralSettings::GETpHideToolbar());
        } catch (const std::exception&) {
            // The starters have moved all the same: this run uses them, and the next start
            // finds them in place and saves the settings again.
            mGeneralSettings::SETpLastDB(lastDB);
            mGeneralSettings::SETpFennarseDB(fennarseDB);
            throw;
        }
        if (firstRun)
            sFirstTimeInstallMessage();
    } catch (const std::exception&) {
        sDisplayWarningMessage(configuringFailed);
    }
}

void sFirstTimeInstallMessage()
{
    const QString br = QStringLiteral("\r\r");
    sDisplayInformationMessage(
        QStringLiteral("FIRST TIME SETUP ...") + br + QStringLiteral("Thank-you for Choosing ") +
        mProgramInfo::GETpProgramName() + QStringLiteral(" from Corvane Labs.") + br +
        QStringLiteral("Your Software has been Configured to use the Starter Datafiles that have "
                       "been setup in the FennarCRM Folder within your Documents Folder.") +
        br + QStringLiteral("Please Note the Following:") + br +
        QStringLiteral("Always Implement a Backup Strategy ... ") + br +
        QStringLiteral("Support Forum:  ") + mProgramInfo::GETpSupportForumAddress());
}

void sSpeakText(const QString& text)
{
    mCodeBaseGlv::SETpSpeechText(text);
    (new tSpeech())->start(QThread::HighPriority);
}

void sSpeakText_IfSet(const QString& text)
{
    sSpeakText(text);
}

void sFXWindowTransition(const QString&, const QString&, qint32 seconds, qint32, QWidget* window)
{
    // A fade cannot be refused once available, so there is no failure to report.
    if (!platform::WindowTransition::isAvailable(window))
        return;
    window->repaint();
    platform::WindowTransition::fadeOut(window, seconds * 1000);
}

cAutoUpdate* sCheckForUpdates(bool showIfCurrent, QWidget* parent)
{
    auto* updater = new cAutoUpdate();
    updater->sCheckVersion(parent, QStringLiteral("Voskelpro_osx"), showIfCurrent);
    return updater;
}

cAutoUpdate* sCheckForUpdatesAtStartup(QWidget* parent)
{
    if (!mGeneralSettings::isOn(mGeneralSettings::GETpUpdateAtStartup()))
        return nullptr;
    return sCheckForUpdates(false, parent);
}

void sUpdateMessage()
{
    const QString cr = QStringLiteral("\r");
    sDisplayInformationMessage(
        QStringLiteral("SOFTWARE UPDATE ...") + cr + cr +
        QStringLiteral("Thank-you for Choosing ") + mProgramInfo::GETpProgramName() +
        QStringLiteral(" from Corvane Labs.") + cr + cr +
        QStringLiteral("To Install the Update, Please Read the Following:") + cr + cr +
        QStringLiteral("1. Extract the Program Folder from the Compressed Download") + cr +
        QStringLiteral("2. Drag the Application FROM the Download Folder ...") + cr +
        QStringLiteral("3. Drop the Application INTO your EXISTING Program Folder") + cr + cr +
        QStringLiteral("Support Forum:  ") + mProgramInfo::GETpSupportForumAddress());
}

} // namespace mCodebaseStd
