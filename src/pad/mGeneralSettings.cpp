/*
 * Holds the pad's seven settings in one list whose positions match those of keys(). Loading sets
 * the defaults, then takes over the file's values or, where no file exists, writes the defaults
 * out.
 */
#include "mGeneralSettings.h"

#include "core/mGeneralSettings.h"

#include <QFile>

namespace pad::mGeneralSettings {
namespace {

QStringList values;

// Each change of the list goes through here, so the shared module's database setting stays equal
// to slot 3.
void store(const QStringList& v)
{
    values = v;
    ::mGeneralSettings::SETpLastDB(values.value(3));
}

} // namespace

QStringList keys()
{
    const QStringList main = ::mGeneralSettings::keys();
    return {main.at(0),
            main.at(1),
            main.at(2),
            main.at(3),
            main.at(4),
            QLatin1String(kReservedKey3),
            QStringLiteral("p2ColourGrid")};
}

void sLoadPrefs()
{
    // The defaults go in first because the code below indexes seven slots, which an empty list
    // does not have.
    store({QString(), QString(), QStringLiteral("TRUE"), QString(), QString(), QString(),
           QStringLiteral("TRUE")});

    if (const auto read = ::mGeneralSettings::readSettingsFile(keys(), values)) {
        store(*read);
        return;
    }
    // The main program's file is written only where there is none: one that merely
    // could not be read now is never replaced by the pad's shorter form.
    const QString path = ::mGeneralSettings::settingsFilePath();
    // An empty path counts as no file.
    if (path.isEmpty() || !QFile::exists(path))
        sSavePrefs(values[0], values[1], values[2], values[3], values[4], values[5], values[6]);
}

void sSavePrefs(const QString& reserved1, const QString& reserved2, const QString& updateAtStartup,
                const QString& lastDB, const QString& fennarseDB, const QString& reserved3,
                const QString& twoColourGrid)
{
    // The arguments may refer to elements of the list being replaced, as they do from sLoadPrefs;
    // they are copied first and must not be read after this line. The values hold in memory even
    // if the write then fails.
    store({reserved1, reserved2, updateAtStartup, lastDB, fennarseDB, reserved3, twoColourGrid});

    ::mGeneralSettings::writeSettingsFile(keys(), values);
}

// Before the first load the list is empty, and value() then gives an empty string.
QString GETpReserved1()
{
    return values.value(0);
}
QString GETpReserved2()
{
    return values.value(1);
}
QString GETpUpdateAtStartup()
{
    return values.value(2);
}
QString GETpLastDB()
{
    return values.value(3);
}
QString GETpFennarseDB()
{
    return values.value(4);
}
QString GETpReserved3()
{
    return values.value(5);
}
QString GETp2ColourGrid()
{
    return values.value(6);
}

} // namespace pad::mGeneralSettings
