/*
 * Holds nine preferences as strings in one array and mirrors them to a text file of tagged lines.
 * sLoadPrefs fills the array from defaults and then from the file, or writes the defaults out when
 * the file cannot be opened; sSavePrefs writes first and updates the array only afterwards.
 * Position ties everything together: keys(), the defaults, the parameters of sSavePrefs and the
 * index in each getter must agree, so a new setting has to be added to all of them. The name of
 * the settings file must be known before loading or saving.
 */
#include "mGeneralSettings.h"

#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "platform/FileWriter.h"
#include "platform/ProgramFolder.h"
#include "platform/SpecialFolders.h"
#include "platform/UrlPath.h"

#include <QFile>

#include <array>
#include <stdexcept>

namespace mGeneralSettings {
namespace {

constexpr int kLineCount = 9;
// Empty strings until sLoadPrefs or sSavePrefs runs, so isOn() reads each switch as off before
// then.
std::array<QString, kLineCount> values;

QString defaultDocsPath()
{
    return platform::UrlPath::fromLocalFolder(platform::SpecialFolders::documents()) +
           QStringLiteral("FennarCRM/Documents/");
}

// Whether the line holds a value of the key: its opening tag, then its closing tag.
bool holdsValue(const QString& line, const QString& key)
{
    // The search for the closing tag starts after the opening one: for "<pLastDB>x</pLastDB>" it
    // starts at index 9. "<pLastDB></pLastDB>" counts as a value too, so a stored empty text wins
    // over the default.
    const QString open = QLatin1Char('<') + key + QLatin1Char('>');
    const qsizetype start = line.indexOf(open, 0, Qt::CaseInsensitive);
    return start >= 0 && line.indexOf(QLatin1String("</") + key + QLatin1Char('>'),
                                      start + open.size(), Qt::CaseInsensitive) >= 0;
}

void saveValues(const std::array<QString, kLineCount>& v)
{
    sSavePrefs(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
}

} // namespace

QStringList keys()
{
    return {QLatin1String(kReservedKey1),
            QLatin1String(kReservedKey2),
            QStringLiteral("pUpdateAtStartup"),
            QStringLiteral("pLastDB"),
            QStringLiteral("pFennarseDB"),
            QStringLiteral("p2ColourGrid"),
            QStringLiteral("pDocsPath"),
            QStringLiteral("pSaveWindowSettings"),
            QStringLiteral("pHideToolbar")};
}

QStringList splitLines(const QByteArray& contents)
{
    QString text = QString::fromUtf8(contents);
    // CR LF goes first; otherwise each pair would become two line ends, and the blank lines
    // between would shift the settings off their positions.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // "a\r\nb\r" has become a, b and an empty text here, and the last is dropped. Empty contents
    // give an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString settingsFilePath()
{
    const QString name = mCodeBaseGlv::GETpGeneralSettingsFileName();
    return name.isEmpty() ? QString() : platform::ProgramFolder::filePath(name);
}

void sLoadPrefs()
{
    values = {QString(),          QString(),        QStringLiteral("TRUE"),
              QString(),          QString(),        QStringLiteral("TRUE"),
              defaultDocsPath(),  QStringLiteral("FALSE"), QStringLiteral("FALSE")};

    const auto read = readSettingsFile(keys(), QStringList(values.begin(), values.end()));
    if (!read) {
        // The defaults already stand in memory, so they remain in use if this write throws; the
        // exception goes on to the caller.
        saveValues(values);
        return;
    }
    for (int i = 0; i < kLineCount; ++i)
        values[i] = read->at(i);
}

std::optional<QStringList> readSettingsFile(const QStringList& keys, const QStringList& defaults)
{
    const QString path = settingsFilePath();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Lines are taken by position. A file cut short or written in another layout lacks some
    // values: those keep their defaults, as if there were no file, and an empty attachments
    // folder or switch never passes for the user's choice.
    const QStringList lines = splitLines(file.readAll());
    QStringList read;
    for (int i = 0; i < keys.size(); ++i) {
        // value() gives an empty text past the last line, which holds no tag and so leads to the
        // default.
        const QString line = lines.value(i);
        read << (holdsValue(line, keys.at(i)) ? mCodebaseStd::fParseXMLTypeFile(line, keys.at(i))
                                              : defaults.value(i));
    }
    return read;
}

void sSavePrefs(const QString& reserved1, const QString& reserved2, const QString& updateAtStartup,
                const QString& lastDB, const QString& fennarseDB, const QString& twoColourGrid,
                const QString& docsPath, const QString& saveWindowSettings,
                const QString& hideToolbar)
{
    const std::array<QString, kLineCount> saved = {reserved1, reserved2,          updateAtStartup,
                                                   lastDB,    fennarseDB,         twoColourGrid,
                                                   docsPath,  saveWindowSettings, hideToolbar};
    // The running program follows the file: what could not be written is not taken on either.
    writeSettingsFile(keys(), QStringList(saved.begin(), saved.end()));
    values = saved;
}

void writeSettingsFile(const QStringList& keys, const QStringList& lineValues)
{
    const QString path = settingsFilePath();
    if (path.isEmpty())
        throw std::runtime_error("The settings file has no name");

    QByteArray contents;
    // Both texts go into one arg() call, so a "%1" inside a value is stored as it is and not
    // replaced.
    for (int i = 0; i < keys.size(); ++i)
        contents += QStringLiteral("<%1>%2</%1>\n").arg(keys.at(i), lineValues.value(i)).toUtf8();
    QString error;
    if (!platform::FileWriter::writeFile(path, contents, &error))
        throw std::runtime_error(
            QStringLiteral("Could not write %1: %2").arg(path, error).toStdString());
}

// Holds until sLoadPrefs or sSavePrefs next replaces all nine values.
void SETpLastDB(const QString& value)
{
    values[3] = value;
}

void SETpFennarseDB(const QString& value)
{
    values[4] = value;
}

QString GETpReserved1() { return values[0]; }
QString GETpReserved2() { return values[1]; }
QString GETpUpdateAtStartup() { return values[2]; }
QString GETpLastDB() { return values[3]; }
QString GETpFennarseDB() { return values[4]; }
QString GETp2ColourGrid() { return values[5]; }
QString GETpDocsPath() { return values[6]; }
QString GETpSaveWindowSettings() { return values[7]; }
QString GETpHideToolbar() { return values[8]; }

bool isOn(const QString& value)
{
    return value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

} // namespace mGeneralSettings
